// Publishes a video file as the camera, with the stand-in microphone, for a number of seconds, and prints what the
// run did. Usage: publish-bench FILE URL SECONDS [THROTTLE_BYTES_PER_SECOND]
//
// With PUBLISH_BENCH_DEVICES=1 only the stand-in camera and microphone run, as the publisher opens them, and their
// pictures and sound go nowhere: what the stand-ins cost, for the benchmark to take away from the publisher's run.
//
// With PUBLISH_BENCH_DENOISE=0 the sound is published without denoising.
//
// With PUBLISH_BENCH_WATCH=1 our player plays the stream in the same process, and each picture carries the time it
// was captured, drawn as blocks in its corner: the run then also prints the time from capture to the player's picture.
#include "media_kit/player/RtmpPlayer.h"
#include "media_kit/publisher/LivePublisher.h"
#include "media_kit/publisher/PublisherEvents.h"
#include "platform/Allocator.h"
#include "platform/Platform.h"
#include "platform/ThreadReaper.h"
#include "platform/media/CaptureDevices.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <sys/resource.h>
#include <vector>

namespace {

constexpr int kBlock = 16;
constexpr int kBitsPerRow = 16;

std::uint32_t nowMs() {
    using namespace std::chrono;
    return static_cast<std::uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

/// Draws the 32 bits of the capture time as black and white blocks, two rows of sixteen, into a BGRA picture.
void stamp(std::uint8_t* bgra, int width, std::uint32_t time) {
    for (int bit = 0; bit < 32; ++bit) {
        const std::uint8_t value = (time >> (31 - bit)) & 1 ? 255 : 0;
        const int left = (bit % kBitsPerRow) * kBlock;
        const int top = (bit / kBitsPerRow) * kBlock;
        for (int y = top; y < top + kBlock; ++y)
            std::fill_n(bgra + (static_cast<std::size_t>(y) * width + left) * 4, kBlock * 4, value);
    }
}

/// Reads the blocks back from a decoded picture's luma.
std::uint32_t readStamp(const AVFrame* picture) {
    std::uint32_t time = 0;
    for (int bit = 0; bit < 32; ++bit) {
        const int x = (bit % kBitsPerRow) * kBlock + kBlock / 2;
        const int y = (bit / kBitsPerRow) * kBlock + kBlock / 2;
        time = time << 1 | (picture->data[0][y * picture->linesize[0] + x] > 128 ? 1u : 0u);
    }
    return time;
}

class Report : public LivePublisherDelegate {
public:
    void onEventCallback(int code, const QString& msg) override {
        std::fprintf(stderr, "event %d %s\n", code, qPrintable(msg));
        if (code == static_cast<int>(PublisherEvent::PublishOver))
            QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
    }
    void onRawVideoData(std::uint8_t* bgra, int, int width, int, bool) override {
        ++pictures;
        if (stamping)
            stamp(bgra, width, nowMs());
    }
    void onRawAudioData(const std::int16_t*, int, int, int) override {}

    std::atomic<int> pictures = 0;
    bool stamping = false;
};

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& time) { return time.tv_sec + time.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

/// Runs the stand-in camera and microphone alone, at the sizes and rates the publisher asks of them.
int runDevicesOnly(int seconds) {
    std::atomic<int> pictures = 0;
    std::unique_ptr<Camera> camera = CaptureDevices::sharedInstance().openCamera(Camera::Position::Front);
    std::unique_ptr<Microphone> microphone = CaptureDevices::sharedInstance().openMicrophone();
    if (!camera || !microphone ||
        !camera->start(QSize(640, 480), 25, [&](const std::uint8_t*, int, QSize) { ++pictures; }) ||
        !microphone->start(44100, 1, 1024, [](const std::int16_t*, int) {})) {
        std::fprintf(stderr, "publish-bench: cannot start the devices\n");
        return 1;
    }
    const double cpuAtStart = cpuSeconds();
    QTimer::singleShot(seconds * 1000, [&] {
        camera->stop();
        microphone->stop();
        QCoreApplication::quit();
    });
    QCoreApplication::exec();
    ThreadReaper::shared().joinAll();
    std::printf("cpu_seconds %.3f\npictures %d\n", cpuSeconds() - cpuAtStart, pictures.load());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // The allocator as the application sets it up, so that the figures are those of the product.
    allocator::tuneForMedia();
    QCoreApplication application(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: publish-bench FILE URL SECONDS [THROTTLE_BYTES_PER_SECOND]\n");
        return 2;
    }
    const QString file = QString::fromLocal8Bit(argv[1]);
    const QString url = QString::fromLocal8Bit(argv[2]);
    const int seconds = QString::fromLocal8Bit(argv[3]).toInt();
    QTemporaryDir folder;
    Platform platform(Platform::Options::standIns(folder.path()));
    platform.captureDevices.cameraFile = file;
    platform.captureDevices.standInLargest = QSize(640, 480);

    if (qEnvironmentVariableIntValue("PUBLISH_BENCH_DEVICES") == 1)
        return runDevicesOnly(seconds);

    Report report;
    LivePublisher publisher;
    publisher.setLivePublisherDelegate(&report);
    publisher.setAudioParamBitrate(32000, 1);
    publisher.setVideoParamWidth(640, 368, 25, 25, 800000, 1);
    // PUBLISH_BENCH_DENOISE=0 publishes the sound as the microphone gives it.
    publisher.setDenoiseEnable(qEnvironmentVariable("PUBLISH_BENCH_DENOISE") != "0");
    if (argc > 4)
        publisher.rtmpPublisher().switches().throttleBytesPerSecond = QString::fromLocal8Bit(argv[4]).toInt();
    const bool watch = qEnvironmentVariableIntValue("PUBLISH_BENCH_WATCH") == 1;
    report.stamping = watch;
    // The stamp is read as drawn: the back camera's pictures are not mirrored.
    if (publisher.startPreview(nullptr, 1, watch ? 0 : 1) != 0 || publisher.startPublish(url) != 0) {
        std::fprintf(stderr, "publish-bench: cannot start\n");
        return 1;
    }
    std::mutex delaysMutex;
    std::vector<std::uint32_t> delays;
    RtmpPlayer player;
    if (watch) {
        RtmpPlayer::globalInit();
        player.sinks.onVideoData = [&](const AVFrame* picture) {
            const std::uint32_t delay = nowMs() - readStamp(picture);
            std::lock_guard lock(delaysMutex);
            if (delay < 60000)
                delays.push_back(delay);
        };
        // The player joins once the stream is up.
        QTimer::singleShot(1000, [&] { player.startPlay(url.toStdString()); });
    }
    const double cpuAtStart = cpuSeconds();
    QTimer::singleShot(seconds * 1000, [&] {
        if (watch)
            player.stopPlay();
        publisher.stopPreview();
        publisher.stopPublish();
    });
    QCoreApplication::exec();
    ThreadReaper::shared().joinAll();
    const RtmpPublisher::Statistics& statistics = publisher.rtmpPublisher().statistics();
    std::printf("cpu_seconds %.3f\npictures %d\nvideo_packets %lld\naudio_packets %lld\ndropped %lld\n"
                "most_video_queued %d\nmost_queued_bytes %lld\nmean_send_delay_ms %.1f\nmost_send_delay_ms %lld\n",
                cpuSeconds() - cpuAtStart, report.pictures.load(),
                static_cast<long long>(statistics.videoPacketsWritten.load()),
                static_cast<long long>(statistics.audioPacketsWritten.load()),
                static_cast<long long>(statistics.packetsDropped.load()), statistics.mostVideoQueued.load(),
                static_cast<long long>(statistics.mostQueuedBytes.load()),
                statistics.videoPacketsWritten > 0
                    ? static_cast<double>(statistics.totalVideoDelayMs) / statistics.videoPacketsWritten
                    : 0.0,
                static_cast<long long>(statistics.mostVideoDelayMs.load()));
    if (watch) {
        std::lock_guard lock(delaysMutex);
        // The first seconds of a join are buffering, not the steady delay.
        std::vector<std::uint32_t> steady(delays.begin() + std::min<std::size_t>(delays.size(), 50), delays.end());
        std::sort(steady.begin(), steady.end());
        const auto at = [&](double share) {
            return steady.empty()
                       ? 0u
                       : steady[std::min(steady.size() - 1, static_cast<std::size_t>(share * steady.size()))];
        };
        std::printf("played_pictures %zu\ncapture_to_picture_median_ms %u\ncapture_to_picture_p95_ms %u\n",
                    delays.size(), at(0.5), at(0.95));
    }
    return 0;
}
