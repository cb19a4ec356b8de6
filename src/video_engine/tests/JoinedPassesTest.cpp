#include "media_edit/tests/TestMedia.h"
#include "video_engine/filters/QNTJoinedPasses.h"
#include "video_engine/filters/QNTTwoPassFilters.h"
#include "video_engine/tests/EngineFixture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString stage(const QString& declarations, const QString& colour) {
    return QStringLiteral("varying highp vec2 texCoord; uniform sampler2D tex1; %1 void main() { highp vec4 c = "
                          "texture2D(tex1, texCoord); gl_FragColor = %2; }")
        .arg(declarations, colour);
}

/// Filters that each read only their picture where they draw, with names that meet from one to the next: two share
/// a program with values of their own, two declare the same function and constant, one holds an array and an
/// integer, one follows the clock.
std::vector<std::shared_ptr<QNTFilterBase>> joinableFilters() {
    const QString tint = stage(QStringLiteral("uniform lowp vec3 tint;"), QStringLiteral("vec4(c.rgb * tint, c.a)"));
    auto warm = makeNode<QNTFilterBase>(tint);
    warm->setFloatVec3({1.0F, 0.93F, 0.81F}, "tint");
    auto cold = makeNode<QNTFilterBase>(tint);
    cold->setFloatVec3({0.8F, 0.95F, 1.1F}, "tint");
    auto invert = makeNode<QNTFilterBase>(
        stage(QStringLiteral("const highp float k = 1.0; highp vec3 lift(highp vec3 v) { return k - v; }"),
              QStringLiteral("vec4(lift(c.rgb), 1.0)")));
    auto contrast = makeNode<QNTFilterBase>(
        stage(QStringLiteral("const highp float k = 1.35; highp vec3 lift(highp vec3 v) { return (v - 0.5) * k + "
                             "0.5; }"),
              QStringLiteral("vec4(lift(c.rgb), 1.0)")));
    auto weights = makeNode<QNTFilterBase>(stage(
        QStringLiteral("uniform highp float w[3]; uniform int pick;"),
        QStringLiteral("vec4(vec3(dot(c.rgb, vec3(w[0], w[1], w[2]))) * (pick == 2 ? 1.0 : 0.5) + c.rgb * 0.3, 1.0)")));
    weights->setFloatArray({0.3F, 0.5F, 0.2F}, "w");
    weights->setInteger(2, "pick");
    auto clock = makeNode<QNTFilterBase>(
        stage(QStringLiteral("uniform highp float t;"), QStringLiteral("vec4(c.rgb * (0.6 + 0.1 * t), 1.0)")));
    for (const auto& filter : {warm, cold, invert, contrast, weights, clock}) {
        filter->setStartTime(0);
        filter->setEndTime(10);
    }
    return {warm, invert, contrast, cold, weights, clock};
}

/// Pushes each picture through the chain, joined or not, and gives what comes out.
std::vector<QImage> draw(const std::vector<std::shared_ptr<QNTFilterBase>>& chain, const std::vector<QImage>& frames,
                         bool joined, std::vector<QImage>* firstOutputs = nullptr) {
    QNTFilterBase::setJoinsPasses(joined);
    for (std::size_t i = 0; i + 1 < chain.size(); ++i)
        chain[i]->addTarget(chain[i + 1]);
    Readback readback;
    chain.back()->addTarget(readback.transverter);
    QNTVBSourceRegistry graph;
    std::vector<QImage> out;
    for (std::size_t f = 0; f < frames.size(); ++f) {
        for (const auto& filter : chain)
            filter->setCurrentCMTime(FrameTime::make(static_cast<std::int64_t>(f) + 1, 1));
        auto picture = QNTVBPicture::create(frames[f], graph);
        picture->addTarget(chain.front());
        out.push_back(readback.last);
        if (firstOutputs)
            firstOutputs->push_back(chain.front()->capture());
        picture->removeTarget(chain.front());
    }
    for (const auto& filter : chain)
        filter->removeAllTargets();
    QNTFilterBase::setJoinsPasses(true);
    return out;
}

std::vector<QImage> realFrames() {
    QTemporaryDir folder;
    media_edit::testing::ClipSpec spec;
    spec.size = QSize(160, 96);
    spec.seconds = 0.1;
    spec.picture = QStringLiteral("testsrc2");
    spec.sound.clear();
    return media_edit::testing::decodePictures(
        media_edit::testing::makeClip(folder.filePath(QStringLiteral("clip.mp4")), spec));
}

} // namespace

TEST(JoinedPasses, onlyStagesThatReadTheirPictureWhereTheyDrawJoin) {
    const QString vertex = QNTFilterBase::kDefaultVertexShader;
    struct Case {
        QString fragment;
        bool joins;
    };
    const Case cases[] = {
        {stage(QString(), QStringLiteral("c")), true},
        {stage(QStringLiteral("uniform lowp float intensity;"), QStringLiteral("c * intensity")), true},
        {QStringLiteral("varying highp vec2 textureCoordinate; uniform sampler2D inputImageTexture; void main() { "
                        "gl_FragColor = texture2D(inputImageTexture, textureCoordinate); }"),
         false}, // its varying is not the one the vertex shader writes
        // A second texture, a read beside the pixel, a discarded pixel, a directive or a structure: passes of their
        // own.
        {QStringLiteral("varying highp vec2 texCoord; uniform sampler2D tex1; uniform sampler2D tex2; void main() { "
                        "gl_FragColor = texture2D(tex2, texture2D(tex1, texCoord).rg); }"),
         false},
        {QStringLiteral("varying highp vec2 texCoord; uniform sampler2D tex1; void main() { gl_FragColor = "
                        "texture2D(tex1, texCoord + vec2(0.01)); }"),
         false},
        {stage(QString(), QStringLiteral("c; if (c.r > 0.5) discard")), false},
        {QStringLiteral("#define STRENGTH 0.5\n") + stage(QString(), QStringLiteral("c * STRENGTH")), false},
        {stage(QStringLiteral("struct S { highp float a; };"), QStringLiteral("c")), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QNTVBGLProgram::joinableStage(vertex, c.fragment).has_value(), c.joins) << c.fragment.toStdString();

    // A joinable stage keeps its names apart from the others' and reads what the stage before wrote.
    const auto text = QNTVBGLProgram::joinableStage(
        vertex, stage(QStringLiteral("uniform lowp float intensity;"), QStringLiteral("c * intensity")));
    ASSERT_TRUE(text);
    const QString joined = QNTJoinedProgram::fragmentShader({*text, *text});
    for (const char* expected : {"uniform lowp float intensity_s0;", "uniform lowp float intensity_s1;",
                                 "void main_s1()", "fused_output1 = c * intensity_s1;", "fused_input1 = floor("})
        EXPECT_TRUE(joined.contains(QLatin1String(expected))) << expected << "\n" << joined.toStdString();
}

TEST(JoinedPasses, aJoinedRunDrawsWhatItsPassesDrewOneByOne) {
    const std::vector<QImage> frames = realFrames();
    ASSERT_GE(frames.size(), 3U);
    std::vector<QImage> firstJoined, firstApart;
    const std::vector<QImage> apart = draw(joinableFilters(), frames, false, &firstApart);
    const std::vector<QImage> joined = draw(joinableFilters(), frames, true, &firstJoined);
    ASSERT_EQ(joined.size(), frames.size());
    for (std::size_t f = 0; f < frames.size(); ++f) {
        ASSERT_EQ(joined[f].size(), frames[f].size());
        // A stage's sum can round either way between passes and within one (the compilers order it apart); a later
        // stage that lifts the contrast may widen that level to two.
        EXPECT_LE(largestDifference(joined[f], apart[f]), 2) << "frame " << f;
        // The chain changes the picture, and the clock moves it on from frame to frame.
        EXPECT_GT(largestDifference(joined[f], frames[f]), 20);
        if (f > 0) {
            EXPECT_GT(largestDifference(joined[f], joined[f - 1]), 5);
        }
    }
    // Drawn one by one, the first filter has an output of its own; joined, the last filter drew its stage.
    EXPECT_FALSE(firstApart.back().isNull());
    EXPECT_TRUE(firstJoined.back().isNull());
}

TEST(JoinedPasses, aThemesTintInversionAndContrastStayWithinOneLevel) {
    const std::vector<QImage> frames = realFrames();
    ASSERT_FALSE(frames.empty());
    const auto chain = [] {
        std::vector<std::shared_ptr<QNTFilterBase>> filters;
        for (const char* colour : {"vec4(c.rgb * vec3(1.0, 0.95, 0.9), 1.0)", "vec4(1.0 - c.rgb, 1.0)",
                                   "vec4(clamp((c.rgb - 0.5) * 1.2 + 0.5, 0.0, 1.0), 1.0)"})
            filters.push_back(makeNode<QNTFilterBase>(stage(QString(), QLatin1String(colour))));
        return filters;
    };
    const std::vector<QImage> apart = draw(chain(), frames, false);
    const std::vector<QImage> joined = draw(chain(), frames, true);
    for (std::size_t f = 0; f < frames.size(); ++f)
        EXPECT_LE(largestDifference(joined[f], apart[f]), 1) << "frame " << f;
}

TEST(JoinedPasses, aFilterThatCannotJoinSplitsTheRunAndASharedOutputStaysDrawn) {
    const std::vector<QImage> frames = realFrames();
    ASSERT_FALSE(frames.empty());
    std::vector<std::shared_ptr<QNTFilterBase>> chain = joinableFilters();
    // A read beside the pixel in the middle, and a filter out of its time that hands its picture on.
    chain.insert(chain.begin() + 2,
                 makeNode<QNTFilterBase>(QStringLiteral("varying highp vec2 texCoord; uniform sampler2D tex1; void "
                                                        "main() { gl_FragColor = texture2D(tex1, texCoord + "
                                                        "vec2(0.013, 0.0)); }")));
    auto resting = makeNode<QNTFilterBase>(stage(QString(), QStringLiteral("vec4(0.0, 0.0, 0.0, 1.0)")));
    resting->setStartTime(50);
    resting->setEndTime(60);
    chain.insert(chain.begin() + 4, resting);
    const std::vector<QImage> apart = draw(chain, frames, false);
    const std::vector<QImage> joined = draw(chain, frames, true);
    for (std::size_t f = 0; f < frames.size(); ++f)
        EXPECT_LE(largestDifference(joined[f], apart[f]), 1) << "frame " << f;

    // With a second target, a filter draws its own output, which both targets see.
    const auto fresh = joinableFilters();
    auto probe = makeNode<Probe>();
    Readback readback;
    fresh[0]->addTarget(probe);
    fresh[0]->addTarget(fresh[1]);
    fresh[1]->addTarget(readback.transverter);
    QNTVBSourceRegistry graph;
    auto picture = QNTVBPicture::create(frames.front(), graph);
    picture->addTarget(fresh[0]);
    EXPECT_FALSE(fresh[0]->capture().isNull());
    EXPECT_NE(probe->lastTexture, 0U);
    EXPECT_EQ(probe->lastTexture, fresh[0]->outputTexture());
    EXPECT_EQ(readback.frames, 1);
}
