/*
 * Puts one interface before either kind of preview and becomes an inert shell when it holds none.
 * Most calls go straight through, but loading also hides the poster and remembers the effects, and
 * the sound switches pass only for the effect type. The display view and overlay are reached by
 * casting the inner player to the effect preview. Showing and hiding the poster also switches taps
 * off and on.
 */
#include "creation/players/ZRVideoSuperPlayer.h"

#include "creation/players/ZRVideoBlendPlayer.h"
#include "platform/media/Signals.h"

#include "video_engine/gl/QNTVBGPUView.h"

#include <QBuffer>
#include <QVideoSink>

using namespace media_edit;

ZRVideoSuperPlayer::ZRVideoSuperPlayer(int playerType, std::unique_ptr<PreviewPlayer> inner, QObject* parent)
    : QObject(parent), playerType_(playerType) {
    // For another type the passed player is not kept and is destroyed with the argument, though
    // playerType() still returns the given number.
    if (playerType != Effect && playerType != Normal)
        return;
    inner_ = std::move(inner);
    if (!inner_)
        return;
    // Signals are wired straight to signals. didPlayToEnd, resignedActive and becameActive are not
    // relayed, so a listener that needs them has to connect to inner().
    connect(inner_.get(), &PreviewPlayer::didPlay, this, &ZRVideoSuperPlayer::didPlay);
    connect(inner_.get(), &PreviewPlayer::didPause, this, &ZRVideoSuperPlayer::didPause);
    connect(inner_.get(), &PreviewPlayer::progress, this, &ZRVideoSuperPlayer::progress);
    // The cast tests the object's real class, not playerType_, and gives null for the plain
    // player.
    if (auto* blend = qobject_cast<ZRVideoBlendPlayer*>(inner_.get()))
        connect(blend, &ZRVideoBlendPlayer::overlayChanged, this, &ZRVideoSuperPlayer::overlayChanged);
}

ZRVideoSuperPlayer::~ZRVideoSuperPlayer() = default;

void ZRVideoSuperPlayer::setPlayItem(const PlayerItem& item, const std::optional<OverlayLayer>& overlay,
                                     const QJsonArray& effects, int sourceType) {
    hideImageForVideo();
    // Kept even without an inner player, so getPlayerEffectArray() returns what was last asked for
    // rather than what the engine holds.
    videoEffectArray_ = effects;
    if (inner_)
        inner_->setPlayItem(item, overlay, effects, sourceType);
}

void ZRVideoSuperPlayer::setOriginalSoundAsset(const std::shared_ptr<const Asset>& clipSound,
                                               const std::shared_ptr<const Asset>& mixedSound) {
    // Call this before setPlayItem(), since the effect preview reads the sounds only while
    // loading.
    if (inner_ && playerType_ == Effect)
        inner_->setSoundAssets(clipSound, mixedSound);
}

std::optional<PlayerItem> ZRVideoSuperPlayer::getCurrentPlayerItem() const {
    // The effect preview keeps the base class's default, so it yields no item here either.
    return inner_ ? inner_->currentPlayerItem() : std::nullopt;
}

void ZRVideoSuperPlayer::play() {
    if (inner_)
        inner_->play();
}

void ZRVideoSuperPlayer::pause() {
    if (inner_)
        inner_->pause();
}

void ZRVideoSuperPlayer::stop() {
    if (inner_)
        inner_->stop();
}

void ZRVideoSuperPlayer::seekToTime(MediaTime time) {
    if (inner_)
        inner_->seekToTime(time);
}

void ZRVideoSuperPlayer::seekToSecond(double seconds) {
    if (inner_)
        inner_->seekToSecond(seconds);
}

void ZRVideoSuperPlayer::willResignActive() {
    if (inner_)
        inner_->willResignActive();
}

void ZRVideoSuperPlayer::didBecomeActive() {
    // After this an effect preview has no used asset, and the host must call setPlayItem() again
    // before playing.
    if (inner_)
        inner_->didBecomeActive();
}

void ZRVideoSuperPlayer::updateWithAnimatedLayer(const std::optional<OverlayLayer>& overlay) {
    if (inner_)
        inner_->updateWithAnimatedLayer(overlay);
}

void ZRVideoSuperPlayer::updateBGMPlayerItem(const std::optional<PlayerItem>& item) {
    if (inner_)
        inner_->updateBGMPlayerItem(item);
}

void ZRVideoSuperPlayer::setOriginalSoundTrackOn(bool on) {
    if (inner_ && playerType_ == Effect)
        inner_->setOriginalSoundTrackOn(on);
}

void ZRVideoSuperPlayer::setBackgroundSoundTrackOn(bool on) {
    if (inner_ && playerType_ == Effect)
        inner_->setBackgroundSoundTrackOn(on);
}

bool ZRVideoSuperPlayer::isPlaying() const {
    return inner_ && inner_->isPlaying();
}

double ZRVideoSuperPlayer::currentPlayingTime() const {
    return inner_ ? inner_->currentPlayingTime() : 0;
}

std::shared_ptr<const Asset> ZRVideoSuperPlayer::usedAsset() const {
    return inner_ ? inner_->usedAsset() : nullptr;
}

void ZRVideoSuperPlayer::setImage(const QImage& image) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    // A data URL lets QML show the poster from a string property, with no file or image provider.
    posterSource_ = QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
    posterVisible_ = true;
    if (inner_)
        inner_->setTouchEnabled(false);
    // Sent after both fields are set, because posterVisible and posterSource share this signal.
    emit posterChanged();
}

void ZRVideoSuperPlayer::hideImageForVideo() {
    // Done before the early return, so loading turns taps on even if no poster was showing,
    // including for a plain player that started with them off.
    if (inner_)
        inner_->setTouchEnabled(true);
    // Only a visible poster causes a signal; its source text stays stored.
    if (!std::exchange(posterVisible_, false))
        return;
    emit posterChanged();
}

void ZRVideoSuperPlayer::setTouchEnabled(bool enabled) {
    // Lasts until the next setImage() or hideImageForVideo(), which set the same switch.
    if (inner_)
        inner_->setTouchEnabled(enabled);
}

void ZRVideoSuperPlayer::playerTapped() {
    if (inner_)
        inner_->playerTapped();
}

void ZRVideoSuperPlayer::setVideoSink(QObject* sink) {
    // Matters for the plain player; the effect preview ignores the sink.
    if (inner_)
        inner_->setVideoSink(media_signals::videoSink(sink));
}

void ZRVideoSuperPlayer::setDisplayView(QObject* view) {
    if (auto* blend = qobject_cast<ZRVideoBlendPlayer*>(inner_.get()))
        blend->setDisplayView(qobject_cast<QNTVBDisplayView*>(view));
}

void ZRVideoSuperPlayer::relinkDisplayView() {
    if (auto* blend = qobject_cast<ZRVideoBlendPlayer*>(inner_.get()))
        blend->relinkDisplayView();
}

std::optional<OverlayLayer> ZRVideoSuperPlayer::laidOverlay() const {
    if (auto* blend = qobject_cast<ZRVideoBlendPlayer*>(inner_.get()))
        return blend->overlay();
    // The plain player draws its overlay into its own pictures, so returning none keeps
    // KitOverlayView from drawing it twice.
    return std::nullopt;
}
