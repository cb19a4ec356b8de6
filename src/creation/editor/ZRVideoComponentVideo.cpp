/*
 * Makes clip records from movie files and works out how large their picture appears. Both
 * factories go through measure(), which reads the first video track; getAssetSize() returns that
 * measured size, or finds one when the record carries none. A null asset is accepted throughout
 * and gives no tracks and zero duration.
 */
#include "creation/editor/ZRVideoComponentVideo.h"

#include <QFileInfo>
#include <QUrl>

#include <cmath>

using namespace media_edit;

// The translation part plays no role. A 1920 by 1080 track with a quarter turn (a 0, b 1, c -1, d
// 0) gives |-1080| by |1920|, so 1080 by 1920.
QSizeF displayedSize(QSizeF natural, const AffineTransform& t) {
    return {std::abs(natural.width() * t.a + natural.height() * t.c),
            std::abs(natural.width() * t.b + natural.height() * t.d)};
}

ZRVideoComponentVideo ZRVideoComponentVideo::assetWithURL(const QString& path) {
    ZRVideoComponentVideo clip = withAsset(FileAsset::open(path));
    clip.originalFileName = QFileInfo(path).fileName();
    clip.originalFilePath = path;
    return clip;
}

ZRVideoComponentVideo ZRVideoComponentVideo::withAsset(std::shared_ptr<const FileAsset> asset) {
    ZRVideoComponentVideo clip;
    clip.asset = std::move(asset);
    clip.clipTimeRange = {MediaTime::zero(), clip.assetDuration()};
    clip.measure();
    clip.playRate = 1.0;
    return clip;
}

void ZRVideoComponentVideo::measure() {
    preferredTransform = AffineTransform::identity();
    // A default QSizeF is -1 by -1, which isEmpty() counts as empty, so getAssetSize() does not
    // take it for a measured size.
    naturalSize = normalSize = QSizeF();
    if (!asset)
        return;
    const auto video = asset->tracks(TrackKind::Video);
    if (video.empty())
        return;
    naturalSize = video.front().naturalSize;
    preferredTransform = video.front().preferredTransform;
    normalSize = displayedSize(naturalSize, preferredTransform);
}

QImage ZRVideoComponentVideo::thumb(QSizeF) const {
    return {};
}

QSizeF ZRVideoComponentVideo::getAssetSize() const {
    if (!normalSize.isEmpty())
        return normalSize;
    if (!hasVideo())
        return {480, 480};
    // Reached by records filled field by field, such as the editor's pieces, which carry an asset
    // but no measured size.
    const AssetTrack track = asset->tracks(TrackKind::Video).front();
    return displayedSize(track.naturalSize, track.preferredTransform);
}

MediaTime ZRVideoComponentVideo::assetDuration() const {
    return asset ? asset->duration() : MediaTime::zero();
}

bool ZRVideoComponentVideo::hasVideo() const {
    return asset && !asset->tracks(TrackKind::Video).empty();
}

bool ZRVideoComponentVideo::hasAudio() const {
    return asset && !asset->tracks(TrackKind::Audio).empty();
}
