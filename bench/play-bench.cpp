// Plays a live stream without a window at the shared player's defaults.
//
//   play-bench URL SECONDS            prints "MILLISECONDS CODE" for each event and "pictures N" at the end, and
//                                     "MILLISECONDS first-audio-packet" (and video) as each kind first arrives
//   play-bench --cycles N URL         starts and stops N times, printing the resident memory as it goes
#include "media_kit/player/LivePlayer.h"
#include "media_kit/player/PlayerEvents.h"
#include "media_kit/room/LiveVideo.h"
#include "media_kit/room/ZRSharedLivePlayer.h"
#include "platform/Allocator.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTimer>
#include <QVideoSink>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

long residentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

int usage() {
    std::fprintf(stderr, "usage: play-bench URL SECONDS | play-bench --cycles N URL\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    // The allocator as the application sets it up, so that the figures are those of the product.
    allocator::tuneForMedia();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const QStringList arguments = QGuiApplication::arguments();
    if (arguments.size() != 3 && !(arguments.size() == 4 && arguments[1] == "--cycles"))
        return usage();
    const bool cycling = arguments[1] == "--cycles";
    const QString url = cycling ? arguments[3] : arguments[1];
    const int count = arguments[2].toInt();
    if (count <= 0)
        return usage();

    SharedLivePlayer kit;
    LivePlayer& player = kit.getLivePlayer();
    // The pictures go where a room's go: to the application's shared player, and from it to the view that stands for
    // the room's sink. No window draws here, as none did when the pictures went to a sink.
    ZRSharedLivePlayer shared(kit);
    QVideoSink host;
    LiveVideo view;
    view.setVideoSink(&host);
    shared.setUIView(&host);
    QElapsedTimer clock;
    clock.start();

    if (!cycling) {
        // When the first packet of each kind arrived: a joiner's first video packet is a key frame.
        player.setLogSink([&clock](int, const std::string& line) {
            for (const char* kind : {"audio", "video"})
                if (line.rfind(std::string("Got true ") + kind, 0) == 0)
                    std::printf("%lld first-%s-packet\n", static_cast<long long>(clock.elapsed()), kind);
        });
        QObject::connect(&player, &LivePlayer::eventCallback, [&](int code, const QString&) {
            std::printf("%lld %d\n", static_cast<long long>(clock.elapsed()), code);
            std::fflush(stdout);
            if (code == PlayerEvent::Closed)
                QGuiApplication::quit();
        });
        shared.startPlay(url);
        // Resident memory once playing has settled, and again at the end.
        QTimer::singleShot(std::min(count * 1000 / 2, 5000), [] { std::printf("rss %ld kB\n", residentKilobytes()); });
        QTimer::singleShot(count * 1000, [&] {
            std::printf("rss %ld kB\n", residentKilobytes());
            shared.stopPlay();
        });
        QGuiApplication::exec();
        std::printf("pictures %lld\n", static_cast<long long>(player.videoOutput().pictures()));
        return 0;
    }

    // Each cycle plays until the first picture (or two seconds), then stops and waits for the run to close.
    int cycle = 0;
    QTimer giveUp;
    giveUp.setSingleShot(true);
    auto next = [&] {
        if (cycle == 1 || cycle == 10 || cycle % 25 == 0 || cycle == count) {
            std::printf("cycle %d rss %ld kB\n", cycle, residentKilobytes());
            std::fflush(stdout);
        }
        if (cycle == count) {
            QGuiApplication::quit();
            return;
        }
        ++cycle;
        shared.startPlay(url);
        giveUp.start(2000);
    };
    QObject::connect(&giveUp, &QTimer::timeout, [&] { shared.stopPlay(); });
    QObject::connect(&player, &LivePlayer::eventCallback, [&](int code, const QString&) {
        if (code == PlayerEvent::VideoBufferFull && giveUp.isActive()) {
            giveUp.stop();
            shared.stopPlay();
        } else if (code == PlayerEvent::Closed) {
            next();
        }
    });
    QTimer::singleShot(0, next);
    QGuiApplication::exec();
    std::fflush(stdout);
    return 0;
}
