// Runs the beauty filter over raw 368 x 640 BGRA frames, as the live room sets it up, from one file to another.
//
//   beauty-bench IN OUT [--radius N] [--workers N]
//
// IN holds whole frames back to back; OUT gets as many. --radius sets the smoothing radius setting (default 20: a
// window of 47 x 47); --workers runs a core with that many workers in place of the engine's own.

#include "going_live/beauty/BeautyEngine.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

namespace {

constexpr int kWidth = 368;
constexpr int kHeight = 640;
constexpr std::size_t kFrameBytes = std::size_t{kWidth} * kHeight * 4;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

int usage(const char* program) {
    std::fprintf(stderr, "usage: %s IN OUT [--radius N] [--workers N]\n", program);
    return 2;
}

bool number(const char* text, int& out) {
    const std::string_view view(text);
    const auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), out);
    return error == std::errc() && end == view.data() + view.size();
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3)
        return usage(argv[0]);
    int radius = 20, workers = 0;
    for (int i = 3; i < argc; i += 2) {
        if (i + 1 >= argc)
            return usage(argv[0]);
        if (!std::strcmp(argv[i], "--radius")    ? !number(argv[i + 1], radius)
            : !std::strcmp(argv[i], "--workers") ? !number(argv[i + 1], workers) || workers < 1
                                                 : true)
            return usage(argv[0]);
    }

    // The colour grade sits beside the programs, in the build's resource folder.
    const auto resources = std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "resources";
    BeautyEngine engine(resources);
    // The live room's settings.
    engine.setSoftenSkinIntensity(300);
    engine.setWhitenIntensity(100);
    engine.core().setSmoothRadius(radius);
    CBeautyResourceLoader loader(resources);
    std::unique_ptr<IFastEdgePreserved> core;
    if (workers > 0) {
        core = CFastEdgePreservedFactory().create(workers, &loader);
        core->setSoftenSkinIntensity(300);
        core->setWhitenIntensity(100);
        core->setSmoothRadius(radius);
    }

    const File in(std::fopen(argv[1], "rb"));
    const File out(std::fopen(argv[2], "wb"));
    if (!in || !out) {
        std::perror(in ? argv[2] : argv[1]);
        return 1;
    }
    std::vector<std::uint8_t> frame(kFrameBytes), result(kFrameBytes);
    int frames = 0;
    while (std::fread(frame.data(), 1, kFrameBytes, in.get()) == kFrameBytes) {
        const std::uint8_t* filtered = nullptr;
        std::optional<PixelBuffer> buffer;
        if (core) {
            if (core->processBGRA(frame.data(), kWidth, kHeight, kWidth * 4, result.data(), kWidth * 4,
                                  ChannelOrder::BGRA) == 0)
                filtered = result.data();
        } else if ((buffer = engine.processVideoWithPixelBuffer(
                        PixelBufferView::bgra(frame.data(), kWidth, kHeight, kWidth * 4)))) {
            filtered = buffer->data();
        }
        if (!filtered) {
            std::fprintf(stderr, "frame %d was refused\n", frames);
            return 1;
        }
        if (std::fwrite(filtered, 1, kFrameBytes, out.get()) != kFrameBytes) {
            std::perror(argv[2]);
            return 1;
        }
        ++frames;
    }
    std::fprintf(stderr, "%d frames\n", frames);
    return 0;
}
