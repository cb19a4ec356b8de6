#pragma once

#include "creation/editor/ZRVideoEditor.h"
#include "creation/effects/ZRClipJumpArrangement.h"
#include "creation/effects/ZRVideoEffect.h"
#include "creation/effects/ZRVideoEffectModel.h"
#include "creation/kit/EditorEffectBridge.h"
#include "creation/kit/KitPreview.h"
#include "creation/kit/KitSaver.h"
#include "creation/kit/KitThemes.h"
#include "creation/players/ZRVideoSuperPlayer.h"
#include "video_engine/gl/SerialQueue.h"

#include <QObject>
#include <QPointer>

class QQuickItem;

/// The short-video editing kit as a host screen uses it: the clip editor with its clips, the effect builder bound
/// to it, and the preview placed into a view of the host. A thin front over the preview (`KitPreview`), the theme
/// applier (`KitThemes`) and the saver (`KitSaver`). Main thread.
class ZRVideoKitEngine : public QObject {
    Q_OBJECT

public:
    /// Makes the inner player of a type; the kit's own makes the plain player on the desktop's speakers.
    using PlayerFactory = std::function<std::unique_ptr<PreviewPlayer>(int playerType)>;

    /// Clips from files; the preview goes into `host` (none for a kit without a view).
    ZRVideoKitEngine(const QStringList& paths, QQuickItem* host, bool useEffect = true, PlayerFactory players = {},
                     QObject* parent = nullptr);
    /// Clips as given.
    ZRVideoKitEngine(const ZRVideoEditor::Clips& clips, QQuickItem* host, bool useEffect = true,
                     PlayerFactory players = {}, QObject* parent = nullptr);
    /// A split-screen layout over the files: effects are built even without clips.
    ZRVideoKitEngine(const QJsonArray& multipleFrameConfig, const QStringList& paths, QQuickItem* host, bool useEffect,
                     PlayerFactory players = {}, QObject* parent = nullptr);
    ~ZRVideoKitEngine() override;

    /// A serial queue of the facade's own for the host's work beside the preview; the facade itself queues nothing.
    SerialQueue& playerAsyncQueue() { return playerAsyncQueue_; }

    void updateMFConfig(const QJsonArray& config) { preview_->multipleFrameConfig = config; }
    void useOriginalVideoSize() { editor_.useOriginalVideoSize(); }

    // Transitions: one kind per clip from the first; clips beyond the list keep theirs.
    void updateTransitionEffect(const QList<int>& kinds);
    void checkTransition();
    bool hasTransition() const { return preview_->hasTransition; }

    // The clip list.
    const ZRVideoEditor::Clips& clips() const { return editor_.clips; }
    void removeAllClips();
    void removeClipAt(qsizetype index) { editor_.removeClipAt(index); }
    void replaceAt(qsizetype index, const ZRVideoComponentVideo& clip) { editor_.replaceAt(index, clip); }
    void exchangeClipAtIndex(qsizetype first, qsizetype second) { editor_.exchangeClipAtIndex(first, second); }
    void duplicateClipAt(qsizetype index) { editor_.duplicateClipAt(index); }
    void appendVideoComponents(const ZRVideoEditor::Clips& more) { editor_.appendVideoComponents(more); }
    void insertClipAt(qsizetype index, const QString& path);
    void updateTransformAt(qsizetype index, const QString& transform);
    void updateCustomTransformStrings(const QStringList& transforms);
    void updateTimeRangeAt(qsizetype index, const media_edit::TimeRange& range);
    void updateCustomTimeRanges(const std::vector<media_edit::TimeRange>& ranges);
    /// The clips' ranges end to end, before rates and transitions.
    media_edit::MediaTime getCurrentDuration() const;
    const std::optional<media_edit::Composition>& getCurrentComposition() const { return editor_.composition(); }
    /// The untrimmed composition with every clip placed, and the current mix.
    media_edit::PlayerItem getFullTimeRangePlayerItem() const;

    // What labels say.
    void setVideoNickName(const QString& name) { videoEffect_.labels.nickName = name; }
    void setLocationInfo(const QString& city, int temperature, const QJsonObject& info);
    /// A kit file, from the appointed bundle when one is named.
    QString getFileFromSDKBundle(const QString& name) const;
    void setUserAppointBundleName(const QString& name);

    // The preview.
    bool loadEditorAndPlay(bool play = true) { return preview_->loadEditorAndPlay(play); }
    void resume() { preview_->resume(); }
    void pause() { preview_->pause(); }
    void clean() { preview_->clean(); }
    void seekToTime(media_edit::MediaTime time) { zrPlayer_->seekToTime(time); }
    void seekToSecond(double seconds) { zrPlayer_->seekToSecond(seconds); }
    void hideImageForVideo() { zrPlayer_->hideImageForVideo(); }
    /// Moves the preview into another view of the host.
    void updateDisplayView(QQuickItem* host);
    void updateBGMPlayerItem(const std::optional<media_edit::PlayerItem>& item) {
        zrPlayer_->updateBGMPlayerItem(item);
    }
    void handleRouteChange(int reason) { preview_->handleRouteChange(reason); }
    bool isPlaying() const { return preview_->isPlaying(); }
    double currentPlayingTime() const { return zrPlayer_->currentPlayingTime(); }
    std::shared_ptr<const media_edit::Asset> usedAsset() const { return zrPlayer_->usedAsset(); }

    // Effects and music.
    void applyEffect(const std::optional<ZRVideoEffectModel>& model, const std::function<void()>& begin = {},
                     KitCompletion completion = {});
    void applyMusic(const QString& path, const KitCompletion& completion = {}) {
        themes_->applyMusic(path, completion);
    }
    void applyNormalPlay(bool play = true) { themes_->applyNormalPlay(play); }
    void applyPlay(bool play = true) { themes_->applyPlay(play); }
    void updateWithAnimatedLayer(const std::optional<media_edit::OverlayLayer>& overlay, bool play = false) {
        themes_->updateWithAnimatedLayer(overlay, play);
    }
    QString currentMusicPath() const { return themes_->currentMusicPath(); }
    const QJsonArray& effectArray() const { return preview_->effectArray; }

    // Saving.
    void saveVideoToPath(const QString& path, KitProgress progress = {}, KitCompletion completion = {}) {
        saver_->saveVideoToPath(path, std::move(progress), std::move(completion));
    }

    // Settings read by the next build, load or export.
    void setAnimatedLayer(const std::optional<media_edit::OverlayLayer>& overlay) { preview_->animatedLayer = overlay; }
    void setUseLowBitRate(bool low) { saver_->useLowBitRate = low; }
    void setDoNotFadeOut(bool keep) { preview_->doNotFadeOut = keep; }
    void setSeekable(bool seekable) { preview_->seekable = seekable; }
    void setSyncFileForComposition(const QString& path) { preview_->syncFileForComposition = path; }

    ZRVideoEditor& editor() { return editor_; }
    ZRVideoEffect& videoEffect() { return videoEffect_; }
    ZRVideoSuperPlayer& zrPlayer() { return *zrPlayer_; }
    KitSaver& saver() { return *saver_; }
    const std::vector<std::shared_ptr<const media_edit::FileAsset>>& originalAssets() const { return originalAssets_; }

signals:
    void playerDoPlay();
    void playerDoPause();
    void playerProgress(double fraction);

private:
    ZRVideoKitEngine(bool useEffect, PlayerFactory players, QObject* parent);
    void initPlayerWithView(QQuickItem* host);
    void willResignActive();

    ZRVideoEditor editor_;
    ZRClipJumpArrangement clipJumps_;
    EditorEffectBridge bridge_;
    ZRVideoEffect videoEffect_;
    std::vector<std::shared_ptr<const media_edit::FileAsset>> originalAssets_;
    QString userAppointBundleName_;
    const bool videoUseEffect_;
    SerialQueue playerAsyncQueue_{"com.Qelvo.ZRVideoKitEngine.playerAsyncQueue"};
    PlayerFactory players_;
    ZRVideoSuperPlayer* zrPlayer_ = nullptr;
    QPointer<QQuickItem> view_;
    /// The effect export of the running or last save.
    QPointer<QObject> videoExport_;
    std::unique_ptr<KitPreview> preview_;
    std::unique_ptr<KitThemes> themes_;
    std::unique_ptr<KitSaver> saver_;
};
