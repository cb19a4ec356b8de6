#pragma once

#include "backend/api/Areas.h"
#include "backend/api/Demo.h"
#include "backend/streams/ReplayEvents.h"

#include <QSet>
#include <QStringList>

#include <memory>
#include <vector>

namespace backend {

/// What the stream relay and the demo media add to the process: the relay itself (nginx with its RTMP module,
/// HTTP-FLV, recordings and replays), and the demo lives that loop their clips into it.
///
/// The process calls start() before it serves anything and stop() when it quits; the host must leave no process
/// of its own behind, even when this one is killed (its children are started with a parent-death signal for that).
class StreamHost : public LiveStreams {
public:
    struct Options {
        QString dataFolder;   ///< the process's --data folder; the host keeps what it needs below it
        quint16 rtmpPort = 0; ///< 0 for a free port, for each of these
        quint16 hlsPort = 0;
        quint16 flvPort = 0;
    };

    /// False, with the reason, when the relay cannot run.
    virtual bool start(QString* error) = 0;
    virtual void stop() = 0;

    /// The lines the process prints for the host when ready, "NAME ADDRESS" each ("rtmp rtmp://127.0.0.1:1935/live").
    virtual QStringList addresses() const = 0;
    /// The streams the demo lives and replays show, in order; the first four are the demo anchors' lives. Their
    /// media exist once start() has succeeded.
    virtual std::vector<DemoStream> demoStreams() const = 0;
};

/// The relay of backend/streams with the demo media of backend/demo.
std::unique_ptr<StreamHost> makeStreamHost(const StreamHost::Options& options);

/// A host without a relay, for tests of the HTTP side: the addresses it hands out lead nowhere and nothing is
/// started, but it keeps replay events as the relay does, taking a live's time 0 from its creation.
class NoStreams : public StreamHost {
public:
    explicit NoStreams(const QString& dataFolder);

    bool start(QString*) override { return true; }
    void stop() override {}
    QStringList addresses() const override { return {}; }
    std::vector<DemoStream> demoStreams() const override;

    StreamAddresses addressesFor(const QString& stream) const override;
    void liveStarted(const QString& stream) override;
    void liveEnded(const QString& stream) override { ended_.insert(stream); }
    bool recordEvent(const QString& stream, const QJsonObject& event) override;
    QJsonArray eventWindow(const QString& stream, qint64 ts) override { return events_.window(stream, ts); }
    QStringList publishHosts(const QString& rtmpurl) const override;
    QStringList playBases() const override;
    QStringList playHosts(const QString& base) const override;

private:
    ReplayEvents events_;
    QSet<QString> ended_;
};

} // namespace backend
