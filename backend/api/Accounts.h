#pragma once

#include "backend/api/Areas.h"
#include "backend/api/OutsideGrants.h"
#include "backend/guard/RateLimiter.h"
#include "backend/http/ApiServer.h"
#include "backend/store/Database.h"

#include <QJsonObject>
#include <QThreadPool>

#include <optional>

namespace backend {

/// How long the tokens of a session last.
struct SessionLife {
    std::chrono::seconds access = std::chrono::hours(24);
    std::chrono::seconds refresh = std::chrono::hours(24 * 30);
};

/// Members, their passwords, sessions, outside sign-ins and SMS codes: accounts.sqlite.
///
/// Sessions are kept as hashes of their tokens. An access token lasts its life (a day unless told); a call after
/// that which carries the session's refresh token too (as every HTTP call does) renews it, until the refresh
/// token's own life (30 days) ends.
/// Passwords are hashed on a pool of their own, and wrong ones are limited per account and per peer; SMS codes are
/// limited per code and per number.
class Accounts {
public:
    using SessionLife = backend::SessionLife;

    Accounts(const QString& folder, Areas& areas, SessionLife life = {});
    ~Accounts();

    void addRoutes(ApiServer& server);

    /// Whether the token is a current session of the member; an expired access token counts with the session's
    /// refresh token beside it, and is renewed.
    bool isSession(qint64 memberId, const QString& accessToken, const QString& refreshToken = {});
    /// Whether someone is signed in as the member, on any device.
    bool isSignedIn(qint64 memberId);
    bool exists(qint64 memberId);
    /// The member as others see them, or nothing for an unknown member.
    std::optional<QJsonObject> record(qint64 memberId);
    /// The member as a row of a list: id, nickname, avatar, sex, level, badge and signature.
    QJsonObject row(qint64 memberId);
    /// Members whose nickname holds the text, newest first.
    QList<qint64> search(const QString& text, qint64 offset, qint64 limit, qint64* total);

    struct NewMember {
        QString mobile;
        QString password;
        QString nickname;
        QString avatar;
        QString icon; ///< the header picture; the avatar when empty
        int sex = 0;
        int level = 1;
        int ytypevt = 0;
        QString ytypename;
        QString desc;
    };
    std::optional<qint64> memberByMobile(const QString& mobile);
    /// A complete account, as the demo data makes them; one without a password never signs in.
    qint64 create(const NewMember& member);
    bool isEmpty();
    /// The member's bound phone number and WeChat account for withdrawals; empty where there is none
    /// (AccountFacts.cpp).
    QString mobileOf(qint64 memberId);
    QString withdrawalOpenId(qint64 memberId);
    /// Takes the SMS code sent to the number for `method`, or refuses (4004), as the sign-in forms do.
    void takeCode(const QString& mobile, int method, const QString& code) { checkCode(mobile, method, code); }

private:
    QJsonObject signIn(qint64 memberId);
    QJsonObject full(qint64 memberId);
    void checkCode(const QString& mobile, int method, const QString& code);
    void setPassword(qint64 memberId, const QString& password);

    void migrate();
    void login(const Call& call, const ApiServer::Reply& reply);
    QJsonObject finishLogin(const Call& call, std::optional<qint64> member, bool matches);
    QJsonObject outsideRegister(const Call& call);
    QJsonObject mobileRegister(const Call& call);
    QJsonObject forgetPassword(const Call& call);
    QJsonObject sendSms(const Call& call);
    QJsonObject mobileAuth(const Call& call);
    QJsonObject modify(const Call& call);
    QJsonObject memberInfo(const Call& call);
    QJsonObject memberInfoForLive(const Call& call);
    QJsonObject bindWeibo(const Call& call);

    /// The outside services' servers and the sibling application's authorisation, stood in for.
    void addOutsideRoutes(ApiServer& server);
    QJsonObject siblingAuthorize(const Call& call);

    Areas& areas_;
    const qint64 accessLife_;
    const qint64 refreshLife_;
    Database db_;
    OutsideGrants grants_;
    RateLimiter wrongPasswords_;
    RateLimiter wrongPasswordsByPeer_;
    RateLimiter codesSent_;
    RateLimiter wrongCodes_;
    /// Replies of hashes still under way are dropped with it.
    QObject life_;
    QThreadPool hashing_;
};

} // namespace backend
