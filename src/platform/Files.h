#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

/// Whole-file reading and writing, safe on any thread.
namespace files {

enum class Access { Default, OwnerOnly };

/// Nothing when the file is missing or unreadable.
std::optional<QByteArray> read(const QString& path);

/// Writes aside and renames, so that a kill leaves the old content or the new. Makes the folder when it is missing.
[[nodiscard]] bool write(const QString& path, const QByteArray& content, Access access = Access::Default);

/// Writes a picture aside and renames it over the path, in the format the path's suffix names (or `format`);
/// quality is 0 to 100, or -1 for the format's default. An old file at the path survives a failed write.
[[nodiscard]] bool writeImage(const QString& path, const QImage& image, const char* format = nullptr, int quality = -1);

/// A new file for a writer that needs a path of its own (a muxer, an export): it writes to `path()`, a file beside
/// the target, and `commit()` renames that over the target in one step. Until then the target, which may be the
/// writer's own source, stays as it was; an aside file that is never committed is removed.
class AsideFile {
public:
    explicit AsideFile(QString target);
    ~AsideFile();
    AsideFile(const AsideFile&) = delete;
    AsideFile& operator=(const AsideFile&) = delete;

    const QString& target() const { return target_; }
    /// Where to write; its folder exists.
    const QString& path() const { return aside_; }
    /// False, and the target untouched, when nothing was written aside or the rename failed.
    [[nodiscard]] bool commit();

private:
    QString target_;
    QString aside_;
    bool committed_ = false;
};

/// A file name for a text from outside, such as an address: its SHA-256 digest in hexadecimal.
QString digestName(const QString& text);

} // namespace files
