#pragma once

#include "media_edit/AssetWriter.h"
#include "media_edit/OverlayLayer.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>

namespace media_edit {

/// What an export makes of an asset, and how.
struct ExportSettings {
    TimeRange timeRange; ///< invalid for the whole asset
    std::optional<VideoComposition> videoComposition;
    std::optional<AudioMix> audioMix;
    WriterSettings writer;
    /// Runs on every composed picture before the overlay, one at a time and in order, on a thread of its own; it
    /// may change the picture or hand back another. A null picture fails the export.
    std::function<QImage(QImage picture, MediaTime time)> frameHook;
    /// A frame hook that keeps one picture in hand, used in place of `frameHook`: so that it can work on a picture
    /// while it finishes the one before, `next` is handed each composed picture in turn and gives back the picture
    /// handed before it, done (nothing the first time); `last` then gives back the final one. Both run on one thread
    /// of their own, in order; a null picture fails the export.
    struct HookInHand {
        std::function<std::optional<QImage>(QImage picture, MediaTime time)> next;
        std::function<std::optional<QImage>()> last;
    };
    std::optional<HookInHand> frameHookInHand;
    std::optional<OverlayLayer> overlay;
    AudioFormat audioFormat;
};

/// Renders an asset into a file: reader, then the frame hook, then the overlay, then the writer, pictures and sound
/// interleaved by time. The pictures are read ahead of the worker on a thread of their own (and filtered by the
/// hook on another), the sound is encoded on one of the writer's own, and the worker reads the sound and writes.
/// Progress is reported at most every 1% (and 0 and 1 always), and exactly one end comes, on the thread that made the
/// job: done, failed or cancelled, also for a cancel before start(). A failed or cancelled export leaves whatever was
/// at the path as it was.
class ExportJob : public QObject {
    Q_OBJECT

public:
    enum class Status { Waiting, Exporting, Completed, Failed, Cancelled };
    Q_ENUM(Status)

    ExportJob(std::shared_ptr<const Asset> asset, QString outputPath, ExportSettings settings,
              QObject* parent = nullptr);
    ~ExportJob() override;

    void start();
    /// The end follows soon, reported as cancelled unless the export had already ended.
    void cancel();

    Status status() const { return status_; }
    double progress() const { return progress_; }
    QString error() const { return error_; }
    const QString& outputPath() const { return outputPath_; }

signals:
    void progressChanged(double progress);
    /// Exactly once.
    void ended(media_edit::ExportJob::Status status, const QString& error);

public:
    /// What the job and its worker share.
    struct Shared;

private:
    void end(Status status, const QString& error);

    std::shared_ptr<const Asset> asset_;
    QString outputPath_;
    ExportSettings settings_;
    Status status_ = Status::Waiting;
    double progress_ = 0;
    QString error_;
    std::shared_ptr<Shared> shared_;
};

} // namespace media_edit
