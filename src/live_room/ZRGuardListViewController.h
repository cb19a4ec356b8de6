#pragma once

#include "ui_kit/lists/PagedListModel.h"
#include "ui_kit/navigation/CKBaseViewController.h"

/// "主播守护榜": who gave a member the most coins, a page at a time, under the coins he received in all.
class ZRGuardListViewController : public CKBaseViewController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Pushed by the room")
    Q_PROPERTY(PagedListModel* list READ list CONSTANT)
    /// " 金币：N", shown once a page has come.
    Q_PROPERTY(QString header READ header NOTIFY headerChanged)

public:
    explicit ZRGuardListViewController(QString memberId);

    PagedListModel* list() { return &list_; }
    QString header() const { return header_; }

signals:
    void headerChanged();

private:
    void load(const PageRequest& request);

    const QString memberId_;
    PagedListModel list_;
    QString header_;
};
