#pragma once

#include "api/Records.h"

#include <QList>
#include <QString>

/// A member as his page and the me tab show him: the member-info reply with its counts, guards and wallet.
struct ZRMemberProfile {
    ZRLiveUser user;
    QString icon;
    QString ytypename;       ///< The certification's caption.
    qint64 followCount = 0;  ///< "focustotal"
    qint64 fansCount = 0;    ///< "fanstotal"
    qint64 givegoldcoin = 0; ///< Coins the member has given; the wallet's figure when it carries one.
    /// The talent application: -1 never applied, 0 approved, 1 in review, 2 refused.
    int master_progress = -1;
    /// The certification: -1 never applied, 0 in review, 1 approved, 2 refused. An absent field reads 0, so the
    /// server sends -1 for a member who never applied.
    int progress = 0;
    int code = 0;                    ///< 3: the certification may be submitted again whatever its progress.
    QString truename;                ///< The certified name.
    QString auth_url;                ///< The certification's web page.
    QList<ZRDetailUserModel> guards; ///< "watchmembers", the top three.
    bool hasGuards = false;          ///< The reply carried "watchmembers" as a list.
    qint64 diamond = 0;              ///< The wallet's income, for the member's own profile.
    qint64 goldcoin = 0;             ///< The wallet's coins, for the member's own profile.

    static ZRMemberProfile fromJson(const JsonView& json);
    bool operator==(const ZRMemberProfile&) const = default;
};

/// The member's wallet as its summary gives it.
struct ZRWalletSummary {
    qint64 goldcoin = 0;
    qint64 diamond = 0;
    QString payurl; ///< The pay page, which the code reader opens after a withdrawal account is bound.
};

/// The signed-in member's level and the experience around it.
struct ZRGradeInfo {
    QString cur_level;
    qint64 cur_level_exp = 0;
    qint64 next_level_exp = 0; ///< Experience still missing to the next level.
    double progress = 0;       ///< The filled part of the bar, as the server gives it.

    static ZRGradeInfo fromJson(const JsonView& json);
};

/// One page of a paged list whose server also names its page size and how many rows this page holds.
template <typename T>
struct ZRSizedPage {
    int page = 0;
    int total = 0;
    int limit = 0; ///< 0 when not given.
    int count = 0; ///< 0 when not given.
    QList<T> list;
};
using ZRUserSizedPage = ZRSizedPage<ZRLiveUser>;
using ZRPostSizedPage = ZRSizedPage<ZRLiveModel>;
ZRUserSizedPage userSizedPageFromJson(const JsonView& json);
ZRPostSizedPage postSizedPageFromJson(const JsonView& json);
