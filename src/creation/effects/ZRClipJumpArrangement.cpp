/*
 * Reads text ranges over the clips joined end to end, adds the matching pieces to the editor's
 * cut-up list, and renders those that need a freeze, a new speed or reversal into files of their
 * own. arrangeClipJumpX() comes first and notes such pieces in records_ with their position in the
 * list; dealWithSpecialClips() then makes a job of each record. Jobs move from waiting_ to
 * running_, and settle() swaps finished files into the list, counting unsettled_ down until the
 * completion callback is due. The editor is held by reference and must outlive this object.
 */
#include "creation/effects/ZRClipJumpArrangement.h"

#include "creation/export/FrameWriters.h"
#include "creation/export/ZRVideoTool.h"

#include "platform/Files.h"

#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QTimer>

#include <cmath>

using namespace media_edit;

namespace {

// The time scale for conversions from seconds, which gives steps of 1/44100 of a second.
constexpr std::int32_t kScale = 44'100;

MediaTime seconds(double value) {
    return MediaTime::fromSeconds(value, kScale);
}

/// A segment of one clip on the joined timeline.
struct Segment {
    // An index into the clip list, already wrapped to its size; offset and length are seconds
    // within that clip.
    qsizetype clip;
    float offset;
    float length;
};

} // namespace

// running_ owns a job while it renders. The path stays empty when the record's clip no longer
// exists, and the writer is null until startNext() creates it.
struct ZRClipJumpArrangement::Job {
    SpecialClipRecord record;
    std::shared_ptr<const FileAsset> asset;
    QString path;
    std::unique_ptr<ZRFrameWriter> writer;
};

ZRClipJumpArrangement::ZRClipJumpArrangement(ZRVideoEditor& editor, QString renderFolder, QObject* parent)
    : QObject(parent), editor_(editor), renderFolder_(std::move(renderFolder)) {}

// The flag is shared with reports already posted to the event loop. It is lowered before the
// writers are cancelled, so a report arriving later finds it false and does not touch this object.
ZRClipJumpArrangement::~ZRClipJumpArrangement() {
    *alive_ = false;
    for (const auto& job : running_) {
        if (job->writer)
            job->writer->cancel();
    }
}

void ZRClipJumpArrangement::clearSpecialClips() {
    records_.clear();
}

// A text is "start-end" or "start-end-option", in seconds. The records start afresh, but pieces
// are appended to whatever the editor's list already holds.
void ZRClipJumpArrangement::arrangeClipJumpX(const QStringList& given) {
    records_.clear();
    const auto& clips = editor_.clips;
    std::vector<float> durations;
    float total = 0;
    for (const ZRVideoComponentVideo& clip : clips) {
        // The asset's full duration counts here, not the clip's chosen range.
        durations.push_back(static_cast<float>(clip.assetDuration().seconds()));
        total += durations.back();
    }
    // Without footage there is nowhere to start a segment.
    if (clips.empty() || !(total > 0))
        return;
    const auto count = static_cast<qsizetype>(clips.size());
    // Indexes past the last clip wrap round, so with two clips number 2 is clip 0 again.
    const auto duration = [&](qsizetype clip) { return durations[static_cast<std::size_t>(clip % count)]; };

    // With 12.5 seconds in total, a last text "2-end" becomes "2-12.500000". Otherwise, also for
    // an empty list, a total above 10.2 adds a stretch from second 10 to the end.
    QStringList texts = given;
    if (!texts.isEmpty() && texts.last().endsWith(QLatin1String("end")))
        texts.last().replace(QLatin1String("end"), QString::asprintf("%f", total));
    else if (total > 10.2f)
        texts << QString::asprintf("10.0-%f", total);

    for (const QString& text : texts) {
        const QStringList parts = text.split(u'-');
        if (parts.size() < 2)
            continue;
        const float start = parts[0].toFloat();
        const float end = parts[1].toFloat();
        // Walks the clips until their running sum passes start. With clips of 4 and 6 seconds,
        // start 5 stops at sum 10: clip 1, 5 seconds remaining, offset 1. Start 4 falls on clip 1
        // at offset 0 because the test is strict, and start 11 wraps to clip 0 at offset 1. The
        // positive total checked above is what lets the sum grow.
        qsizetype first = 0;
        float sum = 0;
        for (;; ++first) {
            sum += duration(first);
            if (sum > start)
                break;
        }
        first %= count;
        const float remaining = sum - start;
        const float offset = duration(first) - remaining;
        const float length = end - start;

        bool muted = false;
        bool special = false;
        SpecialClipRecord moving;
        if (parts.size() == 3) {
            const QString& option = parts[2];
            // Equal start and end mean a freeze: "3-3-2" holds the picture at second 3 for 2
            // seconds.
            if (length <= 0.0001f) {
                bool numeric = false;
                const double hold = option.toDouble(&numeric);
                // A hold that is not a positive number would freeze for nothing or for ever.
                if (!numeric || !(hold > 0) || !std::isfinite(hold))
                    continue;
                // The index is the list's size before the piece is added, so the record must be
                // made first.
                records_.push_back({SpecialClipRecord::Mode::Still, first,
                                    static_cast<qsizetype>(editor_.timeJumpArray().size()), false, 0, 0, 0,
                                    static_cast<double>(offset), option});
                // A placeholder of the right length, which holds the place in the list until
                // settle() puts the rendered file there.
                editor_.arrangeClipWithIndex(0, {MediaTime::zero(), seconds(hold)}, false);
                continue;
            }
            if (option == QLatin1String("mute")) {
                muted = true;
            } else {
                // "r2" is backwards at double rate and "0.5" is forwards at half rate. A lone "r"
                // has no number and so plays as an ordinary piece.
                moving.reverse = option.startsWith(u'r');
                bool numeric = false;
                moving.rate = (moving.reverse ? option.mid(1) : option).toFloat(&numeric);
                // A rate that is not a positive number plays the segment as it is, rather than never ending.
                special = numeric && moving.rate > 0 && std::isfinite(moving.rate);
            }
        }
        // Drops reversed ranges, and empty ones that carry no hold time.
        if (!(length > 0))
            continue;

        // Cuts the stretch at clip borders. With clips of 4 and 6 seconds, "3-12" takes 1 second
        // of clip 0 from offset 3, then all 6 of clip 1, then wraps for the first 2 of clip 0, 9
        // seconds in all.
        std::vector<Segment> segments;
        if (remaining >= length) {
            segments.push_back({first, offset, length});
        } else {
            segments.push_back({first, offset, remaining});
            float missing = length - remaining;
            for (qsizetype next = first + 1; missing > 0; ++next) {
                const float whole = duration(next);
                if (whole > missing) {
                    segments.push_back({next % count, 0, missing});
                    break;
                }
                // A clip that lasts nothing adds no segment.
                if (whole > 0)
                    segments.push_back({next % count, 0, whole});
                missing -= whole;
            }
        }
        bool firstSegment = true;
        for (const Segment& segment : segments) {
            // A stretch over several clips gives one record and one render per segment, since a
            // render reads a single asset.
            if (special) {
                SpecialClipRecord record = moving;
                record.mode = SpecialClipRecord::Mode::Moving;
                record.clip = segment.clip;
                record.begin = firstSegment ? segment.offset : 0;
                record.duration = segment.length;
                record.index = static_cast<qsizetype>(editor_.timeJumpArray().size());
                records_.push_back(record);
            }
            firstSegment = false;
            editor_.arrangeClipWithIndex(segment.clip, {seconds(segment.offset), seconds(segment.length)}, muted);
        }
    }
}

QString ZRClipJumpArrangement::renderPath(const SpecialClipRecord& record) const {
    const ZRVideoComponentVideo& clip = editor_.clips[static_cast<std::size_t>(record.clip)];
    const QString source = clip.asset ? clip.asset->path() : clip.originalFilePath;
    QString name;
    QString inputs;
    if (record.mode == SpecialClipRecord::Mode::Moving) {
        name = QString::asprintf("%s_%0.1f_%d_%d", qUtf8Printable(clip.originalFileName), record.rate,
                                 record.reverse ? 1 : 0, static_cast<int>(record.index));
        inputs = QStringLiteral("%1|%2|%3|%4|%5")
                     .arg(source)
                     .arg(record.rate, 0, 'g', 17)
                     .arg(record.reverse)
                     .arg(record.begin, 0, 'g', 17)
                     .arg(record.duration, 0, 'g', 17);
    } else {
        name = QString::asprintf("%s_%0.1f_%0.1f", qUtf8Printable(clip.originalFileName), record.frame,
                                 record.last.toDouble());
        inputs = QStringLiteral("%1|%2|%3").arg(source).arg(record.frame, 0, 'g', 17).arg(record.last);
    }
    return renderFolder_ + '/' + name + '_' + files::digestName(inputs).left(16) + QStringLiteral(".mp4");
}

// Without records the completion runs at once, inside this call, and begin is not called.
// Otherwise it comes later from the event loop.
void ZRClipJumpArrangement::dealWithSpecialClips(const std::function<void()>& begin, std::function<void()> complete) {
    if (records_.empty()) {
        if (complete)
            complete();
        return;
    }
    if (begin)
        begin();
    complete_ = std::move(complete);
    QDir().mkpath(renderFolder_);
    waiting_.clear();
    // Counts all records before the first one settles, so the completion cannot fire early.
    unsettled_ = static_cast<int>(records_.size());
    std::vector<std::shared_ptr<Job>> ready;
    for (const SpecialClipRecord& record : records_) {
        auto job = std::make_shared<Job>();
        job->record = record;
        if (record.clip < 0 || record.clip >= static_cast<qsizetype>(editor_.clips.size())) {
            ready.push_back(job); // its clip has gone: settled without a file
            continue;
        }
        job->asset = editor_.clips[static_cast<std::size_t>(record.clip)].asset;
        job->path = renderPath(record);
        // A file from an earlier run that passes the check is used again without a render.
        if (ZRVideoTool::isCorrectVideo(job->path))
            ready.push_back(job);
        else
            waiting_.push_back(job);
    }
    // Done after the sorting loop because settle() calls startNext(), which would begin renders
    // while waiting_ is still being filled.
    for (const auto& job : ready)
        settle(job, !job->path.isEmpty());
    // If nothing was ready, no settle() has run yet, so the first renders start here.
    startNext();
}

// Fills the free render places and returns; settle() calls it again as places open up.
void ZRClipJumpArrangement::startNext() {
    while (static_cast<int>(running_.size()) < kConcurrentRenders && !waiting_.empty()) {
        std::shared_ptr<Job> job = waiting_.front();
        waiting_.pop_front();
        running_.push_back(job);
        // Reports come on the exporter's thread; the swap waits for this object's.
        // The job owns the writer, which owns this report: it holds the job weakly.
        auto block = [self = QPointer(this), alive = alive_, weak = std::weak_ptr(job)](double,
                                                                                        ZRFrameExportStatus status) {
            // Progress reports stop here, as a job must settle on its final status alone.
            if (status == ZRFrameExportStatus::Processing)
                return;
            // Posted to the application object, which outlives this one; it is checked for on arrival.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [self, alive, weak, status] {
                    // Once a job has settled nothing owns it, so a second final report finds no
                    // job and the count is not lowered twice.
                    const auto job = weak.lock();
                    if (job && *alive && self)
                        self->settle(job, status == ZRFrameExportStatus::Finished);
                },
                Qt::QueuedConnection);
        };
        const SpecialClipRecord& record = job->record;
        if (record.mode == SpecialClipRecord::Mode::Moving) {
            auto writer = std::make_unique<ZRSpeedVideoExport>();
            writer->buildSpeedVideoWithAsset(job->asset, record.reverse,
                                             {seconds(record.begin), seconds(record.duration)}, record.rate, job->path,
                                             block);
            // Stored after the build call. Reports are queued rather than handled on the spot, so
            // settling still comes later.
            job->writer = std::move(writer);
        } else {
            auto writer = std::make_unique<ZRFrameVideoExport>();
            writer->buildFrameVideoWithAsset(job->asset, record.frame, record.last.toDouble(), job->path, block);
            job->writer = std::move(writer);
        }
    }
}

// The caller's pointer keeps the job and its writer alive after the erase. A failed render leaves
// the original piece in the list, yet still counts as settled.
void ZRClipJumpArrangement::settle(const std::shared_ptr<Job>& job, bool rendered) {
    std::erase(running_, job);
    if (rendered)
        editor_.replaceTimeJumpConfigAt(job->record.index, job->path);
    // The swap above comes before the count, so the completion sees the list with all successful
    // renders in place.
    if (--unsettled_ > 0) {
        startNext();
        return;
    }
    // Delivered from the event loop, after the caller of the last settle has returned.
    QTimer::singleShot(0, this, [this] {
        // The stored callback is taken out before it is called, so it may start another round
        // without its new callback being overwritten.
        if (auto complete = std::exchange(complete_, {}))
            complete();
    });
}
