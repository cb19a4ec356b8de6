/*
 * Follows effect descriptions from JSON to linked filters. The first tests look only at the values
 * read, with times resolved against a master length. The later ones let the parser build filters
 * and sources in a registry, then inspect targets, slots and shared objects. The last draws
 * pictures through a linked chain and checks that two stages share one pass. Links are written as
 * "from,to,slot", with positions counted in the list of filters built.
 */
#include "video_engine/effects/QNTVBEffectDescription.h"
#include "video_engine/effects/QNTVBParser.h"
#include "video_engine/filters/QNTFilterGroup.h"
#include "video_engine/filters/QNTGaussianBlurFilter.h"
#include "video_engine/filters/QNTTwoInputFilters.h"
#include "video_engine/sources/QNTVBOutputPreprocessor.h"
#include "video_engine/tests/EngineFixture.h"

#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>

namespace {

using effect_description::SourceEntry;

// Text that is not valid JSON gives an empty array, so a slip in a literal shows up as a wrong
// count in the test.
QJsonArray json(const char* text) {
    return QJsonDocument::fromJson(text).array();
}

} // namespace

// Times may be numbers or strings. A negative one counts back from the master, so with 10 a start
// of -2 is 8 and an end of "-1" is 9. A missing end, or the word "end", is the master itself, and
// a loopEnd that is missing or zero becomes 5.
TEST(EffectDescription, resolvesTimesAgainstTheMaster) {
    const struct {
        const char* entry;
        double master;
        double start, end, loopEnd;
    } cases[] = {
        {R"({"require": "oneSource", "end": "end"})", 10, 0, 10, 5},
        {R"({"require": "oneSource"})", 10, 0, 10, 5},
        {R"({"require": "oneSource", "start": -2, "end": "-1", "loopEnd": 0})", 10, 8, 9, 5},
        {R"({"require": "oneSource", "start": "1.5", "end": 4, "loopEnd": "2"})", 10, 1.5, 4, 2},
        {R"({"require": "oneSource"})", 0, 0, 0, 5},
    };
    for (const auto& c : cases) {
        const auto read = effect_description::read(json((std::string("[") + c.entry + "]").c_str()), c.master);
        ASSERT_EQ(read.filters.size(), 1U) << c.entry;
        EXPECT_EQ(read.filters[0].start, c.start) << c.entry;
        EXPECT_EQ(read.filters[0].end, c.end) << c.entry;
        EXPECT_EQ(read.filters[0].loopEnd, c.loopEnd) << c.entry;
    }
}

TEST(EffectDescription, readsSourceEntries) {
    const auto read = effect_description::read(json(R"([
        {"require": "twoSource", "end": 10, "additionalInfo": ["0,1,0"], "sources": [],
         "source1": {"picturePath": "/a.png"}},
        {"require": "multipleSource", "end": 10,
         "source1": {"videoPath": "/v.mp4", "picturePath": "/p.png", "videoStart": -1},
         "source3": {"subMovie": "1,end,2", "subMovieEnd": "end"},
         "source4": {"frameSnapshot": "1,2,3"}, "source5": {"frameSnapshot": "60,30"},
         "source6": {"userNameLabel": {"textColor": "1,2,3"}}, "source7": {"acvPath": "/c.acv", "preprocess": []},
         "source8": {"picturePath": "/q.png", "preprocess": [], "forceUpdateStart": -1, "forceUpdateEnd": "end"}},
        {}, null, 3])"),
                                               10);
    // The empty object, the null and the bare number at the end of the array are skipped without
    // stopping the read.
    ASSERT_EQ(read.filters.size(), 2U);
    // "sources" present and empty wins over the numbered keys; the last valid entry's links are the ones kept.
    EXPECT_TRUE(read.filters[0].sources.empty());
    EXPECT_TRUE(read.links.isEmpty());
    const auto& sources = read.filters[1].sources;
    // Seven entries come from seven keys, but not one for one: source1 gives both a picture and a
    // video, source4 gives nothing because its snapshot has three parts, and the others give one
    // each. The gap at source2 does not end the search.
    ASSERT_EQ(sources.size(), 7U);
    // When one key names both, the picture comes before the video, whatever their order in the
    // JSON.
    EXPECT_EQ(sources[0].kind, SourceEntry::Kind::Picture);
    EXPECT_EQ(sources[1].kind, SourceEntry::Kind::Video);
    EXPECT_EQ(sources[1].start, 9);
    EXPECT_EQ(sources[1].end, 10);
    EXPECT_EQ(sources[2].kind, SourceEntry::Kind::SubMovie);
    // "1,end,2" reads as clip start, clip duration and start in the effect. The word "end" becomes
    // the full 10, not reduced by the clip's start of 1, and subMovieEnd gives the end.
    EXPECT_EQ(sources[2].clipStart, 1);
    EXPECT_EQ(sources[2].clipDuration, 10);
    EXPECT_EQ(sources[2].start, 2);
    EXPECT_EQ(sources[2].end, 10);
    EXPECT_EQ(sources[3].kind, SourceEntry::Kind::FrameSnapshot);
    // This is source5, moved up by the dropped source4; the first of its two numbers is the value
    // kept.
    EXPECT_EQ(sources[3].snapshotValue, 60);
    EXPECT_EQ(sources[4].kind, SourceEntry::Kind::Label);
    EXPECT_EQ(sources[4].label.textColor, QColor(Qt::white));
    // The entry gives neither a size nor a frame, so these two are defaults.
    EXPECT_EQ(sources[4].label.fontSize, 20);
    EXPECT_EQ(sources[4].label.backgroundFrame, QRectF(0, 0, 480, 480));
    // Tone curves are never wrapped; pictures take the forced range counted back from the filter's length.
    EXPECT_EQ(sources[5].kind, SourceEntry::Kind::ToneCurve);
    EXPECT_FALSE(sources[5].preprocess);
    ASSERT_TRUE(sources[6].preprocess);
    EXPECT_EQ(sources[6].forceUpdateStart, 9);
    EXPECT_EQ(sources[6].forceUpdateEnd, 10);
}

TEST(EffectParser, buildsKindsLinksAndGroups) {
    QNTVBSourceRegistry graph;
    QNTVBParser parser(graph, nullptr, QSizeF(64, 64));
    const auto filters = parser.filtersByParseConfiguration(json(R"([
        {"require": "oneSource"}, {"require": "nothing", "source1": {"label": {"text": "kept"}}},
        {"require": "gaussianBlur", "blurRadius": 3, "blurPass": "2.7"},
        {"require": "filterGroup", "initial": [{"require": "oneSource"}], "middle": [{"require": "oneSource"}],
         "terminal": [{"require": "twoSource"}], "additionalInfoForGroup": ["0,1,0", "1,2,0", "0,2,1"]},
        {"require": "filterGroup", "middle": [{"require": "oneSource"}, {"require": "oneSource"}]},
        {"require": "filterGroup", "middle": [{"require": "oneSource"}, {"require": "oneSource"}],
         "additionalInfoForGroup": [], "additionalInfo": ["0,2,0", "5,0,0", "1,2"]}])"));
    // Six entries give five filters, since "nothing" is not a known kind. Later filters move up by
    // one, which matters for the links.
    ASSERT_EQ(filters.size(), 5U);
    // The entry that builds nothing still made its label, which the graph keeps.
    EXPECT_EQ(graph.sources().size(), 1U);
    const auto blur = std::dynamic_pointer_cast<QNTGaussianBlurFilter>(filters[1]);
    ASSERT_TRUE(blur);
    EXPECT_EQ(blur->blurRadiusInPixels(), 3);
    // The pass count is cut to a whole number, not rounded: "2.7" gives 2.
    EXPECT_EQ(blur->blurPasses(), 2U);
    const auto linked = std::dynamic_pointer_cast<QNTFilterGroup>(filters[2]);
    ASSERT_EQ(linked->filterCount(), 3U);
    // Targets are held as inputs, so a member is cast to that type before it is compared with
    // them.
    const auto member = [&](const std::shared_ptr<QNTFilterGroup>& group, std::size_t i) {
        return std::dynamic_pointer_cast<QNTVBGPUInput>(group->filterAtIndex(i));
    };
    // Members are numbered through initial, middle and terminal in turn, here 0, 1 and 2. The
    // links "0,1,0" and "0,2,1" then send member 0 to member 1 at slot 0 and to member 2 at slot
    // 1.
    EXPECT_EQ(linked->filterAtIndex(0)->targets(), (std::vector{member(linked, 1), member(linked, 2)}));
    EXPECT_EQ(linked->filterAtIndex(0)->targetTextureIndices(), (std::vector<int>{0, 1}));
    const auto chained = std::dynamic_pointer_cast<QNTFilterGroup>(filters[3]);
    // Without additionalInfoForGroup the members are chained in order. An empty list is different:
    // it means no links at all, as the next group shows.
    EXPECT_EQ(chained->filterAtIndex(0)->targets(), std::vector{member(chained, 1)});
    const auto loose = std::dynamic_pointer_cast<QNTFilterGroup>(filters[4]);
    EXPECT_TRUE(loose->filterAtIndex(0)->targets().empty());
    // Only the well-formed top-level link applies.
    EXPECT_EQ(filters[0]->targets(), std::vector{std::dynamic_pointer_cast<QNTVBGPUInput>(filters[2])});
}

TEST(EffectParser, sharesPicturesAndCurvesByPathAndWrapsPreprocessedSources) {
    QTemporaryDir folder;
    const QString picture = folder.filePath("p.png");
    ASSERT_TRUE(patternImage(8, 8).save(picture));
    QNTVBSourceRegistry graph;
    QNTVBParser parser(graph, nullptr, QSizeF(8, 8));
    const QByteArray text = QStringLiteral(R"([{"require": "multipleSource", "end": 4,
        "source1": {"picturePath": "%1"}, "source2": {"picturePath": "%1"},
        "source3": {"acvPath": "%2"}, "source4": {"acvPath": "%2"}, "source5": {"picturePath": "/missing.png"},
        "source6": {"picturePath": "%1", "preprocess": [{"require": "oneSource"}], "forceUpdateStart": -1,
                    "forceUpdateEnd": "end"}}])")
                                .arg(picture, folder.filePath("c.acv"))
                                .toUtf8();
    const auto filters = parser.filtersByParseConfiguration(QJsonDocument::fromJson(text).array());
    ASSERT_EQ(filters.size(), 1U);
    const auto& sources = std::dynamic_pointer_cast<QNTFilterBase>(filters[0])->sources();
    // Six entries leave five sources, because the picture that cannot be found is dropped and
    // takes no place in the list.
    ASSERT_EQ(sources.size(), 5U);
    EXPECT_EQ(graph.textureCache().outputForKey(picture), sources[0]);
    // Both entries name the same path, yet the second picture in this filter is an object of its
    // own; the cache keeps the first under that path.
    EXPECT_NE(sources[1], sources[0]);
    // The two curve entries do share one source, although the test never writes that file.
    EXPECT_EQ(sources[2], sources[3]);
    const auto wrapper = std::dynamic_pointer_cast<QNTVBOutputPreprocessor>(sources[4]);
    ASSERT_TRUE(wrapper);
    // The filter ends at 4, so -1 counts back to 3 and "end" is 4.
    EXPECT_EQ(wrapper->forceUpdateStart(), 3);
    EXPECT_EQ(wrapper->forceUpdateEnd(), 4);
    ASSERT_EQ(wrapper->filters().size(), 1U);
    // The filter that takes the wrapper is linked behind its last filter, at the wrapper's slot.
    EXPECT_EQ(wrapper->filters()[0]->targetTextureIndices(), std::vector<int>{5});
}

TEST(EffectParser, aThemesStagesJoinIntoOnePassFromItsFirstPicture) {
    // The filters of a description are told the size they draw at before any picture reaches them; a stage that
    // joins the next one's pass must do so from the first picture on, or that picture alone is drawn otherwise.
    QTemporaryDir folder;
    const QString glow = folder.filePath("glow.png");
    ASSERT_TRUE(patternImage(8, 8).save(glow));
    // Writes a fragment shader file and returns its path. The samplers argument must declare tex1,
    // which the shared body reads.
    const auto shader = [&](const char* name, const char* samplers, const char* colour) {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("varying highp vec2 texCoord; ") + samplers +
                   " void main() { highp vec4 c = texture2D(tex1, texCoord); gl_FragColor = " + colour + "; }");
        return file.fileName();
    };
    const QString tint = shader("tint.glsl", "uniform sampler2D tex1;", "vec4(c.rgb * vec3(1.0, 0.9, 0.8), 1.0)");
    const QString screen = shader("screen.glsl", "uniform sampler2D tex1; uniform sampler2D tex2;",
                                  "vec4(1.0 - (1.0 - c.rgb) * (1.0 - texture2D(tex2, texCoord).rgb * 0.3), 1.0)");
    const QByteArray text = QStringLiteral(R"([{"require": "oneSource", "fshPath": "%1"},
        {"require": "twoSource", "fshPath": "%2", "source1": {"picturePath": "%3"}}])")
                                .arg(tint, screen, glow)
                                .toUtf8();
    const QImage frame = patternImage(32, 32);
    QNTVBSourceRegistry graph;
    // The parser is given the frame's own size, so the filters already know the size they will
    // draw at when the first picture arrives.
    QNTVBParser parser(graph, nullptr, QSizeF(frame.size()));
    const auto filters = parser.filtersByParseConfiguration(QJsonDocument::fromJson(text).array());
    ASSERT_EQ(filters.size(), 2U);
    Readback readback;
    // The chain has to be linked before any picture is sent, with the read-back as its end, so
    // that each drawn frame is counted.
    QNTVBEffectChain::link(nullptr, filters, readback.transverter);
    const auto first = std::dynamic_pointer_cast<QNTFilterBase>(filters[0]);
    ASSERT_TRUE(first);
    // The first round is the case in question; the second shows that later pictures behave the
    // same.
    for (int f = 0; f < 2; ++f) {
        QNTVBEffectChain::setCurrentTime(filters, FrameTime::make(f, 30));
        auto picture = QNTVBPicture::create(frame, graph);
        // Adding the target is enough to deliver the picture, with no call to processImage. It is
        // removed again so that the next round's picture is the filter's only input.
        picture->addTarget(first);
        picture->removeTarget(first);
        EXPECT_EQ(readback.frames, f + 1);
        // Zero means the tint has no framebuffer of its own, so its work was done within the next
        // stage's pass. The frame count above proves that something was drawn at all.
        EXPECT_EQ(first->filterFramebuffer(), 0U) << "picture " << f << ": the tint drew a pass of its own";
    }
    // Takes the chain apart while the read-back and the registry still exist, as both go out of
    // scope right after.
    QNTVBEffectChain::unlink(filters);
}
