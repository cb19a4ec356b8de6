/*
 * Holds the rows fetched so far and runs the cycle of asking for a page, taking its answer and
 * updating the busy and empty states. Each request carries a generation number, and its answer is
 * taken only while that number is still the model's. An accepted answer goes through answered(),
 * which stores rows with reloadData() and then ends the spinner. Edits made by a screen change the
 * same rows and total without a request.
 */
#include "ui_kit/lists/PagedListModel.h"

void PageRequest::deliver(const QVariantList& rows, int total) const {
    if (isCurrent())
        model_->answered(*this, &rows, total, {});
}

void PageRequest::fail(const QString& message) const {
    if (isCurrent())
        model_->answered(*this, nullptr, 0, message);
}

void PageRequest::deliverEmpty() const {
    if (isCurrent()) {
        const QVariantList none;
        model_->answered(*this, &none, 0, {}, true);
    }
}

// False once the model is destroyed, since the guarded pointer is then null, and once a newer
// request or an accepted answer has moved the generation on.
bool PageRequest::isCurrent() const {
    return model_ && model_->generation_ == generation_;
}

PagedListModel::PagedListModel(Policy policy, Fetch fetch, QObject* parent)
    : QAbstractListModel(parent), policy_(std::move(policy)), fetch_(std::move(fetch)) {
    page_ = policy_.basePageIndex;
}

PagedListModel::PagedListModel(Policy policy, CKPagedTableViewDelegate* delegate, QObject* parent)
    : QAbstractListModel(parent), policy_(std::move(policy)), delegate_(delegate) {
    page_ = policy_.basePageIndex;
}

PagedListModel::~PagedListModel() = default;

int PagedListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant PagedListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    switch (role) {
    case RecordRole:
        return rows_.at(index.row());
    case IndexRole:
        return index.row();
    default:
        return {};
    }
}

QHash<int, QByteArray> PagedListModel::roleNames() const {
    return {{RecordRole, "record"}, {IndexRole, "row"}};
}

void PagedListModel::refresh() {
    ++generation_; // whatever is still on its way belongs to the list before the refresh
    // Loading more ends here as well: its answer will now be dropped and could not clear the flag
    // itself.
    setBusy(true, false);
    ask(policy_.basePageIndex);
}

void PagedListModel::loadMore() {
    if (refreshing_ || loadingMore_)
        return;
    if (!canLoadMore() || rows_.size() >= total_) {
        stopUserRequestFor(page_ + 1);
        return;
    }
    setBusy(false, true);
    // page_ moves only when rows are taken, so after a failed page 3 the next call asks for page 3
    // again.
    ask(page_ + 1);
}

void PagedListModel::ask(int page) {
    // Raised before the fetcher is called, so one that answers at once, inside the call, is still
    // current.
    const quint64 generation = ++generation_;
    if (fetch_)
        fetch_(PageRequest(this, page, generation));
    else if (delegate_)
        delegate_->pagedTableLoadDataAt(PageRequest(this, page, generation));
}

// Null rows mean a failure: the rows already held stay, and only the message and flags change.
void PagedListModel::answered(const PageRequest& request, const QVariantList* rows, int total, const QString& error,
                              bool saidEmpty) {
    ++generation_; // one answer per request
    error_ = error;
    // An "empty" answer clears the list whichever page was asked for. reloadData() then finds the
    // count at 0 before and after and stays silent, so countChanged is sent from here.
    if (saidEmpty && !rows_.isEmpty()) {
        beginResetModel();
        rows_.clear();
        endResetModel();
        emit countChanged();
    }
    if (rows) {
        emptySaid_ = saidEmpty;
        reloadData(*rows, saidEmpty ? policy_.basePageIndex : request.page(), total);
    }
    // A failed first page counts as loaded too, since isEmpty() would otherwise never let its
    // message show. A failed later page leaves the flag as it was.
    loaded_ = loaded_ || rows || request.page() == policy_.basePageIndex;
    // Comes after the rows are in place: isEmpty() is false while refreshing, so the empty state
    // cannot flash up halfway through a refresh.
    stopUserRequestFor(request.page());
    emit stateChanged();
}

QVariant PagedListModel::getDataAt(int row) const {
    return row >= 0 && row < rows_.size() ? rows_.at(row) : QVariant();
}

void PagedListModel::select(int row) {
    if (row < 0 || row >= rows_.size())
        return;
    if (delegate_)
        delegate_->pagedTableDidSelectedData(rows_.at(row));
    emit pagedTableDidSelectedData(rows_.at(row), row);
}

void PagedListModel::reloadData(const QVariantList& rows, int page, int total) {
    page_ = page;
    total_ = std::max(total, 0);
    const int before = rowCount();
    if (page == policy_.basePageIndex && !rows_.isEmpty()) {
        beginResetModel();
        rows_.clear();
        endResetModel();
    }
    if (!rows.isEmpty()) {
        // The last index is inclusive: 5 rows added to 20 take places 20 to 24.
        beginInsertRows({}, rowCount(), rowCount() + static_cast<int>(rows.size()) - 1);
        rows_.append(rows);
        endInsertRows();
    }
    // A short first page means the server has no more to give, whatever total it names.
    const bool shortFirstPage = page == policy_.basePageIndex && rows.size() * 3 < policy_.baseCountPerPage * 2;
    // An empty later page ends the list too, whatever total it names: rows removed here since the first page, or
    // a total the server counts otherwise, would else ask for the same empty page for ever.
    const bool emptyLaterPage = page != policy_.basePageIndex && rows.isEmpty();
    // With 20 per page, a first page of 13 rows is short (39 < 40) and ends the list, while 14
    // rows (42) still offer more if the total is above 14.
    moreOffered_ = !shortFirstPage && !emptyLaterPage && !rows_.isEmpty() && rows_.size() < total_;
    loaded_ = true;
    // Replacing 20 rows with another 20 resets the model but sends no countChanged; stateChanged
    // goes out either way.
    if (before != rowCount())
        emit countChanged();
    emit stateChanged();
}

// Clears just the flag that belongs to the page and passes the other through unchanged.
void PagedListModel::stopUserRequestFor(int page) {
    if (page == policy_.basePageIndex)
        setBusy(false, loadingMore_);
    else
        setBusy(refreshing_, false);
}

void PagedListModel::hideLoadMore() {
    if (!moreOffered_)
        return;
    moreOffered_ = false;
    emit stateChanged();
}

void PagedListModel::removeAt(int row) {
    if (row < 0 || row >= rows_.size())
        return;
    beginRemoveRows({}, row, row);
    rows_.removeAt(row);
    endRemoveRows();
    // Runs after endRemoveRows(), when the row that followed the removed one already sits at this
    // index. Removing the last row leaves nothing to renumber.
    renumberFrom(row);
    total_ = std::max(total_ - 1, 0);
    // A list emptied here is known to be empty.
    emptySaid_ = emptySaid_ || rows_.isEmpty();
    emit countChanged();
    emit stateChanged();
}

void PagedListModel::renumberFrom(int row) {
    // Delegates kept across an insertion or a removal hold their old row numbers until told.
    if (row < rows_.size())
        emit dataChanged(index(row), index(static_cast<int>(rows_.size()) - 1), {IndexRole});
}

void PagedListModel::insertAt(int row, const QVariant& record) {
    // A place out of range is moved to the nearest end: -1 inserts at the top, 50 in a list of 20
    // at the bottom.
    row = std::clamp(row, 0, static_cast<int>(rows_.size()));
    beginInsertRows({}, row, row);
    rows_.insert(row, record);
    endInsertRows();
    // The new row is created with its right number; only those pushed down need telling.
    renumberFrom(row + 1);
    ++total_;
    loaded_ = true;
    emit countChanged();
    emit stateChanged();
}

void PagedListModel::replaceAt(int row, const QVariant& record) {
    if (row < 0 || row >= rows_.size())
        return;
    rows_[row] = record;
    emit dataChanged(index(row), index(row), {RecordRole});
}

// Both flags change together under one signal, so no listener sees a half-made switch between
// refreshing and loading more.
void PagedListModel::setBusy(bool refreshing, bool loadingMore) {
    if (refreshing == refreshing_ && loadingMore == loadingMore_)
        return;
    refreshing_ = refreshing;
    loadingMore_ = loadingMore;
    emit stateChanged();
}
