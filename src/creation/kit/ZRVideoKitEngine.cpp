/*
 * Joins the editor, the effects and the player into one object. The constructors fill the editor
 * with clips, and initPlayerWithView() then creates the player and the preview, themes and saver
 * around it. These parts refer to the same editor_ and player, so what one changes is seen by the
 * next load or save. The clip setters write to the editor and load nothing themselves. Signals of
 * the preview and the system arrive here and go to the methods that handle them.
 */
#include "creation/kit/ZRVideoKitEngine.h"

#include "creation/effects/ZRVideoKitTool.h"
#include "creation/export/ZRVideoExport.h"
#include "creation/players/ZRVideoBlendPlayer.h"
#include "creation/players/ZRVideoPlayer.h"

#include "platform/QNTFilePath.h"
#include "platform/SystemEvents.h"

#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

using namespace media_edit;

namespace {

QString renderFolder() {
    return QNTFilePath::hasSharedInstance() ? QNTFilePath::sharedInstance().tmpPath() : QDir::tempPath();
}

std::unique_ptr<PreviewPlayer> kitPlayers(int type) {
    if (type == ZRVideoSuperPlayer::Effect)
        return std::make_unique<ZRVideoBlendPlayer>();
    // Any type but the two known ones gives null, which initPlayerWithView() passes on to the
    // super player as it is.
    if (type != ZRVideoSuperPlayer::Normal)
        return nullptr;
    auto player = std::make_unique<ZRVideoPlayer>(Speaker::create(), Speaker::create());
    player->addTapGesture();
    player->addPlayerObserver();
    return player;
}

} // namespace

// Sets up what needs no player. preview_, themes_ and saver_ stay null until initPlayerWithView(),
// so the other constructors come through here first, fill the clips and then call it. An empty
// players falls back to kitPlayers.
ZRVideoKitEngine::ZRVideoKitEngine(bool useEffect, PlayerFactory players, QObject* parent)
    : QObject(parent), clipJumps_(editor_, renderFolder()), bridge_(editor_, clipJumps_), videoEffect_(&bridge_),
      videoUseEffect_(useEffect), players_(players ? std::move(players) : PlayerFactory(kitPlayers)) {}

ZRVideoKitEngine::ZRVideoKitEngine(const QStringList& paths, QQuickItem* host, bool useEffect, PlayerFactory players,
                                   QObject* parent)
    : ZRVideoKitEngine(useEffect, std::move(players), parent) {
    for (const QString& path : paths) {
        editor_.clips.push_back(ZRVideoComponentVideo::assetWithURL(path));
        originalAssets_.push_back(editor_.clips.back().asset);
    }
    // Has to come before initPlayerWithView(), which looks up mute.mp3 through this bundle name.
    setUserAppointBundleName(QString());
    initPlayerWithView(host);
}

ZRVideoKitEngine::ZRVideoKitEngine(const ZRVideoEditor::Clips& clips, QQuickItem* host, bool useEffect,
                                   PlayerFactory players, QObject* parent)
    : ZRVideoKitEngine(useEffect, std::move(players), parent) {
    editor_.clips = clips;
    for (const ZRVideoComponentVideo& clip : clips)
        originalAssets_.push_back(clip.asset);
    setUserAppointBundleName(QString());
    initPlayerWithView(host);
    // Clips handed in ready-made may already carry transitions. The check writes to preview_, so
    // it has to follow initPlayerWithView().
    checkTransition();
}

ZRVideoKitEngine::ZRVideoKitEngine(const QJsonArray& multipleFrameConfig, const QStringList& paths, QQuickItem* host,
                                   bool useEffect, PlayerFactory players, QObject* parent)
    : ZRVideoKitEngine(paths, host, useEffect, std::move(players), parent) {
    // The delegated constructor has made preview_ but loaded nothing, so the layout is in place
    // before the first load.
    preview_->multipleFrameConfig = multipleFrameConfig;
    videoEffect_.discardClips = true;
}

ZRVideoKitEngine::~ZRVideoKitEngine() {
    // The player is cut off first, so that its signals no longer reach an engine being destroyed.
    // As a child object it is deleted after the preview, themes and saver members, which refer to
    // it.
    if (zrPlayer_) {
        disconnect(zrPlayer_, nullptr, this, nullptr);
        zrPlayer_->willResignActive();
    }
    // The host is only the view's visual parent and does not own it, hence the explicit delete.
    delete view_.data();
}

void ZRVideoKitEngine::initPlayerWithView(QQuickItem* host) {
    const int type = videoUseEffect_ ? ZRVideoSuperPlayer::Effect : ZRVideoSuperPlayer::Normal;
    // The player comes first, because the preview, themes and saver take references to it.
    zrPlayer_ = new ZRVideoSuperPlayer(type, players_(type), this);
    preview_ = std::make_unique<KitPreview>(editor_, *zrPlayer_, videoUseEffect_);
    preview_->muteSoundPath = getFileFromSDKBundle(QStringLiteral("SharedAsset/mute.mp3"));
    themes_ = std::make_unique<KitThemes>(editor_, videoEffect_, clipJumps_, *preview_, *zrPlayer_);
    saver_ = std::make_unique<KitSaver>(editor_, *preview_, *zrPlayer_);
    saver_->effectExport = [this](ZRVideoEditor& editor, const QJsonArray& effects, int bitRate, const QString& path,
                                  KitProgress progress, const KitCompletion& completion) -> QPointer<QObject> {
        // One effect export at a time: a new one deletes the last. The exporter is a child of the
        // engine, and the saver holds it only by a guarded pointer, which turns null when it is
        // deleted.
        delete videoExport_.data();
        auto* exporter = new ZRVideoExport(this);
        videoExport_ = exporter;
        exporter->muteSoundPath = preview_->muteSoundPath;
        exporter->superExportNeedRebuild(
            false, editor, effects, std::nullopt, bitRate, path,
            {.exporting =
                 [progress = std::move(progress)](double p) {
                     if (progress)
                         progress(p);
                 },
             .exported =
                 [completion](const QString& written) {
                     // A movie that is not one is no success, and does not stay.
                     const bool valid = ZRVideoKitTool::validateVideoPath(written);
                     if (completion)
                         completion(valid, valid ? std::nullopt : std::optional(KitError::badExport()));
                 },
             .failed =
                 [completion](const QString& error) {
                     if (completion)
                         completion(false, KitError::buildError(error, KitError::kBadExport));
                 },
             .cancelled =
                 [completion] {
                     if (completion)
                         completion(false, std::nullopt);
                 }});
        return exporter;
    };
    connect(preview_.get(), &KitPreview::didPlay, this, &ZRVideoKitEngine::playerDoPlay);
    connect(preview_.get(), &KitPreview::didPause, this, &ZRVideoKitEngine::playerDoPause);
    connect(preview_.get(), &KitPreview::progress, this, &ZRVideoKitEngine::playerProgress);
    // Without the shared events nothing is connected, and leaving the foreground or a route change
    // then has to be reported by a direct call.
    if (SystemEvents::hasSharedInstance()) {
        connect(&SystemEvents::sharedInstance(), &SystemEvents::willResignActive, this,
                &ZRVideoKitEngine::willResignActive);
        // The headset listener: pulled headphones pause the preview.
        connect(&SystemEvents::sharedInstance(), &SystemEvents::audioRouteChanged, this,
                [this](SystemEvents::AudioRouteChange reason) { handleRouteChange(static_cast<int>(reason)); });
    }
    updateDisplayView(host);
}

void ZRVideoKitEngine::updateDisplayView(QQuickItem* host) {
    if (!host)
        return;
    if (!view_) {
        // A host that no QML engine made has none to offer; view_ then stays null and a later call
        // with another host tries again. Once made, the view is kept and only moved to the new
        // host.
        QQmlEngine* engine = qmlEngine(host);
        if (!engine)
            return;
        QQmlComponent component(engine, QUrl(QStringLiteral("qrc:/qt/qml/Chengyutai/Creation/VideoPreviewView.qml")));
        view_ = qobject_cast<QQuickItem*>(
            component.createWithInitialProperties({{QStringLiteral("player"), QVariant::fromValue(zrPlayer_)}}));
        if (!view_) {
            qWarning() << component.errorString();
            return;
        }
    }
    view_->setParentItem(host);
    view_->setSize(host->size());
    // Both connections have view_ as their context, so they end when the view is deleted.
    connect(host, &QQuickItem::widthChanged, view_, [view = view_, host] { view->setWidth(host->width()); });
    connect(host, &QQuickItem::heightChanged, view_, [view = view_, host] { view->setHeight(host->height()); });
}

// A save under way ends here too, reported as not done and without an error.
void ZRVideoKitEngine::willResignActive() {
    preview_->willResignActive();
    saver_->cancelExport();
}

void ZRVideoKitEngine::updateTransitionEffect(const QList<int>& kinds) {
    // The flag is worked out anew, and the loop ends with the shorter list: kinds 0, 2, 0, 1 on
    // three clips set the first three, and the 2 raises the flag.
    preview_->hasTransition = false;
    for (qsizetype i = 0; i < kinds.size() && i < static_cast<qsizetype>(editor_.clips.size()); ++i) {
        editor_.clips[static_cast<std::size_t>(i)].transitionIndex = kinds[i];
        if (kinds[i] > 0)
            preview_->hasTransition = true;
    }
}

// Only raises the flag; lowering it is left to updateTransitionEffect().
void ZRVideoKitEngine::checkTransition() {
    if (editor_.needTransition())
        preview_->hasTransition = true;
}

void ZRVideoKitEngine::removeAllClips() {
    while (!editor_.clips.empty())
        editor_.removeClipAt(0);
}

void ZRVideoKitEngine::insertClipAt(qsizetype index, const QString& path) {
    // The index may equal the count, which appends: with three clips, 0 to 3 are accepted.
    if (index < 0 || index > static_cast<qsizetype>(editor_.clips.size()))
        return;
    editor_.insertClipAt(index, ZRVideoComponentVideo::assetWithURL(path));
}

void ZRVideoKitEngine::updateTransformAt(qsizetype index, const QString& transform) {
    // Here the index has to name an existing clip, so with three clips 3 is refused.
    // updateCustomTransformStrings() relies on this to drop entries beyond the last clip.
    if (index < 0 || index >= static_cast<qsizetype>(editor_.clips.size()))
        return;
    editor_.clips[static_cast<std::size_t>(index)].customTransformString = transform;
}

void ZRVideoKitEngine::updateCustomTransformStrings(const QStringList& transforms) {
    for (qsizetype i = 0; i < transforms.size(); ++i)
        updateTransformAt(i, transforms[i]);
}

void ZRVideoKitEngine::updateTimeRangeAt(qsizetype index, const TimeRange& range) {
    if (index < 0 || index >= static_cast<qsizetype>(editor_.clips.size()))
        return;
    editor_.clips[static_cast<std::size_t>(index)].clipTimeRange = range;
}

void ZRVideoKitEngine::updateCustomTimeRanges(const std::vector<TimeRange>& ranges) {
    for (std::size_t i = 0; i < ranges.size(); ++i)
        updateTimeRangeAt(static_cast<qsizetype>(i), ranges[i]);
}

MediaTime ZRVideoKitEngine::getCurrentDuration() const {
    // Adds up the chosen ranges, not the full lengths of the files: ranges of 4 s and 6 s give 10
    // s, and no clips give zero.
    MediaTime total = MediaTime::zero();
    for (const ZRVideoComponentVideo& clip : editor_.clips)
        total += clip.clipTimeRange.duration;
    return total;
}

PlayerItem ZRVideoKitEngine::getFullTimeRangePlayerItem() const {
    if (!editor_.composition())
        return {};
    // The item gets its own copy of the composition, so a later change to the editor's one does
    // not reach it.
    return {std::make_shared<const Composition>(*editor_.composition()),
            editor_.buildVideoComposition(*editor_.composition()), editor_.audioMix()};
}

// Only stores the values for the effects' labels; a theme already applied is not applied again.
void ZRVideoKitEngine::setLocationInfo(const QString& city, int temperature, const QJsonObject& info) {
    videoEffect_.labels.cityPinyin = city;
    videoEffect_.labels.temperature = temperature;
    videoEffect_.labels.userLocationInfo = info;
}

QString ZRVideoKitEngine::getFileFromSDKBundle(const QString& name) const {
    return userAppointBundleName_.isEmpty() ? ZRVideoKitTool::getFileFromSDKBundle(name)
                                            : ZRVideoKitTool::getFile(name, userAppointBundleName_);
}

void ZRVideoKitEngine::setUserAppointBundleName(const QString& name) {
    userAppointBundleName_ = name;
    // The folder is looked up through the name just set, so the two steps have to stay in this
    // order.
    videoEffect_.assetFolder = getFileFromSDKBundle(QStringLiteral("SharedAsset"));
}

void ZRVideoKitEngine::applyEffect(const std::optional<ZRVideoEffectModel>& model, const std::function<void()>& begin,
                                   KitCompletion completion) {
    // themes_ exists only once initPlayerWithView() has run; the result comes through the
    // completion.
    themes_->applyEffect(model, begin, std::move(completion));
}
