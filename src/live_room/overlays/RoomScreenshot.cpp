/*
 * Keeps one picture at a time, with a PNG copy in the temporary folder for the view to load by
 * URL. Whether the preview is shown goes by the picture alone; the file follows it and is removed
 * when the picture is replaced or dismissed, or when the object goes.
 */
#include "live_room/overlays/RoomScreenshot.h"

#include "platform/Clock.h"
#include "platform/PhotoLibrary.h"
#include "platform/QNTFilePath.h"
#include "shell/Routes.h"
#include "shell/ZRLiveAppEnvironment.h"
#include "shell/ZRLiveTool.h"

#include <QBuffer>

#include <QDir>
#include <QFile>

RoomScreenshot::~RoomScreenshot() {
    removeShownFile();
}

void RoomScreenshot::show(const QImage& picture) {
    if (picture.isNull())
        return;
    removeShownFile();
    picture_ = picture;
    // A new name for every picture, so that the view never shows the last one from its cache.
    const QString folder = QNTFilePath::sharedInstance().tmpPath();
    QDir().mkpath(folder);
    const QString path = QStringLiteral("%1/room-shot-%2.png").arg(folder).arg(++taken_);
    // A failed write leaves the URL empty, but the preview still counts as shown and can be saved
    // or shared, since those work from `picture_`.
    source_ = picture_.save(path, "PNG") ? QUrl::fromLocalFile(path) : QUrl();
    emit changed();
}

void RoomScreenshot::removeShownFile() {
    if (source_.isLocalFile())
        QFile::remove(source_.toLocalFile());
    source_.clear();
}

void RoomScreenshot::dismiss() {
    if (!shown())
        return;
    picture_ = {};
    removeShownFile();
    emit changed();
}

void RoomScreenshot::save() {
    if (!shown())
        return;
    // Copied before permission is asked: by the time the answer comes, `picture_` may be empty or
    // hold another picture.
    const QImage picture = picture_;
    PhotoLibrary::sharedInstance().requestAuthorization(this, [this, picture](bool granted) {
        const bool saved = granted && PhotoLibrary::sharedInstance().save(picture, PhotoLibrary::Kind::Screenshot,
                                                                          Clock::sharedInstance().now());
        // The preview goes whichever way it went; the tip tells which.
        dismiss();
        ZRLiveTool::showTips(saved ? QStringLiteral("保存成功") : QStringLiteral("保存失败"), std::chrono::seconds(1));
    });
}

void RoomScreenshot::share() {
    if (!shown() || !ZRLiveAppEnvironment::hasSharedInstance())
        return;
    // The height follows the width: a picture of 640 by 1280 goes out as 320 by 640, and its
    // thumbnail, scaled from that, as 100 by 200.
    const QImage origin = picture_.scaledToWidth(320, Qt::SmoothTransformation);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    origin.save(&buffer, "PNG");
    ZRLiveAppEnvironment::sharedInstance().open(
        route::ShareImage{.thumb = origin.scaledToWidth(100, Qt::SmoothTransformation), .origin = png});
}
