/*
 * Opens the page behind an entry of the message centre: a member, a post or a link. Each action
 * checks its input first and does nothing if an id is missing or a link can't be read. Members and
 * posts become routes for the app environment, while links go through the jump router.
 */
#include "messages/centre/MessageActions.h"

#include "api/ZRLiveLoginUser.h"
#include "shell/JumpRouter.h"
#include "shell/ZRLiveAppEnvironment.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

void open(const Route& route) {
    // Without a running app environment the request is dropped.
    if (ZRLiveAppEnvironment::hasSharedInstance())
        ZRLiveAppEnvironment::sharedInstance().open(route);
}

} // namespace

namespace message_actions {

void openUser(const QString& memberid) {
    if (!memberid.isEmpty())
        open(route::UserPage{memberid});
}

void openPost(const QVariantMap& row, bool answer) {
    const QString scid = row.value("scid").toString();
    if (scid.isEmpty())
        return;
    // Lives and replays open in their room; a photo opens its page, where an answer can be written.
    if (row.value("type").toInt() != 1) {
        open(route::LiveRoom{.scid = scid});
        return;
    }
    route::PhotoDetail detail{.scid = scid};
    const auto user = ZRLiveLoginUser::loginUser();
    const QString writer = row.value("actorid").toString();
    // The answer is addressed to the writer unless that is the signed-in member. Otherwise the
    // photo still opens, with no reply filled in.
    if (answer && !writer.isEmpty() && (!user || writer != user->memberid)) {
        detail.replyCommentId = row.value("messageId").toString();
        detail.replyNickname = row.value("nickname").toString();
    }
    open(detail);
}

void openLink(const QString& linkurl) {
    // The link is expected to be the text of a JSON object, not a plain address.
    const QJsonDocument document = QJsonDocument::fromJson(linkurl.toUtf8());
    if (!document.isObject() || !JumpRouter::hasSharedInstance())
        return;
    if (const std::optional<Jump> jump = JumpRouter::handlePushInfo(document.object()))
        JumpRouter::sharedInstance().jumpToDetailViewControllerWithType(*jump);
}

} // namespace message_actions
