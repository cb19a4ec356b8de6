#pragma once

#include "creation/players/PreviewPlayer.h"

#include "platform/media/Speaker.h"

#include <QImage>

/// The plain preview: the edited item on one composition player, looping, with the music on a second one beside
/// it; the clip sound can be muted or balanced against the music, and an overlay is drawn over every picture at
/// its time. Main thread only.
class ZRVideoPlayer : public PreviewPlayer {
    Q_OBJECT

public:
    /// Speakers may be null: the players then keep time by the platform clock.
    ZRVideoPlayer(std::unique_ptr<Speaker> speaker, std::unique_ptr<Speaker> musicSpeaker, QObject* parent = nullptr);
    ~ZRVideoPlayer() override;

    /// Loops the item: at its end a pause and a play are reported and it starts again with the music.
    void setPlayItem(const media_edit::PlayerItem& item, const std::optional<media_edit::OverlayLayer>& overlay,
                     const QJsonArray& effects, int sourceType) override;
    /// Plays the item once and reports its end.
    void setOncePlayWithPlayItem(const std::optional<media_edit::PlayerItem>& item);
    /// Stays on the last picture at the end; the clip sound follows `muteSound`.
    void setVideoPlayItem(const media_edit::PlayerItem& item);
    void updateBGMPlayerItem(const std::optional<media_edit::PlayerItem>& item) override;
    void updateWithAnimatedLayer(const std::optional<media_edit::OverlayLayer>& overlay) override;
    void showOrHideAnimatedLayer(bool shown);

    void play() override;
    void pause() override;
    void stop() override;
    bool isPlaying() const override;
    /// Only the clip moves; the music keeps its place.
    void seekToTime(media_edit::MediaTime time) override;
    void seekToSecond(double seconds) override;
    void willResignActive() override;
    /// Only reported: playing does not resume by itself.
    void didBecomeActive() override;
    double currentPlayingTime() const override;
    std::shared_ptr<const media_edit::Asset> usedAsset() const override;
    std::optional<media_edit::PlayerItem> currentPlayerItem() const override { return player_.currentItem(); }
    void setVideoSink(QVideoSink* sink) override { player_.setVideoSink(sink); }

    bool muteSound = false;
    /// Silences the clip sound when `muteSound` is set, and gives it back when not.
    void mute();
    /// The clip sound at the intensity, the music at the rest.
    void setSoundMixIntensity(double intensity);
    /// The picture at the time, upright.
    QImage getImageAtSecond(double seconds) const;

    /// Taps and the foreground's comings and goings reach the player only once its owner asks for them.
    void addTapGesture() { setTouchEnabled(true); }
    void addPlayerObserver();
    void removeObserverForPlayer();

    media_edit::CompositionPlayer& player() { return player_; }
    media_edit::CompositionPlayer& bgmPlayer() { return bgmPlayer_; }

private:
    void addProgressObserver();
    void replaceEndObserver(std::function<void()> call);

    media_edit::CompositionPlayer player_;
    media_edit::CompositionPlayer bgmPlayer_;
    std::optional<media_edit::OverlayLayer> overlay_;
    int endObserver_ = 0;
    int progressObserver_ = 0;
    QMetaObject::Connection resignConnection_;
    QMetaObject::Connection activeConnection_;
};
