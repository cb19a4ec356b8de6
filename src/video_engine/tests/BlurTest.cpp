#include "video_engine/filters/QNTGaussianBlurFilter.h"
#include "video_engine/tests/EngineFixture.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace {

int count(const QString& text, const QString& what) {
    return static_cast<int>(text.count(what));
}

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
    const std::vector<double> known{0.204164, 0.180174, 0.123832, 0.066282, 0.027631};
    for (std::size_t i = 0; i < known.size(); ++i)
        EXPECT_NEAR(weights[i], known[i], 1e-6) << i;
    const QString vertex = *QNTGaussianBlurFilter::vertexShaderForOptimizedBlur(4, 2.0);
    const QString fragment = *QNTGaussianBlurFilter::fragmentShaderForOptimizedBlur(4, 2.0);
    EXPECT_TRUE(vertex.contains("varying vec2 blurCoordinates[5];"));
    EXPECT_TRUE(vertex.contains("singleStepOffset * 1.407333;"));
    EXPECT_TRUE(vertex.contains("singleStepOffset * 3.294215;"));
    EXPECT_TRUE(fragment.contains("varying highp vec2 blurCoordinates[5];"));
    const auto taps = numbersAfter(fragment, "sum += texture2D(inputImageTexture, blurCoordinates[");
    ASSERT_EQ(taps.size(), 5U);
    const std::vector<double> tapWeights{0.204164, 0.304005, 0.304005, 0.093913, 0.093913};
    for (std::size_t i = 0; i < taps.size(); ++i)
        EXPECT_NEAR(taps[i], tapWeights[i], 2e-6) << i;
}

TEST(GaussianBlur, theSampleRadiusFollowsSigma) {
    struct Case {
        double sigma;
        unsigned radius;
    };
    for (const Case& c : {Case{1, 4}, Case{2, 6}, Case{3, 8}, Case{4, 10}, Case{6, 14}, Case{8, 18}, Case{10, 22},
                          Case{0, 0}, Case{103, 0}, Case{200, 0}})
        EXPECT_EQ(QNTGaussianBlurFilter::sampleRadiusFor(c.sigma), c.radius) << c.sigma;
}

TEST(GaussianBlur, pairsBeyondSevenAreFetchedInTheFragmentShader) {
    const QString vertex = *QNTGaussianBlurFilter::vertexShaderForOptimizedBlur(18, 8.0);
    const QString fragment = *QNTGaussianBlurFilter::fragmentShaderForOptimizedBlur(18, 8.0);
    EXPECT_TRUE(vertex.contains("blurCoordinates[15];"));
    EXPECT_EQ(count(fragment, "highp vec2 singleStepOffset"), 1);
    EXPECT_EQ(count(fragment, "blurCoordinates[0] + singleStepOffset"), 2);
    EXPECT_EQ(count(fragment, "blurCoordinates[0] - singleStepOffset"), 2);
    const QString sigmaThree = *QNTGaussianBlurFilter::fragmentShaderForOptimizedBlur(8, 3.0);
    EXPECT_TRUE(sigmaThree.contains("blurCoordinates[9];"));
    EXPECT_FALSE(sigmaThree.contains("singleStepOffset"));
    EXPECT_FALSE(QNTGaussianBlurFilter::vertexShaderForOptimizedBlur(0, 1.0));
}

TEST(GaussianBlur, blursLikeTheKernelOnTheCpu) {
    const QImage image = patternImage(20, 14);
    QNTVBSourceRegistry graph;
    auto blur = makeNode<QNTGaussianBlurFilter>();
    Readback readback;
    blur->addTarget(readback.transverter);
    QNTVBPicture::create(image, graph)->addTarget(blur);
    // Vertical first, then horizontal.
    const auto w = QNTGaussianBlurFilter::weights(4, 2.0);
    EXPECT_LE(largestDifference(readback.last, blurStageOnCpu(blurStageOnCpu(image, true, w), false, w)), 3);
}

TEST(GaussianBlur, changesItsShadersOnlyForANewWholeSigma) {
    auto blur = makeNode<QNTGaussianBlurFilter>();
    const auto original = blur->filterProgram();
    blur->setBlurRadiusInPixels(2.4);
    EXPECT_EQ(blur->filterProgram(), original);
    blur->setBlurRadiusInPixels(2.5);
    EXPECT_EQ(blur->blurRadiusInPixels(), 3.0);
    EXPECT_NE(blur->filterProgram(), original);
    EXPECT_EQ(blur->filterProgram(), blur->secondFilterProgram());
}

TEST(GaussianBlur, aSigmaWithoutAKernelHandsThePictureOn) {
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
        picture->removeTarget(blur);
    }
    EXPECT_LT(centres[1], centres[0]);
}
