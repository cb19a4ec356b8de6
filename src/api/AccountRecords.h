#pragma once

#include "api/ZRLiveLoginUser.h"
#include "api/wire/Wire.h"

#include <QList>
#include <QString>

/// What the account endpoints answer.

/// A sign-in: the whole member with its session's tokens. `profileComplete` when the reply carries a birthday (of
/// any value, 0 included), a star sign and a nickname.
struct SignInReply {
    ZRLiveLoginUser user;
    bool profileComplete = false;
};

/// The parameters of an outside account's registration, as the server takes them.
using RegistrationParameters = wire::Fields;

struct AreaCodeRow {
    QString country;
    QString code; ///< Calling code without "+".
    bool operator==(const AreaCodeRow&) const = default;
};
struct AreaCodeSection {
    QString sort; ///< The heading.
    QList<AreaCodeRow> list;
    bool operator==(const AreaCodeSection&) const = default;
};

/// A phone binding as the server stored it.
struct PhoneBinding {
    QString checkmobile;
    QString mobile;
    QString country;
};

/// A microblog binding as the server stored it.
struct WeiboBindInfo {
    QString token;
    QString refreshtoken;
    QString expiretime;
    bool verified = false; ///< `is_v` is "1".
};

/// The outside services' own records of their users.
struct WeiboUser {
    QString idstr;
    QString name;
    QString screen_name;
    QString domain;
    QString gender; ///< "m", "f" or anything else.
    QString avatar_large;
    QString location;
};
struct WeChatToken {
    QString access_token;
    QString openid;
};
struct WeChatUser {
    QString openid;
    QString nickname;
    QString headimgurl;
    int sex = 0;
};
struct QQUser {
    QString nickname;
    QString gender; ///< "男", "女" or anything else.
    QString figureurl_qq_2;
    QString province;
    QString city;
};
/// The sibling application's answer to an authorisation.
/// What an outside service's servers hand the device when its user agrees: the service's id of the account and its
/// token (for WeChat a one-time code).
struct OutsideGrant {
    QString uid;
    QString token;
    qint64 expires = 0; ///< seconds since 1970
};

struct SiblingGrant {
    QString memberid;
    QString accesstoken;
    QString refreshtoken;
};
