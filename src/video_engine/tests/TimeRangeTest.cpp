/*
 * Draws small pattern pictures through a time-ranged filter and checks the pixels, clocks and
 * ranges that result. Clocked joins a picture, a filter and a readback; its frameAt sets the
 * filter's time, draws, and returns one pixel of what came out. The shader turns the clock
 * uniforms into colour, so a test can read them from that pixel. The other tests build their own
 * small graphs.
 */
#include "video_engine/tests/EngineFixture.h"

#include <gtest/gtest.h>

namespace {

/// Writes the clock uniforms into the pixel: red p, green t / 10, blue s / 10, alpha e / 10.
const QString kClockShader = QStringLiteral(
    "varying highp vec2 texCoord; uniform sampler2D tex1; uniform highp float t; uniform highp float s; uniform "
    "highp float e; uniform highp float p; void main() { gl_FragColor = vec4(p, t / 10.0, s / 10.0, e / 10.0) + 0.0 * "
    "texture2D(tex1, texCoord); }");

// Members are initialised in declared order, so graph must stand before picture, whose initialiser
// takes it.
struct Clocked {
    QNTVBSourceRegistry graph;
    std::shared_ptr<QNTVBPicture> picture = QNTVBPicture::create(patternImage(8, 8), graph);
    std::shared_ptr<QNTFilterBase> filter = makeNode<QNTFilterBase>(kClockShader);
    Readback readback;

    // The picture stays unattached here, because attaching it draws at once and no time is set
    // yet. The first frameAt attaches it; later calls redraw with processImage.
    Clocked(double start, double end) {
        filter->setStartTime(start);
        filter->setEndTime(end);
        filter->addTarget(readback.transverter);
    }
    QColor frameAt(double seconds) {
        filter->setCurrentCMTime(FrameTime::fromSeconds(seconds));
        if (picture->targets().empty())
            picture->addTarget(filter);
        else
            picture->processImage();
        return readback.last.pixelColor(4, 4);
    }
};

} // namespace

TEST(TimeRangedFilter, drawsInsideItsRangeWithTheClockUniforms) {
    Clocked clocked(2.0, 6.0);
    struct Case {
        double time;
        int progress; // red, 0 to 255
    };
    // Both ends of the range count as inside. At 4.0 the progress is (4 - 2) / (6 - 2) = 0.5, so
    // red is about 128, and green is 0.4 * 255 = 102.
    for (const Case& c : {Case{2.0, 0}, Case{4.0, 128}, Case{6.0, 255}}) {
        const QColor pixel = clocked.frameAt(c.time);
        EXPECT_NEAR(pixel.red(), c.progress, 1) << c.time;
        EXPECT_NEAR(pixel.green(), c.time / 10 * 255, 1) << c.time;
        // Blue and alpha hold the range's ends and stay the same at each time: 2 / 10 * 255 = 51
        // and 6 / 10 * 255 = 153.
        EXPECT_NEAR(pixel.blue(), 51, 1);
        EXPECT_NEAR(pixel.alpha(), 153, 1);
    }
}

TEST(TimeRangedFilter, outsideItsRangeHandsItsInputOn) {
    Clocked clocked(2.0, 6.0);
    // One frame is drawn inside the range first, so that capture has an output to give back later.
    const QColor inRange = clocked.frameAt(3.0);
    for (double outside : {1.9, 6.1}) {
        clocked.filter->setCurrentCMTime(FrameTime::fromSeconds(outside));
        EXPECT_TRUE(clocked.filter->passThrough());
        clocked.picture->processImage();
        EXPECT_EQ(clocked.readback.last, patternImage(8, 8).convertToFormat(QImage::Format_ARGB32)) << outside;
        // The last drawn output is what a capture reads.
        EXPECT_NEAR(clocked.filter->capture().pixelColor(4, 4).red(), inRange.red(), 1);
    }
}

TEST(TimeRangedFilter, aRangeOfOneInstantIsAtItsStart) {
    // Entries without times have the range [0, 0], and camera effects draw at time 0.
    Clocked clocked(0.0, 0.0);
    const QColor pixel = clocked.frameAt(0.0);
    EXPECT_FALSE(clocked.filter->passThrough());
    // Dividing by the length of this range would give 0 / 0; the progress must be a plain 0.
    EXPECT_EQ(clocked.filter->progress(), 0.0);
    EXPECT_EQ(pixel.red(), 0);
}

TEST(TimeRangedFilter, handsItsRangeToSourcesWithoutOne) {
    QNTVBSourceRegistry graph;
    auto filter = makeNode<QNTFilterBase>();
    auto fresh = QNTVBPicture::create(patternImage(4, 4), graph);
    auto placed = QNTVBPicture::create(patternImage(4, 4), graph);
    placed->setStart(FrameTime::make(3, 1));
    filter->setSources({fresh, placed});
    filter->setStartTime(2.05);
    filter->setEndTime(4.0);
    // 2.05 s is 61.5 thirtieths and is expected as 61. The other picture had a start of 3 s before
    // it became a source, and keeps it.
    EXPECT_EQ(fresh->start(), FrameTime::make(61, 30));
    EXPECT_EQ(fresh->end(), FrameTime::make(120, 30));
    EXPECT_EQ(placed->start(), FrameTime::make(3, 1));
    // A copy of a picture is inactive until a start reaches it.
    auto copy = fresh->copy(graph);
    EXPECT_FALSE(copy->shouldActiveAtTime(FrameTime::zero()));
    EXPECT_TRUE(QNTVBPicture::create(patternImage(4, 4), graph)->shouldActiveAtTime(FrameTime::zero()));
}

TEST(TimeRangedFilter, staysSilentWithoutASizeAndReloadsItsClock) {
    auto filter = makeNode<QNTFilterBase>(kClockShader);
    auto probe = makeNode<Probe>();
    filter->addTarget(probe);
    // No input size has been given yet, so the filter must send the probe no frame.
    onContext([&] { filter->newFrameReadyAtTime(FrameTime::zero(), 0); });
    EXPECT_EQ(probe->frames(), 0);
    EXPECT_EQ(filter->outputSize(), QSizeF(0, 0));
    filter->setStartTime(0);
    filter->setEndTime(10);
    filter->setCurrentCMTime(FrameTime::fromSeconds(5));
    filter->reload();
    EXPECT_EQ(filter->currentTime(), 0.0);
}

TEST(TimeRangedFilter, drawsThroughA4xMultisampleBuffer) {
    QNTVBSourceRegistry graph;
    const QImage image = patternImage(16, 16);
    auto filter = makeNode<QNTFilterBase>();
    filter->setEnabled4xMSAA(true);
    Readback readback;
    filter->addTarget(readback.transverter);
    // Attaching the picture comes last, since that draws the frame the next line reads.
    QNTVBPicture::create(image, graph)->addTarget(filter);
    EXPECT_LE(largestDifference(readback.last, image), 1);
}
