#pragma once

#include "platform/media/FFmpeg.h"

#include <functional>
#include <string>

struct AVFilterGraph;
struct AVFilterContext;

/// Lays a scaled picture file over every video picture, through an FFmpeg filter graph. The file's path is given
/// to the graph as an option, never as filter text.
class WaterMark {
public:
    struct Placement {
        std::string path;
        int width = 0;
        int height = 0;
        int x = 0;
        int y = 0;
    };

    WaterMark() = default;
    ~WaterMark();
    WaterMark(const WaterMark&) = delete;
    WaterMark& operator=(const WaterMark&) = delete;

    /// Builds the graph for YUV420P pictures of the given size; false (with the reason logged) when it cannot.
    /// A mark that does not fit the picture becomes a 50 x 30 mark in its top right corner.
    bool build(const Placement& placement, int width, int height, AVRational timeBase,
               const std::function<void(const std::string&)>& log);
    bool isBuilt() const { return graph_ != nullptr; }
    void reset();

    /// Pushes one picture in, keeping the caller's reference; false when the graph refuses it.
    bool push(AVFrame* picture);
    /// 1 with a marked picture in `out`, 0 when none is ready, negative on failure.
    int pull(AVFrame* out);

private:
    AVFilterGraph* graph_ = nullptr;
    AVFilterContext* source_ = nullptr;
    AVFilterContext* sink_ = nullptr;
};
