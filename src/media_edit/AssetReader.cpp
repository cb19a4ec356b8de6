/*
 * Turns an asset into composed pictures and mixed sound that the caller pulls piece by piece.
 * ReaderEngine first brings the asset into the form of a Composition, so that drawing and mixing
 * only have to walk tracks and segments. AssetReader keeps two independent cursors, a picture
 * index and a sample number, and asks the engine for what lies at them; it is Completed once both
 * streams have reached the end of the range. An error ends the reading for good, and a cancel
 * takes effect after the picture or buffer under way. ImageGenerator sets up one AssetReader at
 * its first request and uses it again for later ones.
 */
#include "media_edit/AssetReader.h"

#include "media_edit/Composition.h"
#include "media_edit/internal/Compositor.h"
#include "media_edit/internal/Decoders.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace media_edit {

/// What a reader holds: the asset as a composition, the drawing and mixing rules, and a decoder per track.
class ReaderEngine {
public:
    ReaderEngine(const Asset& asset, ReaderSettings settings);

    bool compose(MediaTime time, QImage& canvas, QString* error);
    bool mix(std::int64_t firstSample, int frames, std::vector<float>& out, QString* error);

    Composition composition;
    // The identity of the asset the caller passed, not of a composition built here, since the
    // audio mix is searched by it.
    std::uint64_t mixIdentity = 0;
    ReaderSettings settings;
    VideoComposition video;
    TimeRange range;
    bool hasVideo = false;
    bool hasAudio = false;

private:
    // Both maps are keyed by the composition's track id and filled on first use, so a track that
    // is never asked for gets no decoder.
    std::map<int, internal::VideoTrackDecoder> videoDecoders_;
    std::map<int, internal::AudioTrackDecoder> audioDecoders_;
    // One gain per sample frame of the segment being mixed; a member so that its memory serves
    // again in the next call.
    std::vector<float> gains_;
};

ReaderEngine::ReaderEngine(const Asset& asset, ReaderSettings readerSettings)
    : mixIdentity(asset.identity()), settings(std::move(readerSettings)) {
    if (const auto* edit = dynamic_cast<const Composition*>(&asset)) {
        composition = *edit;
    } else {
        // A file reads as a composition of its tracks under their own ids.
        for (const AssetTrack& track : asset.tracks()) {
            composition.addTrack(track.kind, track.trackId);
            composition.setPreferredTransform(track.trackId, track.preferredTransform);
            // One segment covers the whole duration from zero to zero, so source times and
            // timeline times are the same here.
            composition.insertTimeRange(track.trackId, {MediaTime::zero(), asset.duration()}, asset, track.trackId,
                                        MediaTime::zero());
        }
    }
    // A range that reaches too far is cut: 8 s to 12 s of a 10 s asset reads 8 s to 10 s.
    // AssetReader's constructor checks for a range that is invalid after this.
    range = settings.timeRange.isValid() ? settings.timeRange.intersection({MediaTime::zero(), asset.duration()})
                                         : TimeRange{MediaTime::zero(), asset.duration()};
    video = settings.videoComposition ? *settings.videoComposition : VideoComposition::plain(asset);
    // The frame duration has to be positive because nextVideoFrame() steps by it: with zero the
    // index would grow without the time ever reaching the end.
    hasVideo = settings.readsVideo && !asset.tracks(TrackKind::Video).empty() && !video.renderSize.isEmpty() &&
               video.frameDuration.isNumeric() && video.frameDuration > MediaTime::zero();
    hasAudio = settings.readsAudio && !asset.tracks(TrackKind::Audio).empty() && settings.audioFormat.channels > 0 &&
               settings.audioFormat.sampleRate > 0;
}

// Paints the layers of the instruction in force over its background. A time without an instruction
// gives a black picture and counts as success, and a layer whose track is missing, is not video or
// has a gap there is skipped. Only a decoder that yields no picture makes it fail, with the canvas
// perhaps partly drawn.
bool ReaderEngine::compose(MediaTime time, QImage& canvas, QString* error) {
    // A new QImage has undefined pixels, so the background must be filled before any layer is
    // drawn.
    if (canvas.size() != video.renderSize || canvas.format() != QImage::Format_ARGB32_Premultiplied)
        canvas = QImage(video.renderSize, QImage::Format_ARGB32_Premultiplied);
    const VideoInstruction* instruction = video.instructionAt(time);
    internal::fillBackground(canvas, instruction ? instruction->backgroundColor : QColor(Qt::black));
    if (!instruction)
        return true;
    // The first layer is on top, so the last one is drawn first.
    for (std::size_t i = instruction->layers.size(); i-- > 0;) {
        // With three layers i is 2, 1, 0 here: the loop compares before it decrements, so the
        // unsigned index does not wrap and an empty list is skipped.
        const LayerInstruction& layer = instruction->layers[i];
        const CompositionTrack* track = composition.compositionTrack(layer.trackId);
        if (!track || track->kind != TrackKind::Video)
            continue;
        const CompositionSegment* segment = track->segmentAt(time);
        if (!segment || segment->isGap())
            continue;
        const QImage* picture = videoDecoders_[layer.trackId].pictureAt(*segment->source, segment->sourceTrackId,
                                                                        segment->sourceTimeAt(time), error);
        if (!picture)
            return false;
        // The picture was fetched by source time, but transform, opacity and crop are read at
        // timeline time, so an animation does not depend on the segment's speed or source
        // position.
        internal::drawLayer(canvas, *picture, layer.transform.valueAt(time), layer.opacity.valueAt(time),
                            layer.crop.valueAt(time), true);
    }
    return true;
}

// Fills the buffer with interleaved samples; firstSample counts from the timeline's 0 at the
// output rate, not from the range's start. The buffer starts as silence and every audio track is
// mixed into it in place, so gaps need no work.
bool ReaderEngine::mix(std::int64_t firstSample, int frames, std::vector<float>& out, QString* error) {
    const int rate = settings.audioFormat.sampleRate;
    const int channels = settings.audioFormat.channels;
    out.assign(static_cast<std::size_t>(frames) * channels, 0.0F);
    const std::int64_t lastSample = firstSample + frames;
    for (const CompositionTrack& track : composition.compositionTracks()) {
        if (track.kind != TrackKind::Audio)
            continue;
        // Without parameters for the track the gain stays 1.
        const AudioMixParameters* parameters =
            settings.audioMix ? settings.audioMix->parametersFor(mixIdentity, track.trackId) : nullptr;
        for (const CompositionSegment& segment : track.segments) {
            if (segment.isGap())
                continue;
            // The output samples whose times fall inside the segment.
            const auto sampleAt = [rate](MediaTime time) {
                // Takes the time in quarter samples and rounds up to the first whole sample not
                // before it: 41 quarters are 10.25 and give 11, 40 give 10. The 1e-9 absorbs
                // floating-point noise. Start and end follow the same rule, so adjoining segments
                // neither share a sample nor leave one out.
                return static_cast<std::int64_t>(std::ceil(time.convertScale(rate * 4).value() / 4.0 - 1e-9));
            };
            // If 200 frames are asked for from sample 900 and the segment covers 1000 to 5000,
            // from is 1000 and to is 1100: 100 frames, placed 100 frames into the buffer.
            const std::int64_t from = std::max(firstSample, sampleAt(segment.targetRange.start));
            const std::int64_t to = std::min(lastSample, sampleAt(segment.targetRange.end()));
            if (to <= from)
                continue;
            const int count = static_cast<int>(to - from);
            gains_.resize(count);
            // The volume is taken at every sample's own timeline time, so a ramp does not move in
            // steps from buffer to buffer.
            for (int i = 0; i < count; ++i)
                gains_[i] = parameters ? static_cast<float>(parameters->volumeAt(MediaTime(from + i, rate))) : 1.0F;
            // try_emplace() makes a decoder only if the track has none; later segments and buffers
            // go on with the same one.
            if (!audioDecoders_.try_emplace(track.trackId, rate, channels)
                     .first->second.mixInto(*segment.source, segment.sourceTrackId,
                                            segment.sourceTimeAt(MediaTime(from, rate)), segment.speed(),
                                            out.data() + (from - firstSample) * channels, count, gains_.data(), error))
                return false;
        }
    }
    // Limiting waits until all tracks are in: 0.8, 0.5 and -0.6 make 0.7, but limiting after each
    // track would make 0.4.
    for (float& sample : out)
        sample = std::clamp(sample, -1.0F, 1.0F);
    return true;
}

// Without an asset there is no engine and the reader is Failed from the start, so the reading
// methods test the status before they touch engine_.
AssetReader::AssetReader(const std::shared_ptr<const Asset>& asset, ReaderSettings settings) {
    if (!asset) {
        fail(QStringLiteral("no asset"));
        return;
    }
    engine_ = std::make_unique<ReaderEngine>(*asset, std::move(settings));
    if (!engine_->range.isValid())
        fail(QStringLiteral("the range lies outside the asset"));
    seek(engine_->range.start);
}

AssetReader::~AssetReader() = default;

// The message is stored before the atomic status, so a thread that sees Failed can also see the
// message.
bool AssetReader::fail(const QString& error) {
    error_ = error;
    status_ = Status::Failed;
    return false;
}

QString AssetReader::error() const {
    return error_;
}

// Work under way is not interrupted; composed() and nextAudio() look at the flag afterwards and
// drop their result. The exchange only replaces Reading, so a Completed or Failed status stays.
void AssetReader::cancel() {
    cancelled_ = true;
    Status reading = Status::Reading;
    status_.compare_exchange_strong(reading, Status::Cancelled);
}

// Needs a reader that was made with an asset; the reference points into the engine and lasts as
// long as the reader.
const VideoComposition& AssetReader::videoComposition() const {
    return engine_->video;
}

const TimeRange& AssetReader::timeRange() const {
    return engine_->range;
}

const AudioFormat& AssetReader::audioFormat() const {
    return engine_->settings.audioFormat;
}

bool AssetReader::hasVideo() const {
    return engine_ && engine_->hasVideo;
}

bool AssetReader::hasAudio() const {
    return engine_ && engine_->hasAudio;
}

// Clamps the time to the range and puts the picture cursor on the first frame time not before it:
// with 40 ms frames, 100 ms after the start is 2.5 frames and gives index 3, the picture at 120
// ms.
void AssetReader::seek(MediaTime time) {
    if (!engine_)
        return;
    const TimeRange& range = engine_->range;
    const MediaTime at = std::clamp(time, range.start, range.end());
    const double frames = (at - range.start).seconds() / engine_->video.frameDuration.seconds();
    // The tolerance keeps a quotient such as 3.0000000000004 at index 3 instead of 4. A frame
    // duration of zero gives infinity or NaN, which must not be cast to an integer.
    videoIndex_ = std::isfinite(frames) ? static_cast<std::int64_t>(std::ceil(frames - 1e-9)) : 0;
    audioSample_ = at.convertScale(engine_->settings.audioFormat.sampleRate).value();
    // A stream that is not read counts as done, so the other one alone can complete the reader.
    videoDone_ = !engine_->hasVideo;
    audioDone_ = !engine_->hasAudio;
}

std::optional<VideoFrame> AssetReader::nextVideoFrame() {
    if (status() != Status::Reading || !engine_->hasVideo || videoDone_)
        return std::nullopt;
    // Multiplying the index instead of adding up durations gathers no rounding error: at
    // 1001/30000 s a frame, index 30 lies exactly 30030/30000 s after the start.
    const MediaTime time = engine_->range.start + MediaTime(engine_->video.frameDuration.value() * videoIndex_,
                                                            engine_->video.frameDuration.scale());
    // The end is exclusive: one second of 40 ms frames has indices 0 to 24, the last at 960 ms.
    if (time >= engine_->range.end()) {
        videoDone_ = true;
        if (audioDone_)
            status_ = Status::Completed;
        return std::nullopt;
    }
    std::optional<VideoFrame> frame = composed(time);
    if (frame)
        ++videoIndex_;
    return frame;
}

// Turns an engine failure into the reader's and drops the picture if a cancel came meanwhile. The
// cursors are left to the callers, which move them only when they get a picture.
std::optional<VideoFrame> AssetReader::composed(MediaTime time) {
    VideoFrame frame{time, {}};
    QString error;
    if (!engine_->compose(time, frame.image, &error)) {
        fail(error);
        return std::nullopt;
    }
    if (cancelled_)
        return std::nullopt;
    return frame;
}

// Composes at exactly the time given, which need not be a frame time. It also works on a Completed
// reader and sets it back to Reading, so that nextVideoFrame() can go on.
std::optional<VideoFrame> AssetReader::videoFrameAt(MediaTime time) {
    if (status() == Status::Failed || status() == Status::Cancelled || !engine_->hasVideo ||
        !engine_->range.contains(time))
        return std::nullopt;
    std::optional<VideoFrame> frame = composed(time);
    if (!frame)
        return std::nullopt;
    const double frames = (time - engine_->range.start).seconds() / engine_->video.frameDuration.seconds();
    // The first frame time after this one: with 40 ms frames both 80 ms and 100 ms lead to index
    // 3, since the picture at 80 ms is not to come twice.
    videoIndex_ = static_cast<std::int64_t>(std::floor(frames + 1e-9)) + 1;
    videoDone_ = false;
    if (status() == Status::Completed)
        status_ = Status::Reading;
    return frame;
}

std::optional<AudioBuffer> AssetReader::nextAudio(int frames) {
    if (status() != Status::Reading || !engine_->hasAudio || audioDone_ || frames <= 0)
        return std::nullopt;
    const int rate = engine_->settings.audioFormat.sampleRate;
    const std::int64_t end = engine_->range.end().convertScale(rate).value();
    // The last buffer is shorter: with 300 samples left, a request for 1024 gives 300. The minimum
    // is taken in 64 bits, before the cast to int.
    const int count = static_cast<int>(std::min<std::int64_t>(frames, end - audioSample_));
    if (count <= 0) {
        audioDone_ = true;
        if (videoDone_)
            status_ = Status::Completed;
        return std::nullopt;
    }
    AudioBuffer buffer{MediaTime(audioSample_, rate), rate, engine_->settings.audioFormat.channels, {}};
    QString error;
    if (!engine_->mix(audioSample_, count, buffer.samples, &error)) {
        fail(error);
        return std::nullopt;
    }
    if (cancelled_)
        return std::nullopt;
    audioSample_ += count;
    return buffer;
}

// Leaves the sound cursor alone, but uses the same decoders as nextAudio(). The range is on the
// timeline and is not cut to the reader's own.
std::optional<AudioBuffer> AssetReader::audioIn(const TimeRange& range) {
    if (status() == Status::Failed || status() == Status::Cancelled || !engine_->hasAudio || !range.isValid())
        return std::nullopt;
    const int rate = engine_->settings.audioFormat.sampleRate;
    const std::int64_t first = range.start.convertScale(rate).value();
    const std::int64_t last = range.end().convertScale(rate).value();
    AudioBuffer buffer{MediaTime(first, rate), rate, engine_->settings.audioFormat.channels, {}};
    QString error;
    if (!engine_->mix(first, static_cast<int>(last - first), buffer.samples, &error)) {
        fail(error);
        return std::nullopt;
    }
    return buffer;
}

ImageGenerator::ImageGenerator(std::shared_ptr<const Asset> asset, std::optional<VideoComposition> composition)
    : asset_(std::move(asset)), composition_(std::move(composition)) {}

ImageGenerator::~ImageGenerator() = default;

// The first call builds the reader from the maximum size and the transform setting, so both must
// be set before it; later changes do not reach an existing reader.
QImage ImageGenerator::imageAt(MediaTime time, MediaTime* actual) {
    if (!asset_)
        return {};
    if (!reader_) {
        ReaderSettings settings;
        settings.readsAudio = false;
        VideoComposition composition = composition_ ? *composition_ : VideoComposition::plain(*asset_);
        const std::vector<AssetTrack> video = asset_->tracks(TrackKind::Video);
        // A composition given by the caller already says how layers lie, so it is not turned here.
        if (appliesPreferredTransform_ && !composition_ && !video.empty()) {
            // Upright: the first track's display matrix, moved so that the turned picture starts at 0, 0.
            const AffineTransform turn = video.front().preferredTransform;
            // A quarter turn can map 1920 x 1080 to a box of 1080 x 1920 that starts at x = -1080;
            // the shift by 1080 brings it back to 0, and the box's size becomes the render size.
            const QRectF box = turn.mapRect(QRectF(QPointF(), QSizeF(video.front().naturalSize)));
            for (VideoInstruction& instruction : composition.instructions)
                for (LayerInstruction& layer : instruction.layers)
                    if (layer.trackId == video.front().trackId)
                        layer.transform.setValue(turn.then(AffineTransform::translation(-box.x(), -box.y())),
                                                 MediaTime::zero());
            composition.renderSize = box.size().toSize();
        }
        if (maximumSize_.isValid() && !maximumSize_.isEmpty() && !composition.renderSize.isEmpty()) {
            // 1920 x 1080 fitted into 640 x 640 gives 640 x 360 and the factor 1/3. Only a smaller
            // width is acted on, so a picture is not enlarged.
            const QSize fitted = composition.renderSize.scaled(maximumSize_, Qt::KeepAspectRatio);
            if (fitted.width() < composition.renderSize.width()) {
                const double factor = static_cast<double>(fitted.width()) / composition.renderSize.width();
                for (VideoInstruction& instruction : composition.instructions)
                    for (LayerInstruction& layer : instruction.layers) {
                        // The scaling comes after each stop's own matrix, so that shifts shrink as
                        // well: 300 pixels become 100 at 1/3. Both ends of a ramp are scaled and
                        // its time range is kept.
                        Ramp<AffineTransform> scaled{AffineTransform::scaling(factor, factor)};
                        for (const auto& stop : layer.transform.stops())
                            scaled.setRamp(stop.from.then(AffineTransform::scaling(factor, factor)),
                                           stop.to.then(AffineTransform::scaling(factor, factor)), stop.range);
                        layer.transform = scaled;
                    }
                composition.renderSize = fitted;
            }
        }
        settings.videoComposition = composition;
        reader_ = std::make_unique<AssetReader>(asset_, std::move(settings));
    }
    // The picture at or before the time: the last frame time that is not later.
    const VideoComposition& composition = reader_->videoComposition();
    const TimeRange range = reader_->timeRange();
    // The end is not part of the range and videoFrameAt() would refuse it, so such a time falls
    // back by one frame: 10 s becomes 9.96 s at 40 ms.
    MediaTime at = std::clamp(time, range.start, range.end());
    if (at >= range.end())
        at = range.end() - composition.frameDuration;
    std::optional<VideoFrame> frame = reader_->videoFrameAt(at);
    if (!frame)
        return {};
    if (actual)
        *actual = frame->time;
    return frame->image;
}

} // namespace media_edit
