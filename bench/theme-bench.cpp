// The video kit's themes through the engine, as the product runs them.
//
//   theme-bench live IN RESOURCES SECONDS   the live camera's theme on raw 368 x 640 BGRA frames (IN, looped) at
//                                           25 a second for SECONDS, through the pixel controller
//   theme-bench export CLIP RESOURCES OUT [--plain | --engine-open]
//                                           CLIP exported through a three-filter theme of the kit, or, with --plain,
//                                           by the composition layer's own export job without the engine; with
//                                           --engine-open the engine's context is open and has compiled a program
//                                           before the clock starts, as in a process that has shown its preview
//
// Prints one line on standard error: CPU milliseconds a frame (user and system, this process) and, live, the frames
// that missed their slot, then a line for each of those, with how late it came back; for export, the wall-clock
// seconds.

#include "creation/effects/ZRVideoEffect.h"
#include "creation/effects/ZRVideoEffectModel.h"
#include "creation/effects/ZRVideoKitTool.h"
#include "media_edit/ExportJob.h"
#include "video_engine/export/QNTVBExportSession.h"
#include "video_engine/export/QNTVBPixelController.h"
#include "video_engine/export/QNTVBTransverters.h"
#include "video_engine/player/QNTVBPlayer.h"

#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

QJsonArray build(const QJsonArray& entries, const QString& dir) {
    ZRVideoEffect builder;
    builder.discardClips = true;
    builder.assetFolder = ZRVideoKitTool::getFileFromSDKBundle(QStringLiteral("SharedAsset"));
    builder.labels.nickName = QStringLiteral("");
    return builder.applyEffectByConfig(entries, dir);
}

int live(const char* in, int seconds) {
    const ZRVideoEffectModel model(QStringLiteral("MV_Filter_1_MeiYan"),
                                   ZRVideoKitTool::getFileFromSDKBundle(QStringLiteral("Theme")));
    const QJsonArray configuration = build(model.getEffectArray(), model.getEffectDirPath());
    if (configuration.isEmpty()) {
        std::fprintf(stderr, "theme-bench: the kit's live theme is missing\n");
        return 1;
    }
    QFile file(QString::fromLocal8Bit(in));
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray frames = file.readAll();
    constexpr int kWidth = 368, kHeight = 640, kFrameBytes = kWidth * kHeight * 4;
    const int count = static_cast<int>(frames.size() / kFrameBytes);
    if (count == 0)
        return 1;
    resetPixelController();
    setUpPixelControllerIfNeeded();
    const auto choosing = Clock::now();
    setPixelControllerConfiguration(configuration);
    const double choiceMs = std::chrono::duration<double, std::milli>(Clock::now() - choosing).count();
    double firstMs = 0;
    std::vector<std::uint8_t> frame(kFrameBytes);
    const int total = seconds * 25;
    int missed = 0, filtered = 0;
    std::vector<std::pair<int, double>> late; // frame, milliseconds from its slot's start to its return
    const double cpuBefore = cpuSeconds();
    const auto began = Clock::now();
    for (int i = 0; i < total; ++i) {
        const auto due = began + std::chrono::milliseconds(40) * i;
        std::this_thread::sleep_until(due); // the camera's own pace
        std::memcpy(frame.data(), frames.constData() + static_cast<qsizetype>(i % count) * kFrameBytes, kFrameBytes);
        processPixelBufferWithPixelController(frame.data(), kWidth, kHeight, kWidth * 4,
                                              [&](const std::uint8_t* out, int, int, int) {
                                                  filtered += out != frame.data();
                                                  if (out != frame.data())
                                                      std::memcpy(frame.data(), out, kFrameBytes);
                                              });
        // A frame that is not back before the next is due is a frame the live drops.
        const auto back = Clock::now();
        if (i == 0)
            firstMs = std::chrono::duration<double, std::milli>(back - due).count();
        if (back > due + std::chrono::milliseconds(40)) {
            ++missed;
            late.emplace_back(i, std::chrono::duration<double, std::milli>(back - due).count());
        }
    }
    const double cpu = cpuSeconds() - cpuBefore;
    std::fprintf(stderr, "live: %d frames, %d filtered, %d missed their slot, %.2f ms CPU a frame\n", total, filtered,
                 missed, cpu / total * 1000);
    std::fprintf(stderr, "first: the theme chosen in %.1f ms, its first frame back in %.1f ms\n", choiceMs, firstMs);
    for (const auto& [index, milliseconds] : late)
        std::fprintf(stderr, "late: frame %d back %.1f ms after its slot began\n", index, milliseconds);
    resetPixelController();
    return filtered == total ? 0 : 1;
}

int exportClip(const char* clip, const char* out, bool plain, bool engineOpen) {
    const auto asset = media_edit::FileAsset::open(QString::fromLocal8Bit(clip));
    if (!asset)
        return 1;
    if (engineOpen)
        makeNode<QNTVBCVPixelBufferTransverter>(); // opens the context and compiles the read-back's program
    const auto began = Clock::now();
    const double cpuBefore = cpuSeconds();
    bool ok = false;
    if (plain) {
        media_edit::ExportSettings settings;
        media_edit::VideoSettings video;
        video.size = asset->presentationSize();
        video.bitRate = 1'500'000;
        video.profile = QStringLiteral("main");
        video.level = QStringLiteral("3.0");
        settings.writer.video = video;
        settings.writer.audio = media_edit::AudioSettings{.sampleRate = 44100, .channels = 2, .bitRate = 64000};
        media_edit::ExportJob job(asset, QString::fromLocal8Bit(out), settings);
        QObject::connect(&job, &media_edit::ExportJob::ended,
                         [&](media_edit::ExportJob::Status status, const QString&) {
                             ok = status == media_edit::ExportJob::Status::Completed;
                             QCoreApplication::quit();
                         });
        job.start();
        QCoreApplication::exec();
    } else {
        // Three filters of the kit: the whitening curve, the glow and a title over the first seconds.
        const QJsonArray theme = QJsonDocument::fromJson(R"([
            {"require": "multipleSource", "fshPath": "MeiYan.Whiten.GLSL", "source1": {"acvPath": "MeiYan.acv"}},
            {"require": "twoSource", "fshPath": "MeiYan.Glow.GLSL", "source1": {"picturePath": "MeiYan.Glow.png"}},
            {"require": "twoSource", "fshPath": "Overlay.Alpha.GLSL", "end": "4",
             "source1": {"label": {"text": "澄屿台", "fontSize": "28", "textLabelFrame": "0, 400, 480, 60"}}}])")
                                     .array();
        QNTVBSourceRegistry graph;
        auto movie = QNTVBMovie::create(asset, graph);
        QNTVBExportSession session(movie);
        session.outputURL = QString::fromLocal8Bit(out);
        session.videoEffect = build(theme, QString());
        session.exportAsynchronouslyWithCompletionHandler([&] {
            ok = session.status() == QNTVBExportSession::Completed;
            QCoreApplication::quit();
        });
        QCoreApplication::exec();
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - began).count();
    std::fprintf(stderr, "export: %.3f seconds, %.2f s CPU\n", seconds, cpuSeconds() - cpuBefore);
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv); // labels are drawn with the platform's fonts
    if (argc >= 5 && std::strcmp(argv[1], "live") == 0) {
        ZRVideoKitTool::setResourceFolder(QString::fromLocal8Bit(argv[3]));
        return live(argv[2], std::atoi(argv[4]));
    }
    if (argc >= 5 && std::strcmp(argv[1], "export") == 0) {
        ZRVideoKitTool::setResourceFolder(QString::fromLocal8Bit(argv[3]));
        const char* option = argc > 5 ? argv[5] : "";
        return exportClip(argv[2], argv[4], std::strcmp(option, "--plain") == 0,
                          std::strcmp(option, "--engine-open") == 0);
    }
    std::fprintf(stderr, "usage: %s live IN RESOURCES SECONDS | export CLIP RESOURCES OUT [--plain | --engine-open]\n",
                 argv[0]);
    return 2;
}
