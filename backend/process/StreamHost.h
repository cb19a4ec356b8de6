#pragma once

#include "backend/api/Areas.h"
#include "backend/api/Demo.h"

#include <QStringList>

#include <memory>
#include <vector>

namespace backend {

/// What the stream relay and the demo media add to the process. The relay (nginx with its RTMP module) and the
/// demo media live in backend/streams and backend/demo; when that target is built, the process gets its host from
/// makeStreamHost(), else it runs with a host that streams nothing.
///
/// The process calls start() before it serves anything and stop() when it quits; the host must leave no process
/// of its own behind, even when this one is killed (nginx is started with a parent-death signal for that).
class StreamHost {
public:
    struct Options {
        QString dataFolder;   ///< the process's --data folder; the host keeps what it needs below it
        QString filesFolder;  ///< served as /files/NAME by the API: gift packs "gift-ID.zip" go here
        quint16 rtmpPort = 0; ///< 0 for a free port
        quint16 hlsPort = 0;  ///< 0 for a free port
    };

    virtual ~StreamHost() = default;

    /// False, with the reason, when the relay cannot run.
    virtual bool start(QString* error) = 0;
    virtual void stop() = 0;

    /// Where lives publish and play once started. A live's stream is named by its scid (a demo live's by its
    /// DemoStream name): it publishes to publish + "/" + name, plays from play + "/" + name, and its recording is
    /// served as hls + "/" + name + ".m3u8".
    virtual StreamBases bases() const = 0;
    /// The lines the process prints for the host when ready, "NAME ADDRESS" each ("rtmp rtmp://127.0.0.1:1935").
    virtual QStringList addresses() const = 0;
    /// The streams the demo lives and replays show, in order; the first four are the demo anchors' lives.
    virtual std::vector<DemoStream> demoStreams() const = 0;
};

/// The relay of backend/streams.
std::unique_ptr<StreamHost> makeStreamHost(const StreamHost::Options& options);

/// A host without a relay: the addresses it hands out lead nowhere, and nothing is started.
class NoStreams : public StreamHost {
public:
    bool start(QString*) override { return true; }
    void stop() override {}
    StreamBases bases() const override;
    QStringList addresses() const override { return {}; }
    std::vector<DemoStream> demoStreams() const override;
};

} // namespace backend
