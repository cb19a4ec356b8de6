/*
 * Sorts an opened address by its scheme and host and passes it on to the sign-in or the jump
 * router. A sibling answer has to match a request the adapter still has pending; siblingAnswered
 * then puts the answer's session in place, fetches the member with it and reports through the
 * adapter's thirdLoginResult signal. A jump link goes to the router as type, dataStr and topic,
 * and its label to analytics. The session lives in the shared environment, so a failed fetch has
 * to put the earlier one back.
 */
#include "account/ZRWakeUpShare.h"

#include "account/AccountTips.h"
#include "account/ZRAdapter.h"
#include "api/ZRLiveHttpClient.h"
#include "shell/AnalyticsEvents.h"
#include "shell/JumpRouter.h"
#include "shell/QNTString.h"
#include "shell/ZRLiveAppEnvironment.h"
#include "shell/ZRLiveNotificationCenter.h"

#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcWakeUp, "chengyutai.account.links")

QString jumpLabel(int type) {
    // A number outside 1 to 7 gets an empty label. A "type" that is no number comes out of toInt
    // as 0 and so ends there too.
    switch (type) {
    case 1:
        return QStringLiteral("唤起直播");
    case 2:
        return QStringLiteral("唤起照片");
    case 3:
        return QStringLiteral("唤起个人页");
    case 4:
        return QStringLiteral("唤起我的粉丝页");
    case 5:
        return QStringLiteral("唤起点播");
    case 6:
        return QStringLiteral("唤起消息");
    case 7:
        return QStringLiteral("发直播");
    default:
        return {};
    }
}

void siblingAnswered(const QHash<QString, QString>& query) {
    ZRAdapter& adapter = ZRAdapter::sharedInstance();
    const QString memberid = query.value("memberid");
    if (memberid.isEmpty() || memberid == u"0") {
        emit adapter.thirdLoginResult(std::nullopt, {});
        return;
    }
    auto& environment = ZRLiveAppEnvironment::sharedInstance();
    auto& client = ZRLiveHttpClient::sharedInstance();
    // The answer's session is tried for the member fetch; it is kept only when that succeeds.
    const QString accessToken = query.value("accesstoken");
    const QString refreshToken = query.value("refreshtoken");
    // Read before saveAccessToken replaces them; the failure callback holds these copies and
    // writes them back.
    const QString previousAccess = environment.accessToken();
    const QString previousRefresh = environment.refreshToken();
    if (!accessToken.isEmpty() && !refreshToken.isEmpty()) {
        environment.saveAccessToken(accessToken, refreshToken);
        client.setPublicConfig();
    }
    // Sent after the member id check, so an answer without a usable id gives a thirdLoginResult
    // with no begin before it.
    emit adapter.thirdLoginBegin();
    client.getUserInfoWithId(memberid, {.context = &adapter,
                                        .success =
                                            [&adapter, accessToken, refreshToken](const ZRLiveLoginUser& fetched) {
                                                analytics::signInSucceeded(analytics::SignIn::Sibling);
                                                ZRLiveLoginUser user = fetched;
                                                user.accesstoken = accessToken;
                                                user.refreshtoken = refreshToken;
                                                // A missing type counts as no microblog sign-in:
                                                // type 0 gives true, type 2 or none gives false.
                                                user.isWeiboLogin = user.type && *user.type == 0;
                                                emit adapter.thirdLoginResult(user, {});
                                            },
                                        .failure =
                                            [&adapter, previousAccess, previousRefresh](const ApiError& error) {
                                                // The earlier session is back before
                                                // thirdLoginResult goes out, so receivers of the
                                                // signal already see it. The tip comes last.
                                                ZRLiveAppEnvironment::sharedInstance().saveAccessToken(previousAccess,
                                                                                                       previousRefresh);
                                                ZRLiveHttpClient::sharedInstance().setPublicConfig();
                                                emit adapter.thirdLoginResult(std::nullopt, {});
                                                account::tipForFailure(error);
                                            }});
}

} // namespace

bool ZRWakeUpShare::handleOpenURL(const QUrl& url, const QString& sourceApplication) {
    // Taken in its encoded form, so an escaped %26 inside a value reaches the parser as %26 and
    // not as a bare ampersand.
    const QHash<QString, QString> query = QNTString::parseQuery(url.query(QUrl::FullyEncoded));
    if (url.scheme() == u"qrt20") {
        if (url.host() != u"authorized")
            return false;
        // Only the answer to an authorisation we asked the sibling application for, and only from it.
        if (!ZRAdapter::hasSharedInstance() || sourceApplication != QLatin1String(ZRAdapter::kSiblingApplication) ||
            !ZRAdapter::sharedInstance().takeSiblingPending()) {
            // takeSiblingPending stands last in the condition: an answer from another application
            // stops before it and leaves the pending request in place.
            qCWarning(lcWakeUp) << "ignored a sign-in answer that nobody asked for, from" << sourceApplication;
            return false;
        }
        siblingAnswered(query);
        return false;
    }
    if (url.host() != u"jump" || !query.contains("type"))
        return false;
    const int type = query.value("type").toInt();
    if (JumpRouter::hasSharedInstance())
        JumpRouter::sharedInstance().jumpToDetailViewControllerWithType(
            {.type = type, .dataStr = query.value("dataStr"), .topic = query.value("topic")});
    analytics::linkWakeUp(jumpLabel(type));
    return false;
}
