// Publishes a video file as the camera, with the stand-in microphone, for a number of seconds, and prints what the
// run did. Usage: publish-bench FILE URL SECONDS [THROTTLE_BYTES_PER_SECOND]
#include "media_kit/publisher/LivePublisher.h"
#include "media_kit/publisher/PublisherEvents.h"
#include "platform/Platform.h"
#include "platform/ThreadReaper.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <sys/resource.h>

namespace {

class Report : public LivePublisherDelegate {
public:
    void onEventCallback(int code, const QString& msg) override {
        std::fprintf(stderr, "event %d %s\n", code, qPrintable(msg));
        if (code == static_cast<int>(PublisherEvent::PublishOver))
            QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
    }
    void onRawVideoData(std::uint8_t*, int, int, int, bool) override { ++pictures; }
    void onRawAudioData(const std::int16_t*, int, int, int) override {}

    std::atomic<int> pictures = 0;
};

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& time) { return time.tv_sec + time.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

} // namespace

int main(int argc, char** argv) {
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

    Report report;
    LivePublisher publisher;
    publisher.setLivePublisherDelegate(&report);
    publisher.setAudioParamBitrate(32000, 1);
    publisher.setVideoParamWidth(640, 368, 25, 25, 800000, 1);
    publisher.setDenoiseEnable(true);
    if (argc > 4)
        publisher.rtmpPublisher().switches().throttleBytesPerSecond = QString::fromLocal8Bit(argv[4]).toInt();
    if (publisher.startPreview(nullptr, 1, 1) != 0 || publisher.startPublish(url) != 0) {
        std::fprintf(stderr, "publish-bench: cannot start\n");
        return 1;
    }
    const double cpuAtStart = cpuSeconds();
    QTimer::singleShot(seconds * 1000, [&] {
        publisher.stopPreview();
        publisher.stopPublish();
    });
    application.exec();
    ThreadReaper::shared().joinAll();
    const RtmpPublisher::Statistics& statistics = publisher.rtmpPublisher().statistics();
    std::printf("cpu_seconds %.3f\npictures %d\nvideo_packets %lld\naudio_packets %lld\ndropped %lld\n"
                "most_video_queued %d\nmost_queued_bytes %lld\n",
                cpuSeconds() - cpuAtStart, report.pictures.load(),
                static_cast<long long>(statistics.videoPacketsWritten.load()),
                static_cast<long long>(statistics.audioPacketsWritten.load()),
                static_cast<long long>(statistics.packetsDropped.load()), statistics.mostVideoQueued.load(),
                static_cast<long long>(statistics.mostQueuedBytes.load()));
    return 0;
}
