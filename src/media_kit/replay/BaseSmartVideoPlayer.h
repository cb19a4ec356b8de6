#pragma once

#include "platform/ZRLiveTimer.h"
#include "platform/media/ReplayPlayer.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <memory>

class QQuickItem;
class QVideoSink;

/// Plays a recorded video (a replay's address or a local file) and reports its whole playing life: loading started
/// and stopped, ready, failed, not playable, cancelled before loaded, rate changes, progress and the end. It plays by
/// itself once the item is ready, and stays stopped for good after stopCurrentPlayItem() until a new item is set.
class BaseSmartVideoPlayer : public QObject {
    Q_OBJECT
    Q_PROPERTY(QColor backgroundColor READ backgroundColor NOTIFY backgroundColorChanged)

public:
    explicit BaseSmartVideoPlayer(QVideoSink* sink = nullptr, std::unique_ptr<Speaker> speaker = Speaker::create(),
                                  QObject* parent = nullptr);
    ~BaseSmartVideoPlayer() override;

    void setVideoSink(QVideoSink* sink) { player_.setVideoSink(sink); }
    /// Network addresses only; a local recording goes through setVideoPath().
    void setVideoUrl(const QString& url);
    void setVideoPath(const QString& path);

    void play();
    void pause();
    /// Pauses and goes back to the start.
    void stop();
    void restart();
    void forcePlay();
    void forcePause();
    void doPlayOrPause();
    /// Scrubs to the time: playing pauses, and goes on only through stopScrubbing() or stopSeeking().
    void seekToTime(std::chrono::milliseconds time);
    void startScrubbing();
    void scrub(std::chrono::milliseconds time);
    void stopScrubbing();
    /// Ends a scrub, reporting loading until the new place plays.
    void stopSeeking();
    /// A single tap plays or pauses; a double tap is only reported.
    void playerTapped();
    void playerDoubleTapped() { emit doubleTapped(); }
    void stopCurrentPlayItem();
    void markAsStopped(bool stopped) { isStopped_ = stopped; }
    /// Plays faster or slower with the pitch kept; reported through rateChange().
    void setRate(double rate) { player_.setPlaybackRate(rate); }

    /// Seconds that must lie loaded beyond the current time for a stalled item to play on; 1 to begin with.
    void setPlayableBufferLength(float seconds);
    float playableBufferLength() const { return playableBufferLength_; }
    /// Seconds loaded: where the loaded range ends; 0 without an item.
    float calcLoadedDuration() const;
    /// Transparent until a little of the item has loaded, then black behind the picture.
    QColor backgroundColor() const { return backgroundColor_; }

    /// The item that shows the picture, for goodRectToPlay().
    void setViewItem(QQuickItem* item);
    /// Whether the view is where playing is worth it: in the window that has the focus, and not scrolled far
    /// above its top.
    bool goodRectToPlay() const;

    /// Stops listening to the application's changes of activity; the owner calls it before letting the view go.
    void removeObserverForPlayer();

    bool isPlaying() const { return player_.rate() != 0; }
    bool isStopped() const { return isStopped_; }
    bool isLoading() const { return isLoading_; }
    bool isScrubbing() const { return scrubbing_; }
    bool isSeeking() const { return player_.isSeeking(); }
    bool hasItem() const { return player_.hasItem(); }
    /// In seconds; not a number without an item.
    double durationSeconds() const;
    double currentSeconds() const;
    ReplayPlayer& player() { return player_; }

signals:
    void doPlayed();
    void doPaused();
    void didPlayToEnd();
    /// The application stops being active: playing was force-paused just before.
    void willResignActive();
    void didBecameActive();
    void progress(double fraction);
    void progressWithCurrent(double current, double duration);
    void failedWithError(const QString& error);
    void assetNotPlayable();
    void cancelBeforeLoaded();
    void readyToPlay();
    void startLoading();
    void stopLoading();
    void rateChange(int rate);
    void needReload();
    void needStop();
    void singleTapped();
    void doubleTapped();
    void backgroundColorChanged();

private:
    void setLoading(bool loading);
    void reportProgress();
    void setBackgroundColor(const QColor& color);

    ReplayPlayer player_;
    ZRLiveTimer progress_;
    bool playing_ = false;
    bool isStopped_ = false;
    bool isLoading_ = false;
    bool scrubbing_ = false;
    bool shouldPlayAfterScrubbing_ = false;
    float playableBufferLength_ = 1.0F;
    QColor backgroundColor_ = Qt::transparent;
    QPointer<QQuickItem> viewItem_;
    QList<QMetaObject::Connection> observers_;
};

/// The live room's replay view: the smart player with nothing of its own.
class ZRReplayVideoPlayer : public BaseSmartVideoPlayer {
    Q_OBJECT

public:
    using BaseSmartVideoPlayer::BaseSmartVideoPlayer;
};
