#include "backend/process/StreamHost.h"

#include "backend/demo/DemoLives.h"
#include "backend/demo/DemoMedia.h"
#include "backend/streams/StreamService.h"
#include "platform/Clock.h"

#include <QLoggingCategory>
#include <QUrl>

Q_LOGGING_CATEGORY(lcStreams, "backend.streams")

namespace backend {

namespace {

/// The clips of the demo catalogue that the four demo anchors stream; the fourth is the landscape one.
constexpr int kAnchorClips[] = {0, 1, 2, 5};

QStringList hostsOf(const QStringList& addresses) {
    QStringList hosts;
    for (const QString& address : addresses) {
        const QUrl url(address);
        hosts << (url.port() > 0 ? QStringLiteral("%1:%2").arg(url.host()).arg(url.port()) : url.host());
    }
    return hosts;
}

class RelayStreams : public StreamHost {
public:
    explicit RelayStreams(const Options& options)
        : service_({.dataFolder = options.dataFolder,
                    .rtmpPort = options.rtmpPort,
                    .httpPort = options.hlsPort,
                    .flvPort = options.flvPort}),
          media_(service_), lives_(service_) {
        QObject::connect(&service_, &StreamService::replayFailed, [](const QString& stream) {
            qCWarning(lcStreams) << "the recording of" << stream << "could not become a replay";
        });
    }

    bool start(QString* error) override {
        if (!service_.start()) {
            *error = "streams: " + service_.error();
            return false;
        }
        if (!media_.prepare()) {
            *error = "demo media: " + media_.error();
            service_.stop();
            return false;
        }
        const demo::DemoCatalogue catalogue = media_.catalogue();
        for (const int index : kAnchorClips) {
            const demo::DemoClip& clip = catalogue.lives[index];
            demoLives_.insert(clip.name);
            lives_.start(clip.name, clip.file);
        }
        return true;
    }

    void stop() override {
        lives_.stop();
        service_.stop();
    }

    QStringList addresses() const override {
        return {QStringLiteral("rtmp rtmp://127.0.0.1:%1/live").arg(service_.rtmpPort()),
                QStringLiteral("flv http://127.0.0.1:%1").arg(service_.flvPort()),
                QStringLiteral("hls http://127.0.0.1:%1/hls").arg(service_.httpPort())};
    }

    std::vector<DemoStream> demoStreams() const override {
        const demo::DemoCatalogue catalogue = media_.catalogue();
        std::vector<DemoStream> streams;
        for (const int index : kAnchorClips) {
            const demo::DemoClip& clip = catalogue.lives[index];
            streams.push_back({clip.name, clip.width, clip.height});
        }
        for (const demo::DemoReplay& replay : catalogue.replays) {
            const demo::DemoClip& clip = catalogue.lives[replay.clip];
            streams.push_back({replay.scid, clip.width, clip.height, true});
        }
        return streams;
    }

    StreamAddresses addressesFor(const QString& stream) const override {
        const auto kind = demoLives_.contains(stream) ? StreamService::Kind::Demo : StreamService::Kind::Live;
        const StreamService::Addresses addresses = service_.addressesFor(stream, kind);
        return {addresses.rtmpurl, addresses.playurl, addresses.m3u8url};
    }

    // Time 0 of a live's events is when its anchor starts publishing, as its recording's is.
    void liveStarted(const QString&) override {}
    void liveEnded(const QString& stream) override { service_.endLive(stream); }
    bool recordEvent(const QString& stream, const QJsonObject& event) override {
        return service_.recordEvent(stream, event) != 0;
    }
    QJsonArray eventWindow(const QString& stream, qint64 ts) override { return service_.eventWindow(stream, ts); }

    QStringList publishHosts(const QString& rtmpurl) const override {
        return hostsOf(service_.publishAddresses(rtmpurl));
    }
    QStringList playBases() const override { return service_.playBases(); }
    QStringList playHosts(const QString& base) const override { return service_.playBaseIps({base}).value(base); }

private:
    StreamService service_;
    demo::DemoMedia media_;
    demo::DemoLives lives_;
    QSet<QString> demoLives_;
};

qint64 nowMs() {
    return Clock::sharedInstance().now().toMSecsSinceEpoch();
}

} // namespace

std::unique_ptr<StreamHost> makeStreamHost(const StreamHost::Options& options) {
    return std::make_unique<RelayStreams>(options);
}

NoStreams::NoStreams(const QString& dataFolder) : events_(dataFolder + "/streams/replays") {}

std::vector<DemoStream> NoStreams::demoStreams() const {
    return {{"demo1"}, {"demo2"}, {"demo3"}, {"demo4", 640, 368}, {"replay1", 368, 640, true}};
}

StreamAddresses NoStreams::addressesFor(const QString& stream) const {
    StreamAddresses addresses{.rtmpurl = "rtmp://127.0.0.1:1935/live/" + stream,
                              .playurl = "http://127.0.0.1:8080/live/" + stream + ".flv"};
    if (ended_.contains(stream) || stream.startsWith("replay"))
        addresses.m3u8url = "http://127.0.0.1:8080/replays/" + stream + "/index.m3u8";
    return addresses;
}

void NoStreams::liveStarted(const QString& stream) {
    events_.begin(stream, nowMs());
}

bool NoStreams::recordEvent(const QString& stream, const QJsonObject& event) {
    return events_.record(stream, nowMs(), event) != 0;
}

QStringList NoStreams::publishHosts(const QString& rtmpurl) const {
    return rtmpurl.startsWith("rtmp://127.0.0.1:1935/live/") ? QStringList{"127.0.0.1:1935"} : QStringList{};
}

QStringList NoStreams::playBases() const {
    return {"http://127.0.0.1:8080/"};
}

QStringList NoStreams::playHosts(const QString& base) const {
    return playBases().contains(base) ? QStringList{"127.0.0.1:8080"} : QStringList{};
}

} // namespace backend
