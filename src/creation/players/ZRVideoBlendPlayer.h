#pragma once

#include "creation/players/PreviewPlayer.h"

#include <QPointer>

#include <atomic>
#include <memory>

class QNTVBDisplayView;
class QNTVBPlayer;

/// The effect preview: the video engine's process-wide player plays the edited item through the effect
/// configuration into a display view, with the clips' own sound and the music in separate sound slots. Loads run
/// on the engine player's queue, in the order they are given; progress is reported from that queue.
class ZRVideoBlendPlayer : public PreviewPlayer {
    Q_OBJECT

public:
    explicit ZRVideoBlendPlayer(QObject* parent = nullptr);
    ~ZRVideoBlendPlayer() override;

    /// The view the engine draws into; the newest effect preview takes the engine's picture.
    void setDisplayView(QNTVBDisplayView* view);
    /// Gives the engine's picture back to this preview's view.
    void relinkDisplayView();

    void setSoundAssets(const std::shared_ptr<const media_edit::Asset>& clipSound,
                        const std::shared_ptr<const media_edit::Asset>& mixedSound) override;
    /// A source type outside the three gives the engine no source: nothing plays.
    void setPlayItem(const media_edit::PlayerItem& item, const std::optional<media_edit::OverlayLayer>& overlay,
                     const QJsonArray& effects, int sourceType) override;
    void play() override;
    void pause() override;
    /// The engine's full clean-up, reported as a pause.
    void stop() override;
    bool isPlaying() const override;
    void seekToTime(media_edit::MediaTime time) override;
    void seekToSecond(double seconds) override;
    void updateWithAnimatedLayer(const std::optional<media_edit::OverlayLayer>& overlay) override;
    void updateBGMPlayerItem(const std::optional<media_edit::PlayerItem>& item) override;
    void willResignActive() override;
    /// Back in front the engine has dropped what it showed: the preview must be loaded again.
    void didBecomeActive() override;
    double currentPlayingTime() const override { return currentPlayingTime_->load(); }
    std::shared_ptr<const media_edit::Asset> usedAsset() const override;
    void setOriginalSoundTrackOn(bool on) override;
    void setBackgroundSoundTrackOn(bool on) override;
    /// The effect preview's pictures go to its display view, not to a sink.
    void setVideoSink(QVideoSink*) override {}

    const std::optional<media_edit::OverlayLayer>& overlay() const { return overlay_; }
    QJsonArray getPlayerEffectArray() const;

signals:
    void overlayChanged();

private:
    class Reports;

    QNTVBPlayer& applyer_;
    /// Written by the engine's reports on its queue.
    std::shared_ptr<std::atomic<double>> currentPlayingTime_ = std::make_shared<std::atomic<double>>(0);
    std::shared_ptr<Reports> reports_;
    QPointer<QNTVBDisplayView> display_;
    std::shared_ptr<const media_edit::Asset> clipSound_;
    std::shared_ptr<const media_edit::Asset> mixedSound_;
    std::shared_ptr<const media_edit::Asset> usedAsset_;
    std::optional<media_edit::OverlayLayer> overlay_;
};
