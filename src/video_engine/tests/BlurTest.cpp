/*
 * Checks the Gaussian blur at three depths: the text of the shaders it generates, pictures sent
 * through a filter graph, and the processor kernel against plain integer arithmetic. In the graph
 * tests a readback is attached to the filter before the picture is, because attaching the picture
 * is what sends it through. Some tests compare the drawn blur with the one computed on the
 * processor, and these skip themselves unless rendering is done in software. The choice between
 * the two paths is a static switch, which the shared helper sets and then returns to true.
 */
#include "video_engine/export/QNTVBTransverters.h"
#include "video_engine/filters/QNTGaussianBlurFilter.h"
#include "video_engine/gl/PixelTransfer.h"
#include "video_engine/kernels/BlurKernels.h"
#include "video_engine/tests/EngineFixture.h"

#include <gtest/gtest.h>
#include <hwy/targets.h>

#include <QRegularExpression>

#include <random>

namespace {

int count(const QString& text, const QString& what) {
    return static_cast<int>(text.count(what));
}

// Collects the factor that ends each statement starting with the marker. The marker is escaped
// because it holds brackets, and the lazy match stays on one line, so each number belongs to its
// own marker.
std::vector<double> numbersAfter(const QString& text, const QString& marker) {
    std::vector<double> numbers;
    const QRegularExpression pattern(QRegularExpression::escape(marker) + QStringLiteral(R"(.*?\* ([0-9.]+);)"));
    for (auto it = pattern.globalMatch(text); it.hasNext();)
        numbers.push_back(it.next().captured(1).toDouble());
    return numbers;
}

} // namespace

TEST(GaussianBlur, theDefaultKernelHasItsKnownWeightsAndOffsets) {
    const auto weights = QNTGaussianBlurFilter::weights(4, 2.0);
    // The centre weight plus twice the four others comes to 1, within rounding.
    const std::vector<double> known{0.204164, 0.180174, 0.123832, 0.066282, 0.027631};
    for (std::size_t i = 0; i < known.size(); ++i)
        EXPECT_NEAR(weights[i], known[i], 1e-6) << i;
    const QString vertex = *QNTGaussianBlurFilter::vertexShaderForOptimizedBlur(4, 2.0);
    const QString fragment = *QNTGaussianBlurFilter::fragmentShaderForOptimizedBlur(4, 2.0);
    EXPECT_TRUE(vertex.contains("varying vec2 blurCoordinates[5];"));
    // Two neighbouring taps are merged into one fetch placed between them by weight: (1 x 0.180174
    // + 2 x 0.123832) / 0.304006 = 1.407333. The taps at 3 and 4 give 3.294215 in the same way.
    EXPECT_TRUE(vertex.contains("singleStepOffset * 1.407333;"));
    EXPECT_TRUE(vertex.contains("singleStepOffset * 3.294215;"));
    EXPECT_TRUE(fragment.contains("varying highp vec2 blurCoordinates[5];"));
    const auto taps = numbersAfter(fragment, "sum += texture2D(inputImageTexture, blurCoordinates[");
    ASSERT_EQ(taps.size(), 5U);
    // The centre, then each merged pair twice, once per side: 0.180174 + 0.123832 is about
    // 0.304005, and 0.066282 + 0.027631 = 0.093913.
    const std::vector<double> tapWeights{0.204164, 0.304005, 0.304005, 0.093913, 0.093913};
    for (std::size_t i = 0; i < taps.size(); ++i)
        EXPECT_NEAR(taps[i], tapWeights[i], 2e-6) << i;
}

TEST(GaussianBlur, theSampleRadiusFollowsSigma) {
    struct Case {
        double sigma;
        unsigned radius;
    };
    // The listed sigmas from 1 to 10 expect 2 x sigma + 2, an even number, so the taps pair up
    // with none left over. Radius 0 means there is no kernel, as for sigma 0 and for 103 and above
    // in this list.
    for (const Case& c : {Case{1, 4}, Case{2, 6}, Case{3, 8}, Case{4, 10}, Case{6, 14}, Case{8, 18}, Case{10, 22},
                          Case{0, 0}, Case{103, 0}, Case{200, 0}})
        EXPECT_EQ(QNTGaussianBlurFilter::sampleRadiusFor(c.sigma), c.radius) << c.sigma;
}

TEST(GaussianBlur, pairsBeyondSevenAreFetchedInTheFragmentShader) {
    const QString vertex = *QNTGaussianBlurFilter::vertexShaderForOptimizedBlur(18, 8.0);
    const QString fragment = *QNTGaussianBlurFilter::fragmentShaderForOptimizedBlur(18, 8.0);
    // Radius 18 makes nine pairs. Seven travel as varyings, which with the centre is 1 + 2 x 7 =
    // 15 coordinates.
    EXPECT_TRUE(vertex.contains("blurCoordinates[15];"));
    EXPECT_EQ(count(fragment, "highp vec2 singleStepOffset"), 1);
    // The two remaining pairs are fetched at offsets computed in the fragment shader, one fetch on
    // each side, hence two additions and two subtractions.
    EXPECT_EQ(count(fragment, "blurCoordinates[0] + singleStepOffset"), 2);
    EXPECT_EQ(count(fragment, "blurCoordinates[0] - singleStepOffset"), 2);
    const QString sigmaThree = *QNTGaussianBlurFilter::fragmentShaderForOptimizedBlur(8, 3.0);
    // Radius 8 makes four pairs, 1 + 2 x 4 = 9 coordinates, so the fragment shader needs no offset
    // of its own.
    EXPECT_TRUE(sigmaThree.contains("blurCoordinates[9];"));
    EXPECT_FALSE(sigmaThree.contains("singleStepOffset"));
    // A radius of 0 yields no shader text at all, so callers must test the result before
    // dereferencing it.
    EXPECT_FALSE(QNTGaussianBlurFilter::vertexShaderForOptimizedBlur(0, 1.0));
}

TEST(GaussianBlur, blursLikeTheKernelOnTheCpu) {
    const QImage image = patternImage(20, 14);
    QNTVBSourceRegistry graph;
    auto blur = makeNode<QNTGaussianBlurFilter>();
    Readback readback;
    // Must come before the picture is attached, otherwise the blurred result would have no target
    // to reach.
    blur->addTarget(readback.transverter);
    QNTVBPicture::create(image, graph)->addTarget(blur);
    // Vertical first, then horizontal.
    const auto w = QNTGaussianBlurFilter::weights(4, 2.0);
    EXPECT_LE(largestDifference(readback.last, blurStageOnCpu(blurStageOnCpu(image, true, w), false, w)), 3);
}

TEST(GaussianBlur, changesItsShadersOnlyForANewWholeSigma) {
    auto blur = makeNode<QNTGaussianBlurFilter>();
    const auto original = blur->filterProgram();
    // Sigma is rounded to a whole number first: 2.4 becomes 2 and leaves the program alone, while
    // 2.5 becomes 3 and replaces it.
    blur->setBlurRadiusInPixels(2.4);
    EXPECT_EQ(blur->filterProgram(), original);
    blur->setBlurRadiusInPixels(2.5);
    EXPECT_EQ(blur->blurRadiusInPixels(), 3.0);
    EXPECT_NE(blur->filterProgram(), original);
    // Both stages share one program, so a new sigma has to replace the two together.
    EXPECT_EQ(blur->filterProgram(), blur->secondFilterProgram());
}

TEST(GaussianBlur, aSigmaWithoutAKernelHandsThePictureOn) {
    // 0.4 rounds to 0 and 103 is past the largest usable sigma. Both leave the filter without a
    // program, and the picture must still arrive, within one level.
    for (double sigma : {0.4, 103.0}) {
        const QImage image = patternImage(10, 10);
        QNTVBSourceRegistry graph;
        auto blur = makeNode<QNTGaussianBlurFilter>();
        blur->setBlurRadiusInPixels(sigma);
        EXPECT_FALSE(blur->filterProgram());
        Readback readback;
        blur->addTarget(readback.transverter);
        QNTVBPicture::create(image, graph)->addTarget(blur);
        EXPECT_LE(largestDifference(readback.last, image), 1) << sigma;
    }
}

TEST(GaussianBlur, furtherPassesBlurThePreviousResult) {
    // A single white pixel on black spreads further with each pass, so its centre darkens. If
    // later passes started again from the source, three passes would leave the centre as bright as
    // one.
    QImage dot(15, 15, QImage::Format_ARGB32);
    dot.fill(Qt::black);
    dot.setPixel(7, 7, qRgb(255, 255, 255));
    QNTVBSourceRegistry graph;
    auto picture = QNTVBPicture::create(dot, graph);
    std::vector<int> centres;
    for (unsigned passes : {1U, 3U}) {
        auto blur = makeNode<QNTGaussianBlurFilter>();
        blur->setBlurPasses(passes);
        Readback readback;
        blur->addTarget(readback.transverter);
        picture->addTarget(blur);
        centres.push_back(readback.last.pixelColor(7, 7).red());
        // The picture outlives this round's filter, so it is detached before the next filter is
        // attached.
        picture->removeTarget(blur);
    }
    EXPECT_LT(centres[1], centres[0]);
}

namespace {

/// The picture through a blur of `sigma`, blurred `passes` times; whether it was blurred on the processor.
std::pair<QImage, bool> blurred(const QImage& image, double sigma, unsigned passes, bool onTheProcessor,
                                const std::function<void(QNTGaussianBlurFilter&)>& setUp = {}) {
    // The switch is static and so affects all filters; it has to be set before the picture is
    // attached, which is when the blur happens.
    QNTGaussianBlurFilter::setBlursOnTheProcessor(onTheProcessor);
    QNTVBSourceRegistry graph;
    auto blur = makeNode<QNTGaussianBlurFilter>();
    blur->setBlurRadiusInPixels(sigma);
    blur->setBlurPasses(passes);
    // Runs after sigma and passes are set, so a caller's own shaders are not replaced by them.
    if (setUp)
        setUp(*blur);
    Readback readback;
    blur->addTarget(readback.transverter);
    QNTVBPicture::create(image, graph)->addTarget(blur);
    // Returned to true, not to its earlier value, so that a drawn run does not leak into the tests
    // that follow.
    QNTGaussianBlurFilter::setBlursOnTheProcessor(true);
    return {readback.last, blur->blurredOnTheProcessor()};
}

bool rendersInSoftware() {
    bool software = false;
    // The question is asked on the context queue, and the call waits, so the local is filled
    // before it is returned.
    runSynchronouslyOnContextQueue([&] { software = QNTVBGPUContext::rendersInSoftware(); });
    return software;
}

} // namespace

TEST(GaussianBlur, onASoftwareRendererTheProcessorBlursAsTheDrawsDo) {
    if (!rendersInSoftware())
        GTEST_SKIP() << "a GPU draws every blur";
    const std::vector<QImage> frames = decodedFrames();
    ASSERT_FALSE(frames.empty());
    struct Case {
        const char* what;
        double sigma;
        unsigned passes;
        QImage::Format format; ///< ARGB32 is stored with red and blue traded, RGBA8888 as it samples
        int largest;
        double mean;
    };
    // The renderer hands back each fetch of two taps rounded to a whole level, up to half a level times the pair's
    // weight; the processor adds the taps unrounded. The more pairs and stages, the more of that rounding shows.
    const Case cases[] = {
        {"sigma 3, as the beauty group blurs", 3, 1, QImage::Format_ARGB32, 1, 0.1},
        {"sigma 2, stored as it samples", 2, 1, QImage::Format_RGBA8888, 1, 0.1},
        {"sigma 8, pairs past the seventh, twice over", 8, 2, QImage::Format_ARGB32, 2, 0.25},
    };
    // The last case is the hardest: sigma 8 has nine pairs, and two passes of two stages round
    // four times, which is why its limits are wider.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const QImage& frame : frames) {
            const QImage picture = frame.convertToFormat(c.format);
            const auto [drawn, drawnOnTheProcessor] = blurred(picture, c.sigma, c.passes, false);
            const auto [computed, computedOnTheProcessor] = blurred(picture, c.sigma, c.passes, true);
            // Confirms that the two runs took different paths; without this, comparing a blur with
            // itself would pass.
            EXPECT_FALSE(drawnOnTheProcessor);
            EXPECT_TRUE(computedOnTheProcessor);
            EXPECT_LE(largestDifference(computed, drawn), c.largest);
            EXPECT_LT(meanDifference(computed, drawn), c.mean);
            // Rules out agreement between two pictures that were both handed on unblurred.
            EXPECT_GT(largestDifference(computed, picture), 40) << "not blurred";
        }
    }
}

// Each case asks for something the weights do not express, so the filter must draw even though the
// processor is allowed.
TEST(GaussianBlur, aBlurTheKernelAloneDoesNotDescribeStillDraws) {
    const QImage image = patternImage(24, 16);
    struct Case {
        const char* what;
        std::function<void(QNTGaussianBlurFilter&)> setUp;
    };
    const Case cases[] = {
        {"taps two texels apart", [](QNTGaussianBlurFilter& blur) { blur.setTexelSpacingMultiplier(2.0); }},
        {"shaders of its own",
         [](QNTGaussianBlurFilter& blur) {
             blur.switchToVertexShader(*QNTGaussianBlurFilter::vertexShaderForStandardBlur(4, 2.0),
                                       *QNTGaussianBlurFilter::fragmentShaderForStandardBlur(4, 2.0));
         }},
        {"a larger output", [](QNTGaussianBlurFilter& blur) { blur.setOutputSize(QSizeF(48, 32)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto [drawn, onTheProcessor] = blurred(image, 2, 1, true, c.setUp);
        EXPECT_FALSE(onTheProcessor);
        // The larger output is scaled back from 48 x 32 to 24 x 16 so that it can be compared with
        // the source pixel by pixel.
        EXPECT_GT(largestDifference(drawn.scaled(image.size()), image), 20) << "not blurred";
    }
}

TEST(GaussianBlur, theKernelGivesTheSameBytesOnEveryInstructionSet) {
    // The sums the kernel documents, pixel by pixel: each product of 15 fractional bits rounded to six below a level,
    // each stage rounded to whole levels, the edges repeated. Every instruction set must give exactly these, over
    // widths that do and do not fill its vectors.
    const auto product = [](int value, int weight) { return (value * weight + (1 << 14)) >> 15; };
    // A fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 random(7);
    for (const auto& [pictureWidth, pictureHeight, sigmaWeights] :
         {std::tuple{37, 23, std::vector<float>{0.4F, 0.24F, 0.06F}},
          std::tuple{96, 9, std::vector<float>{0.2F, 0.15F, 0.1F, 0.08F, 0.05F, 0.03F, 0.02F, 0.01F, 0.01F}}}) {
        // The lambdas below capture these by name: clang 14 cannot capture a structured binding.
        const int width = pictureWidth, height = pictureHeight;
        // The stride is larger than the pixels need, and the spare bytes are random too. A kernel
        // that steps by the width, or reads past a row instead of repeating its edge pixel, gives
        // different sums.
        const std::size_t stride = engine_kernels::paddedRowBytes(static_cast<std::size_t>(width)) + 64;
        const std::size_t radius = sigmaWeights.size() - 1;
        std::vector<std::uint8_t> in(stride * static_cast<std::size_t>(height));
        for (auto& byte : in)
            byte = static_cast<std::uint8_t>(random() % 256);
        int fixed[engine_kernels::kLargestBlurRadius + 1] = {};
        int rest = 1 << 15;
        // The centre takes what the sides leave, so the weights total exactly 32768 whatever the
        // rounding. In the second list the sides leave 3278, about 0.1, and that is used instead
        // of the listed 0.2.
        for (std::size_t k = radius; k >= 1; --k) {
            fixed[k] = static_cast<int>(std::lround(sigmaWeights[k] * 32768.0F));
            rest -= 2 * fixed[k];
        }
        // Keeps the centre weight within a signed 16-bit value; with no side weights it would be
        // 32768, one too many.
        fixed[0] = std::min(rest, 32767);
        // Clamping the coordinates repeats the edge pixels outward.
        const auto at = [&](int x, int y, int c) {
            return static_cast<int>(
                in[static_cast<std::size_t>(std::clamp(y, 0, height - 1)) * stride +
                   static_cast<std::size_t>(std::clamp(x, 0, width - 1)) * 4 + static_cast<std::size_t>(c)]);
        };
        const auto index = [&](int x, int y, int c) {
            return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4 +
                   static_cast<std::size_t>(c);
        };
        // Holds the vertical stage, still scaled by 64, as input for the horizontal one.
        std::vector<int> down(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                for (int c = 0; c < 4; ++c) {
                    int sum = product(at(x, y, c) * 64, fixed[0]);
                    // The two mirrored pixels are added before multiplying, so a pair is rounded
                    // once, not twice. Their largest sum, 510 x 64 = 32640, still fits in a signed
                    // 16-bit value.
                    for (int k = 1; k <= static_cast<int>(radius); ++k)
                        sum += product((at(x, y - k, c) + at(x, y + k, c)) * 64, fixed[k]);
                    // Rounds to a whole level and scales up again: a sum of 2590 becomes 40,
                    // stored as 2560. Carrying the fraction into the next stage would change the
                    // expected bytes.
                    down[index(x, y, c)] = ((sum + 32) >> 6) * 64;
                }
        std::vector<std::uint8_t> expected(in.size());
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                for (int c = 0; c < 4; ++c) {
                    const auto centre = [&](int column) { return down[index(std::clamp(column, 0, width - 1), y, c)]; };
                    int sum = product(centre(x), fixed[0]);
                    for (int k = 1; k <= static_cast<int>(radius); ++k)
                        sum += product(centre(x - k) + centre(x + k), fixed[k]);
                    // Clamped before narrowing, because a cast alone would turn 256 into 0.
                    expected[static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x * 4 + c)] =
                        static_cast<std::uint8_t>(std::clamp((sum + 32) >> 6, 0, 255));
                }
        for (const std::int64_t target : hwy::SupportedAndGeneratedTargets()) {
            SCOPED_TRACE(hwy::TargetName(target));
            // Limits dispatch to this one instruction set, so the call below cannot pick a
            // different one.
            hwy::SetSupportedTargetsForTest(target);
            // Fresh buffers for each instruction set, so that bytes left by the previous one
            // cannot pass as this one's result.
            std::vector<std::uint8_t> out(in.size());
            std::vector<std::int16_t> scratch(
                engine_kernels::blurScratchValues(static_cast<std::size_t>(width), radius));
            engine_kernels::separableBlur(in.data(), stride, static_cast<std::size_t>(width),
                                          static_cast<std::size_t>(height), sigmaWeights, false, out.data(), stride,
                                          scratch.data());
            // Counts the differing bytes to give one message per instruction set. Bytes past the
            // row's pixels are not compared.
            int wrong = 0;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width * 4; ++x) {
                    const std::size_t i = static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x);
                    wrong += out[i] != expected[i];
                }
            EXPECT_EQ(wrong, 0) << width << " x " << height << ", radius " << radius;
        }
        // Zero lifts the limit, so later tests dispatch normally again.
        hwy::SetSupportedTargetsForTest(0);
    }
}

TEST(GaussianBlur, aPictureJustUploadedIsBlurredFromItsRowsInMemory) {
    if (!rendersInSoftware())
        GTEST_SKIP() << "a GPU draws every blur";
    const std::vector<QImage> frames = decodedFrames();
    ASSERT_FALSE(frames.empty());
    // Camera rows with bytes past each row's pixels, whole or their middle square, as the camera uploads them: the
    // processor blurs the rows it was handed exactly as it blurs the same picture read back from its texture.
    const QImage picture = frames.front().convertToFormat(QImage::Format_ARGB32);
    const int stride = picture.width() * 4 + 24;
    // The 24 spare bytes of each row hold 7, so an edge blurred with them instead of its own
    // repeated pixel would differ from the picture read back.
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(stride) * static_cast<std::size_t>(picture.height()), 7);
    // Copied row by row because the image's own rows are not spaced by this stride.
    for (int y = 0; y < picture.height(); ++y)
        std::memcpy(rows.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(stride),
                    picture.constScanLine(y), static_cast<std::size_t>(picture.width()) * 4);
    for (const bool square : {false, true}) {
        SCOPED_TRACE(square ? "the middle square" : "the whole picture");
        auto uploader = makeNode<QNTVBOpenGLESTextureTransverter>();
        uploader->setEnableCropSquare(square);
        auto filter = makeNode<QNTGaussianBlurFilter>();
        filter->setBlurRadiusInPixels(3.0);
        Readback readback;
        // The chain has to be complete before the frame is processed, since the result is read as
        // soon as that call returns.
        uploader->addTarget(filter);
        filter->addTarget(readback.transverter);
        uploader->processMovieFrame(rows.data(), picture.width(), picture.height(), stride, FrameTime::zero());
        EXPECT_TRUE(filter->blurredOnTheProcessor());
        // Starts as true, so the check fails unless the query really runs and finds no rows.
        bool held = true;
        runSynchronouslyOnContextQueue(
            [&] { held = UploadedRows::of(uploader->outputTexture(), readback.last.width(), readback.last.height()); });
        EXPECT_FALSE(held) << "the rows are held past the frame";

        // Repeats the crop by hand for comparison: a 640 x 480 picture would keep 480 columns
        // starting at column 80.
        const int side = std::min(picture.width(), picture.height());
        const QImage shown =
            square ? picture.copy((picture.width() - side) / 2, (picture.height() - side) / 2, side, side) : picture;
        // The same pixels take the other route here, as a still picture with no spare bytes in its
        // rows.
        const auto [readBack, readOnTheProcessor] = blurred(shown, 3.0, 1, true);
        EXPECT_TRUE(readOnTheProcessor);
        // Stops the test if the crop gave another size, before the pixels are compared.
        ASSERT_EQ(readback.last.size(), readBack.size());
        // No tolerance is allowed: the same kernel runs both times, so where its input rows came
        // from must not alter a byte.
        EXPECT_EQ(largestDifference(readback.last, readBack), 0);
    }
}
