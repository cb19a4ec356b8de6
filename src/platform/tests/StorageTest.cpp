#include "platform/Files.h"
#include "tests/support/PlatformTest.h"

TEST(Storage, SecretsAndDefaultsSurviveARestartAndSecretsStayPrivate) {
    const QTemporaryDir folder;
    const auto options = Platform::Options::standIns(folder.path());
    QString identifier;
    {
        Platform first(options);
        identifier = first.device.identifier;
        ASSERT_TRUE(first.secrets.setValue("token", "s3cret"));
        ZRUserDefaultTool::setKeyOn("http://host//live/", true);
    }
    const Platform second(options);

    EXPECT_EQ(second.secrets.value("token"), "s3cret");
    EXPECT_EQ(second.device.identifier, identifier);
    EXPECT_TRUE(ZRUserDefaultTool::isKeyOn("http://host//live/"));
    EXPECT_FALSE(ZRUserDefaultTool::isKeyOn("http://host/live"));
    EXPECT_FALSE(QFile::permissions(options.dataRoot + "/secrets.json") & (QFile::ReadGroup | QFile::ReadOther));
}

TEST(Storage, AFailedWriteIsReported) {
    const QTemporaryDir folder;
    ASSERT_TRUE(files::write(folder.filePath("a/file"), "old"));

    EXPECT_FALSE(files::write(folder.filePath("a/file/below"), "new"));
    EXPECT_EQ(files::read(folder.filePath("a/file")), QByteArray("old"));
}

TEST(Storage, ThePhotoLibraryIsTheDesktopsPicturesWithTheApplicationsSavesInAFolderOfTheirOwn) {
    // On a desktop the library is the user's pictures folder, wherever the XDG settings put it.
    const QTemporaryDir home;
    QDir().mkpath(home.filePath("config"));
    QFile dirs(home.filePath("config/user-dirs.dirs"));
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    dirs.write(QStringLiteral("XDG_PICTURES_DIR=\"%1\"\n").arg(home.filePath("我的图片")).toUtf8());
    dirs.close();
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
    EXPECT_EQ(Platform::Options::forProfile("default").picturesRoot, home.filePath("我的图片"));
    qunsetenv("XDG_CONFIG_HOME");

    const QTemporaryDir folder;
    const Platform platform(Platform::Options::standIns(folder.path()));
    const QString library = platform.paths.photoLibraryPath();
    EXPECT_TRUE(library.startsWith(folder.path())) << "a test keeps its pictures in its own folder";
    EXPECT_EQ(QFileInfo(platform.paths.photoPath()).absolutePath(), library);
    EXPECT_FALSE(QFileInfo::exists(platform.paths.photoPath())) << "made by the first save, not by every start";

    const auto save = [](const QString& path, int minutesAgo) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QImage picture(4, 4, QImage::Format_RGB32);
        picture.fill(Qt::gray);
        ASSERT_TRUE(picture.save(path));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.setFileTime(QDateTime::currentDateTime().addSecs(-60 * minutesAgo), QFileDevice::FileModificationTime);
    };
    save(library + "/beach.jpg", 30);
    save(platform.paths.photoPath() + "/IMG_1.jpg", 10);
    save(library + "/旅行/hill.png", 20);
    save(library + "/旅行/note.png", 5);
    QFile(library + "/readme.txt").open(QIODevice::WriteOnly);
    QDir().mkpath(library + "/空的");

    const QList<QNTFilePath::PhotoAlbum> albums = platform.paths.photoAlbums();
    QStringList shown;
    for (const auto& album : albums) {
        QStringList names;
        for (const QString& path : album.paths)
            names << QFileInfo(path).fileName();
        shown << album.name + ": " + names.join(' ');
    }
    EXPECT_EQ(shown, QStringList({"相机胶卷: IMG_1.jpg beach.jpg", "旅行: note.png hill.png", "澄屿台: IMG_1.jpg"}));
}
