#pragma once

#include "creation/kit/KitError.h"
#include "creation/kit/KitPreview.h"

#include "media_edit/ExportJob.h"

#include <QPointer>

/// What a media picker hands over for a video.
struct PickerMediaInfo {
    QString mediaUrl;
};

/// Writes the edited video, effects and overlay burnt in, into an MPEG-4 file: through the engine's effect export
/// for effects, the editor's exports for the overlay, both in turn for both. Every save reports one end, and an
/// export that wrote no usable movie is a failure (-3000), never a success. The old file at the path stays until
/// the new one is whole.
class KitSaver {
public:
    /// Renders the editor's layout with the effects into the path and reports once; set by whoever has an engine.
    using EffectExport =
        std::function<QPointer<QObject>(ZRVideoEditor& editor, const QJsonArray& effects, int bitRate,
                                        const QString& path, KitProgress progress, KitCompletion completion)>;

    KitSaver(ZRVideoEditor& editor, KitPreview& preview, ZRVideoSuperPlayer& player);

    void saveVideoToPath(const QString& path, KitProgress progress, KitCompletion completion);
    void exportVideoWithEffect(const QJsonArray& effects, const QString& path, KitProgress progress,
                               KitCompletion completion);
    void exportVideoWithLayer(const media_edit::OverlayLayer& overlay, const QString& path, KitProgress progress,
                              KitCompletion completion);
    /// Ends the running save, whichever pass it is in, reported as not done and without an error.
    void cancelExport();

    bool useLowBitRate = false;
    EffectExport effectExport;
    int bitRate() const { return useLowBitRate ? 600'000 : 1'500'000; }
    /// The phones too old for the bit-rate export, by the device's model name.
    static bool isDeviceLowModel();
    /// The save's first pass with both effects and an overlay goes here: the path without its suffix, "_tmp.mp4".
    static QString temporaryPath(const QString& path);

    /// Any movie into an upright one at its own size, 1.5 Mbit/s.
    static void exportCompatibleVideoFrom(const std::shared_ptr<const media_edit::FileAsset>& asset,
                                          const QString& path, KitProgress progress, KitCompletion completion);
    static void dealWithImportURL(const QString& file, const QString& path, KitProgress progress,
                                  KitCompletion completion);
    /// An upright pick is copied as it is; a turned one is made upright.
    static void dealWithPickerMediaInfo(const std::optional<PickerMediaInfo>& info, const QString& path,
                                        KitProgress progress, KitCompletion completion);

private:
    /// The editor's bit-rate export of its current layout, with the overlay; once `cancelled` is set, its end is
    /// reported as not done and without an error.
    static QPointer<media_edit::ExportJob> exportThroughEditor(ZRVideoEditor& editor,
                                                               const std::optional<media_edit::OverlayLayer>& overlay,
                                                               int bitRate, const QString& path, KitProgress progress,
                                                               KitCompletion completion,
                                                               std::shared_ptr<bool> cancelled = {});

    ZRVideoEditor& editor_;
    KitPreview& preview_;
    ZRVideoSuperPlayer& player_;
    QPointer<QObject> running_;
    QPointer<media_edit::ExportJob> plainRun_;
    std::shared_ptr<bool> cancelled_ = std::make_shared<bool>(false);
};
