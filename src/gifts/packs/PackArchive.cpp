/*
 * Unpacks a zip in two passes over the same open handle. The first reads only the directory and
 * judges names, types and declared sizes, so a bad entry is refused before the disk is touched.
 * The second inflates into a staging folder, counts the real bytes against the declared ones, and
 * renames the folder to its final name as the last step. A failure in the second pass removes the
 * staging folder.
 */
#include "gifts/packs/PackArchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <minizip/unzip.h>

#include <memory>

namespace pack_archive {

namespace {

constexpr unsigned kUnixTypeMask = 0170000;
constexpr unsigned kUnixLink = 0120000;
constexpr int kMadeByUnix = 3;

struct Closer {
    // Lets each return of unpack() close the archive without a call of its own.
    void operator()(void* zip) const { unzClose(zip); }
};

} // namespace

bool isSafeName(const QString& name) {
    if (name.isEmpty() || name.startsWith('/') || name.contains('\\') || name.contains(QChar(0)) ||
        (name.size() > 1 && name.at(1) == ':'))
        return false;
    // Names are judged by whole parts: "a/../b.png" is refused, while "a..b.png" passes. Empty
    // parts are skipped, so "a//b.png" counts as "a" and "b.png".
    const QStringList parts = name.split('/', Qt::SkipEmptyParts);
    return !parts.isEmpty() &&
           std::none_of(parts.begin(), parts.end(), [](const QString& part) { return part == ".." || part == "."; });
}

Outcome unpack(const QString& zipPath, const QString& folder, const Limits& limits, std::stop_token stop) {
    std::unique_ptr<void, Closer> zip(unzOpen64(QFile::encodeName(zipPath).constData()));
    if (!zip)
        return Outcome::NotAZip;

    // Pass one: every entry is judged before anything is written.
    struct Entry {
        QString name;
        qint64 size;
        bool isFolder;
    };
    QList<Entry> entries;
    qint64 total = 0;
    for (int status = unzGoToFirstFile(zip.get()); status == UNZ_OK; status = unzGoToNextFile(zip.get())) {
        unz_file_info64 info{};
        char name[512];
        // A name of 512 bytes or more would be cut off in the buffer, and the check would then
        // judge a different name from the stored one.
        if (unzGetCurrentFileInfo64(zip.get(), &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK ||
            info.size_filename >= sizeof name)
            return Outcome::Refused;
        const QString entryName = QString::fromUtf8(name, static_cast<qsizetype>(info.size_filename));
        // The high byte of the version tells which system made the entry; for Unix the file mode
        // sits in the upper 16 bits of the attributes. A mode of 0120777 masked with 0170000 gives
        // 0120000, a link.
        const bool isLink =
            (info.version >> 8) == kMadeByUnix && ((info.external_fa >> 16) & kUnixTypeMask) == kUnixLink;
        const bool encrypted = (info.flag & 1) != 0;
        const auto size = static_cast<qint64>(info.uncompressed_size);
        total += size;
        // A declared size too large for qint64 turns negative, hence the test below zero.
        if (!isSafeName(entryName) || isLink || encrypted || size < 0 || size > limits.entryBytes ||
            total > limits.totalBytes || entries.size() >= limits.entries)
            return Outcome::Refused;
        entries.append({entryName, size, entryName.endsWith('/')});
    }
    // The frame must be at the top of the archive: "pack/00.png" does not count.
    if (std::none_of(entries.begin(), entries.end(), [](const Entry& e) { return e.name == "00.png"; }))
        return Outcome::NoFrames;

    // Pass two, into a folder of our own beside the target, renamed when complete.
    const QString staging =
        QFileInfo(folder).absolutePath() + "/.unpacking-" + QUuid::createUuid().toString(QUuid::WithoutBraces);
    // Being beside the target keeps the final rename within one parent folder, and the random name
    // keeps two unpackings apart.
    QDir root(staging);
    const auto fail = [&](Outcome outcome) {
        root.removeRecursively();
        return outcome;
    };
    if (!QDir().mkpath(staging))
        return Outcome::WriteFailed;
    int index = 0;
    QByteArray buffer(64 * 1024, Qt::Uninitialized);
    // Both passes walk the archive's directory in the same order, so index finds the entry judged
    // in pass one; folders must advance it too. A stop is noticed between entries, not within one.
    for (int status = unzGoToFirstFile(zip.get()); status == UNZ_OK; status = unzGoToNextFile(zip.get()), ++index) {
        if (stop.stop_requested())
            return fail(Outcome::Stopped);
        const Entry& entry = entries.at(index);
        const QString path = staging + '/' + entry.name;
        if (entry.isFolder) {
            if (!QDir().mkpath(path))
                return fail(Outcome::WriteFailed);
            continue;
        }
        if (!QDir().mkpath(QFileInfo(path).absolutePath()) || unzOpenCurrentFile(zip.get()) != UNZ_OK)
            return fail(Outcome::WriteFailed);
        QFile out(path);
        // NewOnly refuses a path that exists, so a second entry of the same name ends the
        // unpacking instead of overwriting the first.
        if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            unzCloseCurrentFile(zip.get());
            return fail(Outcome::WriteFailed);
        }
        qint64 written = 0;
        int read = 0;
        while ((read = unzReadCurrentFile(zip.get(), buffer.data(), static_cast<unsigned>(buffer.size()))) > 0) {
            written += read;
            // The declared size may lie; what is inflated counts.
            if (written > entry.size || written > limits.entryBytes) {
                unzCloseCurrentFile(zip.get());
                return fail(Outcome::Refused);
            }
            if (out.write(buffer.constData(), read) != read) {
                unzCloseCurrentFile(zip.get());
                return fail(Outcome::WriteFailed);
            }
        }
        // Closing after a full read reports a checksum mismatch, and the byte count catches an
        // entry shorter than declared.
        if (unzCloseCurrentFile(zip.get()) != UNZ_OK || read < 0 || written != entry.size)
            return fail(Outcome::Refused);
    }
    if (QFileInfo::exists(folder) || !QDir().rename(staging, folder))
        return fail(Outcome::WriteFailed);
    return Outcome::Unpacked;
}

} // namespace pack_archive
