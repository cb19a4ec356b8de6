// Runs raw 368 x 640 BGRA frames through the video engine, as the live camera would: upload, the seven-pass beauty
// group (a pass-through, a two-pass blur of sigma 3 and four blends with three tone curves) and read-back.
//
//   engine-bench IN OUT ASSETS [--passthrough] [--profile]
//
// IN holds whole frames back to back; OUT gets as many. ASSETS holds the beauty shaders and lut1.acv to lut3.acv.
// --passthrough runs a graph of one plain filter instead, the floor of upload, one draw and read-back.
// --profile prints, on standard error, the wall-clock time of each stage, each waited for with glFinish. On a
// software renderer the blur's line is the engine's read-back, vector loop and upload rather than two draws.

#include "video_engine/effects/QNTVBDecoder.h"
#include "video_engine/export/QNTVBTransverters.h"
#include "video_engine/filters/QNTFilterGroup.h"
#include "video_engine/filters/QNTGaussianBlurFilter.h"
#include "video_engine/filters/QNTTwoInputFilters.h"
#include "video_engine/player/QNTVBSourceRegistry.h"
#include "video_engine/sources/QNTVBToneCurveGenerator.h"

#include <QCoreApplication>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>

namespace {

constexpr int kWidth = 368;
constexpr int kHeight = 640;
using Clock = std::chrono::steady_clock;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

/// Notes the time a frame reaches it, once the GL work before it has finished.
class Mark : public QNTVBGPUInput {
public:
    explicit Mark(std::function<void()> reached) : reached_(std::move(reached)) {}
    void newFrameReadyAtTime(FrameTime, int) override { reached_(); }
    void setInputTexture(GLuint, int) override {}
    void setInputSize(QSizeF, int) override {}

private:
    std::function<void()> reached_;
};

QString shader(const QString& folder, const char* name) {
    return QNTVBDecoder::decodeShaderStringAtPath(folder + QLatin1Char('/') + QLatin1String(name)).value_or(QString());
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s IN OUT ASSETS [--passthrough] [--profile]\n", argv[0]);
        return 2;
    }
    bool passthrough = false, profile = false;
    for (int i = 4; i < argc; ++i) {
        passthrough |= std::strcmp(argv[i], "--passthrough") == 0;
        profile |= std::strcmp(argv[i], "--profile") == 0;
    }
    const File in(std::fopen(argv[1], "rb")), out(std::fopen(argv[2], "wb"));
    if (!in || !out) {
        std::fprintf(stderr, "%s: cannot open %s or %s\n", argv[0], argv[1], argv[2]);
        return 1;
    }
    const QString assets = QString::fromLocal8Bit(argv[3]);

    QNTVBSourceRegistry graph;
    auto uploader = makeNode<QNTVBOpenGLESTextureTransverter>();
    auto downloader = makeNode<QNTVBCVPixelBufferTransverter>();
    std::map<std::string, double> spent; // milliseconds by stage
    Clock::time_point last;
    const auto mark = [&](const char* stage) {
        if (!profile)
            return;
        glFinish();
        const auto now = Clock::now();
        spent[stage] += std::chrono::duration<double, std::milli>(now - last).count();
        last = now;
    };
    std::shared_ptr<QNTVBGPUOutput> chain;
    if (passthrough) {
        auto filter = makeNode<QNTFilterBase>();
        filter->setFrameProcessingCompletionBlock([&](QNTVBGPUOutput&, FrameTime) { mark("2 draw"); });
        chain = filter;
    } else {
        const QString vertex = QNTFilterBase::kDefaultVertexShader;
        auto start = makeNode<QNTFilterBase>();
        auto blur = makeNode<QNTGaussianBlurFilter>();
        blur->setBlurRadiusInPixels(3.0);
        auto soften = makeNode<QNTTwoSourceFilter>(vertex, shader(assets, "MB.Step.1.Fragment.GLSL"));
        auto brighten = makeNode<QNTTwoSourceFilter>(vertex, shader(assets, "MB.Step.2.Fragment.GLSL"));
        auto warm = makeNode<QNTThreeSourceFilter>(vertex, shader(assets, "MB.Step.3.Fragment.GLSL"));
        auto contrast = makeNode<QNTTwoSourceFilter>(vertex, shader(assets, "MB.Step.4.Fragment.GLSL"));
        brighten->setSources({QNTVBToneCurveGenerator::create(assets + "/lut1.acv", graph)});
        warm->setSources({QNTVBToneCurveGenerator::create(assets + "/lut2.acv", graph)});
        contrast->setSources({QNTVBToneCurveGenerator::create(assets + "/lut3.acv", graph)});
        auto group = makeNode<QNTFilterGroup>();
        group->setInitialFilters({start});
        for (const auto& member : std::vector<QNTFilterGroup::Member>{blur, soften, brighten, warm})
            group->addFilter(member);
        group->setTerminalFilter(contrast);
        group->applyLinks({"0,1,0", "1,2,0", "2,3,0", "3,4,0", "4,5,0", "0,2,1", "0,4,2"});
        group->setStartTime(0);
        group->setEndTime(0);
        const std::vector<std::pair<QNTFilterBase*, const char*>> stages{{start.get(), "2 pass-through"},
                                                                         {blur.get(), "3 blur (two stages)"},
                                                                         {soften.get(), "4 soften"},
                                                                         {brighten.get(), "5 tone curve 1"},
                                                                         {warm.get(), "6 tone curve 2 and blend"},
                                                                         {contrast.get(), "7 tone curve 3"}};
        // Timing each stage makes each a pass of its own: a completion that looks at a filter's output keeps it out
        // of a joined pass.
        for (const auto& entry : stages) {
            const char* stage = entry.second;
            if (profile)
                entry.first->setFrameProcessingCompletionBlock(
                    [&mark, stage](QNTVBGPUOutput&, FrameTime) { mark(stage); });
        }
        chain = group;
    }
    uploader->addTarget(makeNode<Mark>([&] { mark("1 upload"); }));
    uploader->addTarget(std::dynamic_pointer_cast<QNTVBGPUInput>(chain));
    chain->addTarget(downloader);
    bool written = true;
    downloader->setFrameCallback([&](const QNTVBPixelBufferRef& buffer, FrameTime) {
        mark("8 read-back");
        written &= std::fwrite(buffer->bytes.data(), 1, buffer->bytes.size(), out.get()) == buffer->bytes.size();
    });

    auto frame = QNTVBPixelBuffer::make(kWidth, kHeight);
    int frames = 0;
    const auto began = Clock::now();
    while (std::fread(frame->bytes.data(), 1, frame->bytes.size(), in.get()) == frame->bytes.size()) {
        if (auto* effect = dynamic_cast<QNTEffectNode*>(chain.get()))
            effect->setCurrentCMTime(FrameTime::zero()); // camera frames run at time zero
        runSynchronouslyOnContextQueue([&] {
            last = Clock::now();
            uploader->processMovieFrame(*frame, FrameTime::make(frames, 30));
        });
        ++frames;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - began).count();
    std::fprintf(stderr, "%d frames in %.2f s: %.1f frames a second on one context (%s)\n", frames, seconds,
                 frames / seconds, QNTVBGPUContext::sharedImageProcessingContext().rendererDescription().c_str());
    if (profile) {
        for (const auto& [stage, ms] : spent)
            std::fprintf(stderr, "  %-28s %6.2f ms a frame\n", stage.c_str() + 2, ms / std::max(frames, 1));
    }
    graph.removeAllSource();
    return written ? 0 : 1;
}
