/*
 * Keeps the signed-in user across runs, split between a JSON archive for the profile and the
 * secret store for the four tokens. Signing in writes both, passes the access and refresh tokens
 * to the app environment and then notifies listeners; signing out clears the same places and
 * notifies too. Loading rebuilds the user from the archive and fills in the tokens from the store.
 * A profile reply can be merged into an existing user without losing its identity or tokens.
 */
#include "api/ZRLiveLoginUser.h"

#include "api/Json.h"
#include "platform/Files.h"
#include "platform/QNTFilePath.h"
#include "platform/SecretStore.h"
#include "shell/QNTString.h"
#include "shell/ZRLiveAppEnvironment.h"
#include "shell/ZRLiveNotificationCenter.h"

#include <QFile>
#include <QJsonDocument>
#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcLogin, "chengyutai.login")

/// Secret fields: the name in the record and the key in the secret store.
struct SecretField {
    const char* name;
    QString ZRLiveLoginUser::*field;
};
// Saving, loading and signing out all loop over this table, so a token added here is covered by
// the three of them. Such a field must stay out of toJson(), or it would also land in the plain
// archive.
constexpr SecretField kSecrets[] = {
    {"accesstoken", &ZRLiveLoginUser::accesstoken},
    {"refreshtoken", &ZRLiveLoginUser::refreshtoken},
    {"weibo_token", &ZRLiveLoginUser::weibo_token},
    {"weibo_refreshtoken", &ZRLiveLoginUser::weibo_refreshtoken},
};

QString secretKey(const char* name) {
    // "accesstoken" gives "ZRLiveLoginUser/accesstoken". Values already stored are found only
    // under this exact form.
    return QStringLiteral("ZRLiveLoginUser/") + name;
}

// Writes the archived part of the user and leaves out the fields of kSecrets.
QJsonObject toJson(const ZRLiveLoginUser& user) {
    QJsonObject json;
    const auto text = [&](const char* key, const QString& value) {
        // Only a null text is skipped. An empty one is written as "", which keeps a cleared value
        // apart from one that was never set.
        if (!value.isNull())
            json.insert(key, value);
    };
    text("memberid", user.memberid);
    text("avatar", user.avatar);
    text("icon", user.icon);
    text("nickname", user.nickname);
    json.insert("sex", user.sex);
    json.insert("birthday", user.birthday);
    text("constellation", user.constellation);
    text("desc", user.desc);
    text("checkmobile", user.checkmobile);
    text("check_weibo", user.check_weibo);
    json.insert("isWeiboLogin", user.isWeiboLogin);
    text("check", user.check);
    text("mobile", user.mobile);
    text("weibo_expiretime", user.weibo_expiretime);
    text("weibo_openid", user.weibo_openid);
    // 64-bit values travel as texts, so that no digit is lost to a double.
    json.insert("level", QString::number(user.level));
    // Left out when unset, so that a missing type doesn't come back as 0.
    if (user.type)
        json.insert("type", *user.type);
    json.insert("ytypevt", user.ytypevt);
    text("country", user.country);
    json.insert("isRoomController", user.isRoomController);
    json.insert("isblack", QString::number(user.isblack));
    return json;
}

} // namespace

// Reads the tokens as well, although toJson() never writes them, so a record that carries them
// yields a complete user. For an archived record loginUser() sets them afterwards.
ZRLiveLoginUser ZRLiveLoginUser::fromJson(const JsonView& json) {
    ZRLiveLoginUser user;
    user.memberid = json["memberid"].text();
    user.avatar = json["avatar"].text();
    user.icon = json["icon"].text();
    user.nickname = json["nickname"].text();
    user.sex = static_cast<int>(json["sex"].integer());
    user.birthday = json["birthday"].integer();
    user.constellation = json["constellation"].text();
    user.desc = json["desc"].text();
    user.checkmobile = json["checkmobile"].text();
    user.check_weibo = json["check_weibo"].text();
    user.isWeiboLogin = json["isWeiboLogin"].flag();
    user.check = json["check"].text();
    user.mobile = json["mobile"].text();
    user.refreshtoken = json["refreshtoken"].text();
    user.accesstoken = json["accesstoken"].text();
    user.weibo_expiretime = json["weibo_expiretime"].text();
    user.weibo_openid = json["weibo_openid"].text();
    user.weibo_refreshtoken = json["weibo_refreshtoken"].text();
    user.weibo_token = json["weibo_token"].text();
    user.level = json["level"].integer();
    if (const auto type = json["type"].optionalNumber())
        user.type = static_cast<int>(*type);
    user.ytypevt = static_cast<int>(json["ytypevt"].integer());
    user.country = json["country"].text();
    user.isRoomController = static_cast<qint32>(json["isRoomController"].integer());
    user.isblack = json["isblack"].integer();
    return user;
}

QString ZRLiveLoginUser::archivePath() {
    // The file name is the hash of a fixed text, so changing that text would leave an existing
    // archive unfound and the user signed out.
    return QNTFilePath::sharedInstance().documentsPath() + '/' + QNTString::MD5String("ZRLiveLoginUser") + ".data";
}

std::optional<ZRLiveLoginUser> ZRLiveLoginUser::loginUser() {
    const auto stored = files::read(archivePath());
    if (!stored)
        return std::nullopt;
    // The archive is an object whose "json" value is the record itself as a text, hence the two
    // parses. Broken or missing content at either level just gives an empty object or document,
    // and the check below catches it all.
    const QJsonObject archive = QJsonDocument::fromJson(*stored).object();
    const QJsonDocument record = QJsonDocument::fromJson(archive.value("json").toString().toUtf8());
    // A record without a memberid identifies nobody and counts as signed out, like a missing file,
    // but with a warning.
    if (!record.isObject() || record.object().value("memberid").toString().isEmpty()) {
        qCWarning(lcLogin) << "the archived sign-in cannot be read; counting it as signed out";
        return std::nullopt;
    }
    ZRLiveLoginUser user = fromJson(JsonView(record.object()));
    // Must follow fromJson(), which builds a new user and would otherwise overwrite the stored
    // tokens.
    for (const SecretField& secret : kSecrets)
        user.*secret.field = SecretStore::sharedInstance().value(secretKey(secret.name));
    return user;
}

bool ZRLiveLoginUser::removeArchiver() {
    return QFile::remove(archivePath());
}

// True only if the file and all the tokens were stored. A failure doesn't undo the parts already
// written.
bool ZRLiveLoginUser::archiver() const {
    bool secretsKept = true;
    // setValue() stands before the && so that it runs for each token; the other way round, the
    // first failure would skip the rest.
    for (const SecretField& secret : kSecrets)
        secretsKept =
            SecretStore::sharedInstance().setValue(secretKey(secret.name), this->*secret.field) && secretsKept;
    const QJsonObject archive{{"json", QString::fromUtf8(QJsonDocument(toJson(*this)).toJson(QJsonDocument::Compact))}};
    const bool written = files::write(archivePath(), QJsonDocument(archive).toJson(QJsonDocument::Compact));
    if (!written || !secretsKept)
        qCWarning(lcLogin) << (written ? "could not keep the signed-in user's tokens"
                                       : "could not write the signed-in user");
    return written && secretsKept;
}

// Each step runs only if the one before succeeded, so false means that no listener was told.
bool ZRLiveLoginUser::signIn(const ZRLiveLoginUser& user) {
    if (!user.archiver())
        return false;
    // The environment gets the tokens only as a pair. If either is empty, it keeps what it has and
    // the sign-in still goes on.
    if (!user.accesstoken.isEmpty() && !user.refreshtoken.isEmpty() && ZRLiveAppEnvironment::hasSharedInstance() &&
        !ZRLiveAppEnvironment::sharedInstance().saveAccessToken(user.accesstoken, user.refreshtoken))
        return false;
    // Comes last, so that a listener calling loginUser() already finds the new user.
    if (ZRLiveNotificationCenter::hasSharedInstance())
        emit ZRLiveNotificationCenter::sharedInstance().userInfoDidChange();
    return true;
}

// Runs through whatever fails on the way, and signals only after the archive, the stored tokens
// and the environment's pair have been dealt with.
void ZRLiveLoginUser::signOut() {
    removeArchiver();
    for (const SecretField& secret : kSecrets)
        SecretStore::sharedInstance().setValue(secretKey(secret.name), {});
    if (ZRLiveAppEnvironment::hasSharedInstance())
        ZRLiveAppEnvironment::sharedInstance().saveAccessToken({}, {});
    if (ZRLiveNotificationCenter::hasSharedInstance())
        emit ZRLiveNotificationCenter::sharedInstance().signedOut();
}

// Returns a merged copy and changes neither user nor the archive; the caller has to store the
// result. Fields not handled here, such as memberid and the tokens, stay those of this user.
ZRLiveLoginUser ZRLiveLoginUser::withProfileOf(const ZRLiveLoginUser& reply) const {
    ZRLiveLoginUser user = *this;
    // An empty text in the reply means no news, so the present value stays.
    const auto take = [](QString& field, const QString& value) {
        if (!value.isEmpty())
            field = value;
    };
    take(user.avatar, reply.avatar);
    take(user.icon, reply.icon);
    take(user.nickname, reply.nickname);
    take(user.constellation, reply.constellation);
    take(user.checkmobile, reply.checkmobile);
    take(user.check_weibo, reply.check_weibo);
    take(user.check, reply.check);
    take(user.mobile, reply.mobile);
    // Tested for null rather than empty, so a reply with "" clears the description, while one
    // without it leaves the old text.
    if (!reply.desc.isNull())
        user.desc = reply.desc;
    // For sex, birthday and level, 0 counts as not given: level 5 merged with a reply of 0 stays
    // 5.
    if (reply.sex != 0)
        user.sex = reply.sex;
    if (reply.birthday != 0)
        user.birthday = reply.birthday;
    if (reply.level != 0)
        user.level = reply.level;
    // Taken as it comes, so here a 0 in the reply does replace the old value.
    user.ytypevt = reply.ytypevt;
    return user;
}
