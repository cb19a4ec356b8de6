#pragma once

#include "platform/ZRLiveTimer.h"
#include "platform/media/ReplayPlayer.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <memory>

class QVideoSink;

/// Plays a recorded video (a replay's address or a local file) and reports its whole playing life: loading started
/// and stopped, ready, failed, not playable, cancelled before loaded, rate changes, progress and the end. It plays by
/// itself once the item is ready, and stays stopped for good after stopCurrentPlayItem() until a new item is set.
class BaseSmartVideoPlayer : public QObject {
    Q_OBJECT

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

private:
    void setLoading(bool loading);
    void reportProgress();

    ReplayPlayer player_;
    ZRLiveTimer progress_;
    bool playing_ = false;
    bool isStopped_ = false;
    bool isLoading_ = false;
    bool scrubbing_ = false;
    bool shouldPlayAfterScrubbing_ = false;
};

/// The live room's replay view: the smart player with nothing of its own.
class ZRReplayVideoPlayer : public BaseSmartVideoPlayer {
    Q_OBJECT

public:
    using BaseSmartVideoPlayer::BaseSmartVideoPlayer;
};
