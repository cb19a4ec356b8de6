/*
 * Runs the image cache and its QML image provider against an HTTP server inside the test process,
 * which counts requests by picture name. Tests derived from the fixture share that counter and a
 * temporary folder, and the blocking load helper turns the cache's callbacks into return values.
 * Assertions then compare the pixel size, the files left in the folder and the request count,
 * which tells a download from an answer out of the folder. Decoding by itself and the provider
 * without a cache are tested outside the fixture.
 */
#include "ui_kit/images/ImageCache.h"
#include "platform/Files.h"
#include "tests/support/Pictures.h"
#include "tests/support/Waiting.h"
#include "ui_kit/images/ImageProvider.h"

#include <QBuffer>
#include <QDir>
#include <QHttpServer>
#include <QHttpServerResponse>
#include <QQuickTextureFactory>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gmock/gmock.h>

#include <atomic>
#include <memory>
#include <optional>

namespace {

/// A picture server of the test's own that counts what it is asked.
class ImageCacheTest : public testing::Test {
protected:
    ImageCacheTest() {
        server.route("/<arg>", [this](const QString& name) {
            ++served[name];
            if (name == "wide.png")
                return QHttpServerResponse("image/png", png(QSize(400, 200), Qt::red));
            // Red and blue differ by 60 in either half, which leaves room for the colours to grow
            // more vivid, and the halves meet at x = 100. The frosting test depends on these
            // numbers.
            if (name == "two-tone.png") {
                // Muted red on the left, muted blue on the right.
                QImage image(200, 100, QImage::Format_ARGB32);
                image.fill(QColor(180, 120, 120));
                for (int y = 0; y < 100; ++y)
                    for (int x = 100; x < 200; ++x)
                        image.setPixelColor(x, y, QColor(120, 120, 180));
                QByteArray bytes;
                QBuffer buffer(&bytes);
                buffer.open(QIODevice::WriteOnly);
                image.save(&buffer, "PNG");
                return QHttpServerResponse("image/png", bytes);
            }
            // The status here is the default 200, so only the content shows that this is no
            // picture. It covers a different case from the 404 below.
            if (name == "page.png")
                return QHttpServerResponse("text/html", "<html>not found</html>");
            return QHttpServerResponse(QHttpServerResponder::StatusCode::NotFound);
        });
        // Port 0 lets the system pick a free port. A failed listen returns 0, which the first test
        // checks for.
        port = server.listen(QHostAddress::LocalHost, 0);
    }

    QUrl address(const QString& name) const {
        return QUrl(QStringLiteral("http://127.0.0.1:%1/%2").arg(port).arg(name));
    }

    /// Loads and waits for the callback; nothing when it never came.
    std::optional<QImage> load(ImageCache& cache, const QUrl& url, QSize size, bool mayDownload = true) {
        // Two outcomes must stay apart: an empty optional means the callback never came, while an
        // optional holding a null QImage means the cache answered that it has no picture.
        std::optional<QImage> result;
        const auto done = [&](const QImage& image) { result = image; };
        if (mayDownload)
            cache.load(url, size, nullptr, done);
        else
            cache.lookUp(url, size, nullptr, done);
        if (!waitUntil([&] { return result.has_value(); }))
            return std::nullopt;
        return result;
    }

    QTemporaryDir folder;
    QHttpServer server;
    quint16 port = 0;
    QHash<QString, int> served;
};

TEST_F(ImageCacheTest, ADownloadIsKeptAndDecodedAtTheSizeShown) {
    ASSERT_NE(port, 0);
    {
        // The inner scope destroys this cache before the next one opens the same folder, so the
        // later hit has to come from disk and not from memory.
        ImageCache cache(folder.path() + "/images");
        EXPECT_EQ(load(cache, address("wide.png"), QSize(50, 50), false)->isNull(), true); // not yet downloaded

        // The larger of the two scale factors wins: 50/400 = 0.125 and 50/200 = 0.25, so 400 x 200
        // becomes 100 x 50 and covers the square.
        const std::optional<QImage> small = load(cache, address("wide.png"), QSize(50, 50));
        ASSERT_TRUE(small);
        EXPECT_EQ(small->size(), QSize(100, 50)); // covers 50 x 50, keeping the shape
        EXPECT_EQ(small->pixelColor(10, 10), QColor(Qt::red));
        // An empty size means the full picture. It still costs no second request, so what is kept
        // must be the full picture and not the small one decoded above.
        EXPECT_EQ(load(cache, address("wide.png"), {})->size(), QSize(400, 200));
        EXPECT_EQ(served["wide.png"], 1);
        EXPECT_TRUE(QFile::exists(cache.fileFor(address("wide.png"))));
    }
    ImageCache again(folder.path() + "/images");
    EXPECT_EQ(load(again, address("wide.png"), QSize(20, 20), false)->size(), QSize(40, 20)); // from the folder
    EXPECT_EQ(served["wide.png"], 1);
}

// An address that a member or a server chose must not cost a viewer his memory: no device, no file of any size, no
// server but the product's.
TEST_F(ImageCacheTest, RefusesAddressesThatAreNoPictureOfOurs) {
    const QString big = folder.path() + "/big.png";
    QFile file(big);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(64 * 1024 * 1024));
    file.close();
    ImageCache cache(folder.path() + "/images");
    // A refused address must still be answered, with a null image. A caller left waiting would
    // fail the first assertion in the loop.
    for (const QUrl& url : {QUrl("file:///dev/zero"), QUrl::fromLocalFile(big), QUrl::fromLocalFile(folder.path()),
                            QUrl("ftp://127.0.0.1/a.png"), QUrl("data:image/png;base64,AAAA")}) {
        const std::optional<QImage> image = load(cache, url, QSize(50, 50));
        ASSERT_TRUE(image) << url.toString().toStdString();
        EXPECT_TRUE(image->isNull()) << url.toString().toStdString();
    }
    const QString small = folder.path() + "/small.png";
    ASSERT_TRUE(files::write(small, png(QSize(10, 10), Qt::blue)));
    EXPECT_FALSE(load(cache, QUrl::fromLocalFile(small), {})->isNull()) << "a picture of our own still shows";
}

// A view that gives one side of its source size only, or none yet, still gets no more pixels than that side needs.
TEST(ImageCacheDecode, BoundsThePictureBySideGiven) {
    const QByteArray wide = png(QSize(400, 200), Qt::red);
    // A side of zero or less sets no bound: (0, 20) scales by 20/200 to 40 x 20. A picture is
    // never enlarged, so (800, 0) stays at 400 x 200 instead of doubling.
    const struct {
        QSize target;
        QSize decoded;
    } cases[] = {
        {QSize(50, 50), QSize(100, 50)}, {QSize(100, 0), QSize(100, 50)},  {QSize(100, -1), QSize(100, 50)},
        {QSize(0, 20), QSize(40, 20)},   {QSize(800, 0), QSize(400, 200)}, {QSize(0, 0), QSize(400, 200)},
        {QSize(), QSize(400, 200)},
    };
    for (const auto& [target, decoded] : cases)
        EXPECT_EQ(ImageCache::decode(wide, target).size(), decoded) << target.width() << "x" << target.height();
}

TEST_F(ImageCacheTest, AnUnreadableEntryCountsAsAbsentAndWhatIsNoPictureIsNotKept) {
    ImageCache cache(folder.path());
    // Plants broken bytes at the very path the cache uses for this address. The lookup must then
    // report nothing, and the load must fetch the picture once rather than trust the file.
    ASSERT_TRUE(files::write(cache.fileFor(address("wide.png")), "cut off"));
    EXPECT_TRUE(load(cache, address("wide.png"), QSize(10, 10), false)->isNull());
    EXPECT_EQ(load(cache, address("wide.png"), QSize(10, 10))->size(), QSize(20, 10));
    EXPECT_EQ(served["wide.png"], 1);

    EXPECT_TRUE(load(cache, address("page.png"), {})->isNull());
    EXPECT_FALSE(QFile::exists(cache.fileFor(address("page.png"))));
    EXPECT_TRUE(load(cache, address("missing.png"), {})->isNull());
    for (const QUrl& odd : {QUrl(), QUrl("ftp://127.0.0.1/a.png"), QUrl("javascript:alert(1)")})
        EXPECT_TRUE(load(cache, odd, {})->isNull()) << odd.toString().toStdString();
}

TEST_F(ImageCacheTest, LoadsAtOnceShareOneDownloadAndAGoneContextHearsNothing) {
    ImageCache cache(folder.path());
    int answered = 0;
    QSize second;
    auto* context = new QObject;
    cache.load(address("wide.png"), QSize(100, 100), context, [&](const QImage&) { ++answered; });
    cache.load(address("wide.png"), QSize(10, 10), nullptr, [&](const QImage& image) {
        ++answered;
        second = image.size();
    });
    // Deleted before the event loop runs again, so the first request is still pending and its
    // callback must be dropped without cancelling the download the second one shares.
    delete context;
    ASSERT_TRUE(waitUntil([&] { return answered > 0; }));
    // Gives a wrongly delivered first callback the chance to arrive before the count is checked.
    drainEvents();
    EXPECT_EQ(answered, 1);
    // Sharing a download does not share the size: this caller asked for 10 x 10 and gets 20 x 10,
    // not the 200 x 100 the first request would have had.
    EXPECT_EQ(second, QSize(20, 10));
    EXPECT_EQ(served["wide.png"], 1);
}

TEST_F(ImageCacheTest, LocalFilesLoadWithoutCopies) {
    ImageCache cache(folder.path() + "/cache");
    const QString file = folder.path() + "/tall.png";
    ASSERT_TRUE(files::write(file, png(QSize(100, 300), Qt::blue)));
    EXPECT_EQ(load(cache, QUrl::fromLocalFile(file), QSize(10, 10))->size(), QSize(10, 30));
    EXPECT_TRUE(QDir(folder.path() + "/cache").isEmpty());
}

TEST_F(ImageCacheTest, TheFolderIsEmptiedOnlyWhenOverALimit) {
    // Both limits are inclusive: three files of 100 bytes stay. A fourth breaks the file limit at
    // only 400 bytes, and later a single file of 1001 bytes breaks the byte limit. Going over
    // empties the whole folder instead of removing just the excess.
    ImageCache cache(folder.path(), {.files = 3, .bytes = 1000});
    const auto trim = [&] {
        std::optional<bool> cleared;
        cache.trimIfOverLimits(nullptr, [&](bool done) { cleared = done; });
        EXPECT_TRUE(waitUntil([&] { return cleared.has_value(); }));
        return cleared.value_or(false);
    };
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(files::write(folder.path() + QStringLiteral("/%1").arg(i), QByteArray(100, 'x')));
    EXPECT_FALSE(trim());
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 3);

    ASSERT_TRUE(files::write(folder.path() + "/3", QByteArray(100, 'x')));
    EXPECT_TRUE(trim()); // four files
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());

    ASSERT_TRUE(files::write(folder.path() + "/big", QByteArray(1001, 'x')));
    EXPECT_TRUE(trim()); // too many bytes
}

// Backdrops are frosted: the edge between the halves is soft, and the colours are more vivid than they were.
TEST_F(ImageCacheTest, TheProviderServesAPictureFrostedAtTheRadiusAsked) {
    ImageCache cache(folder.path() + "/images");
    ImageProvider provider;
    // Hides the fixture's request counter of the same name within this test.
    const auto served = [&](const QString& id) {
        const std::unique_ptr<QQuickImageResponse> response(provider.requestImageResponse(id, QSize(200, 100)));
        // A blurred picture is finished on the blurring thread: a signal spy would count it there.
        std::atomic<int> finished = 0;
        // Connected without a receiver object, the lambda runs directly in whichever thread emits
        // the signal, hence the atomic counter.
        QObject::connect(response.get(), &QQuickImageResponse::finished, [&finished] { ++finished; });
        EXPECT_TRUE(waitUntil([&] { return finished == 1; })) << id.toStdString();
        const std::unique_ptr<QQuickTextureFactory> texture(response->textureFactory());
        return texture->image();
    };
    const QString two = address("two-tone.png").toString();
    const QImage plain = served(two);
    const QImage frosted = served("blurred/20/" + two);
    ASSERT_EQ(plain.size(), QSize(200, 100));
    ASSERT_EQ(frosted.size(), plain.size());
    EXPECT_EQ(plain.pixelColor(96, 50), QColor(180, 120, 120));

    // Columns 5 and 194 lie over 90 pixels from the edge, so at radius 20 they show the change in
    // vividness without colour mixed in from the other half.
    const QColor left = frosted.pixelColor(5, 50);
    const QColor right = frosted.pixelColor(194, 50);
    EXPECT_GT(left.red() - left.blue(), 60 + 20) << "the red is more vivid";
    EXPECT_GT(right.blue() - right.red(), 60 + 20) << "and so is the blue";
    // These columns lie four pixels either side of the edge at 100.
    const QColor nearLeft = frosted.pixelColor(96, 50);
    const QColor nearRight = frosted.pixelColor(104, 50);
    EXPECT_LT(std::abs(nearLeft.red() - nearRight.red()), 40) << "the edge, 60 apart, is blurred";
    EXPECT_EQ(served("blurred/0/" + two).pixelColor(96, 50), plain.pixelColor(96, 50)) << "a radius of 0 keeps it";
}

} // namespace

// The view's engine frees a response once it has finished: one that is cancelled before its picture comes must
// finish all the same, and only once.
TEST(ImageProviderTest, AResponseFinishesOnceWhetherServedOrCancelled) {
    ASSERT_FALSE(ImageCache::hasSharedInstance()); // every picture comes out empty
    ImageProvider provider;
    const std::unique_ptr<QQuickImageResponse> cancelled(provider.requestImageResponse("round/http%3A%2F%2Fa", {}));
    QSignalSpy cancelledFinished(cancelled.get(), &QQuickImageResponse::finished);
    // The count is checked without running the event loop, so cancelling has to emit the signal
    // before it returns.
    cancelled->cancel();
    EXPECT_EQ(cancelledFinished.count(), 1);

    const std::unique_ptr<QQuickImageResponse> served(provider.requestImageResponse("http%3A%2F%2Fb", {}));
    QSignalSpy servedFinished(served.get(), &QQuickImageResponse::finished);
    ASSERT_TRUE(waitUntil([&] { return servedFinished.count() == 1; }));
    const std::unique_ptr<QQuickTextureFactory> texture(served->textureFactory());
    // Even an empty picture yields a usable texture factory, of one pixel, rather than a null
    // pointer.
    EXPECT_EQ(texture->textureSize(), QSize(1, 1));
    served->cancel(); // too late to matter
    EXPECT_EQ(servedFinished.count(), 1);
    EXPECT_EQ(cancelledFinished.count(), 1); // its picture came meanwhile and went nowhere
}
