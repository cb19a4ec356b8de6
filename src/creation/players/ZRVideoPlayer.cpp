/*
 * Runs two composition players side by side, one for the clip and one for the music, which play,
 * pause and rewind together but are loaded separately. The different ways of loading choose which
 * observers they replace: the end observer decides what happens when the clip runs out, and the
 * periodic one turns its time into a fraction.
 */
#include "creation/players/ZRVideoPlayer.h"

#include "platform/SystemEvents.h"

using namespace media_edit;

ZRVideoPlayer::ZRVideoPlayer(std::unique_ptr<Speaker> speaker, std::unique_ptr<Speaker> musicSpeaker, QObject* parent)
    : PreviewPlayer(parent), player_(std::move(speaker)), bgmPlayer_(std::move(musicSpeaker)) {
    // The base class starts with taps on, so they are switched off explicitly here.
    setTouchEnabled(false);
}

ZRVideoPlayer::~ZRVideoPlayer() {
    removeObserverForPlayer();
}

void ZRVideoPlayer::addPlayerObserver() {
    // A connection that already exists ends the call, so asking twice does not double the reports.
    if (!SystemEvents::hasSharedInstance() || resignConnection_)
        return;
    resignConnection_ = connect(&SystemEvents::sharedInstance(), &SystemEvents::willResignActive, this,
                                &ZRVideoPlayer::willResignActive);
    activeConnection_ =
        connect(&SystemEvents::sharedInstance(), &SystemEvents::didBecomeActive, this, &ZRVideoPlayer::didBecomeActive);
}

// Also drops the end and progress observers, which addPlayerObserver() does not bring back;
// setPlayItem() installs them anew. The ids are zeroed as they are removed, so a second call has
// no stale id to pass.
void ZRVideoPlayer::removeObserverForPlayer() {
    disconnect(resignConnection_);
    disconnect(activeConnection_);
    resignConnection_ = activeConnection_ = {};
    player_.removeTimeObserver(std::exchange(endObserver_, 0));
    player_.removeTimeObserver(std::exchange(progressObserver_, 0));
}

void ZRVideoPlayer::replaceEndObserver(std::function<void()> call) {
    player_.removeTimeObserver(std::exchange(endObserver_, 0));
    // An empty function leaves no end observer in place.
    if (call)
        endObserver_ = player_.addEndObserver(std::move(call));
}

void ZRVideoPlayer::addProgressObserver() {
    player_.removeTimeObserver(std::exchange(progressObserver_, 0));
    // Resets listeners to the start before the first periodic report arrives.
    emit progress(0);
    progressObserver_ = player_.addPeriodicTimeObserver(MediaTime(1, 30), [this](MediaTime time) {
        // The length is read at each report because the item can change under the observer. The
        // checks keep the division valid: 2.5 s into a 10 s item reports 0.25.
        const MediaTime length = player_.duration();
        if (player_.currentItem() && length.isNumeric() && length > MediaTime::zero())
            emit progress(time.seconds() / length.seconds());
    });
}

void ZRVideoPlayer::setPlayItem(const PlayerItem& item, const std::optional<OverlayLayer>& overlay, const QJsonArray&,
                                int) {
    addProgressObserver();
    replaceEndObserver([this] {
        stop();
        play();
    });
    // Pauses the clip alone and without didPause; the new item waits for play().
    player_.pause();
    player_.replaceCurrentItem(item);
    overlay_ = overlay;
    player_.setOverlay(overlay);
}

void ZRVideoPlayer::setOncePlayWithPlayItem(const std::optional<PlayerItem>& item) {
    // A null item removes the end observer, and the progress observer is left untouched in either
    // case.
    replaceEndObserver(item ? std::function<void()>([this] { emit didPlayToEnd(); }) : std::function<void()>());
    player_.replaceCurrentItem(item);
}

void ZRVideoPlayer::setVideoPlayItem(const PlayerItem& item) {
    player_.pause();
    player_.replaceCurrentItem(item);
    mute();
    addProgressObserver();
}

void ZRVideoPlayer::updateBGMPlayerItem(const std::optional<PlayerItem>& item) {
    // Rewinds the clip too, so it and the new music start together at the next play().
    stop();
    bgmPlayer_.replaceCurrentItem(item);
}

void ZRVideoPlayer::updateWithAnimatedLayer(const std::optional<OverlayLayer>& overlay) {
    // Kept so that showOrHideAnimatedLayer() can bring the overlay back after hiding it.
    overlay_ = overlay;
    player_.setOverlay(overlay);
}

void ZRVideoPlayer::showOrHideAnimatedLayer(bool shown) {
    player_.setOverlay(shown ? overlay_ : std::nullopt);
}

void ZRVideoPlayer::play() {
    player_.setRate(1);
    bgmPlayer_.setRate(1);
    emit didPlay();
}

void ZRVideoPlayer::pause() {
    player_.pause();
    bgmPlayer_.pause();
    emit didPause();
}

void ZRVideoPlayer::stop() {
    pause();
    player_.seek(MediaTime::zero());
    bgmPlayer_.seek(MediaTime::zero());
}

bool ZRVideoPlayer::isPlaying() const {
    // Judged by the clip player alone; the music's rate is not asked.
    return player_.rate() != 0;
}

void ZRVideoPlayer::seekToTime(MediaTime time) {
    player_.seek(time);
}

void ZRVideoPlayer::seekToSecond(double seconds) {
    const MediaTime length = player_.duration();
    // Uses the item's own time scale when its length is known: 1.5 s at scale 30 becomes 45/30,
    // and without a length 900/600.
    seekToTime(MediaTime::fromSeconds(seconds, length.isNumeric() ? length.scale() : 600));
}

void ZRVideoPlayer::willResignActive() {
    pause();
    emit resignedActive();
}

void ZRVideoPlayer::didBecomeActive() {
    emit becameActive();
}

double ZRVideoPlayer::currentPlayingTime() const {
    return player_.currentItem() ? player_.currentTime().seconds() : 0;
}

std::shared_ptr<const Asset> ZRVideoPlayer::usedAsset() const {
    return player_.currentItem() ? player_.currentItem()->asset : nullptr;
}

void ZRVideoPlayer::mute() {
    // Sets the full volume or none, replacing any balance from setSoundMixIntensity().
    player_.setVolume(muteSound ? 0 : 1);
}

void ZRVideoPlayer::setSoundMixIntensity(double intensity) {
    // An intensity of 0.7 gives the clip 0.7 and the music 0.3.
    player_.setVolume(static_cast<float>(intensity));
    bgmPlayer_.setVolume(static_cast<float>(1 - intensity));
}

QImage ZRVideoPlayer::getImageAtSecond(double seconds) const {
    const auto& item = player_.currentItem();
    if (!item || !item->asset)
        return {};
    const auto& asset = item->asset;
    // A separate generator reads the asset, so the playing position does not move. It is given the
    // video composition but not the overlay, which is therefore absent from the picture.
    ImageGenerator generator(asset, item->videoComposition);
    generator.setAppliesPreferredTransform(true);
    const MediaTime length = asset->duration();
    return generator.imageAt(MediaTime::fromSeconds(seconds, length.isNumeric() ? length.scale() : 600));
}
