/*
 * Turns a ShareInfo into the message one target understands, hands it to ShareClients and tells
 * the user when that fails. share() checks the client, notes the share in last() and obtains the
 * cover, from the cache or by loading it; send() then builds the message through messageFor() and
 * deals with the answer. Sent shares other than web pages are reported by allShareReport(), which
 * reads last(), so share() has to fill it before send() runs. Callbacks hang on a process-wide
 * context and hold their own copies, since the panel that started the share may be gone by then.
 */
#include "share_settings/share/ZRLiveSocialShare.h"

#include "api/ZRLiveHttpClient.h"
#include "platform/OutsideServices.h"
#include "shell/QNTString.h"
#include "shell/ZRLiveAppEnvironment.h"
#include "shell/ZRLiveTool.h"
#include "ui_kit/art/ArtCatalogue.h"
#include "ui_kit/images/ImageCache.h"
#include "ui_kit/prompts/PromptCenter.h"

#include <QBuffer>
#include <QDateTime>

namespace {

using Target = ShareClients::Target;
using Object = ShareClients::Object;
using Kind = ShareInfo::Kind;

constexpr auto kTipDuration = std::chrono::seconds(1);
// The fallback when the share texts hold nothing for the target, or have not arrived yet.
const QString kDefaultTitle = QStringLiteral("分享了“澄屿台”直播视频，赶紧跟我一起和主播互动吧！");
const QString kWebDefaultTitle = QStringLiteral("分享了活动快来参加");
const QString kDefaultDescription =
    QStringLiteral("“澄屿台”是一个充满了欢乐的直播APP，你可以让你向全世界发布你的直播视频。");
const QString kChatLiveDescription = QStringLiteral("直播就要澄屿台，我正在澄！屿！台！召唤小伙伴们一起来high!");

/// What differs between the targets besides their messages.
struct TargetRow {
    Target target;
    OutsideServices::Kind client;
    const char* notInstalled;
    /// The tip of a refused send; QQ and QZone answer with their code's alert instead.
    const char* refused;
};

// rowOf() indexes this table with the target's number, unchecked, so the rows must keep the order
// of the Target values: the row at index 2 serves the target whose value is 2. A null last column
// also makes send() answer by code rather than by tip.
constexpr TargetRow kTargets[] = {
    {Target::Weibo, OutsideServices::Kind::Weibo, "未安装微博", "分享至微博失败"},
    {Target::WeChat, OutsideServices::Kind::WeChat, "未安装微信", "分享至微信失败"},
    {Target::WeChatMoments, OutsideServices::Kind::WeChat, "未安装微信", "分享至朋友圈失败"},
    {Target::QQ, OutsideServices::Kind::QQ, "未安装QQ", nullptr},
    {Target::QZone, OutsideServices::Kind::QQ, "未安装QQ", nullptr},
};

const TargetRow& rowOf(Target target) {
    return kTargets[static_cast<int>(target)];
}

// One record for the whole process: share() writes the scid and target, messageFor() the
// mediaFlag. It is created on first use.
ZRLiveSocialShare::LastShare& last() {
    static ZRLiveSocialShare::LastShare share;
    return share;
}

/// Holds the callbacks of shares that wait for a cover: they belong to the process, not to a screen.
QObject& shareContext() {
    static QObject context;
    return context;
}

// Quality runs from 0 to 1 and is scaled to Qt's 0 to 100, so 0.8 becomes 80. An image that cannot
// be encoded, such as a null one, gives empty bytes.
QByteArray jpeg(const QImage& image, double quality) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", static_cast<int>(quality * 100));
    return bytes;
}

QImage defaultImage() {
    return art::image("ZRLiveImageDefault", QSize(200, 200));
}

QByteArray defaultJpeg() {
    return jpeg(defaultImage(), 1.0);
}

/// The first `length` characters, never cutting a surrogate pair in two.
QString firstCharacters(const QString& text, int length) {
    // Counts UTF-16 units, because left() cuts by them. For "a😀b" and a length of 2, the letter
    // adds one unit and the emoji two, so the first three units are returned and the emoji stays
    // whole.
    qsizetype units = 0;
    for (int characters = 0; characters < length && units < text.size(); ++characters)
        units += text.at(units).isHighSurrogate() && units + 1 < text.size() ? 2 : 1;
    return text.left(units);
}

QString cutPost(const QString& text) {
    return QNTString::ZRStringCount(text) > ZRLiveSocialShare::kPostLength
               ? firstCharacters(text, ZRLiveSocialShare::kPostLength)
               : text;
}

QString orDefaultDescription(const QString& desc) {
    return desc.isEmpty() ? kDefaultDescription : desc;
}

/// The message a target gets for a share, or nothing for a kind that none builds.
std::optional<ShareClients::Message> messageFor(Target target, const ShareInfo& info, const QImage& cover) {
    // send() decides what a missing message means: a tip for Weibo and WeChat, a bare message for
    // QQ and QZone.
    if (!info.type)
        return std::nullopt;
    const Kind kind = *info.type;
    ShareClients::Message message{.target = target};
    const QString title = ZRLiveSocialShare::shareTitle(info.shareVideoInfo, static_cast<int>(target));
    // A cover image already in the share wins over the one share() fetched. Both may be null;
    // getImageDataUnder32K() then puts the default picture in their place.
    const QImage& coverOrImage = info.coverImage.isNull() ? cover : info.coverImage;
    // The flag is kept for allShareReport(): 0 for a video, 1 for a photo or picture. A web page
    // leaves the earlier value alone, which does no harm as send() does not report web pages.
    if (kind == Kind::Video || kind == Kind::Photo)
        last().mediaFlag = kind == Kind::Video ? 0 : 1;
    else if (kind == Kind::Image)
        last().mediaFlag = 1;

    switch (target) {
    case Target::Weibo:
        message.text = kind == Kind::WebPage ? ZRLiveSocialShare::shareWeiboH5Title(info)
                       : kind == Kind::Image ? QString()
                                             : ZRLiveSocialShare::shareWeiboTitle(info);
        switch (kind) {
        case Kind::Video:
            message.object = Object::Video;
            message.objectId = QString::asprintf("video-objid-%.0f", double(QDateTime::currentSecsSinceEpoch()));
            message.title = title;
            message.description = info.desc;
            message.thumbnail = ZRLiveSocialShare::getImageDataUnder32K(coverOrImage);
            break;
        case Kind::Photo:
        case Kind::WebPage:
            // No address is set on this message; the link travels inside the text, which the two
            // title builders compose with the page's address.
            message.object = Object::Image;
            message.image = jpeg(cover.scaled(180, 180, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), 0.8);
            break;
        case Kind::Image:
            message.object = Object::Image;
            message.image = ZRLiveSocialShare::getImageDataUnder10M(info.origin);
            break;
        }
        return message;
    case Target::WeChat:
    case Target::WeChatMoments:
        switch (kind) {
        case Kind::Video:
            message.object = Object::Video;
            message.title = title;
            // Only the chat gets a description, and it is a fixed text, not the share's own; for
            // the Moments the field stays empty.
            if (target == Target::WeChat)
                message.description = kChatLiveDescription;
            message.address = info.card;
            message.thumbnail = ZRLiveSocialShare::getImageDataUnder32K(coverOrImage);
            break;
        case Kind::Photo:
            message.object = Object::WebPage;
            message.title = title;
            message.description = orDefaultDescription(info.desc);
            message.address = info.card;
            message.thumbnail = ZRLiveSocialShare::getImageDataUnder32K(cover);
            break;
        case Kind::Image:
            message.object = Object::Image;
            message.thumbnail = ZRLiveSocialShare::getImageDataUnder32K(info.thumb);
            message.image = ZRLiveSocialShare::getImageDataUnder10M(info.origin);
            break;
        case Kind::WebPage:
            message.object = Object::WebPage;
            message.title = title;
            message.address = info.url;
            message.thumbnail = ZRLiveSocialShare::getImageDataUnder32K(cover);
            break;
        }
        return message;
    case Target::QQ:
    case Target::QZone:
        // QQ and QZone get the same content; only message.target tells them apart.
        switch (kind) {
        case Kind::Video:
            message.object = Object::Video;
            message.address = info.card;
            message.title = title;
            message.thumbnail = ZRLiveSocialShare::getImageDataUnder32K(coverOrImage);
            break;
        case Kind::Photo:
            message.object = Object::News;
            message.address = info.card;
            message.title = title;
            message.description = orDefaultDescription(info.desc);
            message.thumbnail = ZRLiveSocialShare::getImageDataUnder32K(coverOrImage);
            break;
        case Kind::Image:
            message.object = Object::Image;
            message.image = info.origin;
            message.thumbnail = ZRLiveSocialShare::getImageDataUnder32K(info.thumb);
            break;
        case Kind::WebPage:
            message.object = Object::News;
            message.address = info.url;
            message.title = title;
            message.thumbnail = ZRLiveSocialShare::getImageDataUnder32K(coverOrImage);
            break;
        }
        return message;
    }
    return std::nullopt;
}

} // namespace

// The reference stays bound to the one record, so a caller that keeps it sees later shares
// overwrite the values.
const ZRLiveSocialShare::LastShare& ZRLiveSocialShare::lastShare() {
    return last();
}

bool ZRLiveSocialShare::clientInstalled(Target target) {
    // Without the outside services every client counts as missing, so share() ends with the "not
    // installed" tip.
    return OutsideServices::hasSharedInstance() && OutsideServices::sharedInstance().isInstalled(rowOf(target).client);
}

void ZRLiveSocialShare::share(Target target, const ShareInfo& info) {
    // Checked before last() is touched, so a share refused here leaves the previous record as it
    // was.
    if (!clientInstalled(target)) {
        ZRLiveTool::showTips(localizedText(rowOf(target).notInstalled), kTipDuration);
        return;
    }
    last().scid = info.scid;
    last().target = static_cast<int>(target);
    // Nothing to fetch, as with a screenshot that has no cover address, or no cache to fetch with:
    // the share goes out at once with a null cover.
    if (!info.cover.isValid() || info.cover.isEmpty() || !ImageCache::hasSharedInstance()) {
        send(target, info, {});
        return;
    }
    // The cover from the cache, else fetched first; a cover that cannot be had ends the share without a word.
    ImageCache& cache = ImageCache::sharedInstance();
    // The lambdas copy the share info, because the reference passed in belongs to the caller and
    // need not outlive this call.
    cache.lookUp(info.cover, {}, &shareContext(), [target, info](const QImage& cached) {
        if (!cached.isNull()) {
            send(target, info, cached);
            return;
        }
        ImageCache::sharedInstance().load(info.cover, {}, &shareContext(), [target, info](const QImage& fetched) {
            // The client is asked for again, since it may have been removed while the cover was
            // loading.
            if (!fetched.isNull() && clientInstalled(target))
                send(target, info, fetched);
        });
    });
}

void ZRLiveSocialShare::send(Target target, const ShareInfo& info, const QImage& cover) {
    const TargetRow& row = rowOf(target);
    const std::optional<ShareClients::Message> message = messageFor(target, info, cover);
    // An empty kind compares unequal to WebPage, so a share without a kind counts as reported too.
    const bool reported = info.type != Kind::WebPage;
    const bool byCode = row.refused == nullptr;
    if (!message && !byCode) {
        ZRLiveTool::showTips(localizedText(row.refused), kTipDuration);
        return;
    }
    if (!ShareClients::hasSharedInstance())
        return;
    // A kind that builds nothing still goes to QQ, which answers with its code.
    ShareClients::Message sent = message.value_or(ShareClients::Message{.target = target});
    // The row is captured by value along with both flags, so the answer may come at any later time
    // without relying on this call's locals.
    ShareClients::sharedInstance().send(sent, &shareContext(), [row, reported, byCode](int code) {
        // Runs for every code, success included; handleSendResult() stays silent for codes it does
        // not list.
        if (byCode)
            handleSendResult(code);
        if (code != ShareClients::kSent) {
            if (!byCode)
                ZRLiveTool::showTips(localizedText(row.refused), kTipDuration);
            return;
        }
        if (reported)
            allShareReport();
    });
}

QString ZRLiveSocialShare::shareTitle(const std::optional<ShareTexts>& texts, int target) {
    const QString title = texts ? texts->forTarget(target) : QString();
    return title.isEmpty() ? kDefaultTitle : title;
}

QString ZRLiveSocialShare::shareWeiboTitle(const ShareInfo& info) {
    const QString download = ZRLiveAppEnvironment::hasSharedInstance()
                                 ? ZRLiveAppEnvironment::sharedInstance().config_downloadUrl()
                                 : QString();
    // The three values are filled in by one arg() call, so a "%2" inside a title is not taken for
    // a placeholder. The cut works from the end, so an overlong title costs the download address
    // first.
    return cutPost(QStringLiteral("%1（来自%2）APP下载地址：%3")
                       .arg(shareTitle(info.shareVideoInfo, static_cast<int>(Target::Weibo)), info.card, download));
}

QString ZRLiveSocialShare::shareWeiboH5Title(const ShareInfo& info) {
    // Reads the Weibo text directly instead of through shareTitle(), because a web page has its
    // own default title.
    const QString own = info.shareVideoInfo ? info.shareVideoInfo->weibo : QString();
    return cutPost((own.isEmpty() ? kWebDefaultTitle : own) + info.url);
}

QByteArray ZRLiveSocialShare::getImageDataUnder32K(const QImage& image) {
    if (image.isNull())
        return defaultJpeg();
    // The untouched size at full quality is tried first, so an image that is already small keeps
    // its dimensions.
    if (QByteArray whole = jpeg(image, 1.0); whole.size() < kThumbnailBytes)
        return whole;
    // Returns the first result below the limit, working through all qualities of one size before
    // shrinking: 160 at quality 0.3 is preferred to 140 at 1.0. Every try scales the original
    // image, so losses do not add up, and the result is square whatever the proportions were.
    for (const int side : {160, 140, 120, 100, 80, 60}) {
        const QImage scaled = image.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        for (const double quality : {1.0, 0.5, 0.3}) {
            if (QByteArray data = jpeg(scaled, quality); data.size() < kThumbnailBytes)
                return data;
        }
    }
    return defaultJpeg();
}

QByteArray ZRLiveSocialShare::getImageDataUnder10M(const QByteArray& data) {
    if (data.isEmpty())
        return defaultJpeg();
    // Data below the limit is passed on byte for byte, in whatever format it was encoded.
    if (data.size() < kImageBytes)
        return data;
    const QSizeF screen = DeviceFacts::sharedInstance().screenSize;
    QByteArray current = data;
    // Unlike the thumbnail's loop, each round decodes the result of the round before, so scaling
    // and JPEG losses accumulate until the data fits.
    for (const int width : {320, 160, 140, 120, 100, 80, 60}) {
        for (const double quality : {1.0, 0.5, 0.3}) {
            const QImage decoded = QImage::fromData(current);
            // Leaves only the quality loop; the remaining widths meet the same undecodable bytes
            // and stop here too, so the data reaches the final size check unchanged.
            if (decoded.isNull())
                break;
            // The height follows the screen's proportions, not the picture's: on a screen of 375
            // by 667, a width of 320 gives 569.
            const int height = static_cast<int>(width * screen.height() / screen.width());
            current = jpeg(decoded.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), quality);
            if (current.size() < kImageBytes)
                return current;
        }
    }
    // Reached when no round got below the first limit; the last result is then held against a
    // second one before the default picture replaces it.
    return current.size() < kImageBytesAtMost ? current : defaultJpeg();
}

// Used for QQ and QZone only, whose rows have no refusal tip. A code outside the list, whether
// success or an unknown failure, shows no alert.
void ZRLiveSocialShare::handleSendResult(int code) {
    QString message;
    switch (code) {
    case -1:
        message = QStringLiteral("发送失败");
        break;
    case 1:
        message = QStringLiteral("未安装手Q");
        break;
    case 2:
        message = QStringLiteral("API接口不支持");
        break;
    case 3:
    case 4:
    case 5:
        message = QStringLiteral("发送参数错误");
        break;
    case 6:
        message = QStringLiteral("App未注册");
        break;
    case 10000:
        message = QStringLiteral("空间分享不支持纯文本分享，请使用图文分享");
        break;
    case 10001:
        message = QStringLiteral("空间分享不支持纯图片分享，请使用图文分享");
        break;
    default:
        return;
    }
    Alerts::showAlertWithTitle(QStringLiteral("Error"), message, {}, {QStringLiteral("取消")});
}

// Called only after a send was answered with kSent. The request gets a context but no callbacks,
// so its outcome changes nothing for the user.
void ZRLiveSocialShare::allShareReport() {
    if (!ZRLiveHttpClient::hasSharedInstance())
        return;
    const LastShare& share = last();
    ZRLiveHttpClient::sharedInstance().getShareLiveReport(share.mediaFlag, share.scid, {}, share.target, {},
                                                          {.context = &shareContext()});
}
