/*
 * Checks what the platform keeps on disk: secrets and defaults, plain file writes, the photo
 * library, and files written aside before they replace their target. Each test works in a
 * temporary folder of its own, and those that need a Platform build it from options rooted there.
 * The photo tests go through the permission first, since the library neither lists nor saves
 * without it.
 */
#include "platform/Files.h"
#include "tests/support/PlatformTest.h"

TEST(Storage, SecretsAndDefaultsSurviveARestartAndSecretsStayPrivate) {
    const QTemporaryDir folder;
    const auto options = Platform::Options::standIns(folder.path());
    QString identifier;
    {
        // Lives only inside this block, so that the second Platform starts after the first has
        // ended and has to find the values in the folder they share.
        Platform first(options);
        identifier = first.device.identifier;
        ASSERT_TRUE(first.secrets.setValue("token", "s3cret"));
        ZRUserDefaultTool::setKeyOn("http://host//live/", true);
    }
    const Platform second(options);

    EXPECT_EQ(second.secrets.value("token"), "s3cret");
    EXPECT_EQ(second.device.identifier, identifier);
    EXPECT_TRUE(ZRUserDefaultTool::isKeyOn("http://host//live/"));
    // Keys are kept to the letter: a doubled or trailing slash makes another key, and an address
    // is not tidied first.
    EXPECT_FALSE(ZRUserDefaultTool::isKeyOn("http://host/live"));
    EXPECT_FALSE(QFile::permissions(options.dataRoot + "/secrets.json") & (QFile::ReadGroup | QFile::ReadOther));
}

TEST(Storage, AFailedWriteIsReported) {
    const QTemporaryDir folder;
    ASSERT_TRUE(files::write(folder.filePath("a/file"), "old"));

    // "a/file" is a regular file, so no folder can stand in its place. Unlike a missing
    // permission, this fails for every user, root included.
    EXPECT_FALSE(files::write(folder.filePath("a/file/below"), "new"));
    EXPECT_EQ(files::read(folder.filePath("a/file")), QByteArray("old"));
}

TEST(Storage, ThePhotoLibraryIsTheDesktopsPicturesWithTheApplicationsSavesInAFolderOfTheirOwn) {
    // On a desktop the library is the user's pictures folder, wherever the XDG settings put it.
    const QTemporaryDir home;
    // Qt finds the pictures folder through user-dirs.dirs in the folder that XDG_CONFIG_HOME
    // names, so a file written here stands for the user's settings. The Chinese folder name also
    // checks that the path is read as UTF-8.
    QDir().mkpath(home.filePath("config"));
    QFile dirs(home.filePath("config/user-dirs.dirs"));
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    dirs.write(QStringLiteral("XDG_PICTURES_DIR=\"%1\"\n").arg(home.filePath("我的图片")).toUtf8());
    dirs.close();
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
    EXPECT_EQ(Platform::Options::forProfile("default").picturesRoot, home.filePath("我的图片"));
    // Cleared at once, so that the rest of the process does not look for its settings in this
    // temporary folder.
    qunsetenv("XDG_CONFIG_HOME");

    const QTemporaryDir folder;
    Platform platform(Platform::Options::standIns(folder.path()));
    const QString library = platform.paths.photoLibraryPath();
    EXPECT_TRUE(library.startsWith(folder.path())) << "a test keeps its pictures in its own folder";
    EXPECT_EQ(QFileInfo(platform.paths.photoPath()).absolutePath(), library);
    EXPECT_FALSE(QFileInfo::exists(platform.paths.photoPath())) << "made by the first save, not by every start";

    const auto save = [](const QString& path, int minutesAgo) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QImage picture(4, 4, QImage::Format_RGB32);
        picture.fill(Qt::gray);
        ASSERT_TRUE(picture.save(path));
        // The date is set after the picture is written, as writing would move it to the present.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.setFileTime(QDateTime::currentDateTime().addSecs(-60 * minutesAgo), QFileDevice::FileModificationTime);
    };
    // Saved out of order, in three different folders: the ages of 30, 10, 20 and 5 minutes must
    // come back as 5, 10, 20, 30, so neither the order of saving nor the folder decides.
    save(library + "/beach.jpg", 30);
    save(platform.paths.photoPath() + "/IMG_1.jpg", 10);
    save(library + "/旅行/hill.png", 20);
    save(library + "/旅行/note.png", 5);
    // A file that is no picture and an empty folder, neither of which may appear in the list.
    QFile(library + "/readme.txt").open(QIODevice::WriteOnly);
    QDir().mkpath(library + "/空的");

    PhotoLibrary& photos = PhotoLibrary::sharedInstance();
    EXPECT_TRUE(photos.fetchAssets().isEmpty()) << "nothing is read before the user allows it";
    platform.permissions.setStatus(Permissions::Kind::Photos, Permissions::Status::Granted);
    QStringList names;
    for (const PhotoLibrary::Asset& asset : photos.fetchAssets())
        names << QFileInfo(asset.path).fileName();
    EXPECT_EQ(names, QStringList({"note.png", "IMG_1.jpg", "hill.png", "beach.jpg"})) << "newest first, by date";
}

TEST(Storage, ThePhotoLibrarySortsItsSmartAlbumsAndWritesAsideWithTheShotsDate) {
    const QTemporaryDir folder;
    Platform platform(Platform::Options::standIns(folder.path()));
    PhotoLibrary& photos = platform.photos;
    platform.permissions.setStatus(Permissions::Kind::Photos, Permissions::Status::Denied);
    QImage square(8, 8, QImage::Format_RGB32);
    square.fill(Qt::red);
    // A fixed date in place of the present, so that the file's date can only have come from the
    // argument.
    const QDateTime noon(QDate(2026, 5, 1), QTime(12, 0));
    EXPECT_FALSE(photos.save(square, PhotoLibrary::Kind::Photo, noon)) << "a refused library is not written";

    platform.permissions.setStatus(Permissions::Kind::Photos, Permissions::Status::Granted);
    const auto plain = photos.save(square, PhotoLibrary::Kind::Photo, noon);
    const auto selfie = photos.save(square, PhotoLibrary::Kind::Selfie, noon.addSecs(60));
    const auto screen = photos.save(square, PhotoLibrary::Kind::Screenshot, noon.addSecs(120));
    ASSERT_TRUE(plain && selfie && screen);
    EXPECT_EQ(QFileInfo(*plain).lastModified(), noon) << "dated by the shot";
    EXPECT_TRUE(screen->endsWith(".png"));
    // Hidden files are counted too, so a leftover under a hidden name would show as a fourth.
    EXPECT_EQ(QDir(photos.ownFolder()).entryList(QDir::Hidden | QDir::Files).size(), 3) << "no aside file stays";
    // Four times as wide as it is high, so that it is sorted as a panorama; it is put into the
    // folder directly, without save().
    QImage wide(40, 10, QImage::Format_RGB32);
    wide.fill(Qt::blue);
    ASSERT_TRUE(wide.save(photos.root() + "/view.jpg"));
    ASSERT_TRUE(QDir().mkpath(photos.root() + "/trip"));
    ASSERT_TRUE(square.save(photos.root() + "/trip/IMG_0001_BURST01.jpg")) << "a folder one level down counts";
    photos.setFavorite(*plain, true);

    QStringList shown;
    for (const PhotoLibrary::AlbumContent& album : photos.smartAlbums())
        shown << QStringLiteral("%1 %2").arg(static_cast<int>(album.album)).arg(album.assets.size());
    // Each entry is an album's number and the count of its pictures. The first holds all five:
    // three saved through the library and two placed in its folders. Each of the others holds one,
    // and a picture may be in several albums.
    EXPECT_EQ(shown, QStringList({"209 5", "207 1", "201 1", "203 1", "210 1", "211 1"}));

    photos.setFavorite(*plain, false);
    EXPECT_FALSE(photos.isFavorite(*plain));
    // Removed behind the library's back: the next smartAlbums() must go by the files that are
    // there now.
    QFile::remove(*selfie);
    QStringList kinds;
    for (const PhotoLibrary::AlbumContent& album : photos.smartAlbums())
        kinds << album.title;
    // Without the favourite and the selfie two of the six albums are empty; the other four keep
    // their order.
    EXPECT_EQ(kinds, QStringList({"所有照片", "连拍快照", "全景照片", "屏幕快照"})) << "empty albums are left out";
}

TEST(Storage, AnAsideFileReplacesItsTargetOnlyWhenCommitted) {
    const QTemporaryDir folder;
    const QString target = folder.filePath("out/movie.mp4");
    ASSERT_TRUE(files::write(target, "old"));
    {
        files::AsideFile aside(target);
        // The aside file keeps the target's ending, by which writers such as QImage::save choose
        // their format.
        EXPECT_TRUE(aside.path().endsWith(".mp4"));
        EXPECT_NE(aside.path(), target);
        ASSERT_TRUE(files::write(aside.path(), "half"));
        // Dropped without a commit: a failed export.
    }
    EXPECT_EQ(files::read(target), QByteArray("old"));
    // Leaving the block removed the half-written file; hidden names are listed as well, so that it
    // cannot go unnoticed.
    EXPECT_EQ(QDir(folder.filePath("out")).entryList(QDir::Files | QDir::Hidden), QStringList{"movie.mp4"});

    files::AsideFile nothing(target);
    // A commit without a file to move reports failure and leaves the target as it was.
    EXPECT_FALSE(nothing.commit()) << "nothing written aside";
    EXPECT_EQ(files::read(target), QByteArray("old"));

    files::AsideFile aside(target);
    // The source may be the target itself: it is read while the new file is written beside it.
    ASSERT_TRUE(files::write(aside.path(), *files::read(target) + " and new"));
    // Until this call the target still holds "old"; the commit puts the complete new file in its
    // place.
    EXPECT_TRUE(aside.commit());
    EXPECT_EQ(files::read(target), QByteArray("old and new"));

    ASSERT_TRUE(files::write(target, "kept"));
    // The refusal must come before the target is touched, or a failed drawing would cost the user
    // the earlier file.
    EXPECT_FALSE(files::writeImage(target, QImage())) << "a null picture is refused";
    EXPECT_EQ(files::read(target), QByteArray("kept"));
}
