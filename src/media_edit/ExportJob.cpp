#include "media_edit/ExportJob.h"

#include "platform/ThreadReaper.h"

#include <QCoreApplication>

#include <thread>

namespace media_edit {

/// What the worker shares with the job; the worker owns a reference, so it outlives a job destroyed mid-export.
struct ExportJob::Shared {
    std::atomic<bool> cancelled = false;
    /// Read and cleared on the main thread only, so what the worker posts finds out there whether the job lives.
    ExportJob* owner = nullptr;
    std::jthread worker;
};

namespace {

/// Runs on the main thread unless the job has gone. The call is a plain lambda rather than a std::function, so that
/// nothing of it is allocated outside Qt's own hand-over.
template <typename Call>
void post(const std::shared_ptr<ExportJob::Shared>& shared, Call call) {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [shared, call = std::move(call)] {
            if (shared->owner)
                call(*shared->owner);
        },
        Qt::QueuedConnection);
}

} // namespace

ExportJob::ExportJob(std::shared_ptr<const Asset> asset, QString outputPath, ExportSettings settings, QObject* parent)
    : QObject(parent), asset_(std::move(asset)), outputPath_(std::move(outputPath)), settings_(std::move(settings)),
      shared_(std::make_shared<Shared>()) {
    shared_->owner = this;
}

ExportJob::~ExportJob() {
    shared_->owner = nullptr;
    shared_->cancelled = true;
    ThreadReaper::shared().retire(std::move(shared_->worker));
}

void ExportJob::cancel() {
    shared_->cancelled = true;
    if (status_ == Status::Waiting)
        post(shared_, [](ExportJob& job) { job.end(Status::Cancelled, {}); });
}

void ExportJob::end(Status status, const QString& error) {
    if (status_ == Status::Completed || status_ == Status::Failed || status_ == Status::Cancelled)
        return;
    status_ = status;
    error_ = error;
    if (status == Status::Completed && progress_ < 1) {
        progress_ = 1;
        emit progressChanged(1);
    }
    emit ended(status, error);
}

void ExportJob::start() {
    if (status_ != Status::Waiting || shared_->cancelled)
        return;
    status_ = Status::Exporting;
    emit progressChanged(0);
    shared_->worker = std::jthread([shared = shared_, asset = asset_, path = outputPath_, settings = settings_]() {
        const auto finish = [&shared](Status status, const QString& error) {
            post(shared, [status, error](ExportJob& job) { job.end(status, error); });
        };
        if (!asset) {
            finish(Status::Failed, QStringLiteral("no asset"));
            return;
        }
        WriterSettings writerSettings = settings.writer;
        ReaderSettings readerSettings;
        readerSettings.timeRange = settings.timeRange;
        readerSettings.videoComposition = settings.videoComposition;
        readerSettings.audioMix = settings.audioMix;
        readerSettings.readsVideo = writerSettings.video.has_value();
        readerSettings.readsAudio = writerSettings.audio.has_value();
        if (writerSettings.audio)
            readerSettings.audioFormat = {writerSettings.audio->sampleRate, writerSettings.audio->channels};
        AssetReader reader(asset, readerSettings);
        if (reader.status() == AssetReader::Status::Failed) {
            finish(Status::Failed, reader.error());
            return;
        }
        if (writerSettings.video && writerSettings.video->size.isEmpty())
            writerSettings.video->size = reader.videoComposition().renderSize;
        if (writerSettings.video && reader.hasVideo())
            writerSettings.video->framesPerSecond = 1 / reader.videoComposition().frameDuration.seconds();
        if (!reader.hasVideo())
            writerSettings.video.reset();
        if (!reader.hasAudio())
            writerSettings.audio.reset();
        AssetWriter writer(path, writerSettings);
        if (!writer.start()) {
            finish(Status::Failed, writer.error());
            return;
        }
        const TimeRange range = reader.timeRange();
        const double total = std::max(range.duration.seconds(), 1e-6);
        double reported = 0;
        std::optional<VideoFrame> picture = reader.hasVideo() ? reader.nextVideoFrame() : std::nullopt;
        std::optional<AudioBuffer> sound = reader.hasAudio() ? reader.nextAudio(1024) : std::nullopt;
        const auto failed = [&]() -> std::optional<QString> {
            if (reader.status() == AssetReader::Status::Failed)
                return reader.error();
            if (writer.status() == AssetWriter::Status::Failed)
                return writer.error();
            return std::nullopt;
        };
        // Pictures and sound go out in time order, so the file interleaves them closely.
        while (picture || sound) {
            if (shared->cancelled) {
                writer.cancel();
                finish(Status::Cancelled, {});
                return;
            }
            MediaTime at;
            if (picture && (!sound || picture->time <= sound->time)) {
                at = picture->time;
                QImage image = std::move(picture->image);
                if (settings.frameHook)
                    image = settings.frameHook(std::move(image), at);
                if (image.isNull()) {
                    writer.cancel();
                    finish(Status::Failed, QStringLiteral("the picture at %1 was lost").arg(at.toString()));
                    return;
                }
                if (settings.overlay) {
                    if (image.format() != QImage::Format_ARGB32_Premultiplied)
                        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
                    drawOverlay(*settings.overlay, at, image);
                }
                if (!writer.appendVideo(image, at - range.start))
                    break;
                picture = reader.nextVideoFrame();
            } else {
                at = sound->time;
                sound->time = sound->time - range.start;
                if (!writer.appendAudio(*sound))
                    break;
                sound = reader.nextAudio(1024);
            }
            const double progress = (at - range.start).seconds() / total;
            if (progress >= reported + 0.01) {
                reported = progress;
                post(shared, [progress](ExportJob& job) {
                    if (job.status_ != Status::Exporting)
                        return;
                    job.progress_ = progress;
                    emit job.progressChanged(progress);
                });
            }
        }
        if (const std::optional<QString> error = failed()) {
            writer.cancel();
            finish(Status::Failed, *error);
            return;
        }
        if (shared->cancelled) {
            writer.cancel();
            finish(Status::Cancelled, {});
            return;
        }
        if (!writer.finish(range.duration)) {
            finish(Status::Failed, writer.error());
            return;
        }
        finish(Status::Completed, {});
    });
}

} // namespace media_edit
