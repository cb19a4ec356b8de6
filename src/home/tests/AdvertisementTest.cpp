/*
 * Tests the launch advertisement from the choice of an entry to the closing of its screen. Entries
 * are put in with cacheLaunchList() and the media files are written straight to their cache paths,
 * so no server is needed. Each screen is watched through its finished signal, whose first argument
 * tells a tap from an ordinary end and whose second carries the entry's data.
 */
#include "home/ZRAdvertisementViewController.h"
#include "platform/SystemEvents.h"
#include "tests/support/PlatformTest.h"
#include "ui_kit/images/ImageCache.h"

#include <QProcess>
#include <QSignalSpy>

namespace {

// Gives the tests an image cache in the test's folder and short ways to make and draw entries.
class Advertisement : public PlatformTest {
protected:
    // The folder belongs to the base class, so it exists before this member is built from it.
    ImageCache images{folder.filePath("images")};

    // The data is derived from the cover, so a test can tell which entry a tap reported.
    static LaunchEntry picture(const QString& cover, int seconds = 0) {
        return {.cover = cover, .displayTime = std::chrono::seconds(seconds), .type = 1, .data = "d-" + cover};
    }
    // Each call draws an entry and so moves the rotation on; "none" stands for no entry at all.
    QString next() {
        const auto entry = launch_ad::chooseEntry();
        return entry ? entry->cover : QString("none");
    }
};

TEST_F(Advertisement, TheFirstStartShowsNothingAndLaterStartsRotate) {
    EXPECT_EQ(next(), "none");
    ZRAdvertisementViewController first;
    QSignalSpy finished(&first, &ZRAdvertisementViewController::finished);
    first.start();
    EXPECT_EQ(finished.count(), 1) << "nothing cached: the main screen comes at once";

    launch_ad::cacheLaunchList({picture("http://a/1.jpg"), picture("http://a/2.jpg"), picture("http://a/3.jpg")});
    // The braces evaluate the calls from left to right, so the list holds four draws in order; the
    // fourth wraps round to the first picture.
    EXPECT_EQ(QStringList({next(), next(), next(), next()}),
              QStringList({"http://a/1.jpg", "http://a/2.jpg", "http://a/3.jpg", "http://a/1.jpg"}));

    // The entry after the last one shows the same picture: one step further.
    launch_ad::cacheLaunchList({picture("http://a/1.jpg"), picture("http://a/1.jpg"), picture("http://a/3.jpg")});
    // The last draw showed 1.jpg from the first place. The second place holds 1.jpg again and is
    // passed over, which leaves 3.jpg.
    EXPECT_EQ(next(), "http://a/3.jpg");
    // Entries without pictures are no repeat of one another.
    launch_ad::cacheLaunchList({{.data = "x"}, {.data = "y"}});
    EXPECT_EQ(launch_ad::chooseEntry()->data, "x");
    EXPECT_EQ(launch_ad::chooseEntry()->data, "y");
    // Nor are two videos that both lack a picture.
    launch_ad::cacheLaunchList({{.video = "http://a/1.mp4"}, {.video = "http://a/2.mp4"}});
    EXPECT_EQ(launch_ad::chooseEntry()->video, "http://a/1.mp4");
    EXPECT_EQ(launch_ad::chooseEntry()->video, "http://a/2.mp4");
}

TEST_F(Advertisement, VideosAreNamedByTheDigestOfTheirAddress) {
    // Both addresses end in the same path and differ only in the host, so a name taken from the
    // path alone would collide.
    const QString a = launch_ad::videoPathFor("http://one/ad/v.mp4");
    const QString b = launch_ad::videoPathFor("http://two/ad/v.mp4");
    // The dots in the address must not lead out of the directory that holds the videos.
    const QString escape = launch_ad::videoPathFor("http://one/../../../etc/passwd");
    EXPECT_NE(a, b);
    EXPECT_TRUE(a.endsWith(".mp4"));
    EXPECT_EQ(QFileInfo(escape).absolutePath(), QFileInfo(a).absolutePath());
}

TEST_F(Advertisement, ACachedPictureShowsOfflineForItsSecondsAndATapSaysSo) {
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QUrl cover("http://127.0.0.1:9/ad.png");
    // The picture is saved where the cache looks for it, and its directory has to exist before the
    // save.
    QDir().mkpath(QFileInfo(images.fileFor(cover)).absolutePath());
    ASSERT_TRUE(image.save(images.fileFor(cover), "PNG"));
    launch_ad::cacheLaunchList({picture(cover.toString(), 2)});

    ZRAdvertisementViewController ad;
    QSignalSpy finished(&ad, &ZRAdvertisementViewController::finished);
    ad.start();
    ASSERT_TRUE(waitUntil([&] { return !ad.picture().isEmpty(); }));
    EXPECT_EQ(ad.countdown(), 2);
    // 1990 of 2000 ms leave the countdown at 1 with the screen still open; the 10 ms that follow
    // complete the two seconds.
    advance(std::chrono::milliseconds(1990));
    EXPECT_EQ(finished.count(), 0);
    EXPECT_EQ(ad.countdown(), 1);
    advance(std::chrono::milliseconds(10));
    ASSERT_EQ(finished.count(), 1) << "exactly its display time";
    EXPECT_FALSE(finished.at(0).at(0).toBool());

    ZRAdvertisementViewController tapped;
    QSignalSpy clicked(&tapped, &ZRAdvertisementViewController::finished);
    tapped.start();
    ASSERT_TRUE(waitUntil([&] { return !tapped.picture().isEmpty(); }));
    tapped.pushToDetailView();
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_TRUE(clicked.at(0).at(0).toBool());
    EXPECT_EQ(clicked.at(0).at(1).toString(), "d-" + cover.toString());
    EXPECT_FALSE(tapped.target()) << "data that holds no link leads nowhere";

    // The data is a link as banners carry it; an advertisement that takes no tap has no target.
    const auto targetOf = [&](int type, const QString& data) {
        // The list holds a single entry each time, so the same cover comes up on every start and
        // must still be shown.
        launch_ad::cacheLaunchList({{.cover = cover.toString(), .type = type, .data = data}});
        ZRAdvertisementViewController ad;
        ad.start();
        EXPECT_TRUE(waitUntil([&] { return !ad.picture().isEmpty(); }));
        return ad.target();
    };
    EXPECT_EQ(targetOf(1, R"({"t":1,"d":"live-7"})"), (Jump{.type = Jump::Live, .dataStr = "live-7"}));
    EXPECT_EQ(targetOf(1, R"({"t":7,"d":{"dataStr":"","topic":"夏天"}})"),
              (Jump{.type = Jump::GoingLive, .topic = "夏天"}));
    // The same data as in the first case; only the type differs, and type 0 takes no tap.
    EXPECT_EQ(targetOf(0, R"({"t":1,"d":"live-7"})"), std::nullopt);
}

TEST_F(Advertisement, ACachedVideoPlaysOnceWithoutCountdownAndABrokenOneIsDeleted) {
    const QString address = "http://127.0.0.1:9/ad/launch.mp4";
    const QString path = launch_ad::videoPathFor(address);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QProcess ffmpeg;
    // Makes a real one-second clip at the cache path, so the player has something to decode. The
    // test needs ffmpeg with libx264 on the machine.
    ffmpeg.start("ffmpeg", {"-v", "error", "-f", "lavfi", "-i", "testsrc=size=160x120:rate=25", "-t", "1", "-pix_fmt",
                            "yuv420p", "-c:v", "libx264", "-movflags", "+faststart", "-y", path});
    // waitForFinished() is false when the program does not start or runs past a minute; the exit
    // code means something only after it.
    ASSERT_TRUE(ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0);
    launch_ad::cacheLaunchList({{.video = address, .type = 1}});

    ZRAdvertisementViewController ad;
    QSignalSpy finished(&ad, &ZRAdvertisementViewController::finished);
    ad.start();
    ASSERT_TRUE(waitUntil([&] { return !ad.videoFile().isEmpty(); }));
    EXPECT_EQ(ad.countdown(), 0) << "a video has no countdown";
    ASSERT_NE(ad.videoPlayer(), nullptr);
    ASSERT_TRUE(waitUntil([&] { return finished.count() == 1; })) << "its end closes the screen";
    EXPECT_FALSE(finished.at(0).at(0).toBool());

    // Leaving the foreground ends it too, without the click.
    ZRAdvertisementViewController left;
    QSignalSpy leftSpy(&left, &ZRAdvertisementViewController::finished);
    left.start();
    ASSERT_TRUE(waitUntil([&] { return !left.videoFile().isEmpty(); }));
    // The count is checked right after this call without waiting, so the screen has to finish
    // within it.
    SystemEvents::sharedInstance().setInForeground(false);
    ASSERT_EQ(leftSpy.count(), 1);
    EXPECT_FALSE(leftSpy.at(0).at(0).toBool());
    // The foreground state is shared, so it is put back before the next screen starts.
    SystemEvents::sharedInstance().setInForeground(true);

    // A file that is no video closes the screen at once and is not kept for the next start.
    QFile broken(path);
    // Overwrites the clip at the same path; the cached entry stays as it was and now leads to a
    // broken file.
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a video at all");
    // Closing writes the buffered bytes out before the player opens the file.
    broken.close();
    ZRAdvertisementViewController bad;
    QSignalSpy closed(&bad, &ZRAdvertisementViewController::finished);
    bad.start();
    ASSERT_TRUE(waitUntil([&] { return closed.count() == 1; }));
    EXPECT_TRUE(bad.videoFile().isEmpty());
    EXPECT_FALSE(QFile::exists(path));
}

} // namespace
