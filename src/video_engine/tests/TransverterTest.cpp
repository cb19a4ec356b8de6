/*
 * Sends frames of raw bytes into textures, through a filter or straight on, and reads them back to
 * compare with the source picture. frameOf makes the input, processMovieFrame uploads it and runs
 * the targets before it returns, and a downloader gives the result to a callback, to a destination
 * set by the caller, or later through readHeldFrame. The tests cover when buffers are reused, the
 * byte order, cropping, and two frames in flight.
 */
#include "video_engine/export/QNTVBTransverters.h"
#include "video_engine/filters/QNTMultipleSourceFilters.h"
#include "video_engine/tests/EngineFixture.h"

#include <gtest/gtest.h>

namespace {

QNTVBPixelBufferRef frameOf(const QImage& image) {
    // On a little-endian machine the bytes of an ARGB32 pixel lie in the order blue, green, red,
    // alpha, which is what the uploader takes.
    const QImage bgra = image.convertToFormat(QImage::Format_ARGB32);
    auto frame = QNTVBPixelBuffer::make(bgra.width(), bgra.height());
    // Rows are copied one by one, as the frame has a row length of its own. It must not exceed the
    // image's line, 4 bytes for each pixel, since that many bytes are read from it.
    for (int y = 0; y < bgra.height(); ++y)
        std::memcpy(frame->bytes.data() + static_cast<std::size_t>(y) * frame->bytesPerRow, bgra.constScanLine(y),
                    static_cast<std::size_t>(frame->bytesPerRow));
    return frame;
}

} // namespace

TEST(Transverters, aFrameGoesInAndComesOutUnchanged) {
    auto uploader = makeNode<QNTVBOpenGLESTextureTransverter>();
    auto filter = makeNode<QNTFilterBase>();
    Readback readback;
    uploader->addTarget(filter);
    filter->addTarget(readback.transverter);
    const QImage image = patternImage(37, 21);
    const FrameTime time = FrameTime::make(1234, 600);
    uploader->processMovieFrame(*frameOf(image), time);
    EXPECT_EQ(readback.lastTime, time);
    EXPECT_LE(largestDifference(readback.last, image), 0);
    // Frames of one size come back in one buffer; a new size brings a new one.
    const auto buffer = readback.transverter->renderTarget();
    uploader->processMovieFrame(*frameOf(image), time);
    EXPECT_EQ(readback.transverter->renderTarget(), buffer);
    // A size of zero must not throw away the buffer in use.
    onContext([&] { readback.transverter->setInputSize(QSizeF(0, 0), 0); });
    EXPECT_EQ(readback.transverter->renderTarget(), buffer);
    uploader->processMovieFrame(*frameOf(patternImage(20, 20)), time);
    // The local reference still keeps the first buffer alive, so the new one can't turn up at the
    // same address and look equal.
    EXPECT_NE(readback.transverter->renderTarget(), buffer);
    EXPECT_EQ(readback.last.size(), QSize(20, 20));
}

TEST(Transverters, aDestinationTakesTheRowsInTheOrderItIsToldOf) {
    // Drawn by a filter, the picture is read as the renderer stores it (RGBA); straight from the uploader, whose
    // texture keeps the caller's BGRA bytes, in that order. Rows may lie further apart than a row's pixels.
    const QImage image = patternImage(37, 21);
    for (const bool throughAFilter : {true, false}) {
        SCOPED_TRACE(throughAFilter);
        auto uploader = makeNode<QNTVBOpenGLESTextureTransverter>();
        // A copy in other words than the plain one, so that the filter draws rather than hand its input on.
        auto filter = makeNode<QNTFilterBase>(QStringLiteral(
            "varying highp vec2 texCoord; uniform sampler2D tex1; void main() { gl_FragColor = texture2D(tex1, "
            "texCoord).rgba; }"));
        auto downloader = makeNode<QNTVBCVPixelBufferTransverter>();
        if (throughAFilter) {
            uploader->addTarget(filter);
            filter->addTarget(downloader);
        } else {
            uploader->addTarget(downloader);
        }
        int calledBack = 0;
        downloader->setFrameCallback([&](const QNTVBPixelBufferRef&, FrameTime) { ++calledBack; });
        QImage out;
        downloader->setFrameDestination([&](int width, int height, bool rgba) {
            // Three extra pixels make each row longer than the picture: 40 * 4 = 160 bytes, of
            // which 37 * 4 = 148 get written.
            out = QImage(width + 3, height, rgba ? QImage::Format_RGBA8888 : QImage::Format_ARGB32);
            out.fill(Qt::transparent);
            return QNTVBCVPixelBufferTransverter::Rows{out.bits(), static_cast<int>(out.bytesPerLine())};
        });
        uploader->processMovieFrame(*frameOf(image), FrameTime::zero());
        // The image is still null if the destination was not asked for, and the checks below would
        // have nothing to read.
        ASSERT_FALSE(out.isNull());
        EXPECT_EQ(out.format(), throughAFilter ? QImage::Format_RGBA8888 : QImage::Format_ARGB32);
        EXPECT_LE(largestDifference(out.copy(0, 0, 37, 21).convertToFormat(QImage::Format_ARGB32), image), 0);
        EXPECT_EQ(out.pixel(37, 0), 0U); // past the row, untouched
        // A destination takes the place of the callback, which must not run as well.
        EXPECT_EQ(calledBack, 0);
        // Without it the callback has the frame again, as BGRA.
        downloader->setFrameDestination(nullptr);
        uploader->processMovieFrame(*frameOf(image), FrameTime::zero());
        EXPECT_EQ(calledBack, 1);
    }
}

TEST(Transverters, cropsToTheMiddleSquare) {
    const QImage tall = patternImage(48, 64);
    const QImage wide = patternImage(64, 48);
    for (const QImage& image : {tall, wide}) {
        auto uploader = makeNode<QNTVBOpenGLESTextureTransverter>();
        uploader->setEnableCropSquare(true);
        auto filter = makeNode<QNTFilterBase>();
        Readback readback;
        uploader->addTarget(filter);
        filter->addTarget(readback.transverter);
        const auto frame = frameOf(image);
        // This copy of the bytes shows later that cropping did not change the caller's frame.
        const auto untouched = frame->bytes;
        uploader->processMovieFrame(*frame, FrameTime::zero());
        // The longer side loses (64 - 48) / 2 = 8 pixels at each end.
        const QImage middle = image.width() > image.height() ? image.copy(8, 0, 48, 48) : image.copy(0, 8, 48, 48);
        EXPECT_LE(largestDifference(readback.last, middle), 0);
        EXPECT_EQ(frame->bytes, untouched);
    }
}

TEST(Transverters, aStillPictureFilterKeepsItsOwnPictures) {
    auto uploader = makeNode<QNTVBOpenGLESTextureTransverter>();
    auto statics = makeNode<QNTMultipleStaticSourceFilter>();
    auto probe = makeNode<Probe>();
    uploader->addTarget(statics);
    // The probe hangs on the same uploader and proves that the frame did go out, so the 0 below
    // means that the still-picture filter did not take it.
    uploader->addTarget(probe);
    uploader->processMovieFrame(*frameOf(patternImage(8, 8)), FrameTime::make(5, 30));
    EXPECT_EQ(probe->lastTexture, uploader->outputTexture());
    EXPECT_EQ(probe->frames(), 1);
    EXPECT_EQ(statics->filterSourceTexture(), 0U);
}

TEST(Transverters, drawsWithoutACallbackToo) {
    auto uploader = makeNode<QNTVBOpenGLESTextureTransverter>();
    auto downloader = makeNode<QNTVBCVPixelBufferTransverter>();
    uploader->addTarget(downloader);
    uploader->processMovieFrame(*frameOf(patternImage(8, 8)), FrameTime::zero());
    ASSERT_TRUE(downloader->renderTarget());
    // A count of 1 shows that nothing besides the downloader still holds the buffer once the frame
    // is done.
    EXPECT_EQ(downloader->renderTarget().use_count(), 1);
}

TEST(Transverters, aHeldFrameIsReadWhileTheNextIsUploadedAndGivesItsOwnBytes) {
    // Two pictures in flight: the frame before is read after the next is uploaded, before the next is drawn. Read
    // straight from the uploader's texture or from a filter's, each read must give its own frame.
    const QImage first = patternImage(37, 21);
    // The turned copy has the same size, so buffers can be reused between the frames, while its
    // pixels stand in other places and a mix-up shows.
    const QImage second = first.mirrored(true, true);
    for (const bool throughAFilter : {true, false}) {
        SCOPED_TRACE(throughAFilter);
        auto uploader = makeNode<QNTVBOpenGLESTextureTransverter>();
        // The second upload goes to another texture. With a single one it would overwrite the
        // first frame before that is read straight from the uploader.
        uploader->setAlternatesTextures(true);
        auto filter = makeNode<QNTFilterBase>(QStringLiteral(
            "varying highp vec2 texCoord; uniform sampler2D tex1; void main() { gl_FragColor = texture2D(tex1, "
            "texCoord).rgba; }"));
        auto downloader = makeNode<QNTVBCVPixelBufferTransverter>();
        downloader->setHoldsFrames(true);
        if (throughAFilter) {
            uploader->addTarget(filter);
            filter->addTarget(downloader);
        } else {
            uploader->addTarget(downloader);
        }
        std::vector<QImage> read;
        // Reads the held frame into a fresh image and adds it to the list. It is used twice: as
        // the step between upload and drawing, and by itself at the end.
        const auto readHeld = [&] {
            QImage out;
            downloader->setFrameDestination([&](int width, int height, bool rgba) {
                out = QImage(width, height, rgba ? QImage::Format_RGBA8888 : QImage::Format_ARGB32);
                return QNTVBCVPixelBufferTransverter::Rows{out.bits(), static_cast<int>(out.bytesPerLine())};
            });
            EXPECT_TRUE(downloader->readHeldFrame());
            // The destination refers to the local image, so it has to be cleared before this
            // function returns.
            downloader->setFrameDestination(nullptr);
            read.push_back(out.convertToFormat(QImage::Format_ARGB32));
        };
        uploader->processMovieFrame(*frameOf(first), FrameTime::zero());
        // With holding on, drawing only leaves the frame waiting; nothing has been read so far.
        EXPECT_TRUE(downloader->holdsFrame());
        const auto next = frameOf(second);
        // The function passed last runs after the upload and before the drawing. It therefore
        // reads the first frame, and the drawing then leaves the second one held.
        uploader->processMovieFrame(next->bytes.data(), next->width, next->height, next->bytesPerRow,
                                    FrameTime::make(1, 30), readHeld);
        // Called from here, the read needs the context made current around it.
        onContext(readHeld);
        EXPECT_FALSE(downloader->holdsFrame());
        // Each held frame can be read once; with none left the call gives false.
        onContext([&] { EXPECT_FALSE(downloader->readHeldFrame()); });
        ASSERT_EQ(read.size(), 2U);
        EXPECT_LE(largestDifference(read[0], first), 0);
        EXPECT_LE(largestDifference(read[1], second), 0);
    }
}
