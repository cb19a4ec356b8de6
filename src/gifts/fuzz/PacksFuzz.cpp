// Hostile gift packs never crash the unpacker nor write outside the pack's folder: afterwards the scratch folder
// holds the whole pack's folder when the pack was taken, and nothing at all when it was not.

#include "gifts/packs/PackArchive.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

// Aborts instead of using assert(), which NDEBUG would remove; the fuzzer takes the abort as a
// crash and reports the input.
void check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "gift packs: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QTemporaryDir scratch;
    const QString zip = scratch.filePath("pack.zip");
    {
        // The inner block closes the file, which flushes its buffer, before unpack() opens the
        // same path.
        QFile file(zip);
        check(file.open(QIODevice::WriteOnly), "cannot write the input");
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    const QString unpacked = scratch.filePath("out/pack");
    QDir().mkpath(scratch.filePath("out"));
    // Far below the default limits, so that small inputs can reach the size and count refusals and
    // a run stays short.
    const pack_archive::Limits limits{.entryBytes = 4 << 20, .totalBytes = 16 << 20, .entries = 64};
    const pack_archive::Outcome outcome = pack_archive::unpack(zip, unpacked, limits);
    // Hidden entries count too, since the unpacker's staging folder starts with a dot and must be
    // gone by now.
    const QStringList left =
        QDir(scratch.filePath("out")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    if (outcome == pack_archive::Outcome::Unpacked) {
        check(left == QStringList{"pack"}, "an unpacked pack left more than its folder");
        for (QDirIterator it(unpacked, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                             QDirIterator::Subdirectories);
             it.hasNext();) {
            const QFileInfo entry(it.next());
            check(!entry.isSymLink(), "a link among the unpacked files");
            // The added slash matters: without it a sibling such as "pack2" would pass as lying
            // inside "pack".
            check(entry.canonicalFilePath().startsWith(QFileInfo(unpacked).canonicalFilePath() + "/"),
                  "a file outside the pack's folder");
        }
    } else {
        check(left.isEmpty(), "a refused pack left something behind");
    }
    const QStringList beside = QDir(scratch.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    // The list comes sorted by name. An entry "../../x" written from the staging folder would land
    // here, beside "out".
    check(beside == (QStringList{"out", "pack.zip"}), "something written beside the pack's folder");
    return 0;
}
