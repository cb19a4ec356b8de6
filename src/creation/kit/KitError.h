#pragma once

#include <QString>

#include <functional>
#include <optional>

/// An error of the editing kit, in the kit's own domain.
struct KitError {
    static constexpr auto kDomain = "com.Qelvo.ZRVideoKitEngine";
    /// No clip to show.
    static constexpr int kNoClip = -2000;
    /// An export ended without a usable movie.
    static constexpr int kBadExport = -3000;

    QString domain = QString::fromLatin1(kDomain);
    int code = 0;
    QString text;

    static KitError buildError(const QString& text, int code) { return {QString::fromLatin1(kDomain), code, text}; }
    static KitError noClip() { return buildError(QStringLiteral("视频片段不存在"), kNoClip); }
    static KitError badExport() { return buildError(QStringLiteral("导出的视频不正确"), kBadExport); }
    bool operator==(const KitError&) const = default;
};

/// Success, and an error or nothing.
using KitCompletion = std::function<void(bool success, const std::optional<KitError>& error)>;
/// A fraction done, 0 to 1.
using KitProgress = std::function<void(double)>;
