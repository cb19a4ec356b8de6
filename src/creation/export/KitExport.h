#pragma once

#include "media_edit/ExportJob.h"

#include <QPointer>

#include <functional>
#include <optional>

/// What the kit's exporters share: the quality names and one way to run an export job to its one end.
namespace kit_export {

/// Fraction done, 0 to 1, on the main thread.
using Progress = std::function<void(double)>;
/// After every outcome, on the main thread: the output path, and whether a whole new movie stands there.
using Completion = std::function<void(const QString& path, bool written)>;

inline constexpr const char* kHighestQuality = "AVAssetExportPresetHighestQuality";
inline constexpr const char* kMediumQuality = "AVAssetExportPresetMediumQuality";

/// The H.264 settings of a quality name for pictures of the render size; nothing for a name it does not know.
std::optional<media_edit::VideoSettings> preset(const QString& name, QSize renderSize);

/// Starts the job; its progress goes to `progress`, and its end, exactly once, to `progress(1.0)` and then
/// `completion`. The job deletes itself after its end; the pointer may be used to cancel it until then.
QPointer<media_edit::ExportJob> start(std::shared_ptr<const media_edit::Asset> asset, const QString& path,
                                      media_edit::ExportSettings settings, Progress progress, Completion completion);

/// Reports a failure at once, for an export that cannot start.
void refuse(const QString& path, const QString& why, const Progress& progress, const Completion& completion);

} // namespace kit_export
