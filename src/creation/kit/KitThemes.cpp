/*
 * Changes what dresses the clips and has the preview load again. A theme, other music or the plain
 * clips first clear what they replace, then put the new sounds into the editor and the new effects
 * into the preview, while applyPlay() just loads what is there. The player's touches are off
 * during a load.
 */
#include "creation/kit/KitThemes.h"

using namespace std::chrono_literals;

KitThemes::KitThemes(ZRVideoEditor& editor, ZRVideoEffect& effect, ZRClipJumpArrangement& clipJumps,
                     KitPreview& preview, ZRVideoSuperPlayer& player)
    : editor_(editor), effect_(effect), clipJumps_(clipJumps), preview_(preview), player_(player) {}

void KitThemes::resetSounds() {
    editor_.clearArrangedClips();
    clipJumps_.clearSpecialClips();
    editor_.clearArrangedSoundClips();
    preview_.effectArray = QJsonArray();
    currentMusicPath_.clear();
}

void KitThemes::applyEffect(const std::optional<ZRVideoEffectModel>& model, const std::function<void()>& begin,
                            KitCompletion completion) {
    if (!hasPlayer()) {
        if (completion)
            completion(false, std::nullopt);
        return;
    }
    player_.setTouchEnabled(false);
    // The special clips below may take longer than this; touches come back after two seconds even
    // if that work has not ended.
    touchesBack_.startOnce(2s, [this] { player_.setTouchEnabled(true); });
    resetSounds();
    effect_.refreshEditor(effect_.editor()); // the clips may have changed since the last theme
    if (model) {
        currentMusicPath_ = model->getEffectMusicPath();
        editor_.arrangeAudioTrackFromFile(currentMusicPath_, true);
        editor_.arrangeAudioTrackFromFile(model->getExtraSoundPath());
        editor_.arrangeAudioTrackFromFile(model->getBGEffectPath());
        editor_.arrangeAudioTrackFromFile(model->customAudioPath);
        effect_.needVideoLogo = model->needVideoLogo;
        QJsonArray configuration = effect_.applyEffectByConfig(model->getEffectArray(), model->getEffectDirPath());
        for (const auto& entry : model->customEffectArray)
            configuration.append(entry);
        preview_.effectArray = configuration;
    } else {
        // resetSounds() has dropped the music and none is arranged here, so currentMusicPath_
        // stays empty.
        effect_.needVideoLogo = true;
        preview_.effectArray = effect_.applyEffectByConfig(QJsonArray{effect_.getShortTailConfig()}, QString());
    }
    // The load waits in the end handler because the special clips have to be dealt with before the
    // preview is built from the editor.
    clipJumps_.dealWithSpecialClips(begin, [this, completion = std::move(completion)] {
        const bool loaded = preview_.loadEditorAndPlay(true);
        player_.setTouchEnabled(true);
        if (completion)
            completion(loaded, loaded ? std::nullopt : std::optional(KitError::noClip()));
    });
}

void KitThemes::applyMusic(const QString& path, const KitCompletion& completion) {
    if (!hasPlayer())
        return;
    player_.setTouchEnabled(false);
    // Only the sounds go: the theme's effects and arranged clips stay, whereas resetSounds() drops
    // those too.
    editor_.clearArrangedSoundClips();
    currentMusicPath_ = path;
    editor_.arrangeAudioTrackFromFile(path, true);
    const bool loaded = preview_.loadEditorAndPlay(true);
    player_.setTouchEnabled(true);
    if (completion)
        completion(loaded, loaded ? std::nullopt : std::optional(KitError::noClip()));
}

void KitThemes::applyNormalPlay(bool play) {
    player_.setTouchEnabled(false);
    resetSounds();
    preview_.loadEditorAndPlay(play);
    player_.setTouchEnabled(true);
}

void KitThemes::applyPlay(bool play) {
    player_.setTouchEnabled(false);
    preview_.loadEditorAndPlay(play);
    player_.setTouchEnabled(true);
}

void KitThemes::updateWithAnimatedLayer(const std::optional<media_edit::OverlayLayer>& overlay, bool play) {
    preview_.animatedLayer = overlay;
    // The effect preview takes a new overlay through a full load; the other player gets it
    // directly, and play is not used then. The preview keeps it in both cases, because a save
    // reads it from there.
    if (preview_.useEffect())
        applyPlay(play);
    else
        player_.updateWithAnimatedLayer(overlay);
}
