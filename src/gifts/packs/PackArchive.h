#pragma once

#include <QString>

#include <stop_token>

/// Unpacks a gift's animation pack: the zip's files into a folder that does not exist yet. Every entry is checked
/// before a byte is written, and the folder appears only when the whole pack is there.
namespace pack_archive {

struct Limits {
    qint64 entryBytes = 32 << 20;  ///< one frame, unpacked
    qint64 totalBytes = 512 << 20; ///< the whole pack, unpacked
    int entries = 400;
};

enum class Outcome {
    Unpacked,
    NotAZip,
    Refused, ///< an absolute, "..", linked, encrypted or oversized entry
    NoFrames,
    WriteFailed,
    Stopped,
};

/// Unpacks `zipPath` aside and renames the result to `folder`; anything half made is removed.
Outcome unpack(const QString& zipPath, const QString& folder, const Limits& limits = {}, std::stop_token stop = {});

/// Whether the entry name stays inside the folder: relative, without "..", without a drive or a backslash.
bool isSafeName(const QString& name);

} // namespace pack_archive
