/*
 * Checks how the watermark picture is composed and which base it is built on: the server's
 * picture, a kept copy of it, or the logo. The first test calls the composing function directly
 * with plain images. The others go through make(), which runs one maker against a local server and
 * waits for its block. The height tells the bases apart: at width 368 the square server picture
 * gives 368, the logo less.
 */
#include "api/BaseDownloadManager.h"
#include "going_live/broadcast/ZRLiveSenderWaterMark.h"
#include "shell/ZRLiveAppEnvironment.h"
#include "tests/support/Pictures.h"
#include "tests/support/PlatformTest.h"
#include "tests/support/TinyServer.h"

#include <QFile>

using namespace std::chrono_literals;

namespace {

// One call of the block. The fields stand in the order of its arguments, which the brace
// initialiser in make() relies on.
struct Made {
    QString path;
    int width = -1;
    int height = -1;
    int x = -1;
    int y = -1;
};

class WaterMarkTest : public PlatformTest {
protected:
    WaterMarkTest() {
        // The watermark comes from the product's own servers, which the test's server stands for.
        ServerSettings settings;
        settings.api = settings.pay = settings.upload = settings.playback = settings.cdn = server.url();
        environment.emplace(SettingsByMode{{BuildMode::Release, settings}}, "2.5.10");
    }

    /// `unanswered`: the server holds the download, and the clock moves on to the time limit.
    std::optional<Made> make(const ZRLiveModel& live, int streamWidth = 368, bool unanswered = false) {
        // Counted before the maker starts, so a larger number later means this call's download and
        // not an earlier one.
        const qsizetype asked = server.requests.size();
        ZRLiveSenderWaterMark maker(live, streamWidth);
        std::optional<Made> made;
        int calls = 0;
        maker.setWaterMarkWithBlock([&](const QString& path, int width, int height, int x, int y) {
            made = Made{path, width, height, x, y};
            ++calls;
        });
        EXPECT_FALSE(made) << "never during the call";
        if (unanswered) {
            // The clock moves only once the request has arrived; moved sooner, the limit could
            // pass with no download waiting.
            EXPECT_TRUE(waitUntil([&] { return server.requests.size() > asked; }));
            EXPECT_FALSE(made);
            advance(ZRLiveSenderWaterMark::kDownloadWait);
        }
        // EXPECT, because ASSERT cannot be used in a function that returns a value; after a
        // timeout the result is empty.
        EXPECT_TRUE(waitUntil([&] { return made.has_value(); }));
        // Moves the clock on once more, so that a timer left running would show up as a second
        // call.
        advance(10s);
        EXPECT_EQ(calls, 1);
        return made;
    }

    // Optional because it is filled in the constructor's body, when `server`, declared later,
    // already has its address.
    std::optional<ZRLiveAppEnvironment> environment;
    BaseDownloadManager downloads;
    TinyServer server;
};

TEST_F(WaterMarkTest, ComposesTheBaseAtTheStreamWidthOverATallEnoughCanvasWithTheDate) {
    const QDate day(2026, 12, 28);
    const QImage wide =
        ZRLiveSenderWaterMark::buildWaterMarkWithTargetWidth(368, QImage(200, 50, QImage::Format_RGB32), day);
    // 200x50 scaled to width 368 is 92 high, so the canvas is raised to 114; the 100x100 base
    // below becomes 368 high and needs no raising.
    EXPECT_EQ(wide.size(), QSize(368, 114));
    const QImage square =
        ZRLiveSenderWaterMark::buildWaterMarkWithTargetWidth(368, QImage(100, 100, QImage::Format_RGB32), day);
    EXPECT_EQ(square.size(), QSize(368, 368));
    EXPECT_TRUE(ZRLiveSenderWaterMark::buildWaterMarkWithTargetWidth(368, QImage(), day).isNull());

    // The date stands in white at the right edge, 100 from the top, on a clear canvas below a short base.
    QImage dark(200, 50, QImage::Format_RGB32);
    // Black, so that bright pixels can come only from the date.
    dark.fill(Qt::black);
    const QImage dated = ZRLiveSenderWaterMark::buildWaterMarkWithTargetWidth(368, dark, day);
    // Rows 100 to 113 lie below the 92 rows of the base, and column 353 is 368 less the 15 kept
    // free.
    int white = 0;
    for (int y = 100; y < 114; ++y)
        for (int x = 250; x < 353; ++x)
            white += qRed(dated.pixel(x, y)) > 200 && qAlpha(dated.pixel(x, y)) > 200;
    // A low bound proves that text is there without depending on the font's exact shapes.
    EXPECT_GT(white, 20);
    EXPECT_EQ(qAlpha(dated.pixel(5, 105)), 0);
    EXPECT_EQ(qAlpha(dated.pixel(360, 105)), 0) << "15 pixels kept free on the right";
}

TEST_F(WaterMarkTest, UsesTheLogoWithoutAServerPictureAndTheSendersWidthWithoutOneOfTheRecord) {
    const std::optional<Made> made = make(ZRLiveModel{}, 360);
    ASSERT_TRUE(made);
    // The digits are those of the version given to the environment, 2.5.10, without its dots.
    EXPECT_EQ(QFileInfo(made->path).fileName(), "watermark2510.png");
    EXPECT_EQ(QFileInfo(made->path).absolutePath(), platform.paths.documentsPath());
    const QImage written(made->path);
    EXPECT_EQ(written.width(), 360);
    // The reported place and size must match the written file: at the origin and unscaled.
    EXPECT_EQ(QRect(made->x, made->y, made->width, made->height), QRect(QPoint(0, 0), written.size()));
    EXPECT_GE(made->height, 114);

    // The record's own width, 480, wins over the sender's 360.
    const std::optional<Made> wider = make(ZRLiveModel{.videowidth = 480}, 360);
    EXPECT_EQ(wider->width, 480);
}

TEST_F(WaterMarkTest, KeepsTheServerPictureByTheDigestOfItsAddressAndFallsBackOnTheLogo) {
    server.setHandler([](const TinyServer::Request& request) -> std::optional<TinyServer::Answer> {
        // No answer leaves the request open, which the time limit case below needs.
        if (request.path.startsWith("/slow"))
            return std::nullopt;
        return TinyServer::Answer{.body = png(QSize(100, 100), Qt::red), .headers = {{"Content-Type", "image/png"}}};
    });
    // The `..` steps in the address must not show in the kept file's name, which is checked below
    // to be a digest.
    ZRLiveModel live{.waterurl = server.url().toString() + "/mark/../../etc/x.png"};
    const std::optional<Made> first = make(live);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->height, 368) << "the square server picture";
    const QString kept = ZRLiveSenderWaterMark::keptFileFor(live.waterurl);
    EXPECT_TRUE(QFile::exists(kept));
    EXPECT_EQ(QFileInfo(kept).absolutePath(), platform.paths.documentsPath()) << "not among the user's photos";
    EXPECT_TRUE(QFileInfo(kept).fileName().contains(QRegularExpression("^watermark-[0-9a-f]{64}\\.png$")));

    // Taken after the first download, so an unchanged count proves that the second call asked for
    // nothing.
    const qsizetype asked = server.requests.size();
    EXPECT_EQ(make(live)->height, 368);
    EXPECT_EQ(server.requests.size(), asked) << "the kept picture, without a download";

    // A kept file that is no picture, and a download that takes too long, give the logo.
    QFile broken(kept);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
    broken.write("not a picture");
    broken.close();
    EXPECT_LT(make(live)->height, 368);

    const ZRLiveModel slow{.waterurl = server.url().toString() + "/slow.png"};
    EXPECT_LT(make(slow, 368, true)->height, 368);
    // A download that ran out of time leaves no file that a later call could take for the kept
    // picture.
    EXPECT_FALSE(QFile::exists(ZRLiveSenderWaterMark::keptFileFor(slow.waterurl)));
}

} // namespace
