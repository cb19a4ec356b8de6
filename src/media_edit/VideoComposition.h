#pragma once

#include "media_edit/Ramp.h"

#include <QColor>
#include <QSize>

#include <optional>
#include <vector>

namespace media_edit {

class Asset;

/// How one track's pictures are drawn into the render: a transform from the track's stored pixels into render
/// space and an opacity, each as steps or ramps (identity and 1 before the first), and a crop in source pixels.
struct LayerInstruction {
    int trackId = 0;
    Ramp<AffineTransform> transform{AffineTransform::identity()};
    Ramp<double> opacity{1.0};
    /// Only this part of the source picture is drawn; empty for all of it.
    Ramp<QRectF> crop{QRectF()};

    explicit LayerInstruction(int track = 0) : trackId(track) {}
};

/// What is drawn over a range of the timeline: a background, then the layers, the first one on top.
struct VideoInstruction {
    TimeRange timeRange;
    QColor backgroundColor = Qt::black;
    std::vector<LayerInstruction> layers;
};

/// How an asset's video tracks become one picture: the render size, the spacing of frames and the instructions.
struct VideoComposition {
    QSize renderSize;
    MediaTime frameDuration{1, 30};
    std::vector<VideoInstruction> instructions;

    /// The instruction that covers the time; empty instructions are skipped. Nothing where none does.
    const VideoInstruction* instructionAt(MediaTime time) const;
    /// One instruction over the whole asset with a layer per video track, untransformed, at the first video
    /// track's size and frame rate (30 a second when it has none).
    static VideoComposition plain(const Asset& asset);
    /// Both sides even and at least 2, as the encoders want.
    bool isRenderable() const;
};

} // namespace media_edit
