#pragma once

#include "creation/players/PreviewPlayer.h"

#include <QImage>
#include <QtQmlIntegration>

#include <memory>

/// The kit's preview as a host screen shows it: one inner player chosen once by type (0 the effect preview, 1 the
/// plain one, anything else none), every operation forwarded to it and its reports passed on, the last effect
/// configuration kept, and a poster that covers the picture until the video shows.
class ZRVideoSuperPlayer : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the editing kit")
    Q_PROPERTY(bool posterVisible READ posterVisible NOTIFY posterChanged)
    Q_PROPERTY(QString posterSource READ posterSource NOTIFY posterChanged)
    Q_PROPERTY(int playerType READ playerType CONSTANT)

public:
    enum PlayerType { Effect = 0, Normal = 1 };

    /// `inner` is the player of the type; without one (or for another type) every operation does nothing.
    ZRVideoSuperPlayer(int playerType, std::unique_ptr<PreviewPlayer> inner, QObject* parent = nullptr);
    ~ZRVideoSuperPlayer() override;

    int playerType() const { return playerType_; }
    PreviewPlayer* inner() const { return inner_.get(); }

    void setPlayItem(const media_edit::PlayerItem& item, const std::optional<media_edit::OverlayLayer>& overlay,
                     const QJsonArray& effects, int sourceType = PreviewPlayer::Plain);
    void setOriginalSoundAsset(const std::shared_ptr<const media_edit::Asset>& clipSound,
                               const std::shared_ptr<const media_edit::Asset>& mixedSound);
    const QJsonArray& getPlayerEffectArray() const { return videoEffectArray_; }
    std::optional<media_edit::PlayerItem> getCurrentPlayerItem() const;

    Q_INVOKABLE void play();
    Q_INVOKABLE void pause();
    void stop();
    void seekToTime(media_edit::MediaTime time);
    void seekToSecond(double seconds);
    void willResignActive();
    void didBecomeActive();
    void updateWithAnimatedLayer(const std::optional<media_edit::OverlayLayer>& overlay);
    void updateBGMPlayerItem(const std::optional<media_edit::PlayerItem>& item);
    void setOriginalSoundTrackOn(bool on);
    void setBackgroundSoundTrackOn(bool on);
    bool isPlaying() const;
    double currentPlayingTime() const;
    std::shared_ptr<const media_edit::Asset> usedAsset() const;

    /// Covers the picture; taps do nothing while it shows.
    void setImage(const QImage& image);
    void hideImageForVideo();
    bool posterVisible() const { return posterVisible_; }
    QString posterSource() const { return posterSource_; }

    /// Whether taps reach the inner player.
    void setTouchEnabled(bool enabled);
    Q_INVOKABLE void playerTapped();
    Q_INVOKABLE void setVideoSink(QObject* sink);
    /// The engine's display view, for the effect preview.
    Q_INVOKABLE void setDisplayView(QObject* view);
    void relinkDisplayView();
    /// What the effect preview lays over its picture, and where it stands; the plain one draws its own.
    std::optional<media_edit::OverlayLayer> laidOverlay() const;

signals:
    void didPlay();
    void didPause();
    void progress(double fraction);
    void posterChanged();
    void overlayChanged();

private:
    const int playerType_;
    std::unique_ptr<PreviewPlayer> inner_;
    QJsonArray videoEffectArray_;
    bool posterVisible_ = false;
    QString posterSource_;
};
