#include "media_edit/ExportJob.h"

#include "platform/HandOver.h"
#include "platform/ThreadReaper.h"

#include <QCoreApplication>

#include <chrono>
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

/// A picture read and on its way to the writer: as composed, or being filtered by the hook.
struct PendingPicture {
    MediaTime time;
    QImage image;
    std::future<QImage> filtered; ///< valid while the hook has the picture
};

/// Reads the pictures ahead of the writer on a thread of their own, and with a hook filters them on another: while
/// the worker encodes one picture, the hook filters the next and the reader composes the one after. A hook that keeps
/// a picture in hand is given the next before it gives the last back, and its final picture once the reader has
/// ended. Pictures come out in the order they were read, and at most `ahead` of them wait between the reader and the
/// worker (one more with a hook that keeps one in hand). Going, it lets the picture being read and the one being
/// filtered finish, and drops the rest.
class PicturesAhead {
public:
    using Hook = std::function<QImage(QImage, MediaTime)>;
    using HookInHand = ExportSettings::HookInHand;

    PicturesAhead(AssetReader& reader, Hook hook, std::optional<HookInHand> inHand, std::size_t ahead)
        : reader_(reader), hook_(std::move(hook)), inHand_(std::move(inHand)), ahead_(ahead + (inHand_ ? 1 : 0)),
          filtering_(hook_ || inHand_ ? std::jthread([this] { filter(); }) : std::jthread()),
          reading_([this] { read(); }) {}
    ~PicturesAhead() {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
    }
    PicturesAhead(const PicturesAhead&) = delete;
    PicturesAhead& operator=(const PicturesAhead&) = delete;

    /// The next picture, waiting until it has been read (not filtered); nothing once the reader has ended, which
    /// its status tells.
    std::optional<PendingPicture> next() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return !read_.empty() || ended_; });
        if (read_.empty())
            return std::nullopt;
        PendingPicture picture = std::move(read_.front());
        read_.pop_front();
        lock.unlock();
        changed_.notify_all();
        return picture;
    }

private:
    /// A picture read for the hook, and where its filtered picture goes.
    struct Task {
        QImage image;
        MediaTime time;
        std::promise<QImage> filtered;
    };

    void read() {
        for (;;) {
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [&] { return stopping_ || read_.size() < ahead_; });
                if (stopping_)
                    return;
            }
            std::optional<VideoFrame> frame = reader_.nextVideoFrame();
            {
                const std::lock_guard lock(mutex_);
                if (!frame) {
                    ended_ = true;
                } else if (!hook_ && !inHand_) {
                    read_.push_back({.time = frame->time, .image = std::move(frame->image), .filtered = {}});
                } else {
                    Task task{.image = std::move(frame->image), .time = frame->time, .filtered = {}};
                    read_.push_back({.time = frame->time, .image = {}, .filtered = task.filtered.get_future()});
                    tasks_.push_back(std::move(task));
                }
            }
            changed_.notify_all();
            if (!frame)
                return;
        }
    }

    void filter() {
        std::optional<std::promise<QImage>> inHand; // handed to the hook, not yet given back
        for (;;) {
            std::optional<Task> task;
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [&] { return stopping_ || !tasks_.empty() || (ended_ && inHand); });
                if (stopping_)
                    return;
                if (!tasks_.empty()) {
                    task = std::move(tasks_.front());
                    tasks_.pop_front();
                }
            }
            if (!inHand_) {
                task->filtered.set_value(hook_(std::move(task->image), task->time));
                continue;
            }
            if (!task) {
                // The reader has ended: the hook gives back the picture it still has.
                inHand->set_value(inHand_->last().value_or(QImage()));
                inHand.reset();
                continue;
            }
            std::optional<QImage> previous = inHand_->next(std::move(task->image), task->time);
            if (inHand)
                inHand->set_value(previous.value_or(QImage()));
            inHand = std::move(task->filtered);
        }
    }

    AssetReader& reader_;
    Hook hook_;
    std::optional<HookInHand> inHand_;
    const std::size_t ahead_;
    // Plain mutex and condition variable rather than stop tokens: ThreadSanitizer sees every order they make.
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<PendingPicture> read_; ///< read, not yet taken by the worker
    std::deque<Task> tasks_;          ///< read, not yet taken by the hook
    bool ended_ = false;
    bool stopping_ = false;
    std::jthread filtering_; ///< the threads last: they start once the rest is made, and end before it goes
    std::jthread reading_;
};

/// Pictures read ahead of the writer: with a hook, one being filtered and two behind it while one is encoded.
constexpr std::size_t kPicturesAheadOfTheWriter = 3;

/// How far the sound may run ahead of a picture that the hook has not yet handed back: about what the engine takes
/// to build its chain and draw the first picture, at the pace the sound is encoded.
constexpr MediaTime kSoundLead{2, 1};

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
        // The pictures have a reader of their own on the thread that reads them ahead, and this one reads the sound
        // alone; the sound's encoder goes to a thread of its own, and the worker writes the pictures and the sound.
        std::optional<AssetReader> pictureReader;
        if (readerSettings.readsVideo) {
            ReaderSettings pictureSettings = readerSettings;
            pictureSettings.readsAudio = false;
            pictureReader.emplace(asset, pictureSettings);
            readerSettings.readsVideo = false;
            writerSettings.encodesSoundOnItsOwnThread = true;
        }
        AssetReader reader(asset, readerSettings);
        for (const AssetReader* opened : {pictureReader ? &*pictureReader : nullptr, &reader})
            if (opened && opened->status() == AssetReader::Status::Failed) {
                finish(Status::Failed, opened->error());
                return;
            }
        const bool hasVideo = pictureReader && pictureReader->hasVideo();
        if (writerSettings.video && hasVideo && writerSettings.video->size.isEmpty())
            writerSettings.video->size = pictureReader->videoComposition().renderSize;
        if (writerSettings.video && hasVideo)
            writerSettings.video->framesPerSecond = 1 / pictureReader->videoComposition().frameDuration.seconds();
        if (!hasVideo)
            writerSettings.video.reset();
        if (!reader.hasAudio())
            writerSettings.audio.reset();
        // The first pictures are read (and filtered) while the writer opens.
        std::optional<PicturesAhead> pictures;
        if (hasVideo)
            pictures.emplace(*pictureReader, settings.frameHook, settings.frameHookInHand, kPicturesAheadOfTheWriter);
        AssetWriter writer(path, writerSettings);
        if (!writer.start()) {
            finish(Status::Failed, writer.error());
            return;
        }
        const TimeRange range = reader.timeRange();
        const double total = std::max(range.duration.seconds(), 1e-6);
        double reported = 0;
        const auto nextPicture = [&]() -> std::optional<PendingPicture> {
            return pictures ? pictures->next() : std::nullopt;
        };
        std::optional<PendingPicture> picture = nextPicture();
        std::optional<AudioBuffer> sound = reader.hasAudio() ? reader.nextAudio(1024) : std::nullopt;
        const auto failed = [&]() -> std::optional<QString> {
            for (const AssetReader* read : {pictureReader ? &*pictureReader : nullptr, &reader})
                if (read && read->status() == AssetReader::Status::Failed)
                    return read->error();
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
            // While the picture due next is still being filtered, the sound goes on up to a lead: the file
            // interleaves what it is given by time, whichever comes first.
            const bool pictureWaits = picture && picture->filtered.valid() && sound &&
                                      sound->time < picture->time + kSoundLead &&
                                      picture->filtered.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
            if (picture && !pictureWaits && (!sound || picture->time <= sound->time)) {
                PendingPicture current = std::move(*picture);
                at = current.time;
                QImage image = current.filtered.valid() ? current.filtered.get() : std::move(current.image);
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
                picture = nextPicture();
                if (!writer.appendVideo(image, at - range.start))
                    break;
            } else {
                at = sound->time;
                sound->time = sound->time - range.start;
                if (!writer.appendAudio(*sound))
                    break;
                sound = reader.nextAudio(1024);
            }
            // As far as both have come: sound written ahead leaves the picture due next behind it.
            const MediaTime done = picture && picture->time < at ? picture->time : at;
            const double progress = (done - range.start).seconds() / total;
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
        // The reading thread ends before its reader's status is read.
        pictures.reset();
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
