#pragma once

#include <QString>

#include <optional>

class JsonView;

/// The user signed in on this device. A readable archive is what "signed in" means. The record's tokens and those
/// of its microblog account live in the secret store, never in the archive.
struct ZRLiveLoginUser {
    QString memberid;
    QString avatar;
    QString icon;
    QString nickname;
    int sex = 0;         ///< 1 male, 2 female, 0 not given.
    qint64 birthday = 0; ///< Seconds since 1970; 0 when not given.
    QString constellation;
    QString desc;
    QString checkmobile; ///< "1" when a phone number is bound.
    QString check_weibo; ///< "1" when a microblog account is bound.
    bool isWeiboLogin = false;
    QString check; ///< "1" lets the user go live without the binding gate.
    QString mobile;
    QString refreshtoken;
    QString accesstoken;
    QString weibo_expiretime;
    QString weibo_openid;
    QString weibo_refreshtoken;
    QString weibo_token;
    qint64 level = 0;
    std::optional<int> type; ///< 0 microblog, 1 QQ, 2 WeChat.
    int ytypevt = 0;
    QString country;
    qint32 isRoomController = 0;
    qint64 isblack = 0;

    /// From a sign-in reply's `data`: every field optional, texts and numbers converted.
    static ZRLiveLoginUser fromJson(const JsonView& json);

    /// This record with the profile that a save's reply carries: what the reply leaves out (an avatar, the large
    /// avatar, a binding) stays as it was, and so do the session, the phone and the way the member signed in.
    ZRLiveLoginUser withProfileOf(const ZRLiveLoginUser& reply) const;

    /// The archived record, read now; nothing when there is none or it cannot be read.
    static std::optional<ZRLiveLoginUser> loginUser();
    static bool isLogin() { return loginUser().has_value(); }
    /// Deletes the archive; true when there was one.
    static bool removeArchiver();
    /// Where the archive lies: the documents folder, the MD5 of the record's name, ".data".
    static QString archivePath();

    /// Replaces the archive with this record. False, with a warning in the log, when it could not be written; the
    /// earlier record then stays.
    [[nodiscard]] bool archiver() const;

    /// The way into a session, for every sign-in: archives the record, hands its tokens to the environment when both
    /// are there, and tells the notification centre. False, with nothing changed but what was written, when the
    /// record could not be kept.
    [[nodiscard]] static bool signIn(const ZRLiveLoginUser& user);

    /// The one way out of a session, for every path: the archive, its tokens and the session's tokens go, and the
    /// notification centre says so.
    static void signOut();

    bool operator==(const ZRLiveLoginUser&) const = default;
};
