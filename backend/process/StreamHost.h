#pragma once

#include "backend/api/Areas.h"
#include "backend/api/Demo.h"
#include "backend/demo/DemoMedia.h"
#include "backend/streams/StreamService.h"

#include <QHash>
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
        QString demoMedia; ///< a stock of demo media made beforehand (demo::DemoMedia), or empty
    };

    /// False, with the reason, when the relay cannot run. The demo's pictures and gift packs exist afterwards.
    virtual bool start(QString* error) = 0;
    virtual void stop() = 0;

    /// The lines the process prints for the host when ready, "NAME ADDRESS" each ("rtmp rtmp://127.0.0.1:1935/live").
    virtual QStringList addresses() const = 0;
    /// What the demo's records point at: its streams, pictures and gifts.
    virtual DemoContent demo() const = 0;
    /// Makes the rest of the demo's media (clips and replays, whose people are the members named) and starts the
    /// demo lives; false, with the reason, when something could not be made.
    virtual bool startDemo(const QHash<QString, qint64>& membersByNickname, QString* error) = 0;
};

/// The relay of backend/streams with the demo media of backend/demo.
std::unique_ptr<StreamHost> makeStreamHost(const StreamHost::Options& options);

/// The demo's content as the catalogue of the demo media describes it, with the given streams.
DemoContent demoContent(const demo::DemoCatalogue& catalogue, std::vector<DemoStream> streams);

/// A host without a relay, for tests of the HTTP side: the addresses it hands out lead nowhere and no stream is
/// played, but it draws the demo's pictures and keeps replay events as the relay does, taking a live's time 0 from
/// its creation.
class NoStreams : public StreamHost {
public:
    /// With a stock of demo media made beforehand, its pictures are copied from there.
    explicit NoStreams(const QString& dataFolder, const QString& demoMedia = {});

    bool start(QString* error) override;
    void stop() override {}
    QStringList addresses() const override { return {}; }
    DemoContent demo() const override;
    bool startDemo(const QHash<QString, qint64>&, QString*) override { return true; }

    StreamAddresses addressesFor(const QString& stream) const override;
    void liveStarted(const QString& stream) override;
    /// Every live counts as recorded but those named by neverPublished().
    bool liveEnded(const QString& stream) override;
    void liveDeleted(const QString& stream) override;
    /// Stands for an anchor who never published the stream.
    void neverPublished(const QString& stream) { unpublished_.insert(stream); }
    /// Stands for an ended live whose recording could not become its replay.
    void failReplay(const QString& stream);
    bool recordEvent(const QString& stream, const QJsonObject& event) override;
    QJsonArray eventWindow(const QString& stream, qint64 ts) override { return service_.eventWindow(stream, ts); }
    QStringList publishHosts(const QString& rtmpurl) const override;
    QStringList playBases() const override;
    QStringList replayBases() const override { return {"http://127.0.0.1:8080/replays"}; }
    QStringList playHosts(const QString& base) const override;

private:
    StreamService service_; ///< never started: its files, folders and events only
    demo::DemoMedia media_;
    QSet<QString> ended_; ///< the streams that have a replay
    QSet<QString> unpublished_;
};

} // namespace backend
