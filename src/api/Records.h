#pragma once

#include "api/ShareRecords.h"
#include "shell/ServerConfiguration.h"

#include <QList>
#include <QString>

#include <optional>

class JsonView;

/// Records of the server's replies. Every field is optional: a missing or null value leaves it empty or zero.

struct ZRCovers {
    QString s; ///< Small cover address.
    QString b; ///< Large cover address.
    bool operator==(const ZRCovers&) const = default;
};

/// The microblog account that a live is posted with.
struct ZRWeiboInfo {
    QString weiboid;
    QString nickname;
    QString avatar;
    int vtype = 0;
    bool operator==(const ZRWeiboInfo&) const = default;
};

/// A live, a replay or a photo post, keyed by `scid`.
struct ZRLiveModel {
    QString scid;
    int status = 0; ///< Above 10: an ended live with a replay.
    QString memberid;
    int isfocus = 0;
    QString nickname;
    QString avatar;
    QString desc;
    QString title;
    QString topic;
    int ytypevt = 0;
    ZRCovers covers;
    QString playurl;
    QString rtmpurl;
    QString m3u8url;
    qint64 praise_count = 0;
    qint64 online = 0;
    int width = 0;
    int height = 0;
    ZRWeiboInfo weibo;
    // Feed fields.
    int type = 0; ///< 0 a live or replay, 1 a photo, 2 a topic tile.
    QString address;
    QString cover; ///< A topic tile's picture.
    QString topicid;
    qint64 views = 0;
    qint64 looks = 0;
    qint64 comment_count = 0;
    qint64 createtime = 0;
    int has_praise = 0; ///< 1: the viewer has liked the post.
    // The anchor's own live: its watermark picture and the server's encoder settings, each absent when not sent.
    QString waterurl;
    std::optional<int> videorate;
    std::optional<int> videogop;
    std::optional<int> videofps;
    std::optional<int> videowidth;
    std::optional<int> videoheight;
    // The signed-in member's own comment on the post, in the list of posts he commented on.
    QString comment_content;
    qint64 comment_time = 0;

    bool isReplay() const { return status > 10; }
    static ZRLiveModel fromJson(const JsonView& json);
    /// The live a reply's data describes; nothing when it is no object or names no live.
    static std::optional<ZRLiveModel> fromReplyData(const JsonView& data);
    bool operator==(const ZRLiveModel&) const = default;
};

/// A user in lists, rooms and profiles.
struct ZRLiveUser {
    enum Focus { NotFollowing = 0, Following = 1, Mutual = 2, FollowedBy = 3 };

    QString memberid;
    QString nickname;
    QString avatar;
    QString desc;
    int sex = 0; ///< 1 male, 2 female.
    qint64 level = 0;
    int ytypevt = 0;
    int isfocus = NotFollowing;
    int iscontrol = 0;
    qint64 fanstotal = 0;
    qint64 praises = 0;
    // What the talent rank shows of a member: coins received, the live running now and the newest posts.
    qint64 goldcoins = 0;
    std::optional<ZRLiveModel> live;
    QList<ZRLiveModel> pictures;

    static ZRLiveUser fromJson(const JsonView& json);
    bool operator==(const ZRLiveUser&) const = default;
};

/// A full member record.
struct ZRDetailUserModel {
    QString memberid;
    QString nickname;
    QString avatar;
    QString desc;
    int sex = 0;
    int isfocus = 0;
    int ytypevt = 0;
    qint64 goldcoin = 0; ///< Coins given.
    qint64 level = 0;
    qint64 fans = 0;
    qint64 follows = 0;
    qint64 action_time = 0; ///< When the member became a fan, in the message centre's lists.

    static ZRDetailUserModel fromJson(const JsonView& json);
    bool operator==(const ZRDetailUserModel&) const = default;
};

/// A catalogue gift or a gift event.
struct ZRGiftModel {
    QString giftid;
    QString name;
    QString subName;
    QString type;
    QString image;
    qint64 price = 0;
    int isbursts = 0;
    int animationtype = 0;
    int childtype = 0;
    int level = 0;
    QString avatar;
    QString nickname;
    QString memberid;
    QString message;
    int ytypevt = 0;
    QString cover;
    qint64 amount = 1; ///< gifts in one event
    qint64 experience = 0;
    qint64 popularity = 0;
    qint64 isfold = 0;
    bool isLocal = false; ///< the buyer's own purchase, shown before (or instead of) its push

    static ZRGiftModel fromJson(const JsonView& json);
    bool operator==(const ZRGiftModel&) const = default;
};

/// The entries of a list that are stream or web addresses (http, https, rtmp); anything else is left out.
QStringList streamAddresses(const JsonView& list);

/// The server configuration's values, from the `data` of its reply.
ServerConfiguration serverConfigurationFromJson(const JsonView& json);

/// A banner of a ranked list; its link is the JSON object held in the text `data`.
/// A link as records carry it in a text: a JSON object {"t": type, "d": data}, where `d` may also be an object with
/// "dataStr" and "topic".
struct ZRLink {
    int type = 0; ///< 0 when the text holds no object or no `t`.
    QString data;
    QString topic;

    static ZRLink fromText(const QString& text);
};

struct ZRSliderModel {
    QString slideid;
    QString title;
    QString cover;
    QString data;
    int linkType = 0;                ///< The link's `t`; 0 (the banner web page) when `data` holds no object or no `t`.
    QString linkData;                ///< The link's data: its `d`, or the "dataStr" of a `d` that is an object.
    QString linkTopic;               ///< The "topic" of a `d` that is an object.
    QString smallcover;              ///< The picture that a share of the banner's page shows.
    std::optional<ShareTexts> share; ///< The banner's own share texts, when it has a `share` object.

    static ZRSliderModel fromJson(const JsonView& json);
    bool operator==(const ZRSliderModel&) const = default;
};

/// One page of a feed: its rows and the paging, refresh and banner fields beside them.
struct ZRLivePage {
    int page = 0;
    int count = 0;  ///< Entries on the server.
    int expire = 0; ///< Seconds until the next refresh; never negative.
    QList<ZRLiveModel> list;
    QList<ZRSliderModel> sliders;
    bool hasSliders = false; ///< `sliders` was a non-empty list.

    static ZRLivePage fromJson(const JsonView& json);
};

/// A topic: its name, its participants and a few of its lives.
struct ZRLiveTopicModel {
    QString topicid;
    QString topic;
    QString desc;
    QString bgm;        ///< Address of its banner picture.
    QString share_link; ///< Address of its reward page.
    QString live_total;
    QList<ZRLiveModel> lives;

    static ZRLiveTopicModel fromJson(const JsonView& json);
    bool operator==(const ZRLiveTopicModel&) const = default;
};

/// One page of a list of records of one kind, with its paging fields.
template <typename T>
struct ZRListPage {
    int page = 0;
    int total = 0;
    QList<T> list;
};
using ZRUserPage = ZRListPage<ZRLiveUser>;
using ZRTopicPage = ZRListPage<ZRLiveTopicModel>;
ZRUserPage userPageFromJson(const JsonView& json);
ZRTopicPage topicPageFromJson(const JsonView& json);

/// A comment on a post or in a replay.
struct ZRCommentModel {
    QString commentId; ///< The server's id ("id").
    QString scid;
    QString memberid;
    QString nickname;
    QString avatar;
    QString content;
    qint64 createtime = 0;
    QString reply_nickname;

    static ZRCommentModel fromJson(const JsonView& json);
    bool operator==(const ZRCommentModel&) const = default;
};
using ZRCommentPage = ZRListPage<ZRCommentModel>;
ZRCommentPage commentPageFromJson(const JsonView& json);
