/*
 * Checks the still-image sources: how a picture, a label or a mipmapped picture chooses its size,
 * uploads its pixels and sends its frame. Most of the pixel checks build the same small chain,
 * source to plain filter to read-back, and compare what arrives with the image on the CPU. The
 * chain is linked from its far end, because a picture sends its frame the moment a target is
 * added. Work runs on a context queue, so some tests run an empty block there synchronously to
 * wait for what was queued before it.
 */
#include "video_engine/gl/QNTVBGPUView.h"
#include "video_engine/tests/EngineFixture.h"

#include <QTemporaryDir>

#include <mutex>

#include <gtest/gtest.h>

TEST(Picture, fitsItsSizeToTheLargestTexture) {
    struct Case {
        QSize image;
        QSizeF output;
    };
    // The longer side is cut to 4096 and the other follows in proportion, keeping its fraction:
    // 1000 * 4096 / 5000 = 819.2. A side shorter than 3 is raised to 3, and a size within the
    // limits is left as it is.
    for (const Case& c : {Case{{5000, 1000}, {4096, 819.2}}, Case{{1000, 5000}, {819.2, 4096}},
                          Case{{640, 1}, {640, 3}}, Case{{300, 200}, {300, 200}}}) {
        const QSizeF size = QNTVBPicture::outputSizeFor(c.image, 4096);
        EXPECT_NEAR(size.width(), c.output.width(), 1e-9);
        EXPECT_NEAR(size.height(), c.output.height(), 1e-9);
    }
}

TEST(Picture, uploadsEveryLayoutCorrectly) {
    // QImage aligns rows to four bytes, so nine 16-bit pixels take 18 bytes in a row of 20, and
    // nine 24-bit pixels take 27 in a row of 28. An upload that ignored the padding would slant
    // the picture.
    const QImage pattern = patternImage(9, 5); // 9 pixels wide: 16-bit and 24-bit rows are padded
    struct Case {
        QImage::Format format;
        bool direct;
    };
    for (const Case& c : {Case{QImage::Format_ARGB32, true}, Case{QImage::Format_RGBA8888, true},
                          Case{QImage::Format_RGB32, true}, Case{QImage::Format_RGB16, false},
                          Case{QImage::Format_RGB888, false}, Case{QImage::Format_Grayscale8, false}}) {
        // The converted image is also what the result is compared with, so the colour lost in
        // going to 16 bits or to grey does not count as an upload error.
        const QImage image = pattern.convertToFormat(c.format);
        QNTVBSourceRegistry graph;
        auto picture = QNTVBPicture::create(image, graph);
        EXPECT_EQ(picture->uploadedDirectly(), c.direct) << c.format;
        Readback readback;
        auto filter = makeNode<QNTFilterBase>();
        // The read-back has to hang on the filter before the picture is linked, or the frame sent
        // by that link would pass it by.
        filter->addTarget(readback.transverter);
        picture->addTarget(filter);
        EXPECT_LE(largestDifference(readback.last, image.convertToFormat(QImage::Format_ARGB32)), 1) << c.format;
    }
}

TEST(Picture, aFileLoadsByWhatItHoldsWhateverItsNameSays) {
    const QImage pattern = patternImage(9, 5).convertToFormat(QImage::Format_RGB32);
    QTemporaryDir folder;
    struct Case {
        const char* format;
        const char* name;
    };
    for (const Case& c : {Case{"png", "true.png"}, Case{"png", "lies.jpg"}, Case{"jpeg", "lies.png"},
                          Case{"bmp", "lies.png"}, Case{"webp", "true.webp"}}) {
        // The format goes in front of the name because two cases share "lies.png" and would
        // otherwise write to the same path.
        const QString path = folder.filePath(QString::fromLatin1(c.format) + '.' + QString::fromLatin1(c.name));
        ASSERT_TRUE(pattern.save(path, c.format)) << c.format;
        // Read back from the saved file rather than taken from the pattern, so that JPEG losses
        // are on both sides of the comparison.
        const QImage expected = QImage(path).convertToFormat(QImage::Format_ARGB32);
        QNTVBSourceRegistry graph;
        auto picture = QNTVBPicture::create(path, graph);
        ASSERT_TRUE(picture) << c.format << c.name;
        Readback readback;
        auto filter = makeNode<QNTFilterBase>();
        filter->addTarget(readback.transverter);
        picture->addTarget(filter);
        EXPECT_LE(largestDifference(readback.last, expected), 1) << c.format << c.name;
    }
    // Cut after its header, a PNG file holds no picture.
    const QString cut = folder.filePath(QStringLiteral("cut.png"));
    // A PNG signature and header chunk take 8 + 25 = 33 bytes, so 40 bytes keep the size readable
    // but hold no pixel data.
    ASSERT_TRUE(pattern.save(cut, "png") && QFile::resize(cut, 40));
    QNTVBSourceRegistry graph;
    EXPECT_FALSE(QNTVBPicture::create(cut, graph));
}

TEST(Picture, aOnePixelHighImageBecomesThreeEqualRows) {
    QImage line(6, 1, QImage::Format_ARGB32);
    for (int x = 0; x < 6; ++x)
        line.setPixel(x, 0, qRgb(x * 40, 255 - x * 40, 90));
    QNTVBSourceRegistry graph;
    auto picture = QNTVBPicture::create(line, graph);
    EXPECT_EQ(picture->outputTextureSize(), QSizeF(6, 3));
    Readback readback;
    auto filter = makeNode<QNTFilterBase>();
    filter->addTarget(readback.transverter);
    picture->addTarget(filter);
    ASSERT_EQ(readback.last.size(), QSize(6, 3));
    // Each of the three rows must equal the single source row, so the added height repeats the
    // line and does not blend it with anything.
    for (int row = 0; row < 3; ++row)
        EXPECT_LE(largestDifference(readback.last.copy(0, row, 6, 1), line), 1) << row;
}

TEST(Picture, copiesShareTheTextureUntilTheLastGoes) {
    QNTVBSourceRegistry graph;
    const QImage image = patternImage(8, 8);
    auto original = QNTVBPicture::create(image, graph);
    auto copy = original->copy(graph);
    EXPECT_EQ(copy->outputTexture(), original->outputTexture());
    EXPECT_EQ(copy->outputTextureSize(), original->outputTextureSize());
    // The registry is emptied first and the test's own pointer dropped next; the empty block then
    // waits for the context queue, so the copy is drawn only after the original has had its chance
    // to go.
    graph.removeAllSource();
    original.reset();
    runSynchronouslyOnContextQueue([] {}); // let the original go
    Readback readback;
    auto filter = makeNode<QNTFilterBase>();
    filter->addTarget(readback.transverter);
    copy->addTarget(filter);
    EXPECT_LE(largestDifference(readback.last, image), 1);
}

TEST(Picture, aNewTargetHearsTheStillAtOnce) {
    QNTVBSourceRegistry graph;
    auto picture = QNTVBPicture::create(patternImage(8, 8), graph);
    auto probe = makeNode<Probe>();
    picture->addTarget(probe, 3);
    ASSERT_EQ(probe->frames(), 1);
    // A still has no moment of its own: its frame carries an indefinite time, and it agrees to
    // output at any time asked for here, even one far off.
    EXPECT_TRUE(probe->events.back().time.isIndefinite());
    EXPECT_EQ(probe->events.back().slot, 3);
    EXPECT_TRUE(picture->shouldOutputAtTime(FrameTime::make(1000, 1)));
}

TEST(Label, drawsCentredWhiteTextInATransparentContainer) {
    QNTVBSourceRegistry graph;
    // The third argument is the scale: the container measures 480 by 480 in output size, and its
    // rendered layer 960 by 960 pixels.
    auto label = QNTVBLabel::create(QStringLiteral("澄屿台"), {}, 2, graph);
    EXPECT_EQ(label->outputTextureSize(), QSizeF(480, 480));
    const QImage& drawn = label->renderedLayer();
    ASSERT_EQ(drawn.size(), QSize(960, 960));
    EXPECT_EQ(qAlpha(drawn.pixel(10, 10)), 0);
    // Some white text inside the default text frame, nothing outside it.
    int white = 0, outside = 0;
    for (int y = 0; y < 960; y += 2) {
        for (int x = 0; x < 960; x += 2) {
            // The frame is given in layer pixels, so at scale 2 it stands for a box of 200 by 60
            // at (140, 260).
            const bool inFrame = QRectF(280, 520, 400, 120).contains(x, y);
            if (qAlpha(drawn.pixel(x, y)) > 200)
                (inFrame ? white : outside) += 1;
        }
    }
    EXPECT_GT(white, 20);
    EXPECT_EQ(outside, 0);
    auto probe = makeNode<Probe>();
    label->addTarget(probe);
    EXPECT_EQ(probe->frames(), 1);
    EXPECT_EQ(probe->events.back().time, FrameTime::indefinite());
}

TEST(GpuPicture, roundsToPowersOfTwoWhenMipmappedAndPushesOneAtATime) {
    auto smooth = makeNode<QNTVBGPUPicture>(patternImage(640, 480), true);
    // Each side goes up to the next power of two, 640 to 1024 and 480 to 512, while the size
    // reported as output stays that of the image.
    EXPECT_EQ(smooth->textureSize(), QSize(1024, 512));
    EXPECT_EQ(smooth->outputImageSize(), QSizeF(640, 480));
    auto probe = makeNode<Probe>();
    smooth->addTarget(probe);
    EXPECT_EQ(probe->frames(), 0); // never pushed: linking sends no frame
    // A push queued while the queue is busy: a second request is refused until it has run.
    std::mutex gate;
    gate.lock();
    // The queued block waits on the mutex and holds up everything behind it. The gate must be
    // opened before the synchronous call below, which would otherwise wait for ever.
    runAsynchronouslyOnContextQueue([&gate] { const std::lock_guard wait(gate); });
    EXPECT_TRUE(smooth->processImage());
    EXPECT_FALSE(smooth->processImage());
    gate.unlock();
    runSynchronouslyOnContextQueue([] {});
    EXPECT_EQ(probe->frames(), 1);
    // The last event is the frame itself; the size is announced in the event just before it.
    EXPECT_EQ(probe->events[probe->events.size() - 2].size, QSizeF(640, 480));
    EXPECT_TRUE(smooth->processImage());
    // A target linked after a push hears the frame at once.
    auto late = makeNode<Probe>();
    smooth->addTarget(late);
    // Both the second push and the late link may still be queued, so they are waited for before
    // the frames are counted.
    runSynchronouslyOnContextQueue([] {});
    EXPECT_EQ(late->frames(), 1);
}

TEST(Picture, aCaptureHoldsTheRowsAsDrawnWithTheFirstRowFirst) {
    QNTVBSourceRegistry graph;
    const QImage image = patternImage(12, 9);
    auto filter = makeNode<QNTFilterBase>();
    QNTVBPicture::create(image, graph)->addTarget(filter);
    // Not turned over: the picture's first row is the framebuffer's first, as GL holds it.
    EXPECT_LE(largestDifference(filter->capture(), image), 1);
}
