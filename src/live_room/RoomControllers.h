#pragma once

#include "ui_kit/lists/PagedListModel.h"
#include "ui_kit/navigation/CKBaseViewController.h"
#include "ui_kit/search/ZRBaseSearchView.h"

class ZRLiveHttpClient;

/// "我的场控": the anchor's room controllers, a page at a time, each revoked after a confirmation; and "添加场控",
/// members found by name or id, each made or revoked with one button. A row changes only on the server's word, and
/// the answer to a search that was replaced by a newer one is dropped.
class RoomControllers : public CKBaseViewController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Pushed by the signed-in user's page")
    Q_PROPERTY(PagedListModel* controllers READ controllers CONSTANT)
    Q_PROPERTY(PagedListModel* results READ results CONSTANT)
    Q_PROPERTY(QString searchKey READ searchKey NOTIFY searchKeyChanged)
    Q_PROPERTY(ZRBaseSearchView* searchView READ searchView CONSTANT)

public:
    explicit RoomControllers(ZRLiveHttpClient& http);

    PagedListModel* controllers() { return &controllers_; }
    PagedListModel* results() { return &results_; }
    QString searchKey() const { return searchKey_; }
    /// The search as one types: every edit searches for the trimmed text, "搜索中..." until its members come.
    ZRBaseSearchView* searchView() { return &box_; }

    /// "确定" on "是否取消TA的场控的权限" for a row of the list: the row goes once the server confirms.
    Q_INVOKABLE void revoke(int row);
    Q_INVOKABLE void search(const QString& key);
    /// The button of a search result: "设为场控" or "取消设置".
    Q_INVOKABLE void toggle(int row);

signals:
    void searchKeyChanged();

protected:
    void viewWillAppear() override { controllers_.refresh(); }

private:
    ZRLiveHttpClient& http_;
    PagedListModel controllers_;
    PagedListModel results_;
    QString searchKey_;
    ZRBaseSearchView box_;
};
