#pragma once

#include "media_edit/CompositionPlayer.h"
#include "media_edit/OverlayLayer.h"

#include <QJsonArray>
#include <QObject>

#include <memory>
#include <optional>

class QVideoSink;

/// What shows the kit's edited video: the effect preview, which the video engine draws, or the plain one. Both
/// report playing, pausing and progress with these signals; the switching player holds either.
class PreviewPlayer : public QObject {
    Q_OBJECT

public:
    /// How an effect preview reads its source: a clock only, seekable pictures, or plain pictures.
    enum SourceType { TimeStamp = 0, Seekable = 1, Plain = 2 };

    using QObject::QObject;

    /// Loads the item, with its overlay drawn in step, and the effects to apply (for the players that apply them).
    virtual void setPlayItem(const media_edit::PlayerItem& item, const std::optional<media_edit::OverlayLayer>& overlay,
                             const QJsonArray& effects, int sourceType) = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    /// A pause (reported) and back to the start.
    virtual void stop() = 0;
    virtual bool isPlaying() const = 0;
    virtual void seekToTime(media_edit::MediaTime time) = 0;
    virtual void seekToSecond(double seconds) = 0;
    virtual void updateWithAnimatedLayer(const std::optional<media_edit::OverlayLayer>& overlay) = 0;
    virtual void updateBGMPlayerItem(const std::optional<media_edit::PlayerItem>& item) = 0;
    virtual void willResignActive() = 0;
    virtual void didBecomeActive() = 0;
    /// Play position in seconds.
    virtual double currentPlayingTime() const = 0;
    virtual std::shared_ptr<const media_edit::Asset> usedAsset() const = 0;
    /// The item that plays, for the players that keep one.
    virtual std::optional<media_edit::PlayerItem> currentPlayerItem() const { return std::nullopt; }
    /// The clips' own sound and the music, for the players that keep them apart.
    virtual void setOriginalSoundTrackOn(bool) {}
    virtual void setBackgroundSoundTrackOn(bool) {}
    virtual void setSoundAssets(const std::shared_ptr<const media_edit::Asset>& /*clipSound*/,
                                const std::shared_ptr<const media_edit::Asset>& /*mixedSound*/) {}
    /// Where the pictures go.
    virtual void setVideoSink(QVideoSink* sink) = 0;

    /// A tap on the picture: plays a paused preview and pauses a playing one, unless taps are off.
    void playerTapped();
    void setTouchEnabled(bool enabled) { touchEnabled_ = enabled; }
    bool touchEnabled() const { return touchEnabled_; }

signals:
    void didPlay();
    void didPause();
    /// The fraction played, 0 to 1.
    void progress(double fraction);
    void didPlayToEnd();
    void resignedActive();
    void becameActive();

private:
    bool touchEnabled_ = true;
};
