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
