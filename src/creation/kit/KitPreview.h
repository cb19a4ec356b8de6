#pragma once

#include "creation/editor/ZRVideoEditor.h"
#include "creation/players/ZRVideoSuperPlayer.h"

#include "platform/ZRLiveTimer.h"

#include <QJsonArray>
#include <QObject>

/// The editing kit's preview: builds what plays from the editor whenever it must be (re)loaded, hands it to the
/// switching player with the effects, sounds and overlay, follows the player's reports and the foreground, and
/// knows when it has to be built again. Main thread.
class KitPreview : public QObject {
    Q_OBJECT

public:
    KitPreview(ZRVideoEditor& editor, ZRVideoSuperPlayer& player, bool useEffect, QObject* parent = nullptr);

    /// (Re)builds the preview and plays it when asked; false, with nothing changed, when there is nothing to show.
    bool loadEditorAndPlay(bool play = true);
    /// Plays; a preview that must be built again is built 0.3 s later, and plays then.
    void resume();
    void pause() { player_.pause(); }
    /// Stops the preview and leaves it to be built on the next play.
    void clean();
    /// Leaving the foreground: the preview pauses and is built again on the next play.
    void willResignActive();
    /// An audio route change by its reason: an output that went (headphones pulled) pauses.
    void handleRouteChange(int reason);

    bool useEffect() const { return useEffect_; }
    bool isPlaying() const { return isPlaying_; }
    bool needPlayerReload = false;
    bool hasTransition = false;
    bool doNotFadeOut = false;
    /// The effect preview reads seekable pictures.
    bool seekable = false;
    /// A sound laid silently under the effect preview's clip sound.
    QString syncFileForComposition;
    std::optional<media_edit::OverlayLayer> animatedLayer;
    QJsonArray effectArray;
    /// A split-screen layout: the preview is then the music and sounds only.
    std::optional<QJsonArray> multipleFrameConfig;
    /// The silent track that gives every build a sound track.
    QString muteSoundPath;

signals:
    void didPlay();
    void didPause();
    void progress(double fraction);

private:
    void build();
    void playerDidPlay();

    ZRVideoEditor& editor_;
    ZRVideoSuperPlayer& player_;
    const bool useEffect_;
    bool isPlaying_ = false;
    bool loading_ = false;
    ZRLiveTimer reload_;
};
