/*
 * Feeds two paged lists, the anchor's controllers and the search results, from the server. Each
 * list's loader asks for one page and answers its PageRequest with rows or an error text. The
 * results loader takes its key from searchKey_, which search sets before it refreshes the list.
 * revoke and toggle send a change and touch the lists only when the answer names the member's id.
 */
#include "live_room/RoomControllers.h"

#include "api/ZRLiveHttpClient.h"
#include "shell/AnalyticsEvents.h"

namespace {

// revoke and toggle read "memberid" and "iscontrol" back out of these maps, so the key names have
// to agree with theirs. A missing "memberid" would read as an empty string, and both would then
// return without a call.
QVariantMap rowOf(const ZRLiveUser& user) {
    return {{"memberid", user.memberid}, {"nickname", user.nickname}, {"avatar", user.avatar},
            {"level", user.level},       {"sex", user.sex},           {"iscontrol", user.iscontrol}};
}

ZRBaseSearchView::Settings searchSettings() {
    return {.placeholder = QStringLiteral("请输入您要添加的用户名或ID"),
            .cancelText = QStringLiteral("取消"),
            .searchingText = QStringLiteral("搜索中..."),
            .hintRowHeight = 50,
            .picker = true,
            .historyCleanText = QStringLiteral("清空全部搜索记录")};
}

void deliverPage(const PageRequest& request, const ZRUserPage& page) {
    QVariantList rows;
    for (const ZRLiveUser& user : page.list)
        rows.append(rowOf(user));
    request.deliver(rows, page.total);
}

} // namespace

RoomControllers::RoomControllers(ZRLiveHttpClient& http)
    : CKBaseViewController(viewIn("Chengyutai.LiveRoom", "RoomControllersView.qml")), http_(http),
      controllers_({.emptyText = QStringLiteral("您还没有添加场控")},
                   [this](const PageRequest& request) {
                       http_.getRoomControlListWithPage(
                           request.page(),
                           {.context = this,
                            .success = [request](const ZRUserPage& page) { deliverPage(request, page); },
                            .failure = [request](const ApiError& error) { request.fail(error.text()); }});
                   }),
      results_({.pullToRefresh = false, .emptyText = QStringLiteral("未找到您搜索的用户")},
               [this](const PageRequest& request) {
                   // With nothing to search for, the request is still answered, with no rows and a
                   // total of 0, and the server is not asked.
                   if (searchKey_.isEmpty()) {
                       request.deliver({}, 0);
                       return;
                   }
                   // The request knows whether a newer search replaced it; its answer is then dropped.
                   const QString key = searchKey_;
                   // The key is copied into both callbacks because searchKey_ may have changed by
                   // the time the answer comes. Success and failure alike show the result view for
                   // the key that was really sent, then answer the request.
                   http_.searchMember(key, request.page(),
                                      {.context = this,
                                       .success =
                                           [this, request, key](const ZRUserPage& page) {
                                               box_.showResultView(key);
                                               deliverPage(request, page);
                                           },
                                       .failure =
                                           [this, request, key](const ApiError& error) {
                                               box_.showResultView(key);
                                               request.fail(error.text());
                                           }});
               }),
      box_(searchSettings()) {
    setTitle(QStringLiteral("我的场控"));
    connect(&box_, &ZRBaseSearchView::searchWanted, this, &RoomControllers::search);
}

void RoomControllers::revoke(int row) {
    const QString id = controllers_.getDataAt(row).toMap().value("memberid").toString();
    if (id.isEmpty())
        return;
    http_.cancelRoomController(id, {}, {.context = this, .success = [this, id](const QStringList& confirmed) {
                                            if (!confirmed.contains(id))
                                                return;
                                            // Find the row again: the list may have moved while the call was out.
                                            for (int at = 0; at < controllers_.rowCount(); ++at)
                                                if (controllers_.getDataAt(at).toMap().value("memberid") == id) {
                                                    // Removing a row moves the later ones up by one, so
                                                    // the loop ends here instead of going on with
                                                    // indexes that no longer fit.
                                                    controllers_.removeAt(at);
                                                    return;
                                                }
                                        }});
}

void RoomControllers::search(const QString& key) {
    // The key has to be stored before refresh, since the loader reads searchKey_. Text of spaces
    // alone trims to an empty key: the results are then emptied without a server call, and no
    // search is counted.
    searchKey_ = key.trimmed();
    emit searchKeyChanged();
    results_.refresh();
    if (!searchKey_.isEmpty())
        analytics::userSearch(searchKey_);
}

void RoomControllers::toggle(int row) {
    QVariantMap record = results_.getDataAt(row).toMap();
    const QString id = record.value("memberid").toString();
    if (id.isEmpty())
        return;
    const bool isControl = record.value("iscontrol").toInt() == 1;
    // Builds the success callback for either direction. It captures the id and the new state
    // rather than the row number, because the results may have been reloaded or replaced before
    // the server answers.
    const auto apply = [this, id](bool nowControl) {
        return [this, id, nowControl](const QStringList& confirmed) {
            if (!confirmed.contains(id))
                return;
            // There is no early exit: a member listed twice, say on two pages, changes in both
            // rows.
            for (int at = 0; at < results_.rowCount(); ++at) {
                QVariantMap row = results_.getDataAt(at).toMap();
                if (row.value("memberid") == id) {
                    row.insert("iscontrol", nowControl ? 1 : 0);
                    results_.replaceAt(at, row);
                }
            }
        };
    };
    // Only an "iscontrol" of 1 leads to a cancel, which then writes 0 into the row; any other
    // value leads to an add, which writes 1.
    if (isControl)
        http_.cancelRoomController(id, {}, {.context = this, .success = apply(false)});
    else
        http_.addRoomControllers(id, {}, {.context = this, .success = apply(true)});
}
