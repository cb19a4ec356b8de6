/*
 * Runs the streaming service together with looping demo lives and the gift packs, and reports them
 * to the backend process. The demo waits for the first demoStreams() call, which prepares the
 * media, publishes the lives and then describes both lives and replays. The stream service is
 * shared: the media and the lives are built on a reference to it, so it is started before they are
 * used and stopped after the lives.
 */
#include "backend/demo/DemoLives.h"
#include "backend/demo/DemoMedia.h"
#include "backend/process/StreamHost.h"
#include "backend/streams/StreamService.h"

#include <QFile>

namespace backend {

namespace {

/// How many of the demo's lives are running ones, one for each demo anchor.
constexpr int kDemoAnchors = 4;

/// The streams and the demo media as the backend process hosts them. The demo is made, and its lives started, the
/// first time the process asks for its streams, so a process without a demo has none.
class RelayHost final : public StreamHost {
public:
    explicit RelayHost(const Options& options)
        : options_(options),
          streams_({.dataFolder = options.dataFolder, .rtmpPort = options.rtmpPort, .httpPort = options.hlsPort}),
          media_(streams_), lives_(streams_) {}

    bool start(QString* error) override {
        // The streams come first: a failure here returns before a pack is written, with the reason
        // passed on through error.
        if (!streams_.start()) {
            *error = streams_.error();
            return false;
        }
        // The packs the gift catalogue names, by gift id: a frame gift's and a floating gift's.
        for (const auto& [giftid, look] : {std::pair{3, demo::GiftLook::Heart}, {5, demo::GiftLook::Yacht}}) {
            // Id 3 gives gift-3.zip and id 5 gives gift-5.zip. A pack that exists is kept, since
            // writeGiftPack() leaves either a whole file or none.
            const QString pack = QStringLiteral("%1/gift-%2.zip").arg(options_.filesFolder).arg(giftid);
            if (!QFile::exists(pack) && !demo::writeGiftPack(look, pack)) {
                *error = "cannot write " + pack;
                return false;
            }
        }
        return true;
    }

    void stop() override {
        // The lives publish into streams_, so they end while it is still running.
        lives_.stop();
        streams_.stop();
    }

    StreamBases bases() const override {
        return {.publish = streams_.publishBase(),
                .play = streams_.playBase(),
                .hls = streams_.replayBase(),
                .publishHosts = streams_.publishHosts()};
    }

    QStringList addresses() const override {
        return {QStringLiteral("rtmp rtmp://127.0.0.1:%1").arg(streams_.rtmpPort()),
                QStringLiteral("rtmp-backup rtmp://127.0.0.1:%1").arg(streams_.backupRtmpPort()),
                QStringLiteral("flv http://127.0.0.1:%1").arg(streams_.flvPort()),
                QStringLiteral("hls http://127.0.0.1:%1").arg(streams_.httpPort())};
    }

    std::vector<DemoStream> demoStreams() const override {
        const demo::DemoCatalogue catalogue = media_.catalogue();
        if (!started_) {
            // Set before the work, so that later calls only describe the streams and never start a
            // live twice. A failed prepare() is logged and the lives are still started.
            started_ = true;
            if (!media_.prepare())
                qWarning("demo media: %s", qPrintable(media_.error()));
            for (int i = 0; i < kDemoAnchors && i < catalogue.lives.size(); ++i)
                lives_.start(catalogue.lives[i].name, catalogue.lives[i].file);
        }
        std::vector<DemoStream> streams;
        const auto add = [&](const QString& name, const demo::DemoClip& clip, bool replay, const QString& title) {
            streams.push_back(
                {name, clip.width, clip.height, replay, title, streams_.filesFolder() + "/" + clip.cover});
        };
        // Lists the same lives that were started above, under the same bounds: the first four, or
        // fewer when the catalogue is shorter.
        for (int i = 0; i < kDemoAnchors && i < catalogue.lives.size(); ++i)
            add(catalogue.lives[i].name, catalogue.lives[i], false, catalogue.lives[i].title);
        for (const demo::DemoReplay& replay : catalogue.replays) {
            add(replay.scid, catalogue.lives[replay.clip], true, replay.title);
            // Read from the stored events, so prepare() must have run. The entry that add() has
            // just appended is the replay's own, hence back(); only these three fields are passed
            // on.
            for (const auto entry : streams_.events().all(replay.scid)) {
                const QJsonObject event = entry.toObject();
                streams.back().events.append(
                    QJsonObject{{"ts", event["ts"]}, {"type", event["type"]}, {"content", event["content"]}});
            }
        }
        return streams;
    }

private:
    const Options options_;
    // Declared before media_ and lives_, which are constructed from it and destroyed before it.
    // These members are mutable because demoStreams() is const yet makes the demo on its first
    // call.
    mutable StreamService streams_;
    mutable demo::DemoMedia media_;
    mutable demo::DemoLives lives_;
    mutable bool started_ = false;
};

} // namespace

std::unique_ptr<StreamHost> makeStreamHost(const StreamHost::Options& options) {
    return std::make_unique<RelayHost>(options);
}

} // namespace backend
