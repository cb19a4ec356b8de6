#include "platform/ThreadReaper.h"
#include "tests/support/PlatformTest.h"

#include <QColor>
#include <QImage>
#include <QProcess>

#include <atomic>
#include <mutex>

using CaptureDevicesTest = PlatformTest;

namespace {

/// The pictures a camera delivered, for the test thread to look at.
struct Pictures {
    std::mutex mutex;
    // Holds the first three pictures only; count goes on past them.
    std::vector<QImage> received;
    std::atomic<int> count = 0;

    // The callback keeps a pointer to this object, which must therefore outlive the deliveries and
    // stay where it is.
    Camera::Delivery delivery() {
        return [this](const std::uint8_t* bgra, int bytesPerLine, QSize size) {
            // This QImage only wraps the camera's bytes, hence the deep copy() below for what is
            // kept. Format_ARGB32 lies in memory as B, G, R, A on a little-endian machine.
            QImage picture(bgra, size.width(), size.height(), bytesPerLine, QImage::Format_ARGB32);
            std::lock_guard lock(mutex);
            if (received.size() < 3)
                received.push_back(picture.copy());
            // Raised after the picture is stored, so whoever sees a count of 3 can rely on
            // received[2].
            ++count;
        };
    }
    QImage first() {
        std::lock_guard lock(mutex);
        return received.empty() ? QImage() : received.front();
    }
};

// Mean difference in grey, from 0 to 255, over every fourth pixel of every fourth row: 640 x 480
// gives 160 x 120 = 19200 samples. The second picture must be at least as large as the first; a
// null first picture gives 0.
double meanDifference(const QImage& a, const QImage& b) {
    double total = 0;
    int samples = 0;
    for (int y = 0; y < a.height(); y += 4)
        for (int x = 0; x < a.width(); x += 4, ++samples)
            total += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y)));
    return samples > 0 ? total / samples : 0;
}

} // namespace

TEST_F(CaptureDevicesTest, DrawnCamerasDeliverTheSizeAskedAndFrontDiffersFromBack) {
    const QSize size(640, 480);
    Pictures front;
    Pictures back;
    auto frontCamera = platform.captureDevices.openCamera(Camera::Position::Front);
    auto backCamera = platform.captureDevices.openCamera(Camera::Position::Back);
    ASSERT_TRUE(frontCamera && backCamera);
    EXPECT_TRUE(frontCamera->supports({1280, 720}));
    EXPECT_FALSE(frontCamera->supports({1920, 1080}));
    // A size that supports() denies is refused by start() too, and the same camera can still be
    // started with another size.
    EXPECT_FALSE(frontCamera->start({1920, 1080}, 25, front.delivery()));

    ASSERT_TRUE(frontCamera->start(size, 25, front.delivery()));
    ASSERT_TRUE(backCamera->start(size, 25, back.delivery()));
    ASSERT_TRUE(waitUntil([&] { return front.count >= 3 && back.count >= 3; }));
    frontCamera->stop();
    backCamera->stop();
    ThreadReaper::shared().joinAll();

    EXPECT_EQ(front.first().size(), size);
    EXPECT_GT(meanDifference(front.first(), back.first()), 20) << "a face and a street";
    // Taken only after the calls to first(), which lock the same mutex; it is not recursive, so
    // holding it earlier would block this thread for good.
    std::lock_guard lock(front.mutex);
    EXPECT_GT(meanDifference(front.received[0], front.received[2]), 0.5) << "the face moves";
}

TEST_F(CaptureDevicesTest, FileCameraPlaysTheFileScaledAndTurnedAsASensorSeesIt) {
    // Red over blue, with the top left quarter green: a turn the wrong way or a mirror shows. One file needs scaling
    // to the camera's size, the other is that size already.
    for (const QSize scene : {QSize(240, 320), QSize(360, 640)}) {
        SCOPED_TRACE(scene.width());
        const int w = scene.width(), h = scene.height();
        const QString file = folder.filePath(QString("red-over-blue-%1.mp4").arg(w));
        // In the filter %1 is half the height, %2 the width and %3 half the width. For 240 x 320,
        // blue covers rows 160 to 319, and green the left 120 columns of the upper 160 rows.
        const int made = QProcess::execute(
            "ffmpeg", {"-v", "error", "-f", "lavfi", "-i", QString("color=c=red:s=%1x%2:d=1").arg(w).arg(h), "-vf",
                       QString("drawbox=x=0:y=%1:w=%2:h=%1:color=blue:t=fill,drawbox=x=0:y=0:w=%3:h=%1:color=green:"
                               "t=fill")
                           .arg(h / 2)
                           .arg(w)
                           .arg(w / 2),
                       "-c:v", "mpeg4", "-y", file});
        ASSERT_EQ(made, 0);
        platform.captureDevices.cameraFile = file;
        platform.captureDevices.standInCameras = {Camera::Position::Back};
        EXPECT_EQ(platform.captureDevices.openCamera(Camera::Position::Front), nullptr);

        Pictures pictures;
        auto camera = platform.captureDevices.openCamera(Camera::Position::Back);
        ASSERT_TRUE(camera && camera->start({640, 360}, 25, pictures.delivery()));
        // The file lasts one second, 25 frames at the colour source's default rate, so thirty
        // pictures take it past its end.
        ASSERT_TRUE(waitUntil([&] { return pictures.count >= 30; })) << "the file plays in a loop";
        camera->stop();
        ThreadReaper::shared().joinAll();

        const QImage picture = pictures.first();
        ASSERT_EQ(picture.size(), QSize(640, 360));
        // The scene arrives turned a quarter anticlockwise: scene point (x, y) lands at (y, width
        // - 1 - x). For 360 x 640, picture point (100, 90) is scene point (269, 100), in the red;
        // (100, 270) is (89, 100), in the green; (540, 180) is (179, 540), in the blue.
        const QColor left = picture.pixelColor(100, 90);
        const QColor leftBelow = picture.pixelColor(100, 270);
        const QColor right = picture.pixelColor(540, 180);
        EXPECT_GT(left.red(), 200) << "the top of the scene is on the left, its right side up";
        EXPECT_LT(left.blue(), 60);
        // The limit is lower than for red and blue because FFmpeg's "green" has a green value of
        // 128, not 255.
        EXPECT_GT(leftBelow.green(), 100) << "the scene's top left corner is at the bottom left";
        EXPECT_LT(leftBelow.red(), 60);
        EXPECT_GT(right.blue(), 200);
        EXPECT_LT(right.red(), 60);
    }
}

TEST_F(CaptureDevicesTest, ToneMicrophoneDeliversBlocksOfTheFrameCount) {
    auto microphone = platform.captureDevices.openMicrophone();
    ASSERT_TRUE(microphone);
    std::atomic<int> blocks = 0;
    std::atomic<int> wrongSize = 0;
    std::atomic<int> loudest = 0;
    ASSERT_TRUE(microphone->start(44100, 1, 1024, [&](const std::int16_t* samples, int frames) {
        wrongSize += frames != 1024;
        for (int i = 0; i < frames; ++i)
            loudest = std::max<int>(loudest, std::abs(samples[i]));
        // Counted last, so five blocks seen means that five were measured.
        ++blocks;
    }));
    ASSERT_TRUE(waitUntil([&] { return blocks >= 5; }));
    microphone->stop();
    ThreadReaper::shared().joinAll();
    EXPECT_EQ(wrongSize, 0);
    // Samples reach 32767 at most, so this asks for about a tenth of full scale.
    EXPECT_GT(loudest, 3000) << "a tone, not silence";

    platform.captureDevices.standInMicrophone = false;
    EXPECT_EQ(platform.captureDevices.openMicrophone(), nullptr);
}
