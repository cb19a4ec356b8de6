#pragma once

#include "media_kit/replay/BaseSmartVideoPlayer.h"
#include "media_kit/room/ZRSharedLivePlayer.h"

#include <QPointer>
#include <QString>

#include <chrono>
#include <memory>

class QVideoSink;
class SystemEvents;

/// The live room's player: a running live through the shared pre-playing player, a replay through a replay player
/// of its own. Whatever plays underneath, the room sees one set of operations and one series of room statuses.
///
/// A live wrapper only ever stops, clears or restarts the stream it started or took over: once another room has
/// started the shared player on something else, this one leaves it alone.
class ZRLivePlayer : public ZRSharedLivePlayerDelegate {
    Q_OBJECT

public:
    enum Type : quint64 { Kind1 = 1, Replay = 2, Kind3 = 3, Live = 4 };
    enum Status : qint64 {
        Other = 0,
        Connecting = 1,
        Ready = 2,
        Loading = 3,
        AudioPlaying = 4,
        Playing = 5,
        Paused = 6,
        Ended = 7,
        Failed = 8,
        NotFound = 9,
    };
    static constexpr double kLiveDuration = 99999999;

    /// What a wrapper plays through, handed in by whoever makes it: a live needs the shared player, the kinds that
    /// build no player follow the system's foreground; a replay needs neither.
    struct Services {
        ZRSharedLivePlayer* shared = nullptr;
        SystemEvents* system = nullptr;
    };

    ZRLivePlayer(QVideoSink* host, const QString& url, quint64 type, Services services, bool hasPrePlayed = false,
                 QObject* parent = nullptr);
    ~ZRLivePlayer() override;

    quint64 getPlayerType() const { return playerType_; }

    /// Replays only.
    void play();
    void pause();
    void doPlayOrPause();
    /// A replay that played to its end opens its address again and plays from the start.
    void replayFromStart();
    void seekToTime(std::chrono::milliseconds time);
    /// A replay's duration in seconds (not a number without an item); a live's is kLiveDuration.
    double getDurationSeconds() const;

    void stop();
    void clean();
    bool isClean() const;
    void clearDisplay();
    void restart();
    void startNMLWithUrl(const QString& url);

    /// The room status of the shared player's last event; Other for a wrapper without the shared player.
    qint64 getCurrentStatus() const;
    static qint64 getStatusWithEventID(int code);
    /// Tells the room at once.
    void callbackStatus(qint64 status) { emit statusDidChange(this, status); }
    void prePlayUrl(const QString& url);

    void startPlayer() {}
    void buildKind1Player() {}
    void buildKind3Player() {}

    /// Bound to the shared player for as long as that lives: a wrapper whose room outlives the player touches nothing.
    bool isBound() const { return nmlPlayerMode_ == 1 && shared_; }
    /// The shared player this live wrapper is bound to; null for a replay, or once the shared player has gone.
    ZRSharedLivePlayer* shared() const { return shared_.data(); }
    /// Whether the shared player still plays the stream that this wrapper started or took over.
    bool ownsStream() const;
    ZRReplayVideoPlayer* replayPlayer() const { return replyPlayer_.get(); }
    QString url() const { return theURL_; }

signals:
    /// What the room hears of its player; whoever connects here is the wrapper's delegate.
    void statusDidChange(ZRLivePlayer* player, qint64 status);
    void playerProgressWithCurrent(double current, double duration);

private:
    void onEventCallback(int code, const QString& msg) override;
    void queueStart();
    void buildReplay(QVideoSink* host);

    const quint64 playerType_;
    qint64 nmlPlayerMode_ = 0;
    QPointer<ZRSharedLivePlayer> shared_;
    QPointer<QVideoSink> playerView_;
    std::unique_ptr<ZRReplayVideoPlayer> replyPlayer_;
    QString theURL_;
    /// The shared player's start that this wrapper owns; 0 before its queued start has run.
    quint64 ownedStart_ = 0;
    bool replayEnded_ = false;
};
