// The streams and the demo media as the backend process hosts them. Built where the process's host interface is.
#if __has_include("backend/process/StreamHost.h")

#include "backend/demo/DemoLives.h"
#include "backend/demo/DemoMedia.h"
#include "backend/process/StreamHost.h"
#include "backend/streams/StreamService.h"

#include <QFile>

namespace backend {

namespace {

/// How many of the demo's lives are running ones, one for each demo anchor.
constexpr int kDemoAnchors = 4;

class RelayHost final : public StreamHost {
public:
    explicit RelayHost(const Options& options)
        : options_(options),
          streams_({.dataFolder = options.dataFolder, .rtmpPort = options.rtmpPort, .httpPort = options.hlsPort}),
          media_(streams_), lives_(streams_) {}

    bool start(QString* error) override {
        if (!streams_.start()) {
            *error = streams_.error();
            return false;
        }
        // The packs the gift catalogue names, by gift id.
        for (const auto& [giftid, look] : {std::pair{3, demo::GiftLook::Heart}, {5, demo::GiftLook::Yacht}}) {
            const QString pack = QStringLiteral("%1/gift-%2.zip").arg(options_.filesFolder).arg(giftid);
            if (!QFile::exists(pack) && !demo::writeGiftPack(look, pack)) {
                *error = "cannot write " + pack;
                return false;
            }
        }
        if (!media_.prepare()) {
            *error = media_.error();
            return false;
        }
        const demo::DemoCatalogue catalogue = media_.catalogue();
        for (int i = 0; i < kDemoAnchors && i < catalogue.lives.size(); ++i)
            lives_.start(catalogue.lives[i].name, catalogue.lives[i].file);
        return true;
    }

    void stop() override {
        lives_.stop();
        streams_.stop();
    }

    StreamBases bases() const override {
        return {.publish = QStringLiteral("rtmp://127.0.0.1:%1/live").arg(streams_.rtmpPort()),
                .play = QStringLiteral("http://127.0.0.1:%1/live").arg(streams_.flvPort()),
                .hls = streams_.replayBase()};
    }

    QStringList addresses() const override {
        return {QStringLiteral("rtmp rtmp://127.0.0.1:%1").arg(streams_.rtmpPort()),
                QStringLiteral("rtmp-backup rtmp://127.0.0.1:%1").arg(streams_.backupRtmpPort()),
                QStringLiteral("flv http://127.0.0.1:%1").arg(streams_.flvPort()),
                QStringLiteral("hls http://127.0.0.1:%1").arg(streams_.httpPort())};
    }

    std::vector<DemoStream> demoStreams() const override {
        const demo::DemoCatalogue catalogue = media_.catalogue();
        std::vector<DemoStream> streams;
        for (int i = 0; i < kDemoAnchors && i < catalogue.lives.size(); ++i)
            streams.push_back({catalogue.lives[i].name, catalogue.lives[i].width, catalogue.lives[i].height});
        for (const demo::DemoReplay& replay : catalogue.replays) {
            const demo::DemoClip& clip = catalogue.lives[replay.clip];
            streams.push_back({replay.scid, clip.width, clip.height, true});
        }
        return streams;
    }

private:
    const Options options_;
    StreamService streams_;
    demo::DemoMedia media_;
    demo::DemoLives lives_;
};

} // namespace

std::unique_ptr<StreamHost> makeStreamHost(const StreamHost::Options& options) {
    return std::make_unique<RelayHost>(options);
}

} // namespace backend

#endif
