#include "media_edit/ExportJob.h"

#include "platform/HandOver.h"
#include "platform/ThreadReaper.h"

#include <QCoreApplication>

#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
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
    handOver(QCoreApplication::instance(), [shared, call = std::move(call)] {
        if (shared->owner)
            call(*shared->owner);
    });
}

/// Runs the frame hook on a thread of its own, so that a picture is filtered while the worker reads and writes the
/// others. Results come back in the order the pictures went in; the caller bounds how many are in flight.
class HookStage {
public:
    using Hook = std::function<QImage(QImage, MediaTime)>;

    explicit HookStage(Hook hook)
        : hook_(std::move(hook)), thread_([this](const std::stop_token& stop) { run(stop); }) {}
    ~HookStage() = default;
    HookStage(const HookStage&) = delete;
    HookStage& operator=(const HookStage&) = delete;

    std::future<QImage> submit(QImage picture, MediaTime time) {
        std::packaged_task<QImage()> task(
            [this, picture = std::move(picture), time]() mutable { return hook_(std::move(picture), time); });
        auto result = task.get_future();
        {
            const std::lock_guard lock(mutex_);
            tasks_.push_back(std::move(task));
        }
        wake_.notify_one();
        return result;
    }

private:
    void run(const std::stop_token& stop) {
        for (;;) {
            std::packaged_task<QImage()> task;
            {
                std::unique_lock lock(mutex_);
                if (!wake_.wait(lock, stop, [&] { return !tasks_.empty(); }))
                    return;
                task = std::move(tasks_.front());
                tasks_.pop_front();
            }
            task();
        }
    }

    Hook hook_;
    std::mutex mutex_;
    std::condition_variable_any wake_;
    std::deque<std::packaged_task<QImage()>> tasks_;
    std::jthread thread_; ///< last: it starts once the rest is made, and is joined before the rest goes
};

/// A picture read and on its way to the writer: as decoded, or being filtered by the hook.
struct PendingPicture {
    MediaTime time;
    QImage image;
    std::future<QImage> filtered;
};

/// Pictures read ahead while the hook works: one filtered while the one before it is written.
constexpr std::size_t kPicturesAheadOfTheWriter = 2;

/// The rate of a composition whose own frame duration is not positive: 30 pictures a second.
constexpr MediaTime kFallbackFrameDuration{1, 30};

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
        // A picture every zero or fewer seconds would read no pictures and write a movie without them; such a
        // composition is drawn at the usual rate instead.
        if (readerSettings.videoComposition && !(readerSettings.videoComposition->frameDuration.isNumeric() &&
                                                 readerSettings.videoComposition->frameDuration > MediaTime::zero()))
            readerSettings.videoComposition->frameDuration = kFallbackFrameDuration;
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
        // With a hook, pictures are read a little ahead and filtered on a stage of their own.
        std::optional<HookStage> stage;
        if (settings.frameHook)
            stage.emplace(settings.frameHook);
        std::deque<PendingPicture> pictures;
        bool picturesEnded = !reader.hasVideo();
        const auto readPictures = [&] {
            while (!picturesEnded && pictures.size() < (stage ? kPicturesAheadOfTheWriter : 1)) {
                std::optional<VideoFrame> frame = reader.nextVideoFrame();
                if (!frame) {
                    picturesEnded = true;
                    break;
                }
                PendingPicture pending{.time = frame->time};
                if (stage)
                    pending.filtered = stage->submit(std::move(frame->image), frame->time);
                else
                    pending.image = std::move(frame->image);
                pictures.push_back(std::move(pending));
            }
        };
        readPictures();
        std::optional<AudioBuffer> sound = reader.hasAudio() ? reader.nextAudio(1024) : std::nullopt;
        const auto failed = [&]() -> std::optional<QString> {
            if (reader.status() == AssetReader::Status::Failed)
                return reader.error();
            if (writer.status() == AssetWriter::Status::Failed)
                return writer.error();
            return std::nullopt;
        };
        // Pictures and sound go out in time order, so the file interleaves them closely.
        while (!pictures.empty() || sound) {
            if (shared->cancelled) {
                writer.cancel();
                finish(Status::Cancelled, {});
                return;
            }
            MediaTime at;
            if (!pictures.empty() && (!sound || pictures.front().time <= sound->time)) {
                PendingPicture picture = std::move(pictures.front());
                pictures.pop_front();
                at = picture.time;
                QImage image = stage ? picture.filtered.get() : std::move(picture.image);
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
                // The next pictures go to the hook before this one is encoded.
                readPictures();
                if (!writer.appendVideo(image, at - range.start))
                    break;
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
