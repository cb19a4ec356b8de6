#pragma once

#include "api/Records.h"
#include "ui_kit/lists/PagedListModel.h"
#include "ui_kit/search/ZRBaseSearchView.h"

class ZRLiveHttpClient;

/// Finding members by name or id, as the found tab and the search screen both do: members worth following while
/// nothing is typed, up to ten names as hints while typing, then the members found, a page at a time. Hints and
/// results for a text the box no longer holds are dropped, and a search the network failed says so.
class UserSearch : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Held by a search screen")
    Q_PROPERTY(ZRBaseSearchView* searchView READ searchView CONSTANT)
    Q_PROPERTY(PagedListModel* results READ results CONSTANT)
    Q_PROPERTY(PagedListModel* interested READ interested CONSTANT)
    Q_PROPERTY(QString query READ query NOTIFY queryChanged)

public:
    static constexpr int kMostHints = 10;

    UserSearch(ZRLiveHttpClient& api, ZRBaseSearchView::Settings settings, QObject* parent = nullptr);
    ~UserSearch() override;

    ZRBaseSearchView* searchView() { return &box_; }
    PagedListModel* results() { return &results_; }
    PagedListModel* interested() { return &interested_; }
    /// The text the results are for.
    QString query() const { return query_; }

    Q_INVOKABLE void openResult(int row);
    /// A suggested member opens only with a member id.
    Q_INVOKABLE void openInterested(int row);

    /// The names of a hint reply that hold the key in any letter case, in the server's order, each once.
    static QStringList hintNames(const QList<ZRLiveUser>& members, const QString& key);
    /// The fans and likes line of a suggested member.
    static QString countsText(const ZRLiveUser& member);

signals:
    void queryChanged();

private:
    void getHints(const QString& key);
    void getResults(const PageRequest& request);
    void getInterested(const PageRequest& request);

    ZRLiveHttpClient& api_;
    ZRBaseSearchView box_;
    PagedListModel results_;
    PagedListModel interested_;
    QString query_;
};
