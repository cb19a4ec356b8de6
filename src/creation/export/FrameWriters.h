#pragma once

#include "media_edit/Asset.h"

#include <QImage>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

/// How a frame-by-frame export stands: finished, processing, failed or cancelled. An export reports at most one of
/// the three ends, and nothing after it.
enum class ZRFrameExportStatus { Finished = 0, Processing = 1, Failed = 2, Cancelled = 3 };

/// Progress from 0 to 1 and the status, on the export's own thread: callers move to theirs.
using ZRFrameExportBlock = std::function<void(double progress, ZRFrameExportStatus status)>;

/// What the four frame-by-frame exporters share: one silent H.264 QuickTime movie written a picture at a time on
/// a worker thread of its own, aside and renamed, so a failed export never replaces what stood at the path. The
/// exporter may be let go right after a build: the export runs on and reports to the end.
class ZRFrameWriter {
public:
    ZRFrameWriter() = default;
    virtual ~ZRFrameWriter();
    ZRFrameWriter(const ZRFrameWriter&) = delete;
    ZRFrameWriter& operator=(const ZRFrameWriter&) = delete;

    /// Ends the running export soon, reported as cancelled unless it had already ended.
    void cancel();

    /// What one export and its worker share.
    struct Run;

protected:
    /// Starts the work on a new worker; the previous export, if any, runs on by itself.
    void launch(std::function<void(Run&)> work, ZRFrameExportBlock block);

private:
    std::shared_ptr<Run> run_;
    std::jthread worker_;
};

/// One instant of a movie held for a while. The instant is decoded once.
class ZRFrameVideoExport : public ZRFrameWriter {
public:
    void buildFrameVideoWithAsset(const std::shared_ptr<const media_edit::Asset>& asset, double framePoint,
                                  double duration, const QString& outputPath, ZRFrameExportBlock block);
};

/// A range of a movie at another rate, forwards or backwards; output frame k shows at exactly k/30 s. A rate
/// that is not a positive number fails at once.
class ZRSpeedVideoExport : public ZRFrameWriter {
public:
    void buildSpeedVideoWithAsset(const std::shared_ptr<const media_edit::Asset>& asset, bool reverse,
                                  const media_edit::TimeRange& timeRange, double rate, const QString& outputPath,
                                  ZRFrameExportBlock block);
};

/// A whole movie backwards.
class ZRReverseVideoExport : public ZRFrameWriter {
public:
    void buildReverseVideoWithAsset(const std::shared_ptr<const media_edit::Asset>& asset, const QString& outputPath,
                                    ZRFrameExportBlock block);
};

/// A still picture shown for a while, its shorter side 480, at one frame a second unless told.
class ZRImageToVideoExport : public ZRFrameWriter {
public:
    void buildVideoWithImage(const QImage& image, double duration, const QString& outputPath, ZRFrameExportBlock block);
    void buildVideoWithImage(const QImage& image, double duration, double fps, const QString& outputPath,
                             ZRFrameExportBlock block);
    static QImage scaleToSize(const QImage& image, QSize size);
};
