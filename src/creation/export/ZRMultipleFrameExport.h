#pragma once

#include "creation/export/KitExport.h"

#include "media_edit/Composition.h"
#include "media_edit/OverlayLayer.h"
#include "media_edit/VideoComposition.h"

#include <QColor>
#include <QPointF>
#include <QRectF>

#include <optional>
#include <vector>

/// One clip of a split-screen tile.
struct MultipleFrameClip {
    QString url;
    bool mute = false;
    /// The crop, in the pixels of the clip's stored picture.
    QRectF frame;
    /// Mirrored left to right inside its tile (stored as "isFliped").
    bool isFliped = false;
    /// Crop pixels to picture pixels.
    double ratio = 1;
    /// The tile's top-left corner as fractions of the picture's width and height.
    QPointF position;
};

/// The clips of one tile, played one after another.
using MultipleFrameRow = std::vector<MultipleFrameClip>;

/// Several rows of clips as tiles of one square picture, exported with fixed H.264 and AAC settings.
class ZRMultipleFrameExport {
public:
    static void buildMultipleFrameComposition(media_edit::Composition& composition,
                                              media_edit::VideoComposition& videoComposition, QSizeF videoSize,
                                              const std::vector<MultipleFrameRow>& rows, const QColor& background);

    void buildMultipleFrameVideo(const std::vector<MultipleFrameRow>& rows, const QColor& background);
    /// 480 x 480 H.264 High 4.0 at 1.5 Mbit/s, stereo AAC at 44.1 kHz and 128 kbit/s.
    QPointer<media_edit::ExportJob> exportVideoForPath(const QString& path,
                                                       const std::optional<media_edit::OverlayLayer>& overlay,
                                                       kit_export::Progress progress,
                                                       kit_export::Completion completion);
    /// Black without a colour.
    QPointer<media_edit::ExportJob> buildAndExportWithVideoInfo(const std::vector<MultipleFrameRow>& rows,
                                                                const std::optional<media_edit::OverlayLayer>& overlay,
                                                                const std::optional<QColor>& background,
                                                                const QString& path, kit_export::Progress progress,
                                                                kit_export::Completion completion);

    QSizeF videoSize{480, 480};
    const media_edit::Composition& composition() const { return composition_; }
    const media_edit::VideoComposition& videoComposition() const { return videoComposition_; }

private:
    media_edit::Composition composition_;
    media_edit::VideoComposition videoComposition_;
};
