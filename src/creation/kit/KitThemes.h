#pragma once

#include "creation/effects/ZRClipJumpArrangement.h"
#include "creation/effects/ZRVideoEffect.h"
#include "creation/effects/ZRVideoEffectModel.h"
#include "creation/kit/KitError.h"
#include "creation/kit/KitPreview.h"

#include "platform/ZRLiveTimer.h"

/// Dresses the clips: a theme (its effects, music and sounds), other music, the plain clips or a new overlay, each
/// followed by a new load of the preview.
class KitThemes {
public:
    KitThemes(ZRVideoEditor& editor, ZRVideoEffect& effect, ZRClipJumpArrangement& clipJumps, KitPreview& preview,
              ZRVideoSuperPlayer& player);

    /// Without a model: no music, and the short closing tail with the logo.
    void applyEffect(const std::optional<ZRVideoEffectModel>& model, const std::function<void()>& begin,
                     KitCompletion completion);
    void applyMusic(const QString& path, const KitCompletion& completion);
    void applyNormalPlay(bool play);
    void applyPlay(bool play);
    void updateWithAnimatedLayer(const std::optional<media_edit::OverlayLayer>& overlay, bool play);

    const QString& currentMusicPath() const { return currentMusicPath_; }

private:
    bool hasPlayer() const { return player_.inner() != nullptr; }
    void resetSounds();

    ZRVideoEditor& editor_;
    ZRVideoEffect& effect_;
    ZRClipJumpArrangement& clipJumps_;
    KitPreview& preview_;
    ZRVideoSuperPlayer& player_;
    QString currentMusicPath_;
    ZRLiveTimer touchesBack_;
};
