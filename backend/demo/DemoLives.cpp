/*
 * Keeps one ffmpeg process going per live and runs it again two seconds after it exits. start()
 * stores the loop under its scid and calls run(), which the timer calls again after each exit.
 * stop() breaks that circle before it ends the processes.
 */
#include "backend/demo/DemoLives.h"

#include "backend/streams/StreamService.h"
#include "platform/ZRLiveTimer.h"

namespace backend::demo {

namespace {
constexpr auto kRestartDelay = std::chrono::seconds(2);
}

struct DemoLives::Loop {
    QString clip;
    OwnedProcess ffmpeg;
    ZRLiveTimer restart;
};

DemoLives::DemoLives(StreamService& streams, QObject* parent) : QObject(parent), streams_(streams) {}

DemoLives::~DemoLives() {
    stop();
}

void DemoLives::start(const QString& scid, const QString& clipFile) {
    if (!isStreamName(scid))
        return;
    auto loop = std::make_shared<Loop>();
    loop->clip = clipFile;
    loops_.insert(scid, loop);
    streams_.routeDemo(scid);
    // The handler holds the loop weakly: its connection belongs to a process that the loop itself
    // owns, so a strong pointer would keep the loop alive for good.
    connect(&loop->ffmpeg.process(), &QProcess::finished, this, [this, scid, weak = std::weak_ptr(loop)] {
        if (const auto loop = weak.lock())
            loop->restart.startOnce(kRestartDelay, [this, scid] { run(scid); });
    });
    run(scid);
}

void DemoLives::run(const QString& scid) {
    const auto loop = loops_.value(scid);
    if (!loop)
        return;
    loop->ffmpeg.start("ffmpeg", {"-nostdin", "-v", "error", "-re", "-stream_loop", "-1", "-i", loop->clip, "-c",
                                  "copy", "-f", "flv", "-flvflags", "no_duration_filesize",
                                  streams_.addressesFor(scid, StreamService::Kind::Demo).rtmpurl});
}

void DemoLives::stop() {
    for (const auto& loop : std::as_const(loops_)) {
        // This comes first, so the exit that stop() causes below can't arm the timer again.
        disconnect(&loop->ffmpeg.process(), nullptr, this, nullptr);
        loop->restart.invalidate();
        loop->ffmpeg.stop();
    }
    loops_.clear();
}

bool DemoLives::isPublishing(const QString& scid) const {
    const auto loop = loops_.value(scid);
    return loop && loop->ffmpeg.isRunning();
}

} // namespace backend::demo
