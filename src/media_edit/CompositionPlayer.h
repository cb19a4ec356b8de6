#pragma once

#include "media_edit/AssetReader.h"
#include "media_edit/OverlayLayer.h"

#include "platform/media/Speaker.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>

class QVideoSink;

namespace media_edit {

/// What a player plays: an asset with how its pictures are drawn and its sound mixed.
struct PlayerItem {
    std::shared_ptr<const Asset> asset;
    std::optional<VideoComposition> videoComposition;
    std::optional<AudioMix> audioMix;
};

class PlayerEngine;

/// Plays an item at rate 0 or 1. A worker thread reads ahead into a small bounded queue of pictures and feeds the
/// speaker; the main thread only takes what is due and never waits for the decoder. Time runs from the speaker
/// while the item has sound and a speaker plays it, else from the platform clock. Pictures go to a video sink,
/// or are pulled with hasNewFrame()/copyFrame(). Observers and completions run on the main thread.
class CompositionPlayer : public QObject {
    Q_OBJECT

public:
    enum class Status { Unknown, ReadyToPlay, Failed };
    Q_ENUM(Status)

    /// The speaker may be null: the player then keeps time by the platform clock.
    explicit CompositionPlayer(std::unique_ptr<Speaker> speaker, QObject* parent = nullptr);
    ~CompositionPlayer() override;

    /// Replaces what plays; status goes to Unknown, then ReadyToPlay or Failed. The rate stays.
    void replaceCurrentItem(std::optional<PlayerItem> item);
    const std::optional<PlayerItem>& currentItem() const { return item_; }
    Status status() const { return status_; }
    QString error() const { return error_; }

    /// 0 pauses, anything else plays at 1.
    void setRate(double rate);
    double rate() const { return rate_; }
    void play() { setRate(1); }
    void pause() { setRate(0); }
    void setVolume(double volume);
    double volume() const { return volume_; }

    MediaTime currentTime() const;
    MediaTime duration() const;

    /// Moves to the exact time (clamped to the item). The completion comes exactly once: true when the picture
    /// there is ready, false when another seek or item replaced this one first.
    void seek(MediaTime time, std::function<void(bool finished)> completion = {});

    /// Calls at every multiple of the interval that playing passes, and after a seek or a jump.
    int addPeriodicTimeObserver(MediaTime interval, std::function<void(MediaTime)> call);
    /// Calls when playing reaches the end of the item.
    int addEndObserver(std::function<void()> call);
    void removeTimeObserver(int token);

    /// Whether a picture not yet taken is due at that time.
    bool hasNewFrame(MediaTime time) const;
    /// Takes the latest picture due at the time, dropping older ones; nothing when none is new.
    std::optional<VideoFrame> copyFrame(MediaTime time);

    /// The sink that shows the pictures as they fall due, each with its media time as its start time in
    /// microseconds. It must outlive its use here or be unset first.
    void setVideoSink(QVideoSink* sink);
    /// Drawn over every picture handed to the sink, at that picture's media time, so it keeps step with playing.
    void setOverlay(std::optional<OverlayLayer> overlay) { overlay_ = std::move(overlay); }
    const std::optional<OverlayLayer>& overlay() const { return overlay_; }
    /// The speaker, or null. Tests record what it played.
    Speaker* speaker() const;
    /// Pictures handed to the sink since the item started, and how many of them came later than one frame.
    std::int64_t framesShown() const { return framesShown_; }
    std::int64_t framesLate() const { return framesLate_; }

signals:
    void statusChanged(media_edit::CompositionPlayer::Status status);
    void rateChanged(double rate);
    void playedToEnd();

private:
    struct Observer;

    void tick();
    void onReady(std::uint64_t generation, bool ok, const QString& error);
    void onSeekDone(std::uint64_t generation, std::uint64_t seek);
    void firePeriodic(bool always);
    void restartClock(MediaTime at);
    void scheduleTick();

    std::shared_ptr<PlayerEngine> engine_;
    std::optional<PlayerItem> item_;
    Status status_ = Status::Unknown;
    QString error_;
    double rate_ = 0;
    double volume_ = 1;
    QVideoSink* sink_ = nullptr;
    std::optional<OverlayLayer> overlay_;
    std::vector<std::shared_ptr<Observer>> observers_;
    int nextToken_ = 1;
    std::function<void(bool)> pendingSeek_;
    std::uint64_t seekSerial_ = 0;
    bool ended_ = false;
    std::int64_t framesShown_ = 0;
    std::int64_t framesLate_ = 0;
    struct Timer;
    std::unique_ptr<Timer> timer_;
};

} // namespace media_edit
