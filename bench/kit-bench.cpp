// The editing kit's save for bench/composition.sh: a two-clip edit saved with a theme of three filters through the
// engine, and the composition layer's plain export of the same edit, each in a process of its own.
//
//   kit-bench theme A B SHADERS OUT [--engine-open]
//                                     saves A then B through three filters (SHADERS holds one.fsh, two.fsh, three.fsh);
//                                     with --engine-open the engine's context is open and has compiled a program
//                                     before the save, as in the kit once its preview has played
//   kit-bench through A B OUT         saves A then B through the engine with no filter
//   kit-bench plain A B OUT           exports A then B as they are
//
// Each prints on standard error the wall-clock seconds from the start of the save or export to its end.

#include "creation/editor/ZRVideoEditor.h"
#include "creation/export/ZRVideoExport.h"
#include "video_engine/export/QNTVBTransverters.h"

#include "platform/Clock.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>

#include <chrono>
#include <cstdio>
#include <cstring>

namespace {

using Wall = std::chrono::steady_clock;

void report(Wall::time_point began) {
    std::fprintf(stderr, "save: %.3f seconds\n", std::chrono::duration<double>(Wall::now() - began).count());
}

ZRVideoEditor edit(const char* first, const char* second) {
    ZRVideoEditor editor;
    editor.clips = {ZRVideoComponentVideo::assetWithURL(first), ZRVideoComponentVideo::assetWithURL(second)};
    editor.buildSimpleCompositionForClips();
    return editor;
}

int theme(const char* first, const char* second, const QString& shaders, const char* output, bool engineOpen) {
    ZRVideoEditor editor = edit(first, second);
    if (engineOpen)
        makeNode<QNTVBCVPixelBufferTransverter>(); // opens the context and compiles the read-back's program
    QJsonArray effects;
    for (const char* name : {"one.fsh", "two.fsh", "three.fsh"})
        if (!shaders.isEmpty())
            effects.append(QJsonObject{{"require", "oneSource"}, {"fshPath", shaders + '/' + name}});
    ZRVideoExport exporter;
    int result = 1;
    const auto began = Wall::now();
    exporter.superExportNeedRebuild(false, editor, effects, std::nullopt, 1'500'000, output,
                                    {.exported =
                                         [&](const QString&) {
                                             result = 0;
                                             QCoreApplication::quit();
                                         },
                                     .failed =
                                         [&](const QString& error) {
                                             std::fprintf(stderr, "save failed: %s\n", qPrintable(error));
                                             QCoreApplication::quit();
                                         },
                                     .cancelled = [] { QCoreApplication::quit(); }});
    QCoreApplication::exec();
    report(began);
    return result;
}

int plain(const char* first, const char* second, const char* output) {
    ZRVideoEditor editor = edit(first, second);
    int result = 1;
    const auto began = Wall::now();
    editor.exportWithBitRate(1'500'000, std::nullopt, output, {}, [&](const QString&, bool written) {
        result = written ? 0 : 1;
        QCoreApplication::quit();
    });
    QCoreApplication::exec();
    report(began);
    return result;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    Clock clock(Clock::Mode::RealTime);
    if ((argc == 6 || (argc == 7 && std::strcmp(argv[6], "--engine-open") == 0)) && std::strcmp(argv[1], "theme") == 0)
        return theme(argv[2], argv[3], QString::fromLocal8Bit(argv[4]), argv[5], argc == 7);
    if (argc == 5 && std::strcmp(argv[1], "through") == 0)
        return theme(argv[2], argv[3], QString(), argv[4], false);
    if (argc == 5 && std::strcmp(argv[1], "plain") == 0)
        return plain(argv[2], argv[3], argv[4]);
    std::fprintf(stderr, "usage: kit-bench theme A B SHADERS OUT [--engine-open] | through A B OUT | plain A B OUT\n");
    return 2;
}
