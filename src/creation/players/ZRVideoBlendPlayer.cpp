/*
 * Adapts the engine's shared player to the preview interface. Loading turns the item into a movie
 * of the requested source type, then hands over sound, effects, delegate and view before preparing
 * playback. Time and progress come back through a delegate held by shared pointer, while the
 * overlay is only stored here and announced by signal for a view to draw.
 */
#include "creation/players/ZRVideoBlendPlayer.h"

#include "video_engine/gl/QNTVBGPUView.h"
#include "video_engine/player/QNTVBPlayer.h"
#include "video_engine/sources/QNTVBMovie.h"

using namespace media_edit;

/// The engine player's delegate: it lives as long as the preview, and reports from the player queue.
class ZRVideoBlendPlayer::Reports : public QNTVBPlayerDelegate {
public:
    Reports(ZRVideoBlendPlayer* owner, std::shared_ptr<std::atomic<double>> time)
        : owner_(owner), time_(std::move(time)) {}

    void playingProgress(double progress) override {
        // Emitted from the player queue: a receiver on the main thread gets it queued.
        if (auto* owner = owner_.load())
            emit owner->progress(progress);
    }
    // The time value is shared rather than borrowed, so a report that comes after the preview has
    // gone still writes to live memory.
    void playingTime(FrameTime time) override { time_->store(time.seconds()); }
    void forget() { owner_ = nullptr; }

private:
    std::atomic<ZRVideoBlendPlayer*> owner_;
    std::shared_ptr<std::atomic<double>> time_;
};

// The delegate copies currentPlayingTime_, so that member has to stay declared before reports_ in
// the class.
ZRVideoBlendPlayer::ZRVideoBlendPlayer(QObject* parent)
    : PreviewPlayer(parent), applyer_(QNTVBPlayer::sharedPlayer()),
      reports_(std::make_shared<Reports>(this, currentPlayingTime_)) {
    applyer_.setDelegate(reports_);
}

ZRVideoBlendPlayer::~ZRVideoBlendPlayer() {
    // With the owner cleared first, a progress report that starts afterwards emits nothing, even
    // while the engine still holds the delegate.
    reports_->forget();
    applyer_.setDelegate({});
}

void ZRVideoBlendPlayer::setDisplayView(QNTVBDisplayView* view) {
    display_ = view;
    relinkDisplayView();
}

void ZRVideoBlendPlayer::relinkDisplayView() {
    // A destroyed view reads as null here, and the engine's target is then left as it was.
    if (display_)
        applyer_.setTarget(display_->view());
}

void ZRVideoBlendPlayer::setSoundAssets(const std::shared_ptr<const Asset>& clipSound,
                                        const std::shared_ptr<const Asset>& mixedSound) {
    // Only stored: the sounds take effect at the next setPlayItem(), so this has to be called
    // before it.
    clipSound_ = clipSound;
    mixedSound_ = mixedSound;
}

void ZRVideoBlendPlayer::setPlayItem(const PlayerItem& item, const std::optional<OverlayLayer>& overlay,
                                     const QJsonArray& effects, int sourceType) {
    applyer_.cleanUp();
    overlay_ = overlay;
    emit overlayChanged();
    std::shared_ptr<QNTVBMovie> movie;
    switch (sourceType) {
    case TimeStamp:
        movie = QNTVBTimeStampMovie::create(item.asset, applyer_.graph());
        break;
    case Seekable:
        movie = QNTVBSeekableMovie::create(item.asset, applyer_.graph());
        break;
    case Plain:
        movie = QNTVBMovie::create(item.asset, applyer_.graph());
        break;
    default:
        break;
    }
    // Null when no movie was made, so usedAsset() also tells whether a source was loaded.
    usedAsset_ = movie ? item.asset : nullptr;
    if (movie) {
        movie->setVideoComposition(item.videoComposition);
        movie->setAudioMix(item.audioMix);
        movie->setOriginalSoundAsset(clipSound_);
        movie->setMixedSoundAsset(mixedSound_);
    }
    applyer_.setSourceVideo(movie);
    // The source's own slot takes the clips' sound alone, so the music in the other slot is neither doubled nor
    // out of reach of its switch.
    if (movie && clipSound_)
        applyer_.loadAudioTrack(clipSound_, 0);
    applyer_.setConfiguration(effects);
    // Set again because the clean-up at the top released it; without this the new item would
    // report neither time nor progress.
    applyer_.setDelegate(reports_);
    relinkDisplayView();
    applyer_.prepareForPlay();
}

void ZRVideoBlendPlayer::play() {
    applyer_.play();
    applyer_.setDelegate(reports_); // a clean-up of the engine player lets its delegate go
    emit didPlay();
}

void ZRVideoBlendPlayer::pause() {
    applyer_.pause();
    emit didPause();
}

void ZRVideoBlendPlayer::stop() {
    applyer_.stop();
    emit didPause();
}

bool ZRVideoBlendPlayer::isPlaying() const {
    return applyer_.isPlaying();
}

void ZRVideoBlendPlayer::seekToTime(MediaTime time) {
    applyer_.seekToTime(frameTimeOf(time));
}

void ZRVideoBlendPlayer::seekToSecond(double seconds) {
    applyer_.seekToSecond(seconds);
}

void ZRVideoBlendPlayer::updateWithAnimatedLayer(const std::optional<OverlayLayer>& overlay) {
    // Listeners hear didPause before overlayChanged, and playback stays paused until play() is
    // called.
    pause();
    overlay_ = overlay;
    emit overlayChanged();
}

void ZRVideoBlendPlayer::updateBGMPlayerItem(const std::optional<PlayerItem>& item) {
    // Slot 1 belongs to the music, as in setBackgroundSoundTrackOn(); no item passes a null asset.
    applyer_.loadAudioTrack(item ? item->asset : nullptr, 1);
}

void ZRVideoBlendPlayer::willResignActive() {
    pause();
    applyer_.willResignActive();
    emit resignedActive();
}

void ZRVideoBlendPlayer::didBecomeActive() {
    applyer_.didBecomeActive();
    // Stops the engine directly, so no didPause goes out. Clearing the asset marks the preview as
    // unloaded, while the stored sounds and overlay stay for the next load.
    applyer_.stop();
    usedAsset_.reset();
    emit becameActive();
}

std::shared_ptr<const Asset> ZRVideoBlendPlayer::usedAsset() const {
    return usedAsset_;
}

void ZRVideoBlendPlayer::setOriginalSoundTrackOn(bool on) {
    applyer_.setAudioTrack(0, on);
}

void ZRVideoBlendPlayer::setBackgroundSoundTrackOn(bool on) {
    applyer_.setAudioTrack(1, on);
}

QJsonArray ZRVideoBlendPlayer::getPlayerEffectArray() const {
    return applyer_.playback()->configuration();
}
