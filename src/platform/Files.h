#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

/// Whole-file reading and writing, safe on any thread.
namespace files {

enum class Access { Default, OwnerOnly };

/// Nothing when the file is missing or unreadable.
std::optional<QByteArray> read(const QString& path);

/// Writes aside and renames, so that a kill leaves the old content or the new. Makes the folder when it is missing.
[[nodiscard]] bool write(const QString& path, const QByteArray& content, Access access = Access::Default);

/// Copies a file of any size in pieces to a file aside and renames that over the destination, so the old file stays
/// whole until the copy is; the same path, or a source that is missing, copies nothing. `error` says why it failed.
[[nodiscard]] bool copyReplacing(const QString& from, const QString& to, QString* error = nullptr);

/// A file name for a text from outside, such as an address: its SHA-256 digest in hexadecimal.
QString digestName(const QString& text);

} // namespace files
