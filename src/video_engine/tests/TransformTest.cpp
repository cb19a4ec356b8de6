/*
 * Checks the transform matrices by moving single points and by comparing elements, then draws a
 * white square through the transform filter. Instruction texts are turned into one matrix, and the
 * same instructions drive the filter, so the drawing test confirms on pixels what the point cases
 * state in numbers.
 */
#include "video_engine/filters/QNTTransformFilter.h"
#include "video_engine/tests/EngineFixture.h"

#include <gtest/gtest.h>

TEST(TransformMatrix, instructionsMoveTheCorners) {
    struct Case {
        QStringList instructions;
        float x, y, toX, toY;
    };
    // A translation counts in picture widths, and the picture is 2 units wide, so 0.5 moves a
    // point by 1. The last instruction acts on the point first: translate then scale takes x = 1
    // to 0.5 and on to 1.5, while the other order gives (1 + 1) * 0.5 = 1. Instructions with too
    // few numbers, an empty range or an unknown name change nothing.
    const std::vector<Case> cases{
        {{}, 1, 1, 1, 1},
        {{"rotate,90,0,0,1"}, 1, 0, 0, -1},
        {{"rotate,90,0,0,1"}, 0, 1, 1, 0},
        {{"translate,0.5,0,0"}, 0, 0, 1, 0},
        {{"translate,0.5,0,0", "scale,0.5,0.5,1"}, 1, 1, 1.5F, 0.5F},
        {{"scale,0.5,0.5,1", "translate,0.5,0,0"}, 1, 1, 1, 0.5F},
        {{"rotate,45"}, 1, 0, 1, 0},
        {{"frustum,-1,1,-1,1,0,10"}, 1, 1, 1, 1},
        {{"ortho,1,1,-1,1,0,1"}, 1, 1, 1, 1},
        {{"scaleX,2"}, 1, 1, 2, 1},
        {{"nothing,4,4"}, 1, 1, 1, 1},
    };
    for (const Case& c : cases) {
        const auto [x, y] = transformPoint(matrixFromInstructions(c.instructions), c.x, c.y);
        EXPECT_NEAR(x, c.toX, 1e-5) << c.instructions.join(" ").toStdString();
        EXPECT_NEAR(y, c.toY, 1e-5) << c.instructions.join(" ").toStdString();
    }
}

TEST(TransformMatrix, perspectiveAndOrthoMatchTheirDefinitions) {
    Matrix4 ortho;
    matrix4Identity(ortho);
    matrix4Ortho(ortho, -2, 2, -1, 1, 1, 3);
    // The elements are 2 / (2 + 2) = 0.5, -2 / (3 - 1) = -1 and -(3 + 1) / (3 - 1) = -2. The
    // offset stands in row 3.
    EXPECT_FLOAT_EQ(ortho.at(0, 0), 0.5F);
    EXPECT_FLOAT_EQ(ortho.at(2, 2), -1.0F);
    EXPECT_FLOAT_EQ(ortho.at(3, 2), -2.0F);
    Matrix4 perspective;
    matrix4Identity(perspective);
    matrix4Perspective(perspective, 90, 2, 1, 3);
    // Half of 90 degrees has a cotangent of 1, which the aspect of 2 halves for x only.
    EXPECT_NEAR(perspective.at(0, 0), 0.5F, 1e-6);
    EXPECT_NEAR(perspective.at(1, 1), 1.0F, 1e-6);
    EXPECT_FLOAT_EQ(perspective.at(2, 3), -1.0F);
    Matrix4 a = ortho;
    matrix4Multiply(a, a, perspective); // the result may be an argument
    Matrix4 b;
    matrix4Multiply(b, ortho, perspective);
    EXPECT_EQ(a.m, b.m);
}

TEST(TransformFilter, drawsThePictureWhereTheMatrixPutsIt) {
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QNTVBSourceRegistry graph;
    auto filter = makeNode<QNTTransformFilter>();
    // Half of 16 pixels is 8, so column 3 is uncovered and column 12 still lies on the picture.
    filter->setInstructions({"translate,0.5,0,0"});
    Readback readback;
    filter->addTarget(readback.transverter);
    QNTVBPicture::create(image, graph)->addTarget(filter);
    // Moved right by half the width: the left half shows the transparent background.
    EXPECT_EQ(qAlpha(readback.last.pixel(3, 8)), 0);
    EXPECT_EQ(readback.last.pixelColor(12, 8), QColor(Qt::white));
}
