#pragma once

#include "backend/api/Areas.h"
#include "backend/http/ApiServer.h"
#include "backend/store/Database.h"

#include <QJsonObject>

#include <optional>

namespace backend {

/// Members, their passwords, sessions, outside sign-ins and SMS codes: accounts.sqlite.
class Accounts {
public:
    Accounts(const QString& folder, Areas& areas);

    void addRoutes(ApiServer& server);

    /// Whether the token is a current session of the member.
    bool isSession(qint64 memberId, const QString& accessToken);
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

private:
    QJsonObject signIn(qint64 memberId);
    QJsonObject full(qint64 memberId);
    void checkCode(const QString& mobile, int method, const QString& code);
    void setPassword(qint64 memberId, const QString& password);

    QJsonObject login(const Call& call);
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
    Database db_;
};

} // namespace backend
