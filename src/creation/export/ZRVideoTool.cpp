/*
 * Stateless helpers that read a movie's first video track and work out how to show it. The sizes
 * build on each other: getVideoSize gives the displayed size, calcVideoRatio the covering scale,
 * and buildTransformFor joins both with the track's own rotation. The file checks open the path
 * anew on each call, and two of them delete what they reject.
 */
#include "creation/export/ZRVideoTool.h"

#include "creation/editor/ZRVideoComponentVideo.h"

#include "media_edit/AssetReader.h"
#include "platform/DeviceFacts.h"

#include <QFile>
#include <QLoggingCategory>

#include <cmath>
#include <numbers>

Q_LOGGING_CATEGORY(lcVideoTool, "chengyutai.creation.tools")

using namespace media_edit;

namespace ZRVideoTool {

QImage buildThumbForAsset(const std::shared_ptr<const Asset>& asset, QSize maximumSize, MediaTime start) {
    if (!asset)
        return {};
    ImageGenerator generator(asset);
    generator.setMaximumSize(maximumSize);
    // Only a start of exactly zero is replaced; 13230 / 44100 is 0.3 s.
    if (start == MediaTime::zero())
        start = MediaTime(13'230, 44'100);
    QImage picture = generator.imageAt(start);
    if (picture.isNull())
        qCWarning(lcVideoTool) << "thumbnailImageGenerationError" << start.toString();
    return picture;
}

QSizeF getVideoSize(const Asset* asset) {
    const auto tracks = asset ? asset->tracks(TrackKind::Video) : std::vector<AssetTrack>{};
    if (tracks.empty())
        return {};
    return displayedSize(tracks.front().naturalSize, tracks.front().preferredTransform);
}

QSizeF getPlayerSize(const Asset* asset, double screenWidth) {
    if (screenWidth <= 0)
        screenWidth = DeviceFacts::hasSharedInstance() ? DeviceFacts::sharedInstance().screenSize.width() : 375;
    const QSizeF shown = getVideoSize(asset);
    if (shown.width() <= 0 || shown.height() <= 0)
        return {};
    // The larger scale covers the square. For 1080 x 1920 at width 375 the scales are 0.347 and
    // 0.195; the first gives 375 x 667, while the second would leave the sides bare.
    const double s = std::max(screenWidth / shown.width(), screenWidth / shown.height());
    return shown * s;
}

double calcVideoRatio(QSizeF videoSize, QSizeF baseSize) {
    if (videoSize.width() <= 0 || videoSize.height() <= 0)
        return 0;
    return std::max(baseSize.width() / videoSize.width(), baseSize.height() / videoSize.height());
}

AffineTransform buildTransformFor(const Asset* asset, QSizeF baseSize) {
    const QSizeF shown = getVideoSize(asset);
    const double f = calcVideoRatio(shown, baseSize);
    // Passing this check also proves that the asset and its video track exist, which the unguarded
    // front() below relies on: without them the size is empty and the scale 0.
    if (f <= 0 || !std::isfinite(f))
        return AffineTransform::identity();
    AffineTransform t = asset->tracks(TrackKind::Video).front().preferredTransform;
    constexpr double pi = std::numbers::pi;
    // The comparison includes the shift, so these cases match bare rotations with no offset. Such
    // a turn leaves the picture at negative coordinates, and the displayed size moves it back. A
    // transform with its own offset keeps it.
    if (isTransformEqual(t, AffineTransform::rotation(pi / 2))) {
        t.tx = shown.width();
    } else if (isTransformEqual(t, AffineTransform::rotation(pi))) {
        t.tx = shown.width();
        t.ty = shown.height();
    } else if (isTransformEqual(t, AffineTransform::rotation(3 * pi / 2))) {
        t.ty = shown.height();
    }
    // The scaling runs before t and so does not reach its shift, which is scaled by hand. A 1920 x
    // 1080 picture turned a quarter shows as 1080 x 1920; on a 480 base f is 0.444 and tx goes
    // from 1080 to 480.
    t.tx *= f;
    t.ty *= f;
    return AffineTransform::scaling(f, f).then(t);
}

AffineTransform buildTransformFor(const Asset* asset, QSizeF baseSize, const AffineTransform& move) {
    return buildTransformFor(asset, baseSize).then(move);
}

AffineTransform rotateTransformMPI2(const AffineTransform& transform, QSizeF baseSize) {
    // The turn about the origin puts the picture left of x = 0, and the shift brings it back. On a
    // 480 base the corner (0, 480) goes to (-480, 0), then to (0, 0).
    return transform.then(AffineTransform::rotation(std::numbers::pi / 2))
        .then(AffineTransform::translation(baseSize.width(), 0));
}

bool isTransformEqual(const AffineTransform& x, const AffineTransform& y) {
    // Sines and cosines of multiples of pi are not exactly 0 in floating point, so an exact
    // comparison would miss real quarter turns.
    constexpr double e = 0.0001;
    return std::abs(x.a - y.a) < e && std::abs(x.b - y.b) < e && std::abs(x.c - y.c) < e && std::abs(x.d - y.d) < e &&
           std::abs(x.tx - y.tx) < e && std::abs(x.ty - y.ty) < e;
}

bool isPlayableVideo(const QString& path) {
    if (!QFile::exists(path))
        return false;
    const auto asset = FileAsset::open(path);
    return asset && !asset->tracks(TrackKind::Video).empty() && asset->duration() > MediaTime::zero() &&
           asset->duration().isNumeric();
}

bool isCorrectVideo(const QString& path) {
    if (!QFile::exists(path))
        return false;
    if (isPlayableVideo(path))
        return true;
    // Whatever isPlayableVideo turns down is removed from disk, so pass only paths whose loss is
    // acceptable, never a user's original.
    QFile::remove(path);
    return false;
}

bool isCorrectAudio(const QString& path) {
    if (!QFile::exists(path))
        return false;
    const auto asset = FileAsset::open(path);
    // Length is not checked here, unlike for movies, and a movie with a sound track passes as
    // well.
    if (asset && !asset->tracks(TrackKind::Audio).empty())
        return true;
    QFile::remove(path);
    return false;
}

} // namespace ZRVideoTool
