/*
 * Feeds blocks of samples through an FFmpeg graph of a source, a tempo filter and a sink, and
 * collects what comes out. The graph is made lazily by process(); a change of format or tempo only
 * drops it, along with the sound it holds. A failed build is remembered until the next reset, and
 * sound passes through unchanged meanwhile.
 */
#include "platform/media/AudioTempo.h"

extern "C" {
#include <libavfilter/avfilter.h>
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
}

#include <algorithm>
#include <cstdio>
#include <cstring>

void AudioTempo::GraphDeleter::operator()(AVFilterGraph* graph) const {
    avfilter_graph_free(&graph);
}

AudioTempo::AudioTempo() : in_(ffmpeg::makeFrame()), out_(ffmpeg::makeFrame()) {}

AudioTempo::~AudioTempo() = default;

void AudioTempo::setFormat(int sampleRate, int channels) {
    sampleRate_ = sampleRate;
    channels_ = channels;
    reset();
}

void AudioTempo::setTempo(double tempo) {
    // Clamped before the comparison, so going from 4.0 to 5.0 changes nothing and keeps the graph
    // with its sound.
    tempo = std::clamp(tempo, kSlowest, kFastest);
    if (tempo == tempo_)
        return;
    tempo_ = tempo;
    reset();
}

void AudioTempo::reset() {
    graph_.reset();
    // Both filters belong to the graph and went with it.
    source_ = sink_ = nullptr;
    failed_ = false;
    nextPts_ = 0;
}

bool AudioTempo::build() {
    if (sampleRate_ <= 0 || channels_ <= 0)
        return false;
    graph_.reset(avfilter_graph_alloc());
    if (!graph_)
        return false;
    AVChannelLayout layout{};
    av_channel_layout_default(&layout, channels_);
    char layoutName[64] = {};
    av_channel_layout_describe(&layout, layoutName, sizeof layoutName);
    av_channel_layout_uninit(&layout);
    char sourceArguments[160];
    // A time base of one sample frame lets process() count timestamps in frames.
    std::snprintf(sourceArguments, sizeof sourceArguments,
                  "sample_rate=%d:sample_fmt=s16:channel_layout=%s:time_base=1/%d", sampleRate_, layoutName,
                  sampleRate_);
    char tempoArguments[32];
    std::snprintf(tempoArguments, sizeof tempoArguments, "tempo=%.4f", tempo_);
    AVFilterContext* tempo = nullptr;
    if (avfilter_graph_create_filter(&source_, avfilter_get_by_name("abuffer"), "in", sourceArguments, nullptr,
                                     graph_.get()) < 0 ||
        avfilter_graph_create_filter(&tempo, avfilter_get_by_name("atempo"), "tempo", tempoArguments, nullptr,
                                     graph_.get()) < 0 ||
        avfilter_graph_create_filter(&sink_, avfilter_get_by_name("abuffersink"), "out", nullptr, nullptr,
                                     graph_.get()) < 0)
        return false;
    // The sink is held to packed 16-bit samples, because process() copies plane 0 at two bytes a
    // sample.
    const AVSampleFormat formats[] = {AV_SAMPLE_FMT_S16, AV_SAMPLE_FMT_NONE};
    return av_opt_set_int_list(sink_, "sample_fmts", formats, AV_SAMPLE_FMT_NONE, AV_OPT_SEARCH_CHILDREN) >= 0 &&
           avfilter_link(source_, 0, tempo, 0) >= 0 && avfilter_link(tempo, 0, sink_, 0) >= 0 &&
           avfilter_graph_config(graph_.get(), nullptr) >= 0;
}

std::span<const std::uint8_t> AudioTempo::process(std::span<const std::uint8_t> samples) {
    if (tempo_ == 1.0 || failed_ || samples.empty())
        return samples;
    if (!graph_ && !build()) {
        graph_.reset();
        // Without this, each block would try the build again.
        failed_ = true;
        return samples;
    }
    const int frameBytes = 2 * channels_;
    av_frame_unref(in_.get());
    in_->format = AV_SAMPLE_FMT_S16;
    in_->sample_rate = sampleRate_;
    av_channel_layout_default(&in_->ch_layout, channels_);
    // In stereo a frame takes 4 bytes: 4096 bytes make 1024 frames, and the next block's timestamp
    // is 1024 higher.
    in_->nb_samples = static_cast<int>(samples.size()) / frameBytes;
    in_->pts = nextPts_;
    nextPts_ += in_->nb_samples;
    // Emptied before anything below can fail, so an error returns no sound rather than the
    // previous block again.
    block_.clear();
    if (av_frame_get_buffer(in_.get(), 0) < 0)
        return block_;
    std::memcpy(in_->data[0], samples.data(), static_cast<std::size_t>(in_->nb_samples) * frameBytes);
    if (av_buffersrc_add_frame(source_, in_.get()) < 0)
        return block_;
    // One block in may give none or several out; the loop ends when the sink has no more for now.
    while (av_buffersink_get_frame(sink_, out_.get()) >= 0) {
        const auto bytes = static_cast<std::size_t>(out_->nb_samples) * frameBytes;
        block_.insert(block_.end(), out_->data[0], out_->data[0] + bytes);
        av_frame_unref(out_.get());
    }
    return block_;
}
