#pragma once

#include "media_edit/AffineTransform.h"
#include "media_edit/Asset.h"
#include "media_edit/MediaTime.h"

#include <QDateTime>
#include <QImage>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include <cstdint>
#include <memory>

/// One clip of the short-video kit: a movie file, the part of it that is used, and what the user chose for it. A
/// value: copies are independent, and the asset they share cannot change.
struct ZRVideoComponentVideo {
    /// The first video track's stored size; zero without video.
    QSizeF naturalSize;
    /// The natural size turned by the track's preferred transform (the size as displayed); zero without video.
    QSizeF normalSize;
    QString originalFileName;
    QString originalFilePath;
    /// Null for a file that could not be opened: the clip then has no tracks and lasts nothing.
    std::shared_ptr<const media_edit::FileAsset> asset;
    media_edit::AffineTransform preferredTransform;
    bool isImageToVideo = false;
    std::uint64_t originalOrder = 0;
    /// The part of the asset used; from 0 over the whole asset when made from a file.
    media_edit::TimeRange clipTimeRange;
    /// Only maps the range: the picture itself is never played faster or slower by the editor.
    double playRate = 0;
    /// Carried along for effects; no layout plays a clip backwards.
    bool reversePlay = false;
    std::int64_t soundEffectIndex = 0;
    std::int64_t processorIndex = 0;
    /// The transition into the next clip (0 is a plain cut).
    std::int64_t transitionIndex = 0;
    std::int64_t imageEffectIndex = 0;
    bool muteAudio = false;
    bool needFlip = false;
    /// The placement in the render frame in the text form of an affine transform; empty for the aspect fill.
    QString customTransformString;

    /// A clip of the file with exact timing, play rate 1.
    static ZRVideoComponentVideo assetWithURL(const QString& path);
    /// The same on an asset already open; the file-name fields stay empty.
    static ZRVideoComponentVideo withAsset(std::shared_ptr<const media_edit::FileAsset> asset);

    /// The record makes no thumbnails.
    QImage thumb(QSizeF size) const;
    /// The render size for an editor that keeps the clips' own size.
    QSizeF getAssetSize() const;
    /// The asset's duration; zero without one.
    media_edit::MediaTime assetDuration() const;
    bool hasVideo() const;
    bool hasAudio() const;

private:
    void measure();
};

/// The displayed size of a track: its natural size turned by its preferred transform, each side made positive.
QSizeF displayedSize(QSizeF natural, const media_edit::AffineTransform& transform);

/// A still photo offered to the kit.
struct ZRVideoPhotoClip {
    QString filePath;
    QDateTime date;
    /// Latitude and longitude of the place it was taken, when known.
    QPointF location;
};
