#pragma once

#include "creation/export/KitExport.h"

#include "media_edit/AffineTransform.h"
#include "media_edit/Composition.h"

#include "platform/Service.h"

#include <atomic>
#include <optional>
#include <vector>

/// Movies re-exported into a square frame under a placement transform, singly or in batches, with a count of the
/// counted exports still running.
class ZRTransformVideoExport : public Service<ZRTransformVideoExport> {
public:
    ZRTransformVideoExport() = default;

    /// A movie file through the editor's straight layout, at the highest quality, into 480 x 480.
    static QPointer<media_edit::ExportJob> build480X480VideoWithPath(const QString& path,
                                                                     const media_edit::AffineTransform& transform,
                                                                     const QString& outputPath,
                                                                     kit_export::Progress progress,
                                                                     kit_export::Completion completion);
    static QPointer<media_edit::ExportJob>
    build480X480VideoWithAsset(const std::shared_ptr<const media_edit::Asset>& asset,
                               const media_edit::AffineTransform& transform, const QString& outputPath,
                               kit_export::Progress progress, kit_export::Completion completion);
    /// A composition is drawn under the transform as it is; a file goes through the editor's straight layout.
    static QPointer<media_edit::ExportJob> buildVideoWithAsset(const std::shared_ptr<const media_edit::Asset>& asset,
                                                               const media_edit::AffineTransform& transform,
                                                               QSizeF videoSize, const QString& outputPath,
                                                               kit_export::Progress progress,
                                                               kit_export::Completion completion);
    /// A fresh square composition of the asset's file with the transform as its picture's preferred transform;
    /// for a composition, its speed changes replayed on the whole file. Nothing without a picture.
    static std::optional<media_edit::Composition>
    build480X480CompositionWithAsset(const std::shared_ptr<const media_edit::Asset>& asset,
                                     const media_edit::AffineTransform& transform);

    /// Exports each composition to its path (the shorter list counts); progress is the sum of the shares, and the
    /// completion comes once every export has ended.
    void exportVideosWithCompositions(const std::vector<media_edit::Composition>& compositions,
                                      const QStringList& outputPaths, kit_export::Progress progress,
                                      std::function<void()> completion);
    /// A counted export of the composition into 480 x 480 under its own preferred transform.
    void append480X480ExportTaskWithComposition(const media_edit::Composition& composition, const QString& path);
    bool isProcessing() const { return processingCount_.load() > 0; }
    int processingCount() const { return processingCount_.load(); }

private:
    /// Shared with the running exports, which may end after this object.
    std::shared_ptr<std::atomic<int>> counter_ = std::make_shared<std::atomic<int>>(0);
    std::atomic<int>& processingCount_ = *counter_;
};
