/*
 * Lists the blocked members and unblocks one when its row is deleted. Pages come through
 * getListWithPage, where success and failure both end the first-load state. A failed page load is
 * silent and keeps the rows, but a failed unblocking always gives a tip. Deletion changes the list
 * first and asks the server afterwards, so its failure branch has to undo the change.
 */
#include "profiles/lists/ZRBlackListViewController.h"

#include "api/ZRLiveHttpClient.h"
#include "profiles/OwnProfile.h"
#include "shell/ZRLiveTool.h"

ZRBlackListViewController::ZRBlackListViewController(ZRLiveHttpClient& api, QObject* parent)
    : CKBaseViewController(viewIn("Chengyutai.Profiles", "BlackListView.qml"), parent), api_(api),
      members_({.emptyText = QStringLiteral("暂无黑名单"),
                .emptyImage = QStringLiteral("ZRLiveBlacklist"),
                .emptyOnlyWhenSaid = true},
               [this](const PageRequest& request) { getListWithPage(request); }) {
    setTitle(QStringLiteral("黑名单列表"));
    // The load starts in the constructor's body, once api_ and members_, which the loader lambda
    // uses, have been initialised.
    members_.loadInitialData();
}

ZRBlackListViewController::~ZRBlackListViewController() = default;

void ZRBlackListViewController::getListWithPage(const PageRequest& request) {
    // Shared by both outcomes and captured by value, since the callbacks run after this method has
    // returned. The flag is dropped before the signal, so a listener that reads isFirstLoad() sees
    // false, and later pages emit nothing.
    const auto loaded = [this] {
        if (firstLoad_) {
            firstLoad_ = false;
            emit firstLoadChanged();
        }
    };
    api_.getBlackListWithPage(request.page(), {.context = this,
                                               .success =
                                                   [request, loaded](const ZRUserSizedPage& reply) {
                                                       QVariantList rows;
                                                       for (const ZRLiveUser& user : reply.list)
                                                           rows << profiles::memberRow(user);
                                                       // The rows are in place before loaded() ends the
                                                       // first load, so the spinner does not give way to a
                                                       // list still without its rows. The failure branch
                                                       // keeps the same order.
                                                       request.deliver(rows, reply.total);
                                                       loaded();
                                                   },
                                               .failure =
                                                   [request, loaded](const ApiError& error) {
                                                       // Only the server's word makes the list empty; offline, the rows
                                                       // stay.
                                                       if (error.code == ApiError::EmptyList)
                                                           request.deliverEmpty();
                                                       else
                                                           request.fail({});
                                                       loaded();
                                                   }});
}

void ZRBlackListViewController::deleteBlackAt(int row) {
    // The whole record is copied before the row goes, because the failure branch needs it to put
    // the row back. A row without a member id is neither removed nor sent to the server.
    const QVariantMap member = members_.getDataAt(row).toMap();
    const QString memberid = member.value("memberid").toString();
    if (memberid.isEmpty())
        return;
    members_.removeAt(row);
    // The list may have changed by the time a refusal arrives, so the old position is capped at
    // the current row count. A member taken from row 4 returns to row 4 if at least four rows
    // remain; if a reload left two, he goes in at 2, the end.
    api_.cancelBlackListWithListString(memberid, {}, {},
                                       {.context = this,
                                        .success = [](const QStringList&) {},
                                        .failure =
                                            [this, row, member](const ApiError& error) {
                                                // Back where it was, and the count with it.
                                                members_.insertAt(std::min(row, members_.rowCount()), member);
                                                const QString text = profiles::serverText(error);
                                                // A failure without a server text, such as a lost
                                                // connection, still needs a tip, because the row
                                                // reappears in front of the member.
                                                ZRLiveTool::showTips(text.isEmpty() ? kRefusedTip : text);
                                            }});
}
