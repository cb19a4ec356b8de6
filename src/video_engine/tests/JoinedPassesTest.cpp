#include "video_engine/filters/QNTGaussianBlurFilter.h"
#include "video_engine/filters/QNTJoinedPasses.h"
#include "video_engine/filters/QNTMultipleSourceFilters.h"
#include "video_engine/filters/QNTTwoInputFilters.h"
#include "video_engine/filters/QNTTwoPassFilters.h"
#include "video_engine/sources/QNTVBToneCurveGenerator.h"
#include "video_engine/tests/EngineFixture.h"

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
        // A further texture named for its slot may be read anywhere, a lookup by colour among them.
        {QStringLiteral("varying highp vec2 texCoord; uniform sampler2D tex1; uniform sampler2D tex2; void main() { "
                        "gl_FragColor = texture2D(tex2, texture2D(tex1, texCoord).rg); }"),
         true},
        // A further sampler named for no slot, the picture read beside the pixel though another texture is read
        // where it draws, a discarded pixel, a directive or a structure: passes of their own.
        {QStringLiteral("varying highp vec2 texCoord; uniform sampler2D tex1; uniform sampler2D lookup; void main() "
                        "{ gl_FragColor = texture2D(lookup, texture2D(tex1, texCoord).rg); }"),
         false},
        {QStringLiteral("varying highp vec2 texCoord; uniform sampler2D tex1; uniform sampler2D tex2; void main() { "
                        "gl_FragColor = texture2D(tex1, texCoord + 0.01) + texture2D(tex2, texCoord); }"),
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
    const std::vector<QImage> frames = decodedFrames();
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
    const std::vector<QImage> frames = decodedFrames();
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
    const std::vector<QImage> frames = decodedFrames();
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

namespace {

/// A filter graph over the sources of one registry: where pictures go in, the filter they come out of, and the
/// stages that a joined pass draws in another filter's place.
struct Graph {
    std::shared_ptr<QNTFilterBase> head, tail;
    std::vector<std::shared_ptr<QNTFilterBase>> filters, joinedAway;
};

/// Frame `index` of a movie of pictures, every filter set to its time, handed to the graph's head; the caller takes
/// the picture away again once it has read what came out.
auto showFrame(const Graph& graph, QNTVBSourceRegistry& registry, const QImage& frame, std::size_t index) {
    for (const auto& filter : graph.filters) {
        filter->setStartTime(0);
        filter->setEndTime(100);
        filter->setCurrentCMTime(FrameTime::make(static_cast<std::int64_t>(index) + 1, 30));
    }
    auto picture = QNTVBPicture::create(frame, registry);
    picture->addTarget(graph.head);
    return picture;
}

/// Read at use: the default text is a static of another file.
QString vertex() {
    return QNTFilterBase::kDefaultVertexShader;
}

/// A tone curve's lookup, 256 x 1, as a photo's curves are (no steeper than 1.6): a lift in red, an S in green,
/// blue reversed.
QImage curvePicture() {
    QImage curve(256, 1, QImage::Format_ARGB32);
    const double pi = std::acos(-1.0);
    for (int x = 0; x < 256; ++x) {
        const double v = x / 255.0;
        const auto level = [](double value) {
            return static_cast<int>(std::lround(std::clamp(value, 0.0, 1.0) * 255));
        };
        curve.setPixel(x, 0, qRgb(level(v + 0.1 * std::sin(pi * v)), level(v - 0.08 * std::sin(2 * pi * v)), 255 - x));
    }
    return curve;
}

/// A picture the size of the frames with light where it is opaque, for glows and titles.
QImage overlayPicture(QSize size) {
    QImage picture(size, QImage::Format_ARGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            picture.setPixel(x, y, qRgba(250, 180 + x % 60, 200, y < size.height() / 3 ? 220 : (x * 3) % 256));
    }
    return picture;
}

QString curveStage(const QString& extra = QString()) {
    return QStringLiteral("precision highp float; varying vec2 texCoord; uniform sampler2D tex1; uniform sampler2D "
                          "tex2; uniform float intensity; %1 highp float level(highp float v) { return (v * 255.0 + "
                          "0.5) / 256.0; } void main() { vec4 c = texture2D(tex1, texCoord); vec3 curved = "
                          "vec3(texture2D(tex2, vec2(level(c.r), 0.5)).r, texture2D(tex2, vec2(level(c.g), 0.5)).g, "
                          "texture2D(tex2, vec2(level(c.b), 0.5)).b); gl_FragColor = vec4(mix(c.rgb, curved, "
                          "intensity), c.a); }")
        .arg(extra);
}

/// The kit's theme: a whitening curve over many sources, a glow screened over the picture, a title laid on top.
Graph themeGraph(QNTVBSourceRegistry& registry, QSize size) {
    auto whiten = makeNode<QNTMultipleSourceFilter>(vertex(), curveStage());
    whiten->setSources({QNTVBPicture::create(curvePicture(), registry)});
    whiten->setFloat(0.8F, "intensity");
    auto glow = makeNode<QNTTwoSourceFilter>(
        vertex(), QStringLiteral("precision highp float; varying vec2 texCoord; uniform sampler2D tex1; uniform "
                                 "sampler2D tex2; uniform float intensity; void main() { vec4 base = "
                                 "texture2D(tex1, texCoord); vec4 glow = texture2D(tex2, texCoord); vec3 screened = "
                                 "1.0 - (1.0 - base.rgb) * (1.0 - glow.rgb * glow.a * 0.35 * intensity); "
                                 "gl_FragColor = vec4(screened, base.a); }"));
    glow->setSources({QNTVBPicture::create(overlayPicture(size), registry)});
    glow->setFloat(1.0F, "intensity");
    auto title = makeNode<QNTTwoSourceFilter>(
        vertex(), QStringLiteral("varying highp vec2 texCoord; uniform sampler2D tex1; uniform sampler2D tex2; void "
                                 "main() { lowp vec4 base = texture2D(tex1, texCoord); lowp vec4 top = "
                                 "texture2D(tex2, vec2(texCoord.x, 1.0 - texCoord.y)); gl_FragColor = "
                                 "vec4(mix(base.rgb, top.rgb, top.a), base.a); }"));
    title->setSources({QNTVBPicture::create(overlayPicture(size).mirrored(true, false), registry)});
    whiten->addTarget(glow);
    glow->addTarget(title);
    return {whiten, title, {whiten, glow, title}, {whiten, glow}};
}

/// The beauty group: a pass-through feeding a blur, the blur softened towards the picture, two tone curves with the
/// picture blended back between them, and a third curve.
Graph beautyGraph(QNTVBSourceRegistry& registry, QSize) {
    auto start = makeNode<QNTFilterBase>();
    auto blur = makeNode<QNTGaussianBlurFilter>();
    blur->setBlurRadiusInPixels(3.0);
    auto soften = makeNode<QNTTwoSourceFilter>(
        vertex(), QStringLiteral("varying highp vec2 texCoord; uniform sampler2D tex1; uniform sampler2D tex2; void "
                                 "main() { gl_FragColor = mix(texture2D(tex2, texCoord), texture2D(tex1, texCoord), "
                                 "0.65); }"));
    auto brighten = makeNode<QNTTwoSourceFilter>(vertex(), curveStage());
    brighten->setFloat(1.0F, "intensity");
    auto warm = makeNode<QNTThreeSourceFilter>(
        vertex(),
        QStringLiteral("varying highp vec2 texCoord; uniform sampler2D tex1; uniform sampler2D tex2; uniform sampler2D "
                       "tex3; void main() { lowp vec4 c = texture2D(tex1, texCoord); lowp vec4 toned = "
                       "vec4(texture2D(tex2, vec2(c.b, 0.5)).r, texture2D(tex2, vec2(c.r, 0.5)).g, c.g, c.a); "
                       "gl_FragColor = mix(toned, texture2D(tex3, texCoord), 0.2); }"));
    auto contrast = makeNode<QNTTwoSourceFilter>(vertex(), curveStage(QStringLiteral("uniform float unused;")));
    contrast->setFloat(0.6F, "intensity");
    for (const auto& curved :
         {std::static_pointer_cast<QNTFilterBase>(brighten), std::static_pointer_cast<QNTFilterBase>(warm),
          std::static_pointer_cast<QNTFilterBase>(contrast)})
        curved->setSources({QNTVBPicture::create(curvePicture(), registry)});
    start->addTarget(blur);
    start->addTarget(soften, 1);
    start->addTarget(warm, 2);
    blur->addTarget(soften);
    soften->addTarget(brighten);
    brighten->addTarget(warm);
    warm->addTarget(contrast);
    return {start, contrast, {start, blur, soften, brighten, warm, contrast}, {soften, brighten, warm}};
}

/// Plain stages around a lookup, and a two-input stage given no second texture, which draws alone.
Graph mixedGraph(QNTVBSourceRegistry& registry, QSize) {
    auto tint = makeNode<QNTFilterBase>(stage(QString(), QStringLiteral("vec4(c.rgb * vec3(1.0, 0.9, 0.8), 1.0)")));
    auto lookup = makeNode<QNTTwoSourceFilter>(vertex(), curveStage());
    lookup->setSources({QNTVBPicture::create(curvePicture(), registry)});
    lookup->setFloat(1.0F, "intensity");
    auto alone = makeNode<QNTTwoInputFilterBase>(
        vertex(), QStringLiteral("varying highp vec2 texCoord; uniform sampler2D tex1; uniform sampler2D tex2; void "
                                 "main() { gl_FragColor = mix(texture2D(tex1, texCoord), texture2D(tex2, texCoord), "
                                 "0.5); }"));
    alone->disableSecondFrameCheck();
    auto invert = makeNode<QNTFilterBase>(stage(QString(), QStringLiteral("vec4(1.0 - c.rgb, 1.0)")));
    tint->addTarget(lookup);
    lookup->addTarget(alone);
    alone->addTarget(invert);
    return {tint, invert, {tint, lookup, alone, invert}, {tint}};
}

struct Drawn {
    std::vector<QImage> out;
    bool stagesDrewApart = false; ///< whether any stage that a joined pass takes drew an output of its own
};

Drawn drawGraph(Graph (*build)(QNTVBSourceRegistry&, QSize), const std::vector<QImage>& frames, bool joined) {
    QNTFilterBase::setJoinsPasses(joined);
    QNTVBSourceRegistry registry;
    const Graph graph = build(registry, frames.front().size());
    Readback readback;
    graph.tail->addTarget(readback.transverter);
    Drawn drawn;
    for (std::size_t f = 0; f < frames.size(); ++f) {
        auto picture = showFrame(graph, registry, frames[f], f);
        drawn.out.push_back(readback.last);
        picture->removeTarget(graph.head);
    }
    // A stage drawn within another's pass never makes a framebuffer of its own.
    for (const auto& stage : graph.joinedAway)
        drawn.stagesDrewApart |= stage->filterFramebuffer() != 0;
    for (const auto& filter : graph.filters)
        filter->removeAllTargets();
    QNTFilterBase::setJoinsPasses(true);
    return drawn;
}

} // namespace

TEST(JoinedPasses, stagesThatReadFurtherTexturesJoinAndDrawWhatTheirPassesDrew) {
    const std::vector<QImage> frames = decodedFrames();
    ASSERT_GE(frames.size(), 2U);
    // A level that rounds the other way between stages stays one level through blends; each tone curve after it
    // may widen it by its slope (up to 1.6 here), so three curves in a row may take it to four. What a fault would
    // move, the picture as a whole, stays within a tenth of a level on average.
    struct Case {
        const char* what;
        Graph (*build)(QNTVBSourceRegistry&, QSize);
        int largest;
    };
    const Case cases[] = {
        {"a theme's whitening curve, glow and title", themeGraph, 2},
        {"the beauty group's blur, soften, curves and blends", beautyGraph, 4},
        {"plain stages around a lookup, split by a stage with an empty slot", mixedGraph, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Drawn apart = drawGraph(c.build, frames, false);
        const Drawn joined = drawGraph(c.build, frames, true);
        ASSERT_EQ(joined.out.size(), frames.size());
        for (std::size_t f = 0; f < frames.size(); ++f) {
            ASSERT_EQ(joined.out[f].size(), frames[f].size()) << "frame " << f;
            EXPECT_LE(largestDifference(joined.out[f], apart.out[f]), c.largest) << "frame " << f;
            EXPECT_LT(meanDifference(joined.out[f], apart.out[f]), 0.1) << "frame " << f;
            EXPECT_GT(largestDifference(joined.out[f], frames[f]), 20) << "frame " << f;
        }
        EXPECT_TRUE(apart.stagesDrewApart);
        EXPECT_FALSE(joined.stagesDrewApart) << "the stages were not drawn within the last one's pass";
    }
}

TEST(JoinedPasses, theBeautyGroupLooksTheSameWithItsBlurOnTheProcessor) {
    const std::vector<QImage> frames = decodedFrames();
    ASSERT_GE(frames.size(), 2U);
    QNTGaussianBlurFilter::setBlursOnTheProcessor(false);
    const Drawn drawn = drawGraph(beautyGraph, frames, true);
    QNTGaussianBlurFilter::setBlursOnTheProcessor(true);
    const Drawn computed = drawGraph(beautyGraph, frames, true);
    ASSERT_EQ(computed.out.size(), frames.size());
    // A level of the blur's rounding, then each stage's own rounding, widened by three curves of slope up to 1.6:
    // five at the worst pixel. A fault would move the picture as a whole, which stays within a tenth of a level.
    for (std::size_t f = 0; f < frames.size(); ++f) {
        EXPECT_LE(largestDifference(computed.out[f], drawn.out[f]), 5) << "frame " << f;
        EXPECT_LT(meanDifference(computed.out[f], drawn.out[f]), 0.1) << "frame " << f;
    }
}

TEST(JoinedPasses, aFilterIsNeverItsOwnTarget) {
    const std::vector<QImage> frames = decodedFrames();
    ASSERT_FALSE(frames.empty());
    for (const bool joined : {false, true}) {
        QNTFilterBase::setJoinsPasses(joined);
        auto filter = makeNode<QNTFilterBase>(stage(QString(), QStringLiteral("vec4(1.0 - c.rgb, 1.0)")));
        auto probe = makeNode<Probe>();
        filter->addTarget(filter);
        filter->addTarget(probe);
        EXPECT_EQ(filter->targets().size(), 1U);
        QNTVBSourceRegistry registry;
        auto picture = QNTVBPicture::create(frames.front(), registry);
        picture->addTarget(filter); // drawn once, told once
        EXPECT_EQ(probe->frames(), 1);
        filter->removeAllTargets();
    }
    QNTFilterBase::setJoinsPasses(true);
}

TEST(JoinedPasses, aRunSplitsWhereItsTexturesWouldOutnumberTheUnits) {
    const std::vector<QImage> frames = decodedFrames();
    ASSERT_FALSE(frames.empty());
    int units = 0;
    runSynchronouslyOnContextQueue([&] { units = QNTVBGPUContext::maximumTextureUnitsForThisDevice(); });
    ASSERT_GT(units, 1);
    // Stages of seven further textures each, one more than the units hold.
    const int count = (units - 1) / 7 + 1;
    QString reads;
    for (int slot = 2; slot <= 8; ++slot)
        reads += QStringLiteral(" + texture2D(tex%1, texCoord) * 0.04").arg(slot);
    QString declarations;
    for (int slot = 1; slot <= 8; ++slot)
        declarations += QStringLiteral("uniform sampler2D tex%1; ").arg(slot);
    const QString fragment = QStringLiteral("varying highp vec2 texCoord; %1 void main() { gl_FragColor = "
                                            "vec4((texture2D(tex1, texCoord) * 0.7%2).rgb, 1.0); }")
                                 .arg(declarations, reads);
    const auto draw = [&](bool joined) {
        QNTFilterBase::setJoinsPasses(joined);
        QNTVBSourceRegistry registry;
        std::vector<std::shared_ptr<QNTMultipleSourceFilter>> stages;
        for (int i = 0; i < count; ++i) {
            auto stage = makeNode<QNTMultipleSourceFilter>(vertex(), fragment);
            std::vector<std::shared_ptr<QNTVBOutputBase>> sources;
            for (int slot = 0; slot < 7; ++slot) {
                QImage picture(frames.front().size(), QImage::Format_ARGB32);
                picture.fill(QColor::fromHsv((i * 7 + slot) * 9 % 360, 200, 230));
                sources.push_back(QNTVBPicture::create(picture, registry));
            }
            stage->setSources(sources);
            stage->setStartTime(0);
            stage->setEndTime(100);
            stage->setCurrentCMTime(FrameTime::make(1, 30));
            if (!stages.empty())
                stages.back()->addTarget(stage);
            stages.push_back(stage);
        }
        Readback readback;
        stages.back()->addTarget(readback.transverter);
        auto picture = QNTVBPicture::create(frames.front(), registry);
        picture->addTarget(stages.front());
        std::vector<bool> drewOwn;
        drewOwn.reserve(stages.size());
        for (const auto& stage : stages)
            drewOwn.push_back(stage->filterFramebuffer() != 0);
        for (const auto& stage : stages)
            stage->removeAllTargets();
        QNTFilterBase::setJoinsPasses(true);
        return std::pair(readback.last, drewOwn);
    };
    const auto [apart, apartDrew] = draw(false);
    const auto [joined, joinedDrew] = draw(true);
    ASSERT_EQ(joined.size(), frames.front().size());
    EXPECT_LE(largestDifference(joined, apart), 2);
    // The first run ends at the last stage whose textures still fit; the stage after it draws a run of its own.
    const int fit = (units - 1) / 7;
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(joinedDrew[static_cast<std::size_t>(i)], i == fit - 1 || i == count - 1) << "stage " << i;
}

TEST(JoinedPasses, aFilterThatOnlyCopiesHandsOnItsPictureAndDrawsTheSame) {
    const std::vector<QImage> frames = decodedFrames();
    ASSERT_GE(frames.size(), 2U);
    // The beauty group's first filter copies the picture to a blur, a blend and a curve; a copy turned upright
    // draws. Handed on or drawn, every frame (the first too, where the blend waits for the picture) comes out
    // the same, and what reads the filter's own output still finds the picture there.
    const auto draw = [&](bool handsOn, int rotation) {
        QNTFilterBase::setHandsOnCopies(handsOn);
        QNTVBSourceRegistry registry;
        const Graph graph = beautyGraph(registry, frames.front().size());
        graph.head->setInputRotation(rotation);
        Readback readback;
        graph.tail->addTarget(readback.transverter);
        struct Out {
            std::vector<QImage> frames;
            bool handedOn = true, drew = false;
            QImage captured;
        } out;
        for (std::size_t f = 0; f < frames.size(); ++f) {
            auto picture = showFrame(graph, registry, frames[f], f);
            out.frames.push_back(readback.last);
            out.handedOn &= graph.head->handedOn();
            out.drew |= graph.head->filterFramebuffer() != 0;
            if (f + 1 == frames.size())
                out.captured = graph.head->capture();
            picture->removeTarget(graph.head);
        }
        for (const auto& filter : graph.filters)
            filter->removeAllTargets();
        QNTFilterBase::setHandsOnCopies(true);
        return out;
    };
    const auto drawn = draw(false, 0);
    const auto handedOn = draw(true, 0);
    EXPECT_FALSE(drawn.handedOn);
    EXPECT_TRUE(handedOn.handedOn);
    EXPECT_FALSE(handedOn.drew) << "the copy was drawn all the same";
    ASSERT_EQ(handedOn.frames.size(), frames.size());
    for (std::size_t f = 0; f < frames.size(); ++f) {
        ASSERT_EQ(handedOn.frames[f].size(), frames[f].size()) << "frame " << f;
        EXPECT_EQ(largestDifference(handedOn.frames[f], drawn.frames[f]), 0) << "frame " << f;
    }
    ASSERT_EQ(handedOn.captured.size(), frames.back().size());
    EXPECT_EQ(largestDifference(handedOn.captured, frames.back()), 0);
    const auto turned = draw(true, 1);
    EXPECT_FALSE(turned.handedOn);
    EXPECT_TRUE(turned.drew);
}

namespace {

/// A stage that blends a further picture (slot 1) into its own.
QString blendStage(const char* precision, const char* weight) {
    return QStringLiteral("varying highp vec2 texCoord; uniform sampler2D tex1; uniform %1 sampler2D tex2; void main() "
                          "{ gl_FragColor = mix(texture2D(tex1, texCoord), texture2D(tex2, texCoord), %2); }")
        .arg(QLatin1String(precision), QLatin1String(weight));
}

/// A shift (a pass of its own), then two blends of a further picture: the first blends the picture the shift was
/// given; the second, over a glow, blends that same picture too, or a picture of its own.
Graph blends(QNTVBSourceRegistry& registry, QSize size, bool onePicture) {
    auto start = makeNode<QNTFilterBase>();
    auto shift = makeNode<QNTFilterBase>(QStringLiteral("varying highp vec2 texCoord; uniform sampler2D tex1; void "
                                                        "main() { gl_FragColor = texture2D(tex1, texCoord + "
                                                        "vec2(0.013, 0.0)) * vec4(1.0, 0.8, 0.6, 1.0); }"));
    auto first = makeNode<QNTTwoSourceFilter>(vertex(), blendStage("", "0.3"));
    auto second = makeNode<QNTThreeSourceFilter>(
        vertex(), QStringLiteral("varying highp vec2 texCoord; uniform sampler2D tex1; uniform sampler2D tex2; uniform "
                                 "sampler2D tex3; void main() { gl_FragColor = mix(mix(texture2D(tex1, texCoord), "
                                 "texture2D(tex3, texCoord), 0.45), texture2D(tex2, texCoord), 0.2); }"));
    std::vector<std::shared_ptr<QNTVBOutputBase>> sources{QNTVBPicture::create(overlayPicture(size), registry)};
    if (!onePicture)
        sources.push_back(QNTVBPicture::create(overlayPicture(size).mirrored(true, true), registry));
    second->setSources(sources);
    start->addTarget(shift);
    start->addTarget(first, 1);
    shift->addTarget(first);
    first->addTarget(second);
    if (onePicture)
        start->addTarget(second, 2);
    return {start, second, {start, shift, first, second}, {first}};
}

Graph blendsOfOnePicture(QNTVBSourceRegistry& registry, QSize size) {
    return blends(registry, size, true);
}

Graph blendsOfTwoPictures(QNTVBSourceRegistry& registry, QSize size) {
    return blends(registry, size, false);
}

} // namespace

TEST(JoinedPasses, samplersThatHoldOneTextureAreReadAsOne) {
    // Where two samplers hold one texture, the later reads it under the earlier's name (the run's picture under its
    // own); a sampler declared with another precision keeps its name.
    const auto text = [](const char* precision, const char* weight) {
        return *QNTVBGLProgram::joinableStage(vertex(), blendStage(precision, weight));
    };
    const QString joined = QNTJoinedProgram::fragmentShader({text("", "0.3"), text("", "0.5"), text("mediump", "0.7")},
                                                            {{1, 1, 0, 1}, {2, 1, 0, 0}});
    EXPECT_EQ(joined.count(QStringLiteral("texture2D(tex2_s0, fused_coordinate)")), 2) << joined.toStdString();
    EXPECT_FALSE(joined.contains(QLatin1String("tex2_s1"))) << joined.toStdString();
    EXPECT_TRUE(joined.contains(QLatin1String("texture2D(tex2_s2, fused_coordinate)"))) << joined.toStdString();

    // Drawn, one picture blended twice, or a second picture in the last blend, looks as the passes one by one do.
    const std::vector<QImage> frames = decodedFrames();
    ASSERT_GE(frames.size(), 2U);
    for (const auto build : {blendsOfOnePicture, blendsOfTwoPictures}) {
        SCOPED_TRACE(build == blendsOfOnePicture ? "one picture" : "two pictures");
        const Drawn apart = drawGraph(build, frames, false);
        const Drawn together = drawGraph(build, frames, true);
        ASSERT_EQ(together.out.size(), frames.size());
        for (std::size_t f = 0; f < frames.size(); ++f) {
            EXPECT_LE(largestDifference(together.out[f], apart.out[f]), 1) << "frame " << f;
            EXPECT_LT(meanDifference(together.out[f], apart.out[f]), 0.1) << "frame " << f;
        }
        EXPECT_FALSE(together.stagesDrewApart);
    }
}

namespace {

/// The last stage of a joined run as each kind of blend draws it: a second input's arrival after the run draws it
/// again.
enum class Last { TwoSources, ThreeSources, ManySources };

/// A plain copy feeds a shift (a pass of its own) and, at slot 1, each blend of a run over the shift's output: the
/// first blend and the last, and with `middle` one between them too. The last blend is of the given kind; a
/// three-source one takes a picture of its own at slot 2.
Graph copiedBlends(QNTVBSourceRegistry& registry, QSize size, Last kind, bool middle) {
    auto start = makeNode<QNTFilterBase>();
    auto shift = makeNode<QNTFilterBase>(QStringLiteral("varying highp vec2 texCoord; uniform sampler2D tex1; void "
                                                        "main() { gl_FragColor = texture2D(tex1, texCoord + "
                                                        "vec2(0.013, 0.0)) * vec4(1.0, 0.8, 0.6, 1.0); }"));
    auto first = makeNode<QNTTwoSourceFilter>(vertex(), blendStage("", "0.3"));
    std::shared_ptr<QNTFilterBase> last;
    switch (kind) {
    case Last::TwoSources:
        last = makeNode<QNTTwoSourceFilter>(vertex(), blendStage("", "0.6"));
        break;
    case Last::ThreeSources: {
        auto three = makeNode<QNTThreeSourceFilter>(
            vertex(), QStringLiteral("varying highp vec2 texCoord; uniform sampler2D tex1; uniform sampler2D tex2; "
                                     "uniform sampler2D tex3; void main() { gl_FragColor = mix(mix(texture2D(tex1, "
                                     "texCoord), texture2D(tex2, texCoord), 0.6), texture2D(tex3, texCoord), 0.2); }"));
        three->setSources({QNTVBPicture::create(overlayPicture(size), registry)});
        last = three;
        break;
    }
    case Last::ManySources:
        last = makeNode<QNTMultipleSourceFilter>(vertex(), blendStage("", "0.6"));
        break;
    }
    std::vector<std::shared_ptr<QNTFilterBase>> run{first};
    if (middle)
        run.push_back(makeNode<QNTTwoSourceFilter>(vertex(), blendStage("", "0.45")));
    run.push_back(last);
    // The three-source blend's own picture goes to the third slot, the copy to the second.
    if (kind == Last::ThreeSources) {
        last->sources().front()->removeTarget(last);
        last->sources().front()->addTarget(last, 2);
    }
    start->addTarget(shift);
    for (const auto& blend : run)
        start->addTarget(blend, 1);
    shift->addTarget(first);
    for (std::size_t i = 0; i + 1 < run.size(); ++i)
        run[i]->addTarget(run[i + 1]);
    std::vector<std::shared_ptr<QNTFilterBase>> filters{start, shift};
    filters.insert(filters.end(), run.begin(), run.end());
    return {start, last, filters, {run.begin(), run.end() - 1}};
}

} // namespace

TEST(JoinedPasses, aRunFedAtFurtherSlotsByACopyDrawsEveryFrameAsItsPasses) {
    // Each of the copy's targets draws when the picture reaches it, so a blend that drew its run when its picture
    // came draws again when the copy reaches its own slot 1: the stages before it still stand between the run's
    // picture and its own, in every frame, whether the copy hands its picture on or draws it.
    const std::vector<QImage> frames = decodedFrames();
    ASSERT_GE(frames.size(), 3U);
    struct Case {
        const char* what;
        Graph (*build)(QNTVBSourceRegistry&, QSize);
    };
    const Case cases[] = {
        {"a two-source blend last",
         [](QNTVBSourceRegistry& r, QSize s) { return copiedBlends(r, s, Last::TwoSources, false); }},
        {"a three-source blend last",
         [](QNTVBSourceRegistry& r, QSize s) { return copiedBlends(r, s, Last::ThreeSources, false); }},
        {"a many-source blend last",
         [](QNTVBSourceRegistry& r, QSize s) { return copiedBlends(r, s, Last::ManySources, false); }},
        {"the copy at a middle stage too",
         [](QNTVBSourceRegistry& r, QSize s) { return copiedBlends(r, s, Last::TwoSources, true); }},
        {"the copy at a middle stage and a many-source blend last",
         [](QNTVBSourceRegistry& r, QSize s) { return copiedBlends(r, s, Last::ManySources, true); }},
    };
    for (const bool handsOn : {true, false}) {
        QNTFilterBase::setHandsOnCopies(handsOn);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (handsOn ? ", the picture handed on" : ", the copy drawn"));
            const Drawn apart = drawGraph(c.build, frames, false);
            const Drawn joined = drawGraph(c.build, frames, true);
            ASSERT_EQ(joined.out.size(), frames.size());
            for (std::size_t f = 0; f < frames.size(); ++f) {
                ASSERT_EQ(joined.out[f].size(), frames[f].size()) << "frame " << f;
                EXPECT_LE(largestDifference(joined.out[f], apart.out[f]), 1) << "frame " << f;
                EXPECT_LT(meanDifference(joined.out[f], apart.out[f]), 0.1) << "frame " << f;
                EXPECT_GT(largestDifference(joined.out[f], frames[f]), 20) << "frame " << f;
            }
            EXPECT_TRUE(apart.stagesDrewApart);
            EXPECT_FALSE(joined.stagesDrewApart) << "the stages were not drawn within the last one's pass";
        }
    }
    QNTFilterBase::setHandsOnCopies(true);
}

namespace {

/// A lookup of each colour in its own channel of the table at slot 1, as a tone curve draws.
QString lookups(const QString& picture) {
    return QStringLiteral("texture2D(tex2, vec2(level(%1.r), 0.5)).r, texture2D(tex2, vec2(level(%1.g), 0.5)).g, "
                          "texture2D(tex2, vec2(level(%1.b), 0.5)).b")
        .arg(picture);
}

QString curveText(const QString& declarations, const QString& body) {
    return QStringLiteral("varying highp vec2 texCoord; uniform sampler2D tex1; uniform sampler2D tex2; %1 highp float "
                          "level(highp float v) { return (v * 255.0 + 0.5) / 256.0; } void main() { lowp vec4 c = "
                          "texture2D(tex1, texCoord); %2 }")
        .arg(declarations, body);
}

/// A tone curve's points as an .acv file holds them: the composite curve, then red, green and blue.
QByteArray acv(const std::array<std::vector<std::pair<int, int>>, 4>& curves) {
    return toneCurveFile({curves.begin(), curves.end()}, 4);
}

/// A soften as a pass of its own, a tone curve, a second curve with the picture blended back, and a third.
Graph curvesGraph(QNTVBSourceRegistry& registry, QSize) {
    auto start = makeNode<QNTFilterBase>();
    auto shift = makeNode<QNTFilterBase>(QStringLiteral("varying highp vec2 texCoord; uniform sampler2D tex1; void "
                                                        "main() { gl_FragColor = mix(texture2D(tex1, texCoord), "
                                                        "texture2D(tex1, texCoord + vec2(0.01, 0.0)), 0.4); }"));
    const QString table = QStringLiteral("gl_FragColor = vec4(%1, c.a);").arg(lookups(QStringLiteral("c")));
    auto lift = makeNode<QNTTwoSourceFilter>(vertex(), curveText(QString(), table));
    auto warm = makeNode<QNTThreeSourceFilter>(
        vertex(), curveText(QStringLiteral("uniform sampler2D tex3;"),
                            QStringLiteral("lowp vec4 toned = vec4(%1, c.a); gl_FragColor = mix(toned, "
                                           "texture2D(tex3, texCoord), 0.2);")
                                .arg(lookups(QStringLiteral("c")))));
    auto contrast = makeNode<QNTTwoSourceFilter>(vertex(), curveText(QString(), table));
    lift->setSources({QNTVBToneCurveGenerator::create(acv({{{{0, 0}, {64, 84}, {160, 186}, {255, 255}},
                                                            {{0, 0}, {255, 255}},
                                                            {{0, 0}, {255, 255}},
                                                            {{0, 0}, {255, 255}}}}),
                                                      registry)});
    warm->setSources({QNTVBToneCurveGenerator::create(acv({{{{0, 0}, {255, 255}},
                                                            {{0, 0}, {128, 140}, {255, 255}},
                                                            {{0, 0}, {255, 255}},
                                                            {{0, 0}, {128, 118}, {255, 250}}}}),
                                                      registry)});
    contrast->setSources({QNTVBToneCurveGenerator::create(acv({{{{0, 0}, {60, 50}, {190, 205}, {255, 255}},
                                                                {{0, 0}, {255, 255}},
                                                                {{0, 0}, {255, 255}},
                                                                {{0, 0}, {255, 255}}}}),
                                                          registry)});
    start->addTarget(shift);
    start->addTarget(warm, 2);
    shift->addTarget(lift);
    lift->addTarget(warm);
    warm->addTarget(contrast);
    return {start, contrast, {start, shift, lift, warm, contrast}, {lift, warm}};
}

} // namespace

TEST(JoinedPasses, onlyLookupsThatDependOnTheirChannelAloneFoldIntoATableBefore) {
    // What a stage writes: the channels of its table's texels, or something else.
    const QString c = QStringLiteral("c");
    struct Table {
        const char* what;
        QString body;
        bool table;
    };
    const Table tables[] = {
        {"a tone curve", QStringLiteral("gl_FragColor = vec4(%1, c.a);").arg(lookups(c)), true},
        {"a curve mixed with the picture",
         QStringLiteral("gl_FragColor = vec4(mix(c.rgb, vec3(%1), 0.5), c.a);").arg(lookups(c)), false},
        {"red and green traded",
         QStringLiteral("gl_FragColor = vec4(texture2D(tex2, vec2(c.g, 0.5)).g, texture2D(tex2, vec2(c.r, 0.5)).r, "
                        "texture2D(tex2, vec2(c.b, 0.5)).b, c.a);"),
         false},
        {"the table read for alpha too",
         QStringLiteral("gl_FragColor = vec4(%1, texture2D(tex2, vec2(c.a, 0.5)).a);").arg(lookups(c)), false},
        {"written in one branch", QStringLiteral("if (c.a > 0.5) { gl_FragColor = vec4(%1, c.a); }").arg(lookups(c)),
         false},
    };
    for (const Table& t : tables) {
        const auto text = QNTVBGLProgram::joinableStage(vertex(), curveText(QString(), t.body));
        ASSERT_TRUE(text) << t.what;
        EXPECT_EQ(QNTJoinedProgram::tableSlotOf(*text), t.table ? std::optional<int>(1) : std::nullopt) << t.what;
    }

    // How a stage reads its picture's colours: through one lookup of each channel alone, or otherwise.
    struct Reading {
        const char* what;
        QString declarations, body;
        bool folds;
    };
    const QString blended = QStringLiteral("gl_FragColor = mix(vec4(%1, c.a), texture2D(tex3, texCoord), 0.2);");
    const QString third = QStringLiteral("uniform sampler2D tex3;");
    const Reading readings[] = {
        {"lookups, then a blend", third, blended.arg(lookups(c)), true},
        {"lookups and alpha read twice", QString(),
         QStringLiteral("gl_FragColor = vec4(%1, c.a * c.a);").arg(lookups(c)), true},
        {"a colour read beside its lookup", QString(),
         QStringLiteral("gl_FragColor = vec4(%1, c.a) * c.r;").arg(lookups(c)), false},
        {"a lookup that depends on a value of the stage's own", QStringLiteral("uniform float gain;"),
         QStringLiteral("gl_FragColor = vec4(texture2D(tex2, vec2(c.r * gain, 0.5)).r, texture2D(tex2, vec2(c.g, "
                        "0.5)).g, texture2D(tex2, vec2(c.b, 0.5)).b, c.a);"),
         false},
        {"a lookup of another channel", QString(),
         QStringLiteral("gl_FragColor = vec4(texture2D(tex2, vec2(c.b, 0.5)).r, texture2D(tex2, vec2(c.g, 0.5)).g, "
                        "texture2D(tex2, vec2(c.b, 0.5)).b, c.a);"),
         false},
        {"alpha changed", QString(), QStringLiteral("c.a = 1.0; gl_FragColor = vec4(%1, c.a);").arg(lookups(c)), false},
        {"a helper that reads a value of its own",
         QStringLiteral("uniform float lift; highp float raised(highp float v) { return v + lift; }"),
         QStringLiteral("gl_FragColor = vec4(texture2D(tex2, vec2(raised(c.r), 0.5)).r, texture2D(tex2, vec2(c.g, "
                        "0.5)).g, texture2D(tex2, vec2(c.b, 0.5)).b, c.a);"),
         false},
        {"the kit's whitening, the picture mixed in", QStringLiteral("uniform float intensity;"),
         QStringLiteral("vec3 curved = vec3(%1); gl_FragColor = vec4(mix(c.rgb, curved, intensity), c.a);")
             .arg(lookups(c)),
         false},
    };
    for (const Reading& r : readings) {
        const auto text = QNTVBGLProgram::joinableStage(vertex(), curveText(r.declarations, r.body));
        ASSERT_TRUE(text) << r.what;
        const auto found = QNTJoinedProgram::channelLookupsOf(*text);
        EXPECT_EQ(found.has_value(), r.folds) << r.what;
        if (found) {
            EXPECT_EQ(found->slot, 1) << r.what;
            EXPECT_FALSE(found->folded.contains(QLatin1String("texture2D(tex2"))) << found->folded.toStdString();
        }
    }
}

TEST(JoinedPasses, lookupsFoldedIntoTheTableBeforeDrawTheSameLevels) {
    const std::vector<QImage> frames = decodedFrames();
    ASSERT_GE(frames.size(), 2U);
    // Folded or read in the pass, the same bytes; the joined run stays within a level of the passes one by one
    // (the second curve's blend rounds either way), and a stage of a folded run never draws alone.
    const auto draw = [&](bool joined, bool folds) {
        QNTFilterBase::setFoldsLookups(folds);
        QNTFilterBase::setJoinsPasses(joined);
        QNTVBSourceRegistry registry;
        const Graph graph = curvesGraph(registry, frames.front().size());
        Readback readback;
        graph.tail->addTarget(readback.transverter);
        std::vector<QImage> out;
        bool folded = true;
        for (std::size_t f = 0; f < frames.size(); ++f) {
            auto picture = showFrame(graph, registry, frames[f], f);
            out.push_back(readback.last);
            folded &= graph.tail->foldedLookups();
            picture->removeTarget(graph.head);
        }
        for (const auto& filter : graph.filters)
            filter->removeAllTargets();
        QNTFilterBase::setJoinsPasses(true);
        QNTFilterBase::setFoldsLookups(true);
        return std::pair(out, folded);
    };
    const auto [apart, apartFolded] = draw(false, true);
    const auto [read, readFolded] = draw(true, false);
    const auto [folded, foldedFolded] = draw(true, true);
    EXPECT_FALSE(readFolded);
    EXPECT_TRUE(foldedFolded) << "the second curve's lookups were read in the pass";
    ASSERT_EQ(folded.size(), frames.size());
    for (std::size_t f = 0; f < frames.size(); ++f) {
        ASSERT_EQ(folded[f].size(), frames[f].size()) << "frame " << f;
        EXPECT_EQ(largestDifference(folded[f], read[f]), 0) << "frame " << f;
        EXPECT_LE(largestDifference(folded[f], apart[f]), 2) << "frame " << f;
        EXPECT_GT(largestDifference(folded[f], frames[f]), 20) << "frame " << f;
    }
}
