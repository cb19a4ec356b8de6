#pragma once

#include <QAbstractListModel>
#include <QPointer>
#include <QQmlEngine>
#include <QVariant>

#include <functional>

class PagedListModel;

/// One request for a page, handed to the model's fetcher. Answer it once, with deliver() or fail(), on the main
/// thread; an answer that comes after the model was refreshed or destroyed is dropped.
class PageRequest {
public:
    int page() const { return page_; }
    /// The page's records (one per row, value types or maps) and the number of records the whole list holds.
    void deliver(const QVariantList& rows, int total) const;
    /// The message is shown in the list's empty state when it holds nothing.
    void fail(const QString& message) const;
    /// The server says the list holds nothing at all (as its "empty" code does): the rows go and the empty state
    /// shows, also on a list that shows it only when told.
    void deliverEmpty() const;
    /// Whether an answer would still be taken; a fetcher may use it as its reply's context check.
    bool isCurrent() const;

private:
    friend class PagedListModel;
    PageRequest(PagedListModel* model, int page, quint64 generation)
        : model_(model), page_(page), generation_(generation) {}

    QPointer<PagedListModel> model_;
    int page_;
    quint64 generation_;
};

/// Whoever feeds a paged list: usually the screen's controller, which holds the list and outlives it.
class CKPagedTableViewDelegate {
public:
    virtual ~CKPagedTableViewDelegate() = default;
    /// Load the page; answer through the request.
    virtual void pagedTableLoadDataAt(const PageRequest& request) = 0;
    /// A row was tapped.
    virtual void pagedTableDidSelectedData(const QVariant& record) { Q_UNUSED(record); }
};

/// The one paged list: pull to refresh, load more and the empty state, over records fetched a page at a time.
/// It knows nothing of where pages come from; whoever makes it gives it a fetcher, usually an endpoint call.
///
/// Its roles, which a delegate takes as required properties (`CKBasePagedTableView` shows it):
///
/// | Role          | Name     | QML type | Holds                                                              |
/// |---------------|----------|----------|--------------------------------------------------------------------|
/// | `RecordRole`  | `record` | `var`    | the row's record as delivered: a map whose keys the list's owner   |
/// |               |          |          | documents beside the code that builds it (`feed_card::card`, ...)  |
/// | `IndexRole`   | `row`    | `int`    | the row's place, renumbered when rows are inserted or removed      |
///
/// A delegate reaches its list's screen through the id of the file that holds it (`pragma ComponentBehavior:
/// Bound`), never through `parent`. A file whose list declares a header or section delegate of its own cannot take
/// that pragma with Qt 6.4 (the header's component is "not ready"): there the delegate casts `ListView.view` to
/// that file's own type, once.
class PagedListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by a screen's controller")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
    Q_PROPERTY(int total READ total NOTIFY stateChanged)
    Q_PROPERTY(int page READ page NOTIFY stateChanged)
    Q_PROPERTY(bool refreshing READ isRefreshing NOTIFY stateChanged)
    Q_PROPERTY(bool loadingMore READ isLoadingMore NOTIFY stateChanged)
    Q_PROPERTY(bool canLoadMore READ canLoadMore NOTIFY stateChanged)
    Q_PROPERTY(bool canRefresh READ canRefresh CONSTANT)
    Q_PROPERTY(bool empty READ isEmpty NOTIFY stateChanged)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY stateChanged)
    Q_PROPERTY(QString emptyImage READ emptyImage CONSTANT)

public:
    using Fetch = std::function<void(const PageRequest&)>;

    struct Policy {
        int basePageIndex = 1;
        int baseCountPerPage = 20;
        bool pullToRefresh = true;
        bool loadMore = true;
        /// Shown, with the picture, when a finished load left the list with no rows.
        QString emptyText = QStringLiteral("暂无数据");
        QString emptyImage = QStringLiteral("ZREmptyList");
        /// The empty state shows only when the server said the list is empty (`deliverEmpty`), the last row was
        /// removed here, or a failure with a message left it with no rows; an empty page or a failure without a
        /// message shows nothing.
        bool emptyOnlyWhenSaid = false;
    };

    enum Role { RecordRole = Qt::UserRole + 1, IndexRole };

    PagedListModel(Policy policy, Fetch fetch, QObject* parent = nullptr);
    explicit PagedListModel(Fetch fetch, QObject* parent = nullptr)
        : PagedListModel(Policy{}, std::move(fetch), parent) {}
    /// Fed by a delegate, which it does not own.
    PagedListModel(Policy policy, CKPagedTableViewDelegate* delegate, QObject* parent = nullptr);
    ~PagedListModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const Policy& policy() const { return policy_; }
    int total() const { return total_; }
    int page() const { return page_; }
    bool isRefreshing() const { return refreshing_; }
    bool isLoadingMore() const { return loadingMore_; }
    bool canLoadMore() const { return policy_.loadMore && moreOffered_; }
    bool canRefresh() const { return policy_.pullToRefresh; }
    bool isEmpty() const {
        return loaded_ && rows_.isEmpty() && !refreshing_ &&
               (!policy_.emptyOnlyWhenSaid || emptySaid_ || !error_.isEmpty());
    }
    QString emptyText() const { return error_.isEmpty() ? policy_.emptyText : error_; }
    QString emptyImage() const { return policy_.emptyImage; }
    const QVariantList& rows() const { return rows_; }

    /// Asks for the first page, as a pull does; a page still on its way is forgotten.
    Q_INVOKABLE void loadInitialData() { refresh(); }
    Q_INVOKABLE void refresh();
    /// Asks for the page after the last one while fewer rows are held than the total; else does nothing.
    Q_INVOKABLE void loadMore();
    /// The record of a row, or nothing when out of range.
    Q_INVOKABLE QVariant getDataAt(int row) const;
    /// What a tap on a row does.
    Q_INVOKABLE void select(int row);

    /// Takes a page as if it had been fetched: the first page replaces the rows, any other appends.
    void reloadData(const QVariantList& rows, int page, int total);
    /// Ends the spinner of the first page, or of loading more.
    void stopUserRequestFor(int page);
    /// Hides the load-more footer until the next page comes, as when a screen knows there is no more.
    void hideLoadMore();

    /// Edits by a screen after the fact, such as dropping a row that was unfollowed; the total follows.
    void removeAt(int row);
    /// A row placed by the screen, such as a post just published; it counts in the total.
    void insertAt(int row, const QVariant& record);
    void replaceAt(int row, const QVariant& record);

signals:
    void countChanged();
    void stateChanged();
    void pagedTableDidSelectedData(const QVariant& record, int row);

private:
    friend class PageRequest;
    void ask(int page);
    void answered(const PageRequest& request, const QVariantList* rows, int total, const QString& error,
                  bool saidEmpty = false);
    void setBusy(bool refreshing, bool loadingMore);
    void renumberFrom(int row);

    const Policy policy_;
    const Fetch fetch_;
    CKPagedTableViewDelegate* const delegate_ = nullptr;
    QVariantList rows_;
    int page_ = 0;
    int total_ = 0;
    quint64 generation_ = 0;
    bool refreshing_ = false;
    bool loadingMore_ = false;
    bool moreOffered_ = false;
    bool loaded_ = false;
    bool emptySaid_ = false;
    QString error_;
};
