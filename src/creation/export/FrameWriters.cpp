/*
 * Turns pictures, decoded from a movie or given by the caller, into silent movies, one appended
 * frame at a time on a worker thread. Each build method copies its arguments into a job and hands
 * it to launch(), which pairs it with a fresh Run holding the block, the cancel flag and the
 * progress. The exporters that read a movie work out their request times first and share
 * writeRequests(); the still picture has a loop of its own. A job ends with one report other than
 * Processing.
 */
#include "creation/export/FrameWriters.h"

#include "media_edit/AssetReader.h"
#include "media_edit/AssetWriter.h"
#include "platform/ThreadReaper.h"

#include <QLoggingCategory>

#include <cmath>
#include <map>

Q_LOGGING_CATEGORY(lcFrameWriters, "chengyutai.creation.frames")

using namespace media_edit;

namespace {

// The output size of the exporters that read a movie, and also the limit given to their picture
// decoders.
constexpr QSize kSquare{480, 480};
constexpr double kStep = 1.0 / 30;
/// Backwards reading goes a stretch at a time: each stretch is decoded forward once and written in reverse.
constexpr double kBackwardsStretchSeconds = 1.0;

bool hasVideo(const Asset* asset) {
    return asset && !asset->tracks(TrackKind::Video).empty();
}

} // namespace

// The exporter's thread touches only the cancel flag once the worker runs, and the worker alone
// uses the other fields, so the flag is the one atomic member.
struct ZRFrameWriter::Run {
    ZRFrameExportBlock block;
    std::atomic<bool> cancelled = false;
    bool ended = false;
    double percentageDone = 0;

    void report(double progress, ZRFrameExportStatus status) {
        if (ended)
            return;
        // Any status but Processing closes the run, and the check above then keeps later reports
        // from the block.
        ended = status != ZRFrameExportStatus::Processing;
        if (block)
            block(progress, status);
    }
    /// Reports the cancel once it was asked for; true then.
    bool stopIfCancelled() {
        if (!cancelled.load())
            return false;
        report(percentageDone, ZRFrameExportStatus::Cancelled);
        return true;
    }
};

// Hands the thread over instead of letting the member be destroyed here: a joinable jthread waits
// for its thread in its destructor, which would hold the caller until the export ended.
ZRFrameWriter::~ZRFrameWriter() {
    ThreadReaper::shared().retire(std::move(worker_));
}

// Sets a flag that the worker polls before each picture, so a picture in work is completed first,
// and a cancel after the last poll no longer changes the outcome. It reaches the latest run only,
// because launch() replaces run_, and does nothing before the first launch.
void ZRFrameWriter::cancel() {
    if (run_)
        run_->cancelled = true;
}

void ZRFrameWriter::launch(std::function<void(Run&)> work, ZRFrameExportBlock block) {
    // The old worker has to be moved out before the new one is assigned, since assigning over a
    // joinable jthread waits for its thread.
    ThreadReaper::shared().retire(std::move(worker_));
    run_ = std::make_shared<Run>();
    run_->block = std::move(block);
    // The thread keeps its own reference to the run and its own work, so both outlive the
    // exporter; work must therefore capture values and not the exporter. The lambda takes no stop
    // token, so the flag in the run is what ends it early.
    worker_ = std::jthread([run = run_, work = std::move(work)] { work(*run); });
}

namespace {

/// A writer of silent QuickTime movies of one size, at a time scale.
std::unique_ptr<AssetWriter> startWriter(const QString& path, QSize size, int timeScale) {
    WriterSettings settings;
    settings.fileType = FileType::QuickTime;
    settings.video = VideoSettings{.size = size, .timeScale = timeScale};
    auto writer = std::make_unique<AssetWriter>(path, settings);
    if (!writer->start())
        return nullptr;
    return writer;
}

/// Writes the pictures at the requests' times, as they come, with the two reports per picture; the last finishes
/// the movie. `picture(i)` gives the picture of request i, null when it cannot be made.
void writeRequests(ZRFrameWriter::Run& run, const QString& path, int timeScale, std::size_t count,
                   const std::function<QImage(std::size_t)>& picture,
                   const std::function<MediaTime(std::size_t)>& stamp, const char* name) {
    // Leaves before a writer is started, and before count - 1 below could wrap round.
    if (count == 0) {
        run.report(0, ZRFrameExportStatus::Failed);
        return;
    }
    auto writer = startWriter(path, kSquare, timeScale);
    if (!writer) {
        qCWarning(lcFrameWriters) << name << "could not start a movie at" << path;
        run.report(0, ZRFrameExportStatus::Failed);
        return;
    }
    const auto n = static_cast<double>(count);
    for (std::size_t i = 0; i < count; ++i) {
        if (run.stopIfCancelled()) {
            // The Cancelled report is already made by stopIfCancelled(), so only the writer is
            // left to drop.
            writer->cancel();
            return;
        }
        const QImage image = picture(i);
        if (image.isNull()) {
            qCWarning(lcFrameWriters).noquote()
                << QStringLiteral("Image Capture of %1 Failed with error: no picture at request %2").arg(count).arg(i);
            writer->cancel();
            run.report(run.percentageDone, ZRFrameExportStatus::Failed);
            return;
        }
        // Computed afresh from i, so the 0.25 / n added after the append does not pile up. Four
        // pictures report 0.1875, 0.25, 0.375, 0.4375 and so on up to 0.8125; 1.0 is kept for the
        // finished movie.
        run.percentageDone = static_cast<double>(i + 1) / n * 0.75;
        run.report(run.percentageDone, ZRFrameExportStatus::Processing);
        if (!writer->appendVideo(image, stamp(i))) {
            writer->cancel();
            run.report(run.percentageDone, ZRFrameExportStatus::Failed);
            return;
        }
        run.percentageDone += 0.25 / n;
        run.report(run.percentageDone, ZRFrameExportStatus::Processing);
        qCDebug(lcFrameWriters) << name << run.percentageDone;
    }
    // The last picture lasts one frame.
    if (!writer->finish(stamp(count - 1) + MediaTime(1, 30))) {
        qCWarning(lcFrameWriters) << name << "could not finish" << path << writer->error();
        run.report(run.percentageDone, ZRFrameExportStatus::Failed);
        return;
    }
    qCDebug(lcFrameWriters) << "framevideo done";
    run.report(1.0, ZRFrameExportStatus::Finished);
}

/// Stamps for exporters that step through seconds: the whole part of the seconds times the scale.
MediaTime floorStamp(double seconds, int scale) {
    // The small addend saves a tick when rounding leaves a product just under a whole number: 1/30
    // s at a scale of 44'100 is tick 1470, but a product of 1469.9999999999 would be floored to
    // 1469.
    return {static_cast<std::int64_t>(std::floor(seconds * scale + 1e-9)), scale};
}

/// Pictures at request times given in any order, read so that every stretch of the movie is decoded once: the
/// requests are grouped by stretch, each stretch read forward when first asked for and kept until the next.
class StretchReader {
public:
    StretchReader(std::shared_ptr<const Asset> asset, const std::vector<MediaTime>& times)
        : asset_(std::move(asset)), times_(times) {}

    QImage at(std::size_t request) {
        const std::int64_t stretch = stretchOf(times_[request]);
        // Only one stretch is held, which limits the pictures in memory, so requests should run
        // steadily up or down. For 2.1, 1.9 and 1.2 s, the first loads stretch 2, the second loads
        // stretch 1 with both its pictures, and the third is found in the map.
        if (stretch != loaded_) {
            pictures_.clear();
            loaded_ = stretch;
            ImageGenerator generator(asset_);
            generator.setMaximumSize(kSquare);
            // Sorting by time lets the generator move forward whatever the order of the requests,
            // and equal times fall together, so a time asked for twice is decoded once.
            std::map<MediaTime, std::size_t> ascending;
            for (std::size_t i = 0; i < times_.size(); ++i) {
                if (stretchOf(times_[i]) == stretch)
                    ascending.emplace(times_[i], i);
            }
            for (const auto& [time, index] : ascending)
                pictures_[time] = generator.imageAt(time);
        }
        const auto found = pictures_.find(times_[request]);
        // A null picture makes writeRequests() drop the movie and report a failure.
        return found == pictures_.end() ? QImage() : found->second;
    }

private:
    static std::int64_t stretchOf(MediaTime time) {
        return static_cast<std::int64_t>(std::floor(time.seconds() / kBackwardsStretchSeconds));
    }

    std::shared_ptr<const Asset> asset_;
    std::vector<MediaTime> times_;
    // Matches no stretch of a time from zero on, so the first such request loads its pictures.
    std::int64_t loaded_ = -1;
    std::map<MediaTime, QImage> pictures_;
};

} // namespace

void ZRFrameVideoExport::buildFrameVideoWithAsset(const std::shared_ptr<const Asset>& asset, double framePoint,
                                                  double duration, const QString& outputPath,
                                                  ZRFrameExportBlock block) {
    launch(
        [asset, framePoint, duration, outputPath](Run& run) {
            if (!hasVideo(asset.get()))
                return run.report(0, ZRFrameExportStatus::Failed);
            // Counts the steps that lie strictly inside the duration: 0.11 s holds 0.033, 0.067
            // and 0.1, so three pictures. A duration of one step or less holds none, and
            // writeRequests() then reports a failure.
            std::size_t count = 0;
            for (double w = kStep; w < duration; w += kStep)
                ++count;
            // One instant: decoded once, written as often as asked for.
            QImage frozen;
            // A frame point that is not finite leaves the picture null, which fails the export at
            // its first request.
            if (count > 0 && std::isfinite(framePoint)) {
                ImageGenerator generator(asset);
                generator.setMaximumSize(kSquare);
                frozen = generator.imageAt(MediaTime::fromSeconds(framePoint, 44'100));
            }
            // Handing out the same picture for each request copies no pixels, because QImage
            // shares its data between copies.
            writeRequests(
                run, outputPath, 44'100, count, [&](std::size_t) { return frozen; },
                [](std::size_t i) { return floorStamp(static_cast<double>(i) * kStep, 44'100); }, "framevideo");
        },
        std::move(block));
}

void ZRSpeedVideoExport::buildSpeedVideoWithAsset(const std::shared_ptr<const Asset>& asset, bool reverse,
                                                  const TimeRange& timeRange, double rate, const QString& outputPath,
                                                  ZRFrameExportBlock block) {
    launch(
        [asset, reverse, timeRange, rate, outputPath](Run& run) {
            // A rate that is not a positive number would never reach the end of the range.
            if (!hasVideo(asset.get()) || !(rate > 0) || !std::isfinite(rate) || !timeRange.isValid())
                return run.report(0, ZRFrameExportStatus::Failed);
            const double start = timeRange.start.seconds();
            const double length = timeRange.duration.seconds();
            // The distance in the source between two output frames. Rate 2 over 1.03 s asks at
            // 0.067, 0.133 and so on to 1.0: 15 pictures, shown in half a second. Rate 0.5 steps
            // by 1/60 s while the times have a scale of 30, so neighbouring requests can share a
            // time and slow motion repeats pictures.
            const double step = rate / 30;
            std::vector<MediaTime> times;
            for (double w = step; w < length; w += step)
                times.push_back(MediaTime::fromSeconds(start + w, 30));
            // Only the source times are turned round; the output stamps still count up from 0.
            if (reverse)
                std::reverse(times.begin(), times.end());
            StretchReader reader(asset, times);
            ImageGenerator forward(asset);
            forward.setMaximumSize(kSquare);
            // Forward requests already ascend, so one plain generator serves them; backward ones
            // go through the stretches.
            writeRequests(
                run, outputPath, 30, times.size(),
                [&](std::size_t i) { return reverse ? reader.at(i) : forward.imageAt(times[i]); },
                [](std::size_t i) { return MediaTime(static_cast<std::int64_t>(i), 30); }, "speedvideo");
        },
        std::move(block));
}

void ZRReverseVideoExport::buildReverseVideoWithAsset(const std::shared_ptr<const Asset>& asset,
                                                      const QString& outputPath, ZRFrameExportBlock block) {
    launch(
        [asset, outputPath](Run& run) {
            if (!hasVideo(asset.get()))
                return run.report(0, ZRFrameExportStatus::Failed);
            // The end of the picture track and not of the asset, since sound that runs on longer
            // would lead to requests where there is no picture.
            const double length = asset->tracks(TrackKind::Video).front().timeRange.end().seconds();
            std::vector<MediaTime> times;
            // Begins one step before the end and goes down, so the list needs no reversing. A
            // track ending at 1.03 s gives thirty requests, from 0.997 down to 0.03.
            for (double w = kStep; w < length; w += kStep)
                times.push_back(MediaTime::fromSeconds(length - w, 44'100));
            StretchReader reader(asset, times);
            writeRequests(
                run, outputPath, 44'100, times.size(), [&](std::size_t i) { return reader.at(i); },
                [](std::size_t i) { return floorStamp(static_cast<double>(i) * kStep, 44'100); },
                "ZRReverseVideoExport");
        },
        std::move(block));
}

// Stretches to exactly the given size, so keeping the proportions is up to the caller.
QImage ZRImageToVideoExport::scaleToSize(const QImage& image, QSize size) {
    return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void ZRImageToVideoExport::buildVideoWithImage(const QImage& image, double duration, const QString& outputPath,
                                               ZRFrameExportBlock block) {
    buildVideoWithImage(image, duration, 1.0, outputPath, std::move(block));
}

void ZRImageToVideoExport::buildVideoWithImage(const QImage& image, double duration, double fps,
                                               const QString& outputPath, ZRFrameExportBlock block) {
    launch(
        [image, duration, fps, outputPath](Run& run) {
            // A null image has no width or height, and the target size below divides by one of
            // them.
            if (image.isNull() || !(fps > 0) || !std::isfinite(fps) || !std::isfinite(duration))
                return run.report(0, ZRFrameExportStatus::Failed);
            const double w = image.width();
            const double h = image.height();
            // The shorter side becomes 480 and the other follows in proportion, cut to a whole
            // number: 1200 x 800 gives 720 x 480, and a square takes the second branch to 480 x
            // 480.
            const QSize target =
                w > h ? QSize(static_cast<int>(w * 480 / h), 480) : QSize(480, static_cast<int>(h * 480 / w));
            const QImage picture = scaleToSize(image, target);
            const double increment = 1.0 / fps;
            // Counts whole frames only: 2.5 s at one frame a second gives 2, and the movie ends at
            // 2 s. A negative duration becomes 0, for which no writer is started.
            const auto count = static_cast<std::int64_t>(std::max(0.0, std::floor(duration / increment)));
            auto writer = count > 0 ? startWriter(outputPath, target, 44'100) : nullptr;
            if (!writer)
                return run.report(0, ZRFrameExportStatus::Failed); // nothing to show, or no movie to show it in
            for (std::int64_t k = 0; k < count; ++k) {
                if (run.stopIfCancelled())
                    return writer->cancel();
                if (!writer->appendVideo(picture, floorStamp(static_cast<double>(k) * increment, 44'100))) {
                    writer->cancel();
                    return run.report(run.percentageDone, ZRFrameExportStatus::Failed);
                }
                // Counts the frames before this one, so four frames report 0, 0.25, 0.5 and 0.75,
                // and 1.0 waits for the finished movie.
                run.percentageDone = static_cast<double>(k) / static_cast<double>(count);
                run.report(run.percentageDone, ZRFrameExportStatus::Processing);
                qCDebug(lcFrameWriters) << "imagetovideo_percentageDone:" << run.percentageDone;
            }
            // Ending at count increments gives the last frame the same length as the others.
            if (!writer->finish(floorStamp(static_cast<double>(count) * increment, 44'100)))
                return run.report(run.percentageDone, ZRFrameExportStatus::Failed);
            qCDebug(lcFrameWriters) << "imagetovideo done";
            run.report(1.0, ZRFrameExportStatus::Finished);
        },
        std::move(block));
}
