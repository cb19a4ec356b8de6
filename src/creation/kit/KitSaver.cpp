/*
 * Writes the edited clips to a movie file and brings imported movies to an upright form.
 * saveVideoToPath() takes the effects from the player and the overlay from the preview, and these
 * two decide whether the effect export, the editor's export or one after the other runs. The
 * passes of a save share one cancel flag: starting lowers it, cancelExport() raises it, and the
 * end handlers of the editor's exports read it to tell a cancel from a failure. The import
 * functions are static and use an editor of their own, so they touch neither the preview nor that
 * flag.
 */
#include "creation/kit/KitSaver.h"

#include "creation/export/KitExport.h"
#include "creation/export/ZRVideoTool.h"

#include "platform/DeviceFacts.h"
#include "platform/Files.h"

#include <QFileInfo>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcKitSaver, "chengyutai.creation.save")

using namespace media_edit;

namespace {

/// The end of one of the editor's exports: a cancel is no success and no error either.
void reportEditorExport(bool ok, bool cancelled, const KitCompletion& completion) {
    if (!completion)
        return;
    // The flag is asked before the result, so a job that finished well just as it was cancelled is
    // still reported as not done.
    if (cancelled)
        completion(false, std::nullopt);
    else
        completion(ok, ok ? std::nullopt : std::optional(KitError::badExport()));
}

} // namespace

KitSaver::KitSaver(ZRVideoEditor& editor, KitPreview& preview, ZRVideoSuperPlayer& player)
    : editor_(editor), preview_(preview), player_(player) {}

bool KitSaver::isDeviceLowModel() {
    static const QStringList kLowEnd{"iPhone1,1", "iPhone1,2", "iPhone2,1", "iPhone3,1", "iPad1,1",
                                     "iPod1,1",   "iPod2,1",   "iPod3,1",   "iPod4,1"};
    return DeviceFacts::hasSharedInstance() && kLowEnd.contains(DeviceFacts::sharedInstance().model);
}

QString KitSaver::temporaryPath(const QString& path) {
    // completeBaseName() cuts at the last dot only, so "/v/trip.day1.mov" becomes
    // "/v/trip.day1_tmp.mp4", in the same folder as the final file.
    const QFileInfo info(path);
    return info.path() + '/' + info.completeBaseName() + QStringLiteral("_tmp.mp4");
}

void KitSaver::saveVideoToPath(const QString& path, KitProgress progress, KitCompletion completion) {
    *cancelled_ = false;
    // A save works on the same editor the preview plays from, so playback stops and the preview is
    // marked to be built anew on its next play.
    preview_.needPlayerReload = true;
    player_.pause();
    const QJsonArray effects = player_.getPlayerEffectArray();
    const auto& overlay = preview_.animatedLayer;
    if (!overlay) {
        exportVideoWithEffect(effects, path, std::move(progress), std::move(completion));
        return;
    }
    if (effects.isEmpty()) {
        exportVideoWithLayer(*overlay, path, std::move(progress), std::move(completion));
        return;
    }
    // Two passes: the effects into a file aside, then that file with the overlay, at the editor's own size.
    const QString aside = temporaryPath(path);
    exportVideoWithEffect(
        effects, aside,
        [progress](double p) {
            // The first pass fills the lower half of the progress and the second goes on from
            // there: 0.6 is reported as 0.3 here and as 0.8 in the second pass.
            if (progress)
                progress(p * 0.5);
        },
        [this, aside, path, overlay = *overlay, progress, completion](bool ok, const std::optional<KitError>& error) {
            // The flag counts even when the first pass ended well, since a cancel may come just as
            // it ends; the second pass is then not begun and no error is given. The overlay was
            // copied into this handler, so a change to it in the preview during the first pass
            // does not reach the second.
            if (!ok || *cancelled_) {
                if (completion)
                    completion(false, ok ? std::nullopt : error);
                return;
            }
            // The end handler below holds this editor through the shared pointer, as it has to
            // outlast this function while the export runs.
            auto second = std::make_shared<ZRVideoEditor>();
            second->videoSize = editor_.videoSize;
            second->clips.push_back(ZRVideoComponentVideo::assetWithURL(aside));
            second->buildSimpleCompositionForClips();
            plainRun_ = exportThroughEditor(
                *second, overlay, bitRate(), path,
                [progress](double p) {
                    if (progress)
                        progress(0.5 + p * 0.5);
                },
                [second, completion](bool done, const std::optional<KitError>& why) {
                    if (completion)
                        completion(done, why);
                },
                cancelled_);
        });
}

void KitSaver::exportVideoWithEffect(const QJsonArray& effects, const QString& path, KitProgress progress,
                                     KitCompletion completion) {
    *cancelled_ = false;
    const auto report = [progress = std::move(progress)](double p) {
        qCDebug(lcKitSaver) << "exporting--------------------------" << p;
        if (progress)
            progress(p);
    };
    if (effectExport) {
        running_ = effectExport(editor_, effects, bitRate(), path, report, std::move(completion));
        return;
    }
    if (!effects.isEmpty()) {
        // Without the engine's export no effect can be burnt in; saying so beats a movie without them.
        qCWarning(lcKitSaver) << "no effect export to render" << effects.size() << "effects with";
        if (completion)
            completion(false, KitError::badExport());
        return;
    }
    // Without effects the engine would draw the pictures as they are: the editor's export writes the same movie.
    auto cancelled = cancelled_;
    plainRun_ =
        editor_.exportWithBitRate(bitRate(), std::nullopt, path, report,
                                  [cancelled, completion = std::move(completion)](const QString& written, bool ok) {
                                      qCDebug(lcKitSaver) << "exported--------------------------" << written;
                                      if (!completion)
                                          return;
                                      // A cancel goes first. After it, success needs both a job
                                      // that ended well and a file that passes the movie check,
                                      // which is made only in that case; the rest is badExport().
                                      if (*cancelled)
                                          completion(false, std::nullopt);
                                      else if (ok && ZRVideoTool::isCorrectVideo(written))
                                          completion(true, std::nullopt);
                                      else
                                          completion(false, KitError::badExport());
                                  });
}

void KitSaver::exportVideoWithLayer(const OverlayLayer& overlay, const QString& path, KitProgress progress,
                                    KitCompletion completion) {
    *cancelled_ = false;
    // These models get a quality preset instead of a bit rate, so useLowBitRate chooses between
    // medium and highest quality and bitRate() is not used.
    if (isDeviceLowModel()) {
        plainRun_ = editor_.exportWithQuality(
            useLowBitRate ? kit_export::kMediumQuality : kit_export::kHighestQuality, overlay, path,
            std::move(progress), [cancelled = cancelled_, completion = std::move(completion)](const QString&, bool ok) {
                reportEditorExport(ok, *cancelled, completion);
            });
        return;
    }
    plainRun_ =
        exportThroughEditor(editor_, overlay, bitRate(), path, std::move(progress), std::move(completion), cancelled_);
}

QPointer<ExportJob> KitSaver::exportThroughEditor(ZRVideoEditor& editor, const std::optional<OverlayLayer>& overlay,
                                                  int bitRate, const QString& path, KitProgress progress,
                                                  KitCompletion completion, std::shared_ptr<bool> cancelled) {
    return editor.exportWithBitRate(
        bitRate, overlay, path, std::move(progress),
        [cancelled = std::move(cancelled), completion = std::move(completion)](const QString&, bool ok) {
            // An import passes no flag; the null pointer counts as not cancelled, which leaves
            // success or badExport().
            reportEditorExport(ok, cancelled && *cancelled, completion);
        });
}

// The flag goes up before the jobs are told to stop, because an end reported from within that call
// is already judged by it. With nothing running it has no lasting effect, as the next save lowers
// it again.
void KitSaver::cancelExport() {
    // Either pass of a save with effects and an overlay may be the one running; the other has ended or not begun.
    *cancelled_ = true;
    if (running_ && effectExport)
        QMetaObject::invokeMethod(running_, "cancelExport");
    if (plainRun_)
        plainRun_->cancel();
}

void KitSaver::exportCompatibleVideoFrom(const std::shared_ptr<const FileAsset>& asset, const QString& path,
                                         KitProgress progress, KitCompletion completion) {
    auto editor = std::make_shared<ZRVideoEditor>();
    editor->clips.push_back(ZRVideoComponentVideo::withAsset(asset));
    editor->useOriginalVideoSize();
    editor->buildSimpleCompositionForClips();
    exportThroughEditor(*editor, std::nullopt, 1'500'000, path, std::move(progress),
                        [editor, completion = std::move(completion)](bool ok, const std::optional<KitError>& error) {
                            if (completion)
                                completion(ok, error);
                        });
}

void KitSaver::dealWithImportURL(const QString& file, const QString& path, KitProgress progress,
                                 KitCompletion completion) {
    const auto asset = FileAsset::open(file);
    if (!asset) {
        if (completion)
            completion(false, std::nullopt);
        return;
    }
    exportCompatibleVideoFrom(asset, path, std::move(progress), std::move(completion));
}

void KitSaver::dealWithPickerMediaInfo(const std::optional<PickerMediaInfo>& info, const QString& path,
                                       KitProgress progress, KitCompletion completion) {
    // Missing info, an empty path or URL and a file that does not open all give a null asset, so
    // the one check on pictures covers them together with a movie that has no video track.
    const auto asset = info && !path.isEmpty() && !info->mediaUrl.isEmpty() ? FileAsset::open(info->mediaUrl) : nullptr;
    const auto pictures = asset ? asset->tracks(TrackKind::Video) : std::vector<AssetTrack>{};
    if (pictures.empty()) {
        if (completion)
            completion(false, std::nullopt);
        return;
    }
    const QSizeF natural = pictures.front().naturalSize;
    const AffineTransform& t = pictures.front().preferredTransform;
    // Runs the size through the transform without its shift. A 1920x1080 picture with a quarter
    // turn (a 0, b 1, c -1, d 0) gives -1080x1920, which differs and is exported upright; a half
    // turn gives -1920x-1080 and differs too. With the identity the size stays and the file is
    // copied.
    const QSizeF turned{natural.width() * t.a + natural.height() * t.c, natural.width() * t.b + natural.height() * t.d};
    if (turned != natural) {
        dealWithImportURL(info->mediaUrl, path, std::move(progress), std::move(completion));
        return;
    }
    if (progress)
        progress(0);
    // Copied aside and renamed over the old file, which stays whole until the copy is.
    files::AsideFile aside(path);
    QFile source(info->mediaUrl);
    // The copy runs within this call, so progress knows just 0 and 1 and the completion comes
    // before the return. commit() is reached only when the copy succeeded.
    const bool copied = source.copy(aside.path()) && aside.commit();
    if (progress)
        progress(1);
    if (completion)
        completion(copied, copied ? std::nullopt : std::optional(KitError::buildError(source.errorString(), -1)));
}
