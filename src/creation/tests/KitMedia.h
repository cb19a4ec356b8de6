#pragma once

#include "media_edit/OverlayLayer.h"
#include "media_edit/tests/TestMedia.h"

#include <QDir>
#include <QStringList>

#include <numbers>

/// Movies and overlays the kit's tests share.
namespace kit_media {

/// Two 2-second clips in the folder: a portrait one stored on its side (320 x 176 turned a quarter) and a
/// landscape one (320 x 240).
inline QStringList portraitAndLandscape(const QDir& folder) {
    media_edit::testing::ClipSpec portrait;
    portrait.size = QSize(320, 176);
    portrait.seconds = 2;
    portrait.displayMatrix = media_edit::AffineTransform::rotation(std::numbers::pi / 2)
                                 .then(media_edit::AffineTransform::translation(176, 0));
    media_edit::testing::ClipSpec landscape;
    landscape.size = QSize(320, 240);
    landscape.seconds = 2;
    return {media_edit::testing::makeClip(folder.filePath("portrait.mp4"), portrait),
            media_edit::testing::makeClip(folder.filePath("landscape.mp4"), landscape)};
}

/// An overlay over a square render of that side with a magenta badge in it.
inline media_edit::OverlayLayer badgeOverlay(double side, const QRectF& badgeFrame) {
    media_edit::OverlayLayer overlay;
    overlay.frame = QRectF(0, 0, side, side);
    media_edit::OverlayLayer badge;
    badge.frame = badgeFrame;
    badge.contents = QImage(4, 4, QImage::Format_ARGB32_Premultiplied);
    badge.contents.fill(Qt::magenta);
    overlay.sublayers.push_back(badge);
    return overlay;
}

} // namespace kit_media
