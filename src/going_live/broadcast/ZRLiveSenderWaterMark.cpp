/*
 * Builds the watermark PNG and hands its path and size to a callback. setWaterMarkWithBlock()
 * picks the base picture: the logo without a usable web address, the kept file when there is one,
 * otherwise a download raced against a timer. Each route ends in build(), which composes the
 * picture with the date, writes it to the one output path and calls the callback.
 */
#include "going_live/broadcast/ZRLiveSenderWaterMark.h"

#include "api/BaseDownloadManager.h"
#include "creation/picture/ZRImageTool.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/QNTFilePath.h"
#include "shell/ZRLiveAppEnvironment.h"
#include "ui_kit/art/ArtCatalogue.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

namespace {

constexpr int kDateTop = 100;
constexpr int kDateHeight = 14;
constexpr int kDateRightInset = 15;
// 100 + 14 = 114, the lowest canvas that holds the whole date row under a flat picture.
constexpr int kLeastHeight = kDateTop + kDateHeight;
constexpr int kDatePixels = 11;

} // namespace

/// Of the download and the timer, only the first to come acts.
struct ZRLiveSenderWaterMark::Race {
    // Both callbacks share this through a shared_ptr; whichever finds it false sets it and builds,
    // and the other must not call the callback again.
    bool done = false;
    Clock::Alarm alarm{};
};

// A videowidth of zero or less counts as absent, and the sender's width is used.
ZRLiveSenderWaterMark::ZRLiveSenderWaterMark(const ZRLiveModel& live, int streamWidth, QObject* parent)
    : QObject(parent), live_(live),
      targetWidth_(live.videowidth && *live.videowidth > 0 ? *live.videowidth : streamWidth) {}

QString ZRLiveSenderWaterMark::keptFileFor(const QString& url) {
    // The hex digest keeps slashes and query signs out of the file name, and a changed address
    // gets a file of its own instead of the old picture.
    const QByteArray digest = QCryptographicHash::hash(url.toUtf8(), QCryptographicHash::Sha256).toHex();
    // The application's own file, kept out of the user's photo library.
    return QNTFilePath::sharedInstance().documentsPath() + "/watermark-" + QString::fromLatin1(digest) + ".png";
}

QString ZRLiveSenderWaterMark::outputPath() {
    const QString version =
        ZRLiveAppEnvironment::hasSharedInstance() ? ZRLiveAppEnvironment::sharedInstance().bundleVersion() : QString();
    // Version 2.1.0 gives "watermark210.png"; without an application environment the name is
    // "watermark.png".
    return QNTFilePath::sharedInstance().documentsPath() + "/watermark" + QString(version).remove('.') + ".png";
}

QImage ZRLiveSenderWaterMark::buildWaterMarkWithTargetWidth(double width, const QImage& base, const QDate& today) {
    if (base.isNull() || base.width() <= 0 || width < 1)
        return {};
    const int canvasWidth = static_cast<int>(width);
    // A base of 800 by 200 at width 368 becomes 368 / 800 * 200 = 92 high, so the canvas is raised
    // to 114. One of 400 by 200 becomes 184 high, and the date row at 100 then falls within the
    // picture's area.
    const double height = width / base.width() * base.height();
    // The composed view: the picture across the top, the date at the right under it.
    ZRImageTool::View canvas{.frame = QRectF(0, 0, canvasWidth, std::max(std::ceil(height), double(kLeastHeight)))};
    canvas.children.push_back({.frame = QRectF(0, 0, width, height), .image = base});
    QFont font;
    // A pixel size, not a point size, keeps the date inside its 14-pixel row whatever the screen's
    // density.
    font.setPixelSize(kDatePixels);
    canvas.children.push_back({.frame = QRectF(0, kDateTop, width - kDateRightInset, kDateHeight),
                               .text = today.toString("yyyy-MM-dd"),
                               .font = font,
                               .textAlignment = Qt::AlignRight | Qt::AlignVCenter});
    return ZRImageTool::imageFromView(canvas);
}

QImage ZRLiveSenderWaterMark::logo() const {
    return art::image("ZRLiveLogo", QSize(800, 200));
}

void ZRLiveSenderWaterMark::setWaterMarkWithBlock(const Ready& ready) {
    const QString url = live_.waterurl.trimmed();
    const QUrl address(url);
    if (url.isEmpty() || !address.isValid() || (address.scheme() != u"http" && address.scheme() != u"https")) {
        // Queued so that the callback never runs inside this call; with this object as context, Qt
        // drops the call if the object is destroyed first.
        QMetaObject::invokeMethod(
            this, [this, ready] { build(logo(), ready); }, Qt::QueuedConnection);
        return;
    }
    const QString kept = keptFileFor(url);
    if (QFile::exists(kept)) {
        QMetaObject::invokeMethod(
            this,
            [this, ready, kept] {
                // A kept file that does not read as a picture gives way to the logo.
                QImage image(kept);
                build(image.isNull() ? logo() : image, ready);
            },
            Qt::QueuedConnection);
        return;
    }
    auto race = std::make_shared<Race>();
    race_ = race;
    QPointer<ZRLiveSenderWaterMark> self(this);
    // The alarm is not tied to this object, so it checks the QPointer before building with the
    // logo.
    race->alarm = Clock::sharedInstance().schedule(kDownloadWait, [self, race, ready] {
        if (!self || race->done)
            return;
        race->done = true;
        self->build(self->logo(), ready);
    });
    // Downloaded under another name, so that a partial or unreadable file is never taken for the
    // kept picture by the exists() check above.
    const QString fetched = kept + ".download";
    BaseDownloadManager::sharedInstance().appendDownloadJobWithID(
        "watermark:" + url, address, fetched, BaseDownloadManager::Kind::Picture, this,
        [this, race, ready, kept, fetched](const QString&, bool ok) {
            // The timer has already answered with the logo. The late file is deleted, not kept, so
            // the next call downloads again.
            if (race->done) {
                QFile::remove(fetched);
                return;
            }
            race->done = true;
            Clock::sharedInstance().cancel(race->alarm);
            const QImage image = ok ? QImage(fetched) : QImage();
            // The picture is in memory by now, so the file can go. What is kept is written anew as
            // PNG, whatever format the server sent.
            QFile::remove(fetched);
            if (!image.isNull())
                // A picture that cannot be kept is fetched again next time.
                [[maybe_unused]]
                const bool keptNow = files::writeImage(kept, image, "PNG");
            build(image.isNull() ? logo() : image, ready);
        });
}

void ZRLiveSenderWaterMark::build(const QImage& base, const Ready& ready) {
    const QString path = outputPath();
    // Removed first, so that a failed build does not leave an earlier picture with its old date at
    // this path.
    QFile::remove(path);
    const QImage composed = buildWaterMarkWithTargetWidth(targetWidth_, base, Clock::sharedInstance().now().date());
    if (composed.isNull()) {
        // An empty path with zero sizes is how the callback learns that there is no watermark.
        ready(QString(), 0, 0, 0, 0);
        return;
    }
    if (!files::writeImage(path, composed, "PNG")) {
        ready(QString(), 0, 0, 0, 0);
        return;
    }
    // Brings the size back to the target width if the view was drawn at a higher density: 736 by
    // 228 for a target of 368 gives 0.5, so 368 by 114 is reported.
    const double scale = targetWidth_ / composed.width();
    ready(path, static_cast<int>(composed.width() * scale), static_cast<int>(composed.height() * scale), 0, 0);
}
