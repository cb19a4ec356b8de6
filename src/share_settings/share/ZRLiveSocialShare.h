#pragma once

#include "platform/ShareClients.h"
#include "share_settings/share/ShareInfo.h"

#include <QObject>

/// Shares one share info through an outside application: the microblog, a WeChat chat, WeChat moments, QQ or
/// QZone. Each share checks that the application is installed, makes sure the cover is at hand (fetching it first,
/// then sharing again), builds the message that fits the kind, shrinks pictures to what the applications take,
/// sends, says what failed, and reports a sent share to the server. Web page shares are never reported.
class ZRLiveSocialShare : public QObject {
    Q_OBJECT

public:
    using Target = ShareClients::Target;
    static constexpr int kThumbnailBytes = 30720;
    static constexpr int kImageBytes = 7 * 1024 * 1024;
    static constexpr int kImageBytesAtMost = 8 * 1024 * 1024;
    static constexpr int kPostLength = 140;

    static void shareContentToWeibo(const ShareInfo& info) { share(Target::Weibo, info); }
    static void shareContentToWeixin(const ShareInfo& info) { share(Target::WeChat, info); }
    static void shareContentToWeixinFriend(const ShareInfo& info) { share(Target::WeChatMoments, info); }
    static void shareContentToQQ(const ShareInfo& info) { share(Target::QQ, info); }
    static void shareContentToQQZone(const ShareInfo& info) { share(Target::QZone, info); }
    static void share(Target target, const ShareInfo& info);

    /// The target's own title, else the default title (also for a target outside 0 to 4).
    static QString shareTitle(const std::optional<ShareTexts>& texts, int target);
    /// The microblog's post text for a live or post, and for a web page; cut to 140 characters when longer.
    static QString shareWeiboTitle(const ShareInfo& info);
    static QString shareWeiboH5Title(const ShareInfo& info);
    /// A JPEG under 30720 bytes, shrunk in steps when needed; the default picture when none gets small enough.
    static QByteArray getImageDataUnder32K(const QImage& image);
    /// Picture data under 7 MiB, shrunk in steps when needed (8 MiB at most at the end), else the default picture.
    static QByteArray getImageDataUnder10M(const QByteArray& data);
    /// The alert for a refused QQ or QZone send; nothing for a code it does not know.
    static void handleSendResult(int code);
    /// Reports the last share: its media flag, id and target.
    static void allShareReport();

    /// The last share's values, as the report sends them.
    struct LastShare {
        QString scid;
        int target = 0;
        int mediaFlag = 0;
    };
    static const LastShare& lastShare();

private:
    static bool clientInstalled(Target target);
    static void send(Target target, const ShareInfo& info, const QImage& cover);
};
