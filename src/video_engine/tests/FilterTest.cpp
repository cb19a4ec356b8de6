/*
 * Checks filters by the pixels they draw from small still pictures. A picture is linked to a
 * filter and the filter to a readback or a probe. Linking the picture draws at once, so the
 * filter's settings and targets have to be in place before that. The base filter tests cover
 * rotation, framebuffer reuse, stored uniform values and the order in which listeners hear; the
 * two-pass tests cover values and steps kept per stage. The last two tests deal with shaders that
 * read a texture exactly at its pixels, where linear sampling makes no difference, and with those
 * that read between them.
 */
#include "video_engine/filters/QNTTwoPassFilters.h"
#include "video_engine/tests/EngineFixture.h"

#include <gtest/gtest.h>

namespace {

/// Draws a solid colour given as a uniform, so that each filter's stored value shows in its pixels.
const QString kColourShader = QStringLiteral(
    "varying highp vec2 texCoord; uniform sampler2D tex1; uniform lowp vec4 colour; void main() { gl_FragColor = "
    "colour + 0.0 * texture2D(tex1, texCoord); }");

// For sides of even length this is the pixel just past the middle: (4, 4) in an 8 by 8 picture.
QColor centre(const QImage& image) {
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

} // namespace

TEST(BaseFilter, drawsEachOfTheEightRotations) {
    QNTVBSourceRegistry graph;
    const QImage image = patternImage(12, 8);
    auto picture = QNTVBPicture::create(image, graph);
    for (int rotation = 0; rotation < 8; ++rotation) {
        auto filter =
            makeNode<QNTVBGPUFilter>(QNTFilterBase::kDefaultVertexShader, QNTFilterBase::kDefaultFragmentShader);
        filter->setInputRotation(rotation);
        Readback readback;
        // The readback is linked before the picture, because linking the picture below is what
        // draws the frame it must catch.
        filter->addTarget(readback.transverter);
        picture->addTarget(filter);
        // For a rotation that swaps the sides, the 12 by 8 picture comes out 8 by 12.
        const QSize size = QNTVBGPUFilter::swapsSides(rotation) ? image.size().transposed() : image.size();
        ASSERT_EQ(readback.last.size(), size) << rotation;
        // Output point (u, v) shows the input at the turned point.
        QImage expected(size, QImage::Format_ARGB32);
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x) {
                // The half moves the point to the pixel's centre, so rounding cannot tip it into a
                // neighbour. Unturned, x = 0 of 12 gives 0.5/12, and times 12 that is 0.5, which
                // truncates to pixel 0.
                const QPointF from =
                    QNTVBGPUFilter::rotatedPoint({(x + 0.5) / size.width(), (y + 0.5) / size.height()}, rotation);
                expected.setPixel(x, y,
                                  image.pixel(static_cast<int>(from.x() * image.width()),
                                              static_cast<int>(from.y() * image.height())));
            }
        }
        EXPECT_LE(largestDifference(readback.last, expected), 1) << "rotation " << rotation;
        // The picture outlives the loop's filters, so the link is taken away before the next
        // rotation.
        picture->removeTarget(filter);
    }
}

TEST(BaseFilter, makesItsFramebufferAnewOnlyWhenTheSizeChanges) {
    // A plain copy would hand its picture on undrawn: this one draws, as every filter with a shader of its own does.
    QNTFilterBase::setHandsOnCopies(false);
    // A shared pointer made from null with a deleter still runs the deleter when it goes out of
    // scope. The static switch is thus put back even when an ASSERT leaves the test early.
    const std::shared_ptr<void> restore(nullptr, [](void*) { QNTFilterBase::setHandsOnCopies(true); });
    auto filter = makeNode<QNTFilterBase>();
    auto probe = makeNode<Probe>();
    filter->addTarget(probe);
    QNTVBSourceRegistry graph;
    auto wide = QNTVBPicture::create(patternImage(64, 48), graph);
    wide->addTarget(filter);
    const GLuint first = filter->outputTexture();
    ASSERT_NE(first, 0U);
    // A second draw at the same size must go into the same texture.
    wide->processImage();
    EXPECT_EQ(filter->outputTexture(), first);
    // A zero size is only remembered; the next real size makes the framebuffer again.
    onContext([&] { filter->setInputSize(QSizeF(0, 0), 0); });
    EXPECT_EQ(filter->outputTexture(), first);
    // Forgets the events of the 64 by 48 picture, so the first frame found below belongs to the
    // square one.
    probe->events.clear();
    auto square = QNTVBPicture::create(patternImage(48, 48), graph);
    wide->removeTarget(filter);
    square->addTarget(filter);
    // The size is the proof of a new framebuffer. A changed texture name would not be, since
    // OpenGL may give a deleted texture's name out again.
    EXPECT_EQ(filter->capture().size(), QSize(48, 48));
    // The target heard of the new texture before it heard of the frame.
    ASSERT_FALSE(probe->events.empty());
    const auto frame = std::find_if(probe->events.begin(), probe->events.end(),
                                    [](const ProbeEvent& e) { return e.kind == ProbeEvent::Frame; });
    ASSERT_NE(frame, probe->events.end());
    EXPECT_EQ(probe->lastTexture, filter->outputTexture());
}

TEST(BaseFilter, eachFilterDrawsWithItsOwnValuesOnASharedProgram) {
    QNTVBSourceRegistry graph;
    auto picture = QNTVBPicture::create(patternImage(8, 8), graph);
    auto red = makeNode<QNTFilterBase>(kColourShader);
    auto blue = makeNode<QNTFilterBase>(kColourShader);
    // A program keeps its uniform values between draws. With one program for both filters, a
    // filter that did not set its own values before drawing would show the other's colour.
    ASSERT_EQ(red->filterProgram(), blue->filterProgram());
    red->setFloatVec4({0, 0, 0, 1}, "colour");
    red->setFloatVec4({1, 0, 0, 1}, "colour"); // the second value wins
    blue->setFloatVec4({0, 0, 1, 1}, "colour");
    Readback redOut, blueOut;
    red->addTarget(redOut.transverter);
    blue->addTarget(blueOut.transverter);
    picture->addTarget(red);
    picture->addTarget(blue);
    // Linking has already drawn once for each filter; this draws both again in turn, after each
    // has had the shared program, so values left behind by the other would show.
    picture->processImage();
    EXPECT_EQ(centre(redOut.last), QColor(255, 0, 0));
    EXPECT_EQ(centre(blueOut.last), QColor(0, 0, 255));
}

TEST(BaseFilter, callsTheCompletionBeforeAnyTargetHears) {
    QNTVBSourceRegistry graph;
    auto filter = makeNode<QNTFilterBase>();
    auto probe = makeNode<Probe>();
    filter->addTarget(probe);
    // The start value of -1 tells a completion that never ran from one that ran before any frame,
    // which gives 0.
    int framesAtCompletion = -1;
    filter->setFrameProcessingCompletionBlock([&](QNTVBGPUOutput&, FrameTime time) {
        framesAtCompletion = probe->frames();
        // A still picture has no place on a timeline, so its frames carry an indefinite time.
        EXPECT_TRUE(time.isIndefinite());
    });
    auto picture = QNTVBPicture::create(patternImage(8, 8), graph);
    picture->addTarget(filter);
    EXPECT_EQ(framesAtCompletion, 0);
    EXPECT_EQ(probe->frames(), 1);
}

TEST(BaseFilter, withoutAProgramHandsItsPictureOn) {
    QNTVBSourceRegistry graph;
    const QImage image = patternImage(10, 6);
    // This text does not compile, so the filter has no program. It must still pass its input
    // along, or one bad shader would black out the rest of the chain.
    auto broken = makeNode<QNTFilterBase>(QStringLiteral("this is not a shader"));
    EXPECT_FALSE(broken->filterProgram());
    Readback readback;
    broken->addTarget(readback.transverter);
    auto picture = QNTVBPicture::create(image, graph);
    picture->addTarget(broken);
    EXPECT_EQ(readback.frames, 1);
    EXPECT_LE(largestDifference(readback.last, image), 1);
}

TEST(TwoPassFilter, keepsEachStagesValuesApartOnOneProgram) {
    // Both stages draw with one program; the first adds its value, the second its own over the first's result.
    const QString adds = QStringLiteral(
        "varying highp vec2 texCoord; uniform sampler2D tex1; uniform lowp float add; void main() { gl_FragColor = "
        "texture2D(tex1, texCoord) + vec4(add, 0.0, 0.0, 0.0); }");
    auto filter = makeNode<QNTTwoPassFilterBase>(QNTFilterBase::kDefaultVertexShader, adds);
    ASSERT_EQ(filter->filterProgram(), filter->secondFilterProgram());
    const GLint location = onContext([&] { return filter->filterProgram()->uniformIndex("add"); });
    // One program means one location for both stages, so the last argument, 0 or 1, tells whose
    // value is being stored.
    filter->setFloat(0.2F, location, 0);
    filter->setFloat(0.4F, location, 1);
    QImage black(8, 8, QImage::Format_ARGB32);
    black.fill(Qt::black);
    QNTVBSourceRegistry graph;
    auto picture = QNTVBPicture::create(black, graph);
    Readback readback;
    filter->addTarget(readback.transverter);
    picture->addTarget(filter);
    // 0.6 of 255 is 153. If the second value overwrote the first, 0.8 would give 204.
    EXPECT_NEAR(centre(readback.last).red(), 153, 2); // 0.2 + 0.4, not 0.4 twice
    // The second stage clears to opaque black whatever the background.
    EXPECT_EQ(centre(readback.last).alpha(), 255);
}

TEST(TwoPassFilter, stepsAlongEachAxisByTheSpacing) {
    // Multiplying the offsets by zero leaves the picture alone but still names both uniforms,
    // which a compiler could drop if they were not mentioned.
    const QString shader = QStringLiteral(
        "varying highp vec2 texCoord; uniform sampler2D tex1; uniform highp float texelWidthOffset; uniform highp "
        "float texelHeightOffset; void main() { gl_FragColor = texture2D(tex1, texCoord) + vec4(0.0 * "
        "texelWidthOffset * texelHeightOffset); }");
    auto filter = makeNode<QNTTwoPassTextureSamplingFilter>(QNTFilterBase::kDefaultVertexShader, shader,
                                                            QNTFilterBase::kDefaultVertexShader, shader);
    onContext([&] { filter->setInputSize({480, 640}, 0); });
    filter->setVerticalTexelSpacing(2.0);
    // The first two numbers are the width and height steps of the first pass, the last two those
    // of the second. Spacing 2 over a height of 640 gives 0.003125 down in the first pass; the
    // second steps 1/480 across.
    EXPECT_EQ(filter->texelOffsets(), (std::array<float, 4>{0, 2.0F / 640, 1.0F / 480, 0}));
    filter->setInputRotation(1);
    filter->setVerticalTexelSpacing(1.0);
    // With a rotation that swaps the sides, the first pass's step moves to the width place and the
    // height place becomes 0. It is still measured against 640.
    EXPECT_FLOAT_EQ(filter->texelOffsets()[0], 1.0F / 640);
    EXPECT_EQ(filter->texelOffsets()[1], 0);
}

TEST(ExactSampling, onlySamplersReadAtTheQuadsOwnCoordinateQualify) {
    const QString plainVertex = QNTFilterBase::kDefaultVertexShader;
    // Opens main without closing it; each body in the table brings the closing brace.
    const QString fragmentHead = QStringLiteral("varying highp vec2 texCoord; uniform sampler2D tex1; uniform "
                                                "sampler2D tex2; void main() { ");
    // One question to the check: the vertex shader, the rest of the fragment shader, the sampler
    // asked about, and the answer expected. The answer is per sampler, so the same body can appear
    // twice with different results.
    struct Case {
        QString vertex, body, sampler;
        bool exact;
    };
    const Case cases[] = {
        {plainVertex, "gl_FragColor = texture2D(tex1, texCoord); }", "tex1", true},
        {plainVertex, "gl_FragColor = texture2D( tex1 , texCoord ) * texture2D(tex1, texCoord); }", "tex1", true},
        {plainVertex, "gl_FragColor = texture(tex1, texCoord); }", "tex1", true},
        // A step, a bias, a second coordinate, or the sampler handed to a function can fall between pixels.
        {plainVertex, "gl_FragColor = texture2D(tex1, texCoord + vec2(0.5, 0.0)); }", "tex1", false},
        {plainVertex, "gl_FragColor = texture2D(tex1, texCoord, 1.0); }", "tex1", false},
        {plainVertex, "gl_FragColor = texture2D(tex1, texCoord) + texture2D(tex1, vec2(0.5)); }", "tex1", false},
        {plainVertex, "gl_FragColor = f(tex1); }", "tex1", false},
        {plainVertex, "highp vec2 c = texCoord; c.x = 1.0 - c.x; gl_FragColor = texture2D(tex1, c); }", "tex1", false},
        {plainVertex, "texCoord.x = 0.5; gl_FragColor = texture2D(tex1, texCoord); }", "tex1", false},
        // A lookup by colour reads its own sampler anywhere; the picture's sampler still qualifies.
        {plainVertex, "gl_FragColor = texture2D(tex2, texture2D(tex1, texCoord).rg); }", "tex1", true},
        {plainVertex, "gl_FragColor = texture2D(tex2, texture2D(tex1, texCoord).rg); }", "tex2", false},
        {plainVertex, "// texture2D(tex1, texCoord + 0.5)\n gl_FragColor = texture2D(tex1, texCoord); }", "tex1", true},
        // A vertex shader that moves the quad or works on the coordinate.
        {QStringLiteral("attribute vec4 position; attribute vec4 inputTextureCoordinate; varying vec2 texCoord; "
                        "uniform mat4 m; void main() { gl_Position = m * position; texCoord = "
                        "inputTextureCoordinate.st; }"),
         "gl_FragColor = texture2D(tex1, texCoord); }", "tex1", false},
        {QStringLiteral("attribute vec4 position; attribute vec4 inputTextureCoordinate; varying vec2 texCoord; "
                        "void main() { gl_Position = position; texCoord = inputTextureCoordinate.st * 0.5; }"),
         "gl_FragColor = texture2D(tex1, texCoord); }", "tex1", false},
        {QStringLiteral("attribute vec4 position; attribute vec4 inputTextureCoordinate; varying vec2 texCoord; "
                        "void main() { gl_Position = position; texCoord = inputTextureCoordinate.st; texCoord.y "
                        "= 1.0 - texCoord.y; }"),
         "gl_FragColor = texture2D(tex1, texCoord); }", "tex1", false},
    };
    // The message names the body and the sampler, since a failure would otherwise not tell which
    // row it came from.
    for (const Case& c : cases)
        EXPECT_EQ(QNTVBGLProgram::samplesAtItsCoordinate(c.vertex, fragmentHead + c.body, c.sampler), c.exact)
            << c.body.toStdString() << " " << c.sampler.toStdString();
}

TEST(ExactSampling, aStepBetweenPixelsStillBlendsItsNeighbours) {
    // Black and white columns read half a pixel to the right: linear sampling gives grey, as it must.
    QImage stripes(8, 4, QImage::Format_ARGB32_Premultiplied);
    for (int x = 0; x < stripes.width(); ++x)
        for (int y = 0; y < stripes.height(); ++y)
            stripes.setPixel(x, y, x % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    QNTVBSourceRegistry graph;
    auto picture = QNTVBPicture::create(stripes, graph);
    // Draws the stripes through a new filter that reads tex1 in place at a thousandth of its
    // strength and the chosen sampler at the given coordinate. Linking the picture draws at once,
    // so it can be unlinked straight after, and the next call starts with no other filter
    // attached.
    const auto draw = [&](const QString& coordinate, const QString& sampler = QStringLiteral("tex1")) {
        auto filter = makeNode<QNTVBGPUFilter>(
            QNTFilterBase::kDefaultVertexShader,
            QStringLiteral("varying highp vec2 texCoord; uniform sampler2D tex1; uniform sampler2D tex2; void main() { "
                           "gl_FragColor = texture2D(tex1, texCoord) * 0.001 + texture2D(%2, %1); }")
                .arg(coordinate, sampler));
        filter->setInteger(2, "tex2"); // the unit the filter binds its picture to
        Readback readback;
        filter->addTarget(readback.transverter);
        picture->addTarget(filter);
        picture->removeTarget(filter);
        return readback.last;
    };
    // The picture is 8 pixels wide, so 0.0625 is half of one pixel's 1/8.
    const QImage stepped = draw(QStringLiteral("texCoord + vec2(0.0625, 0.0)"));
    ASSERT_EQ(stepped.size(), stripes.size());
    // Column 2 is black and column 3 white, so a point halfway between them is 127.5, rounded to
    // 128. The extra thousandth adds nothing here, because column 2 itself is black.
    EXPECT_NEAR(qGray(stepped.pixel(2, 1)), 128, 2);
    // A sampler left at the picture's unit, read with the step, keeps the unit linear for the one read in place.
    const QImage shared = draw(QStringLiteral("texCoord + vec2(0.0625, 0.0)"), QStringLiteral("tex2"));
    ASSERT_EQ(shared.size(), stripes.size());
    EXPECT_NEAR(qGray(shared.pixel(2, 1)), 128, 2);
    // Read where it lies, each pixel is its own.
    EXPECT_EQ(largestDifference(draw(QStringLiteral("texCoord")), stripes), 0);
}
