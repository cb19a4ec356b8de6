#include "backend/api/Accounts.h"

#include "backend/api/Wallet.h"

#include <QRegularExpression>

namespace backend {

// The outside services. Their stand-ins hand out the tokens that their consent sheets give the device
// (/outside/api/grant), and take only those.

namespace {

/// How long the outside services' tokens last, and their one-time codes.
constexpr qint64 kGrantLife = 30 * 24 * 3600;
constexpr qint64 kOneTimeCodeLife = 10 * 60;

void checkForm(const QString& value, const char* pattern) {
    if (!QRegularExpression(QStringLiteral("^%1$").arg(pattern)).match(value).hasMatch())
        throw Refusal{Result::BadField, QStringLiteral("应用未登记")};
}

constexpr int kSibling = 3;

} // namespace

void Accounts::addOutsideRoutes(ApiServer& server) {
    // What a service's own application does when its user agrees on the consent sheet: the user is the device's
    // stand-in account, the token is the service's, for the service's id of that account.
    server.route("/outside/api/grant", Seal::None, [this](const Call& call) {
        static const QHash<QString, QString> prefixes{
            {"weibo", "wb"}, {"wechat", "wx"}, {"qq", "qq"}, {"sibling", "qrt"}};
        const QString prefix = prefixes.value(call.required("service"));
        if (prefix.isEmpty())
            throw Refusal{Result::BadField, QStringLiteral("不支持的服务")};
        const QString account = OutsideGrants::accountOf(prefix, call.required("account"));
        // WeChat hands out a one-time code, which its token call turns into a token.
        const OutsideGrants::Grant grant =
            grants_.issue(prefix, account, prefix == "wx" ? kOneTimeCodeLife : kGrantLife);
        return success(QJsonObject{{"uid", grant.account}, {"token", grant.token}, {"expires", grant.expires}});
    });
    server.route("/outside/api/weibo_user", Seal::None, [this](const Call& call) {
        checkForm(call.required("source"), "[0-9]{9}");
        const QString uid = grants_.check(call.required("access_token"), "wb");
        if (call.required("uid") != uid)
            throw Refusal{Result::OutsideToken, QStringLiteral("授权已失效")};
        return success(QJsonObject{{"idstr", uid},
                                   {"name", "wb_" + uid.left(6)},
                                   {"screen_name", QStringLiteral("微博用户") + uid.left(4)},
                                   {"domain", uid.left(8)},
                                   {"gender", "m"},
                                   {"avatar_large", ""},
                                   {"location", QStringLiteral("浙江 杭州")}});
    });
    // The microblog's status update, at its own path: a status posted with the account's token gets its id.
    server.route("/2/statuses/update.json", Seal::None, [this](const Call& call) {
        const QString account = grants_.check(call.required("access_token"), "wb");
        if (call.required("status").isEmpty())
            throw Refusal{Result::BadField, QStringLiteral("内容为空")};
        static qint64 statuses = 0;
        return success(QJsonObject{{"mid", QStringLiteral("%1%2").arg(account).arg(++statuses)}});
    });
    server.route("/outside/api/wechat_token", Seal::None, [this](const Call& call) {
        checkForm(call.required("appid"), "wx[0-9a-f]{16}");
        checkForm(call.required("secret"), "[0-9a-f]{32}");
        if (call.text("grant_type") != "authorization_code")
            throw Refusal{Result::BadField, QStringLiteral("grant_type不正确")};
        const QString account = grants_.spend(call.required("code"), "wx");
        const OutsideGrants::Grant grant = grants_.issue("wxat", account, kGrantLife);
        return success(QJsonObject{{"access_token", grant.token}, {"openid", "o" + account}});
    });
    server.route("/outside/api/wechat_user", Seal::None, [this](const Call& call) {
        const QString account = grants_.check(call.required("access_token"), "wxat");
        if (call.required("openid") != "o" + account)
            throw Refusal{Result::OutsideToken, QStringLiteral("授权已失效")};
        return success(QJsonObject{{"openid", "o" + account},
                                   {"nickname", QStringLiteral("微信用户") + account.left(4)},
                                   {"sex", 2},
                                   {"headimgurl", ""}});
    });
    server.route("/outside/api/qq_user", Seal::None, [this](const Call& call) {
        checkForm(call.required("oauth_consumer_key"), "[0-9]{10}");
        const QString account = grants_.check(call.required("access_token"), "qq");
        if (call.required("openid") != account)
            throw Refusal{Result::OutsideToken, QStringLiteral("授权已失效")};
        return success(QJsonObject{{"nickname", QStringLiteral("QQ用户") + account.left(4)},
                                   {"gender", QStringLiteral("男")},
                                   {"figureurl_qq_2", ""},
                                   {"province", QStringLiteral("广东")},
                                   {"city", QStringLiteral("深圳")}});
    });
    server.route("/outside/api/sibling_authorize", Seal::SignIn,
                 [this](const Call& call) { return siblingAuthorize(call); });
}

QJsonObject Accounts::siblingAuthorize(const Call& call) {
    checkForm(call.required("secretkey"), "[0-9a-f]{32}");
    const QString account = call.required("account");
    // The sibling application's token for that account, as its consent sheet handed it over.
    if (grants_.check(call.required("token"), "qrt") != account)
        throw Refusal{Result::OutsideToken, QStringLiteral("授权已失效")};
    // The sibling application's members sign in here as themselves: one member per sibling account.
    Statement known = db_.prepare("SELECT id FROM members WHERE open_type = ?1 AND openid = ?2");
    qint64 id = 0;
    if (known.bind(kSibling, account).next()) {
        id = known.integer(0);
    } else {
        id = db_.transaction([&] {
            db_.prepare("INSERT INTO members (nickname, open_type, openid, created) VALUES (?1, ?2, ?3, ?4)")
                .bind(QStringLiteral("砚禾集用户") + account.left(4), kSibling, account, nowSeconds())
                .run();
            return db_.lastInsertId();
        });
        if (areas_.wallet)
            areas_.wallet->open(id);
    }
    const QJsonObject session = signIn(id).value("data").toObject();
    return success(QJsonObject{{"memberid", QString::number(id)},
                               {"accesstoken", session.value("accesstoken")},
                               {"refreshtoken", session.value("refreshtoken")}});
}

} // namespace backend
