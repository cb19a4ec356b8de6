/*
 * Builds small zips with minizip, good and bad, and checks that unpack() reports the right outcome
 * and leaves either the finished target folder or nothing. The second test covers how PackStore
 * turns a gift id and an address into folder and frame names, and when a folder counts as a pack.
 * Both work on temporary folders alone, with no backend or scheduler.
 */
#include "gifts/packs/PackArchive.h"
#include "gifts/packs/PackStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <minizip/zip.h>

namespace {

// For a link, `content` holds the path it points to. A null password leaves the entry unencrypted.
struct ZipEntry {
    QByteArray name;
    QByteArray content;
    bool link = false;
    const char* password = nullptr;
};

bool writeZip(const QString& path, const QList<ZipEntry>& entries) {
    zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    if (!zip)
        return false;
    bool ok = true;
    for (const ZipEntry& entry : entries) {
        // The mode set below is octal: 0120777 is a symbolic link and 0100644 a regular file. The
        // zip attributes keep it in their upper 16 bits, hence the shift.
        zip_fileinfo info{};
        // Made by a Unix system, so that the upper half of the attributes is a file mode.
        info.external_fa = (entry.link ? 0120777u : 0100644u) << 16;
        // minizip uses this value only for the header of an encrypted entry; for the others it
        // works out the checksum itself.
        const unsigned long crc = crc32(0, reinterpret_cast<const Bytef*>(entry.content.constData()),
                                        static_cast<uInt>(entry.content.size()));
        // After the first failure `ok` skips the remaining calls. -MAX_WBITS asks for raw deflate
        // without a zlib header, which is what a zip entry holds, and 3 << 8 names Unix as the
        // host system.
        ok = ok &&
             zipOpenNewFileInZip4_64(zip, entry.name.constData(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                     Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY,
                                     entry.password, crc, 3 << 8, 0, 0) == ZIP_OK &&
             zipWriteInFileInZip(zip, entry.content.constData(), static_cast<unsigned>(entry.content.size())) ==
                 ZIP_OK &&
             zipCloseFileInZip(zip) == ZIP_OK;
    }
    // zipClose() stands before `ok`, so the file is closed even when an entry failed.
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}

TEST(PackArchive, HostileArchivesAreRefusedAndLeaveNothingBehind) {
    using pack_archive::Outcome;
    // No real image: unpack() goes by entry names and limits, so any bytes will do. In the path,
    // link and size cases this good frame comes before the bad entry, so a refusal must leave no
    // trace of it either.
    const QByteArray frame(300, 'f');
    const struct {
        const char* what;
        QList<ZipEntry> entries;
        Outcome outcome;
    } cases[] = {
        {"frames at the root", {{"00.png", frame}, {"01.png", frame}}, Outcome::Unpacked},
        {"an absolute path", {{"00.png", frame}, {"/tmp/evil.png", frame}}, Outcome::Refused},
        {"a climb out", {{"00.png", frame}, {"../evil.png", frame}}, Outcome::Refused},
        {"a climb inside a path", {{"00.png", frame}, {"a/../../evil.png", frame}}, Outcome::Refused},
        {"a backslash path", {{"00.png", frame}, {"..\\evil.png", frame}}, Outcome::Refused},
        {"a link", {{"00.png", frame}, {"01.png", "/etc/passwd", true}}, Outcome::Refused},
        {"an entry above the limit", {{"00.png", frame}, {"01.png", QByteArray(5000, 'x')}}, Outcome::Refused},
        {"an encrypted entry", {{"00.png", frame, false, "secret"}}, Outcome::Refused},
        {"no frames", {{"readme.txt", frame}}, Outcome::NoFrames},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        const QString zip = dir.filePath("pack.zip");
        ASSERT_TRUE(writeZip(zip, c.entries)) << c.what;
        const QString target = dir.filePath("packs/7_ab12");
        // Only the parent is made. The target must not exist yet, so that its presence afterwards
        // tells whether unpack() finished.
        QDir().mkpath(dir.filePath("packs"));
        // A frame of 300 bytes passes the 4096 limit and the entry of 5000 does not. The total of
        // 1 MiB and the 50 entries are not reached by any case.
        EXPECT_EQ(pack_archive::unpack(zip, target, {.entryBytes = 4096, .totalBytes = 1 << 20, .entries = 50}),
                  c.outcome)
            << c.what;
        EXPECT_EQ(QFileInfo::exists(target + "/00.png"), c.outcome == Outcome::Unpacked) << c.what;
        // Hidden names are listed too, so that a staging folder starting with a dot is counted. An
        // entry that climbed one level out of the target would also show up here.
        EXPECT_EQ(QDir(dir.filePath("packs")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(),
                  c.outcome == Outcome::Unpacked ? 1 : 0)
            << c.what << ": no staging folder stays";
        EXPECT_FALSE(QFileInfo::exists(dir.filePath("evil.png"))) << c.what;
        EXPECT_FALSE(QFileInfo::exists("/tmp/evil.png")) << c.what;
    }

    QTemporaryDir dir;
    // A file without any zip structure has an outcome of its own, apart from Refused.
    QFile noise(dir.filePath("noise.zip"));
    ASSERT_TRUE(noise.open(QIODevice::WriteOnly));
    noise.write(QByteArray(1000, 'z'));
    noise.close();
    EXPECT_EQ(pack_archive::unpack(noise.fileName(), dir.filePath("out")), Outcome::NotAZip);
}

TEST(PackArchive, FolderNamesComeFromTheGiftAndTheZipsBaseName) {
    QTemporaryDir dir;
    PackStore store(dir.path());
    EXPECT_EQ(PackStore::baseName("http://h/p/ab12.zip"), "ab12");
    // The name ends at the first dot, not the last. An address part that starts with a dot leaves
    // nothing, and a name of 16 characters takes its place below.
    EXPECT_EQ(PackStore::baseName("http://h/p/a.b.zip"), "a");
    EXPECT_EQ(PackStore::baseName("http://h/p/plain"), "plain");
    EXPECT_EQ(PackStore::baseName("http://h/p/..zip").size(), 16) << "nothing of the address becomes a path";
    EXPECT_EQ(store.folderFor("7", "http://h/p/ab12.zip"), dir.path() + "/7_ab12");
    EXPECT_EQ(PackStore::frameName(3), "03.png");
    EXPECT_EQ(PackStore::frameName(42), "42.png");

    store.setGifts({ZRGiftTypeModel{.giftid = 12, .fileurl = "http://h/p/ab12.zip", .status = 1}});
    QDir().mkpath(dir.path() + "/12_ab12");
    EXPECT_FALSE(store.haveLocalImagesWithGiftID("12")) << "a folder without its first frame";
    // Empty files are enough, as presence and count do not look inside. All 120 are counted, while
    // the list of paths stops at 100.
    for (int i = 0; i < 120; ++i)
        QFile(dir.path() + "/12_ab12/" + PackStore::frameName(i)).open(QIODevice::WriteOnly);
    EXPECT_TRUE(store.haveLocalImagesWithGiftID("12"));
    EXPECT_EQ(store.getLocalImagesCount("12"), 120);
    EXPECT_EQ(store.getLocalImagesPathArray_byGiftID("12").size(), 100);
    // The address lookup reads the id as a number, so "0012" finds gift 12. The folder lookup
    // would need 0012_ab12, which does not exist.
    EXPECT_EQ(store.getFileUrlBy_GiftID("0012"), "http://h/p/ab12.zip");
    EXPECT_FALSE(store.haveLocalImagesWithGiftID("0012")) << "the folder begins with the text as passed";
    EXPECT_FALSE(store.haveLocalImagesWithGiftID("13"));
}

} // namespace
