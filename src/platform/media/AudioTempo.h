#pragma once

#include "platform/media/FFmpeg.h"

#include <cstdint>
#include <span>
#include <vector>

struct AVFilterGraph;

/// Plays signed 16-bit interleaved sound faster or slower with its pitch kept, through FFmpeg's tempo filter. At a
/// tempo of 1 the sound passes untouched; any other tempo runs through a filter graph, made again on each change.
class AudioTempo {
public:
    /// The tempos the filter takes; others are clamped to them.
    static constexpr double kSlowest = 0.5;
    static constexpr double kFastest = 4.0;

    AudioTempo();
    ~AudioTempo();
    AudioTempo(const AudioTempo&) = delete;
    AudioTempo& operator=(const AudioTempo&) = delete;

    /// The format of what comes in; resets the filter.
    void setFormat(int sampleRate, int channels);
    void setTempo(double tempo);
    double tempo() const { return tempo_; }
    /// Forgets the sound the filter holds, as after a seek.
    void reset();

    /// The sound to play for these samples, valid until the next call. The filter holds some back, so early calls
    /// may give less; a filter that cannot be made passes the sound on untouched.
    std::span<const std::uint8_t> process(std::span<const std::uint8_t> samples);

private:
    struct GraphDeleter {
        void operator()(AVFilterGraph* graph) const;
    };

    bool build();

    std::unique_ptr<AVFilterGraph, GraphDeleter> graph_;
    struct AVFilterContext* source_ = nullptr;
    struct AVFilterContext* sink_ = nullptr;
    ffmpeg::FramePtr in_;
    ffmpeg::FramePtr out_;
    std::vector<std::uint8_t> block_;
    std::int64_t nextPts_ = 0;
    int sampleRate_ = 0;
    int channels_ = 0;
    double tempo_ = 1.0;
    bool failed_ = false;
};
