// The composition layer's work for bench/composition.sh: an export of two clips cross-fading, the preview of the
// same in real time, and one exact seek.
//
//   composition-bench export A B OUT     prints nothing; the script measures the process
//   composition-bench preview A B        prints "shown N late M" after playing it through at 30 a second
//   composition-bench seek A SECONDS     prints "seek MS" for opening the file and showing the picture there

#include "media_edit/AssetReader.h"
#include "media_edit/CompositionPlayer.h"
#include "media_edit/ExportJob.h"
#include "media_edit/tests/Scenes.h"

#include "platform/Clock.h"
#include "platform/media/Speaker.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QVideoSink>

#include <cstdio>
#include <cstring>

using namespace media_edit;

namespace {

// Runs one of three measurements per process, chosen by main from the first argument. Export and
// preview both build their cross-fade through scene(), start asynchronous work and sit in the Qt
// event loop until a callback ends it. Seek runs straight through with no event loop. The overlap
// is in seconds, and scene() turns it into a MediaTime.
constexpr double kOverlap = 0.3;

// Ends the whole process with status 1 if either clip fails to open, so callers need no check of
// their own on the transition.
testing::Transition scene(const char* first, const char* second) {
    const auto a = FileAsset::open(first);
    const auto b = FileAsset::open(second);
    if (!a || !b) {
        std::fprintf(stderr, "cannot open the clips\n");
        std::exit(1);
    }
    return testing::crossFade(*a, *b, MediaTime::fromSeconds(kOverlap, 600), QSize(480, 480));
}

int exportScene(const char* first, const char* second, const char* output) {
    const testing::Transition transition = scene(first, second);
    ExportSettings settings;
    settings.videoComposition = transition.video;
    settings.audioMix = transition.mix;
    settings.writer.video = VideoSettings{.size = QSize(480, 480), .bitRate = 2'000'000, .preset = "veryfast"};
    settings.writer.audio = AudioSettings{.bitRate = 128'000};
    ExportJob job(transition.composition, output, settings);
    // Starts as failure, and a Completed status alone turns it to 0. The handler writes it by
    // reference, which holds because exec() keeps this function's frame alive while the job runs.
    int result = 1;
    QObject::connect(&job, &ExportJob::ended, [&](ExportJob::Status status, const QString& error) {
        if (status != ExportJob::Status::Completed)
            std::fprintf(stderr, "export failed: %s\n", qPrintable(error));
        result = status == ExportJob::Status::Completed ? 0 : 1;
        QCoreApplication::quit();
    });
    job.start();
    QCoreApplication::exec();
    return result;
}

int preview(const char* first, const char* second) {
    const testing::Transition transition = scene(first, second);
    CompositionPlayer player(std::make_unique<ClockedSpeaker>());
    QVideoSink sink;
    player.setVideoSink(&sink);
    player.addEndObserver([] { QCoreApplication::quit(); });
    // Playback waits for ReadyToPlay. The handlers are in place before replaceCurrentItem() so
    // that no status change from loading the item goes unheard.
    QObject::connect(&player, &CompositionPlayer::statusChanged, [&](CompositionPlayer::Status status) {
        if (status == CompositionPlayer::Status::ReadyToPlay)
            player.play();
        else if (status == CompositionPlayer::Status::Failed)
            QCoreApplication::exit(1);
    });
    player.replaceCurrentItem(PlayerItem{transition.composition, transition.video, transition.mix});
    QCoreApplication::exec();
    // Read after the event loop has returned, so the counts are no longer moving with playback.
    std::printf("shown %lld late %lld\n", static_cast<long long>(player.framesShown()),
                static_cast<long long>(player.framesLate()));
    return 0;
}

int seek(const char* file, double seconds) {
    QElapsedTimer timer;
    // Started before the file is opened, because opening is part of the figure.
    timer.start();
    const auto asset = FileAsset::open(file);
    if (!asset)
        return 1;
    AssetReader reader(asset, {.readsAudio = false});
    // An empty result, like a file that does not open, returns 1 and prints no figure.
    const std::optional<VideoFrame> frame = reader.videoFrameAt(MediaTime::fromSeconds(seconds, 600));
    if (!frame)
        return 1;
    // Nanoseconds over 1e6 are milliseconds: 12,345,678 ns prints as "seek 12.3".
    std::printf("seek %.1f\n", static_cast<double>(timer.nsecsElapsed()) / 1e6);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    Clock clock(Clock::Mode::RealTime);
    // argc counts the program name and the mode, so "export A B OUT" makes 5. A wrong count falls
    // through to the usage text and status 2, apart from the 1 of a failed run.
    if (argc == 5 && std::strcmp(argv[1], "export") == 0)
        return exportScene(argv[2], argv[3], argv[4]);
    if (argc == 4 && std::strcmp(argv[1], "preview") == 0)
        return preview(argv[2], argv[3]);
    if (argc == 4 && std::strcmp(argv[1], "seek") == 0)
        return seek(argv[2], std::atof(argv[3]));
    std::fprintf(stderr, "usage: composition-bench export A B OUT | preview A B | seek A SECONDS\n");
    return 2;
}
