#include "creation/kit/KitPreview.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcKitPreview, "chengyutai.creation.kit")

using namespace media_edit;
using namespace std::chrono_literals;

KitPreview::KitPreview(ZRVideoEditor& editor, ZRVideoSuperPlayer& player, bool useEffect, QObject* parent)
    : QObject(parent), editor_(editor), player_(player), useEffect_(useEffect) {
    connect(&player_, &ZRVideoSuperPlayer::didPlay, this, &KitPreview::playerDidPlay);
    connect(&player_, &ZRVideoSuperPlayer::didPause, this, [this] {
        isPlaying_ = false;
        emit didPause();
    });
    connect(&player_, &ZRVideoSuperPlayer::progress, this, &KitPreview::progress);
}

void KitPreview::playerDidPlay() {
    if (needPlayerReload && !loading_) {
        // A tap on a preview that must be built again: it is built, and its own play is the report.
        needPlayerReload = false;
        loadEditorAndPlay(true);
        return;
    }
    isPlaying_ = true;
    emit didPlay();
}

void KitPreview::build() {
    // The silent track once, however often the preview is built.
    const auto& sounds = editor_.audioMixArray();
    if (!muteSoundPath.isEmpty() &&
        std::none_of(sounds.begin(), sounds.end(), [&](const SoundTrackEntry& e) { return e.url == muteSoundPath; }))
        editor_.arrangeAudioTrackFromFile(muteSoundPath);
    if (multipleFrameConfig)
        editor_.buildMultipleFrameCompositionForConfig();
    else if (hasTransition)
        editor_.buildCompositionForClips();
    else if (useEffect_)
        editor_.buildSimpleCompositionForClips();
    else
        editor_.buildSmartCompositionForClips();
}

bool KitPreview::loadEditorAndPlay(bool play) {
    needPlayerReload = false;
    if (editor_.clips.empty() && !multipleFrameConfig) {
        qCWarning(lcKitPreview) << "视频文件已损坏，请拍摄新作品";
        return false;
    }
    editor_.doNotFadeOut = doNotFadeOut;
    loading_ = true;
    // Built here, on the thread that edits the lists; the players only receive what was built.
    build();
    const PlayerItem item = editor_.getPlayerItem();
    if (useEffect_) {
        // The clips' own sound and the music go to separate slots, so the music is neither doubled nor unmutable.
        std::optional<Composition> clipSound = editor_.originalComposition();
        if (clipSound && !syncFileForComposition.isEmpty()) {
            // Laid under the clip sound to keep its clock; it is never heard, and the main mix is not touched.
            if (const auto file = FileAsset::open(syncFileForComposition)) {
                const auto sounds = file->tracks(TrackKind::Audio);
                if (!sounds.empty()) {
                    const int track = clipSound->addTrack(TrackKind::Audio);
                    clipSound->insertTimeRange(track, {MediaTime::zero(), file->duration()}, *file,
                                               sounds.front().trackId, MediaTime::zero());
                }
            }
        }
        const auto& music = editor_.bgmComposition();
        player_.setOriginalSoundAsset(clipSound ? std::make_shared<const Composition>(*clipSound) : nullptr,
                                      music ? std::make_shared<const Composition>(*music) : nullptr);
        player_.setPlayItem(item, animatedLayer, effectArray,
                            seekable ? PreviewPlayer::Seekable : PreviewPlayer::Plain);
        if (play)
            player_.play();
        else
            player_.pause();
    } else {
        player_.setPlayItem(item, animatedLayer, QJsonArray());
        if (play)
            player_.play();
    }
    loading_ = false;
    return true;
}

void KitPreview::resume() {
    if (!needPlayerReload) {
        player_.play();
        return;
    }
    needPlayerReload = false;
    reload_.startOnce(300ms, [this] { loadEditorAndPlay(true); });
}

void KitPreview::clean() {
    needPlayerReload = true;
    player_.willResignActive();
    player_.stop();
}

void KitPreview::willResignActive() {
    needPlayerReload = true;
    pause();
}

void KitPreview::handleRouteChange(int reason) {
    static const char* const kReasons[] = {
        "Unknown", "NewDeviceAvailable", "OldDeviceUnavailable",      "CategoryChange", "Override",
        nullptr,   "WakeFromSleep",      "NoSuitableRouteForCategory"};
    if (reason >= 0 && reason < 8 && kReasons[reason])
        qCInfo(lcKitPreview).nospace() << "routeChangeReason : AVAudioSessionRouteChangeReason" << kReasons[reason];
    if (reason == 2)
        pause();
}
