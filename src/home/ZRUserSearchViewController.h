#pragma once

#include "ui_kit/lists/PagedListModel.h"
#include "ui_kit/navigation/CKBaseViewController.h"
#include "ui_kit/search/ZRBaseSearchView.h"

class ZRLiveHttpClient;

/// Finding members by name: hints while typing, then the members found, a page at a time, each with its follow
/// button. Answers for an earlier text are dropped.
class ZRUserSearchViewController : public CKBaseViewController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened from the home and found tabs")
    Q_PROPERTY(ZRBaseSearchView* searchView READ searchView CONSTANT)
    Q_PROPERTY(PagedListModel* results READ results CONSTANT)

public:
    explicit ZRUserSearchViewController(ZRLiveHttpClient& api, QObject* parent = nullptr);
    ~ZRUserSearchViewController() override;

    ZRBaseSearchView* searchView() { return &box_; }
    PagedListModel* results() { return &results_; }
    /// The text the results are for.
    QString query() const { return query_; }

    /// A found member's row opens the member's page.
    Q_INVOKABLE void open(int row);
    /// Cancel closes the screen.
    Q_INVOKABLE void close();

private:
    void getHints(const QString& key);
    void getResults(const PageRequest& request);

    ZRLiveHttpClient& api_;
    ZRBaseSearchView box_;
    PagedListModel results_;
    QString query_;
};
