/*
 * Builds and runs a filter graph with two inputs: the video pictures, and a picture file scaled to
 * the mark's size and laid on top. build() must succeed before push() and pull() do any work, and
 * a failure at any step frees the half-made graph. The graph owns its filters, so source_ and
 * sink_ are borrowed pointers that are valid only as long as graph_ is.
 */
#include "media_kit/publisher/WaterMark.h"

extern "C" {
#include <libavfilter/avfilter.h>
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavutil/opt.h>
}

#include <QFile>

WaterMark::~WaterMark() {
    reset();
}

void WaterMark::reset() {
    // Frees every filter in the graph and nulls graph_, which is what isBuilt(), push() and pull()
    // test. Calling it with no graph is harmless.
    avfilter_graph_free(&graph_);
    source_ = sink_ = nullptr;
}

bool WaterMark::build(const Placement& placement, int width, int height, AVRational timeBase,
                      const std::function<void(const std::string&)>& log) {
    reset();
    if (placement.path.empty()) {
        log("Please call setWaterMark()");
        return false;
    }
    // Opened only to find out whether the file can be read, so that this cause gets its own log
    // line; the movie filter opens it again by path.
    QFile file(QString::fromStdString(placement.path));
    if (!file.open(QIODevice::ReadOnly)) {
        log("fopen png failed:" + placement.path);
        return false;
    }
    file.close();
    log("fopen png success:" + placement.path);

    // A mark larger than the picture, or placed beyond it, goes small into the top right corner.
    const bool fits = placement.width <= width && placement.height <= height && placement.x <= width &&
                      placement.y <= height && placement.width > 0 && placement.height > 0;
    // Only the size and the top left corner are compared with the picture. A 100 x 40 mark at
    // x=600 in a 640 wide picture counts as fitting, and the overlay shows its left 40 columns.
    const std::string scaleArguments =
        fits ? "w=" + std::to_string(placement.width) + ":h=" + std::to_string(placement.height) : "w=50:h=30";
    // The fallback position is worked out by the filter itself: in a 640 wide picture the 50 wide
    // mark lands at x=590.
    const std::string overlayArguments =
        fits ? "x=" + std::to_string(placement.x) + ":y=" + std::to_string(placement.y) : "x=main_w-overlay_w:y=0";
    // A buffer source cannot discover its input, so size, pixel format and time base are fixed
    // here; pictures of another size need a new build().
    const std::string sourceArguments = "video_size=" + std::to_string(width) + "x" + std::to_string(height) +
                                        ":pix_fmt=" + std::to_string(AV_PIX_FMT_YUV420P) +
                                        ":time_base=" + std::to_string(timeBase.num) + "/" +
                                        std::to_string(timeBase.den) + ":pixel_aspect=1/1";

    graph_ = avfilter_graph_alloc();
    AVFilterContext* movie = nullptr;
    AVFilterContext* scale = nullptr;
    AVFilterContext* overlay = nullptr;
    bool made =
        graph_ &&
        avfilter_graph_create_filter(&source_, avfilter_get_by_name("buffer"), "in", sourceArguments.c_str(), nullptr,
                                     graph_) >= 0 &&
        avfilter_graph_create_filter(&sink_, avfilter_get_by_name("buffersink"), "out", nullptr, nullptr, graph_) >= 0;
    if (made) {
        // Holds the output to the encoder's input format whatever the overlay works in. The list
        // ends at AV_PIX_FMT_NONE.
        const AVPixelFormat formats[] = {AV_PIX_FMT_YUV420P, AV_PIX_FMT_NONE};
        made = av_opt_set_int_list(sink_, "pix_fmts", formats, AV_PIX_FMT_NONE, AV_OPT_SEARCH_CHILDREN) >= 0;
        // Allocated without being initialised, because the file name and thread count must be set
        // before avfilter_init_str() opens the file.
        movie = avfilter_graph_alloc_filter(graph_, avfilter_get_by_name("movie"), "wm");
        // The mark is one still picture, decoded once on the feeding thread. Left to itself the decoder starts a
        // thread per core for it, and hands the picture from one of them to the feed through its own atomics.
        made = made && movie && av_opt_set(movie, "filename", placement.path.c_str(), AV_OPT_SEARCH_CHILDREN) >= 0 &&
               av_opt_set_int(movie, "dec_threads", 1, AV_OPT_SEARCH_CHILDREN) >= 0 &&
               avfilter_init_str(movie, nullptr) >= 0 &&
               avfilter_graph_create_filter(&scale, avfilter_get_by_name("scale"), "wmscale", scaleArguments.c_str(),
                                            nullptr, graph_) >= 0 &&
               avfilter_graph_create_filter(&overlay, avfilter_get_by_name("overlay"), "overlay",
                                            overlayArguments.c_str(), nullptr, graph_) >= 0;
    }
    if (!made) {
        log("avfilter_graph_create_filter failed");
        reset();
        return false;
    }
    // Overlay input 0 is the picture underneath and input 1 the mark on top; swapping them would
    // lay the video over the mark.
    if (avfilter_link(source_, 0, overlay, 0) < 0 || avfilter_link(movie, 0, scale, 0) < 0 ||
        avfilter_link(scale, 0, overlay, 1) < 0 || avfilter_link(overlay, 0, sink_, 0) < 0) {
        log("avfilter_link failed");
        reset();
        return false;
    }
    // Checks the links and settles the formats between filters; no picture can pass before this.
    if (avfilter_graph_config(graph_, nullptr) < 0) {
        log("avfilter_graph_config failed");
        reset();
        return false;
    }
    return true;
}

bool WaterMark::push(AVFrame* picture) {
    return graph_ && av_buffersrc_add_frame_flags(source_, picture, AV_BUFFERSRC_FLAG_KEEP_REF) >= 0;
}

int WaterMark::pull(AVFrame* out) {
    if (!graph_)
        return AVERROR(EINVAL);
    const int received = av_buffersink_get_frame(sink_, out);
    // Needing more input and having reached the end both count as "none ready", not as failures.
    if (received == AVERROR(EAGAIN) || received == AVERROR_EOF)
        return 0;
    return received < 0 ? received : 1;
}
