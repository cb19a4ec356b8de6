#pragma once

#include "media_edit/Asset.h"
#include "media_edit/AudioMix.h"
#include "media_edit/VideoComposition.h"

#include <QImage>

#include <atomic>
#include <memory>
#include <optional>
#include <vector>

namespace media_edit {

/// A composed picture: 32-bit BGRA in memory (premultiplied), at its time on the asset's timeline.
struct VideoFrame {
    MediaTime time;
    QImage image;
};

/// Mixed sound: interleaved float samples between -1 and 1, starting at a time on the asset's timeline.
struct AudioBuffer {
    MediaTime time;
    int sampleRate = 0;
    int channels = 0;
    std::vector<float> samples;

    int frames() const { return channels > 0 ? static_cast<int>(samples.size()) / channels : 0; }
    MediaTime duration() const { return {frames(), sampleRate}; }
};

struct AudioFormat {
    int sampleRate = 44100;
    int channels = 2;
};

struct ReaderSettings {
    /// The part of the asset to read; invalid for all of it.
    TimeRange timeRange;
    bool readsVideo = true;
    /// How the video tracks are drawn; without one, the asset's plain composition.
    std::optional<VideoComposition> videoComposition;
    bool readsAudio = true;
    std::optional<AudioMix> audioMix;
    AudioFormat audioFormat;
};

class ReaderEngine;

/// Reads an asset as composed pictures and mixed sound, pulled by the caller on its own thread. Pictures come at
/// every frame duration from the range's start; each shows, for every layer, the latest source picture at or before
/// that time. Each composition track has a decoder of its own (two tracks may read one file); a jump goes to the
/// key frame before it and decodes forward, so every picture is exact. cancel() may come from any thread.
class AssetReader {
public:
    enum class Status { Reading, Completed, Failed, Cancelled };

    AssetReader(const std::shared_ptr<const Asset>& asset, ReaderSettings settings);
    ~AssetReader();
    AssetReader(const AssetReader&) = delete;
    AssetReader& operator=(const AssetReader&) = delete;

    /// The next picture of the range; nothing at its end (Completed), on an error (Failed) or after cancel().
    std::optional<VideoFrame> nextVideoFrame();
    /// Up to `frames` sample frames of the mix after the last ones; nothing at the end of the range.
    std::optional<AudioBuffer> nextAudio(int frames = 1024);
    /// The picture for a time, wherever the reader stands; later nextVideoFrame() calls go on after it.
    std::optional<VideoFrame> videoFrameAt(MediaTime time);
    /// The mix over a range, silence where nothing sounds.
    std::optional<AudioBuffer> audioIn(const TimeRange& range);
    /// Both cursors to a time within the range.
    void seek(MediaTime time);

    Status status() const { return status_.load(); }
    QString error() const;
    void cancel();

    const VideoComposition& videoComposition() const;
    const TimeRange& timeRange() const;
    const AudioFormat& audioFormat() const;
    bool hasVideo() const;
    bool hasAudio() const;

private:
    bool fail(const QString& error);
    std::optional<VideoFrame> composed(MediaTime time);

    std::unique_ptr<ReaderEngine> engine_;
    std::atomic<Status> status_ = Status::Reading;
    std::atomic<bool> cancelled_ = false;
    QString error_;
    std::int64_t videoIndex_ = 0;  ///< the next picture is the range's start plus this many frame durations
    std::int64_t audioSample_ = 0; ///< the next sample, counted from the timeline's 0 at the output rate
    bool videoDone_ = false;
    bool audioDone_ = false;
};

/// Still pictures of an asset at chosen times: the same reader, scaled to fit a maximum size and, if asked,
/// turned upright by the first video track's preferred transform. It decodes on the caller's thread, so a screen
/// calls it from a worker.
class ImageGenerator {
public:
    explicit ImageGenerator(std::shared_ptr<const Asset> asset, std::optional<VideoComposition> composition = {});
    ~ImageGenerator();

    void setMaximumSize(QSize size) { maximumSize_ = size; }
    void setAppliesPreferredTransform(bool applies) { appliesPreferredTransform_ = applies; }

    /// The picture at or before the time, with the time it shows in `actual`; null for an error or beyond the end.
    QImage imageAt(MediaTime time, MediaTime* actual = nullptr);

private:
    std::shared_ptr<const Asset> asset_;
    std::optional<VideoComposition> composition_;
    QSize maximumSize_;
    bool appliesPreferredTransform_ = false;
    std::unique_ptr<AssetReader> reader_;
};

} // namespace media_edit
