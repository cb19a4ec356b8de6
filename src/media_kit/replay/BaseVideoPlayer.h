#pragma once

#include "platform/ZRLiveTimer.h"
#include "platform/media/ReplayPlayer.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <memory>

class QVideoSink;

/// Plays a recorded video (a local file or a network address): play, pause, stop and seek, once with a report of
/// its end or looping, muted if asked, with a periodic progress report. The launch screen's advertisement plays its
/// file through it once.
class BaseVideoPlayer : public QObject {
    Q_OBJECT

public:
    /// An item: a local file by its path, or a network address.
    struct Item {
        QString address;
        bool local = true;
    };

    explicit BaseVideoPlayer(QVideoSink* sink = nullptr, std::unique_ptr<Speaker> speaker = Speaker::create(),
                             QObject* parent = nullptr);
    ~BaseVideoPlayer() override;

    void setVideoSink(QVideoSink* sink) { player_.setVideoSink(sink); }

    void play();
    void pause();
    /// Pauses and goes back to the start.
    void stop();
    bool isPlaying() const { return player_.rate() != 0; }
    void seekToTime(std::chrono::milliseconds time) { player_.seek(time); }
    /// Taken by the next play(): faster or slower with the pitch kept.
    void setRate(double rate) { currentRate_ = rate; }
    double rate() const { return currentRate_; }

    /// Installs the item to play once, its end reported by didPlayToEnd(); an empty address removes the item.
    /// Playing starts with play().
    void setOncePlayWithPlayItem(const Item& item);
    /// Installs the item to play over and over.
    void setPlayItemWithEffect(const Item& item);
    /// Installs the item and applies the mute setting.
    void setVideoPlayItem(const Item& item);
    /// Loads a network address; only the latest of several loads is installed.
    void setVideoUrl(const QString& url) { setVideoPlayItem({url, false}); }
    void stopCurrentPlayItem();

    void setMuteSound(bool mute) { muteSound_ = mute; }
    void mute() { player_.setMuted(muteSound_); }

    /// Pauses when the application resigns being active, and reports both changes.
    void addPlayerObserver();
    void removeObserverForPlayer();
    ReplayPlayer& player() { return player_; }

signals:
    void doPlayed();
    void doPaused();
    void didPlayToEnd();
    void willResignActive();
    void didBecameActive();
    void progress(double fraction);
    void progressWithCurrent(double current, double duration);

private:
    enum class AtEnd { Stay, Report, Loop };

    void install(const Item& item, AtEnd atEnd);
    void updateProgress();

    ReplayPlayer player_;
    ZRLiveTimer progress_;
    AtEnd atEnd_ = AtEnd::Stay;
    double currentRate_ = 1.0;
    bool muteSound_ = false;
    bool wantsPlay_ = false;
    QList<QMetaObject::Connection> observers_;
};
