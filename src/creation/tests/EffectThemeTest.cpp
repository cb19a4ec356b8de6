/*
 * Follows a theme from its JSON file to the configuration the pixel controller runs.
 * ZRVideoEffectModel reads the description and finds music, sounds and icons; ZRVideoEffect turns
 * the entries into built-in ones, resolves file names and fills label texts. The fixture makes its
 * own themes folder and kit bundle, and tests add just the files they need. The resource folder,
 * the stored music index and the pixel controller are state outside the objects under test, so
 * tests set them first and reset the folder and the controller when done.
 */
#include "creation/effects/ZRVideoEffect.h"
#include "creation/effects/ZRVideoEffectModel.h"
#include "creation/effects/ZRVideoKitTool.h"
#include "platform/ZRUserDefaultTool.h"
#include "tests/support/PlatformTest.h"
#include "video_engine/effects/QNTVBDecoder.h"
#include "video_engine/export/QNTVBPixelController.h"

#include <QJsonDocument>

namespace {

// JSON that does not parse, or is not an array, gives an empty array, so a typo in a test's text
// looks like a theme without entries.
QJsonArray arrayOf(const char* json) {
    return QJsonDocument::fromJson(json).array();
}

// Keeps the order of the entries and puts an empty string for one without "require", so the list
// is as long as the configuration.
QStringList kindsOf(const QJsonArray& configuration) {
    QStringList kinds;
    for (const auto& entry : configuration)
        kinds << entry.toObject().value("require").toString();
    return kinds;
}

// Makes missing folders on the way. A failed ASSERT here returns from this function only; the
// calling test goes on. The file is closed, and so flushed, when the function returns.
void write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

/// A themes folder and a kit bundle of our own in the test's folder.
class EffectThemeTest : public PlatformTest {
protected:
    // The resource folder is set through a static call and no model is given it, so it has to be
    // in place before a test makes one.
    EffectThemeTest() {
        ZRVideoKitTool::setResourceFolder(folder.path() + "/resources");
        QDir().mkpath(bundle() + "/mp3");
    }
    // Runs after a failed test as well, so the next test does not look into a folder that is gone.
    void TearDown() override { ZRVideoKitTool::setResourceFolder({}); }

    QString bundle() const { return folder.path() + "/resources/ZRVideoKitBundle.bundle"; }
    QString themes() const { return folder.path() + "/themes"; }
    // A theme is a folder holding a JSON file of the same name, such as themes/Look/Look.json.
    void writeTheme(const QString& name, const QByteArray& json, bool scrambled = false) {
        write(themes() + '/' + name + '/' + name + ".json", scrambled ? QNTVBDecoder::scramble(json, 5, 77) : json);
    }
};

// An editor with fixed answers that records the jumps it is given and how often they were cleared.
// It starts without clips; a test raises the count when it needs some.
class Editor : public ZRVideoEffectEditor {
public:
    int clipCount() const override { return clips; }
    double totalDurationForClips() const override { return 12; }
    double playRate() const override { return 2; }
    QString firstClipPath() const override { return "/clips/first.mp4"; }
    void clearTimeJumps() override { ++cleared; }
    void arrangeClipJump(const QJsonArray& given) override { jumps = given; }
    int clips = 0;
    int cleared = 0;
    QJsonArray jumps;
};

} // namespace

TEST_F(EffectThemeTest, readsPlainAndScrambledThemesAndTheirFiles) {
    const QByteArray json = R"({"themeDisplayName": "美颜", "mp3Name": "song", "topic": "t", "extraSound": "x.mp3",
        "videoEffect": [{"require": "oneSource"}], "photoTime": {"a": 1}})";
    // The scrambled bytes overwrite the plain file, and the model is told nothing about it, so it
    // has to see from the content which form it reads.
    for (const bool scrambled : {false, true}) {
        writeTheme("Look", json, scrambled);
        const ZRVideoEffectModel model("Look", themes());
        EXPECT_EQ(model.effectDisplayName, "美颜");
        EXPECT_EQ(model.getEffectArray().size(), 1);
        EXPECT_EQ(model.effectMusicType, 0U);
        EXPECT_EQ(model.getEffectDirPath(), themes() + "/Look");
    }
    ZRVideoEffectModel model("Look", themes());
    // Music looks in the bundle first, sounds in the theme folder first; missing files give nothing.
    EXPECT_TRUE(model.getEffectMusicPath().isEmpty());
    // The files are added one at a time, so each check shows which place wins once both hold the
    // name.
    write(themes() + "/Look/song.mp3", "m");
    EXPECT_EQ(model.getEffectMusicPath(), themes() + "/Look/song.mp3");
    write(bundle() + "/mp3/song.mp3", "m");
    EXPECT_EQ(model.getEffectMusicPath(), bundle() + "/mp3/song.mp3");
    write(bundle() + "/mp3/x.mp3", "s");
    EXPECT_EQ(model.getExtraSoundPath(), bundle() + "/mp3/x.mp3");
    write(themes() + "/Look/x.mp3", "s");
    EXPECT_EQ(model.getExtraSoundPath(), themes() + "/Look/x.mp3");
    EXPECT_TRUE(model.getBGEffectPath().isEmpty());
    // The larger icon wins.
    EXPECT_TRUE(model.getEffectIconPath().isEmpty());
    write(themes() + "/Look/icon-Look.png", "i");
    EXPECT_EQ(model.getEffectIconPath(), themes() + "/Look/icon-Look.png");
    write(themes() + "/Look/icon-Look@2x.png", "i");
    EXPECT_EQ(model.getEffectIconPath(), themes() + "/Look/icon-Look@2x.png");
    // An appointed bundle is asked for music; the empty theme's icon still comes from the kit.
    model.userAppointBundleName = "Other";
    // The appointed bundle has an mp3 folder but no song, so the theme's own file is used, even
    // though the kit's bundle still holds a song.mp3.
    QDir().mkpath(folder.path() + "/resources/Other.bundle/mp3");
    EXPECT_EQ(model.getEffectMusicPath(), themes() + "/Look/song.mp3");
    EXPECT_EQ(ZRVideoEffectModel::buildNoneModel().getEffectIconPath(), bundle() + "/noEffect.png");
    // Invalid JSON clears the description; a missing file keeps it.
    model.refreshWithName("Missing", themes());
    EXPECT_EQ(model.effectDisplayName, "美颜");
    model.applyConfigData("not json");
    EXPECT_TRUE(model.effectDisplayName.isEmpty());
    EXPECT_TRUE(model.getEffectArray().isEmpty());
}

TEST_F(EffectThemeTest, picksMusicFromTheListByTheStoredIndex) {
    writeTheme("Songs", R"({"mp3Name": "given", "mp3Array": [{"a": "ca"}, {"b": "cb"}, {"c": "cc"}]})");
    const QString key = ZRVideoEffectModel::kRandomMusicKey;
    // Nothing stored, or -1, leaves the choice open, so any of the three names is accepted. Index
    // 1 picks "b"; 3 and 7 lie past the end and give the last entry, as does -4.
    const struct {
        QVariant stored;
        QStringList expected;
    } cases[] = {
        {{}, {"a", "b", "c"}}, {-1, {"a", "b", "c"}}, {1, {"b"}}, {3, {"c"}}, {7, {"c"}}, {-4, {"c"}},
    };
    for (const auto& [stored, expected] : cases) {
        // The case without a value stores an empty map, so the key is there but has no index for
        // this theme.
        ZRUserDefaultTool::addObject(stored.isValid() ? QVariantMap{{"Songs", stored}} : QVariantMap{}, key);
        const ZRVideoEffectModel model("Songs", themes());
        EXPECT_TRUE(expected.contains(model.mp3Name)) << stored.toInt() << model.mp3Name.toStdString();
        // Name and category come from the same entry: {"b": "cb"} gives "b" and "cb".
        EXPECT_EQ(model.mp3Category, "c" + model.mp3Name);
        // A stored index serves once: making a model sets it back to -1, so the next model has a
        // free choice again.
        EXPECT_EQ(ZRUserDefaultTool::getObjectFor(key).toMap().value("Songs").toInt(), -1);
    }
    writeTheme("Plain", R"({"mp3Name": "given", "mp3Category": "cat", "mp3Array": []})");
    ZRUserDefaultTool::removeObjectFor(key);
    const ZRVideoEffectModel plain("Plain", themes());
    EXPECT_EQ(plain.mp3Name, "given");
    // With an empty list the given name stays and nothing is written to the store.
    EXPECT_FALSE(ZRUserDefaultTool::getObjectFor(key).isValid());
}

TEST_F(EffectThemeTest, pseudoEntriesBecomeBuiltInEntriesInAFixedOrder) {
    ZRVideoEffect builder;
    // Lets the builder work without clips; the test of an editor without clips shows the empty
    // result it would give there otherwise.
    builder.discardClips = true;
    // Six entries become five. The oneSource entry comes out first although it stands third, so
    // the order of the pseudo entries in a theme does not decide the order of the result.
    const QJsonArray theme = arrayOf(R"([{"require": "tail"}, {"require": "meibai"}, {"require": "oneSource"},
        {"require": "meibai"}, {"require": "meibai2"}, {"require": "logo"}])");
    EXPECT_EQ(kindsOf(builder.applyEffectByConfig(theme, themes())),
              (QStringList{"oneSource", "filterGroup", "multipleSource", "filterGroup", "twoSource"}));
    // With this flag both tail entries are dropped, and nothing takes their place.
    builder.isNeedBigger = true;
    EXPECT_EQ(
        kindsOf(builder.applyEffectByConfig(arrayOf(R"([{"require": "tail"}, {"require": "shortTail"}])"), themes())),
        QStringList{});
    // Without entries only the logo may come.
    EXPECT_TRUE(builder.applyEffectByConfig({}, themes()).isEmpty());
    builder.needVideoLogo = true;
    EXPECT_EQ(kindsOf(builder.applyEffectByConfig({}, themes())), QStringList{"twoSource"});
    // One array, emptied by the next build.
    const QJsonArray* first = &builder.effectArray();
    builder.applyEffectByConfig({}, themes());
    EXPECT_EQ(first, &builder.effectArray());
    // The beauty group's links.
    builder.needVideoLogo = false;
    const QJsonObject beauty =
        builder.applyEffectByConfig(arrayOf(R"([{"require": "meibai"}])"), themes())[0].toObject();
    EXPECT_EQ(beauty["additionalInfoForGroup"].toArray().size(), 7);
    EXPECT_EQ(beauty["middle"].toArray().size(), 4);
}

TEST_F(EffectThemeTest, anEditorWithoutClipsGivesNothingUnlessClipsAreDiscarded) {
    Editor editor;
    ZRVideoEffect builder(&editor);
    // The clips last 12 s and play at rate 2, which leaves 6 s.
    EXPECT_EQ(builder.clipsDuration(), 6);
    // The editor has a path to give, but a clip count of 0 keeps the builder from passing it on.
    EXPECT_TRUE(builder.aClipPath().isEmpty());
    const QJsonArray theme = arrayOf(R"([{"require": "ClipJump", "clips": [1, 2]}, {"require": "oneSource"}])");
    EXPECT_TRUE(builder.applyEffectByConfig(theme, themes()).isEmpty());
    // The time jumps are cleared even though the build gives no entries.
    EXPECT_EQ(editor.cleared, 1);
    editor.clips = 2;
    builder.refreshEditor(&editor);
    EXPECT_EQ(builder.aClipPath(), "/clips/first.mp4");
    // ClipJump is an instruction to the editor: its two clips go to arrangeClipJump() and it
    // leaves no entry in the result.
    EXPECT_EQ(kindsOf(builder.applyEffectByConfig(theme, themes())), QStringList{"oneSource"});
    EXPECT_EQ(editor.jumps.size(), 2);
}

TEST_F(EffectThemeTest, resolvesFilesByTheEntryAndGroupRules) {
    write(themes() + "/Look/own.GLSL", "x");
    write(folder.path() + "/resources/app.png", "x");
    ZRVideoEffect builder;
    builder.discardClips = true;
    // The first entry tries the rules for a single effect, the second those for a group's members.
    // own.GLSL lies in the theme folder, app.png at the top of the resource folder, and gone.GLSL
    // nowhere.
    const QJsonArray theme = arrayOf(R"([
        {"require": "twoSource", "fshPath": "own.GLSL", "vshPath": "gone.GLSL", "extraPathNote": "own.GLSL",
         "source1": {"picturePath": "app.png"}, "sources": [{"acvPath": "own.GLSL"}, 3],
         "preprocess": [{"fshPath": "own.GLSL"}], "weirdLabel": {"picturePath": "own.GLSL"}},
        {"require": "filterGroup", "middle": [{"fshPathNote": "own.GLSL", "source": [{"picturePath": "own.GLSL"}],
         "source1": {"picturePath": "own.GLSL"}}]}])");
    const QString own = themes() + "/Look/own.GLSL";
    // Names are looked up in the folder passed here, so it has to be the theme's own folder and
    // not the one above it.
    const QJsonArray built = builder.applyEffectByConfig(theme, themes() + "/Look");
    const QJsonObject first = built[0].toObject();
    EXPECT_EQ(first["fshPath"], own);
    // A file found nowhere becomes an empty path; the bare name does not stay.
    EXPECT_EQ(first["vshPath"], "");
    // In a single effect a key that merely contains a path key's name is left alone.
    EXPECT_EQ(first["extraPathNote"], "own.GLSL");
    EXPECT_EQ(first["source1"]["picturePath"], folder.path() + "/resources/app.png");
    EXPECT_EQ(first["sources"][0]["acvPath"], own);
    // A value in the list that is not an object passes through and keeps its place.
    EXPECT_EQ(first["sources"][1], 3);
    EXPECT_EQ(first["preprocess"][0]["fshPath"], own);
    // An object under a key that is not one of the source keys is not searched, so its name stays
    // bare.
    EXPECT_EQ(first["weirdLabel"]["picturePath"], "own.GLSL");
    // Group members follow other rules: the longer key fshPathNote is resolved here, while the
    // names inside a "source" array are not.
    const QJsonObject member = built[1]["middle"][0].toObject();
    EXPECT_EQ(member["fshPathNote"], own);
    EXPECT_EQ(member["source1"]["picturePath"], own);
    EXPECT_EQ(member["source"][0]["picturePath"], "own.GLSL");
    // With an asset folder, a name not beside the theme goes there unchecked.
    builder.assetFolder = "/assets";
    // Nothing creates /assets, so getting a path back does not mean the file exists. An empty name
    // still gives an empty path, not the folder itself.
    EXPECT_EQ(builder.getFileUnderDir(themes(), "gone.GLSL"), "/assets/gone.GLSL");
    EXPECT_EQ(builder.getFileUnderDir(themes(), QString()), "");
}

TEST_F(EffectThemeTest, photosFillTheSlideSlotsInOrder) {
    ZRVideoEffect builder;
    builder.discardClips = true;
    // Photos are kept in the photo folder, where the resolution finds them.
    builder.photoFolder = folder.path() + "/photos";
    for (const char* name : {"one.jpg", "two.jpg", "three.jpg"})
        write(builder.photoFolder + '/' + name, "p");
    const QJsonArray preset = ZRVideoEffect::getPhotoMVDefaultConfig();
    // Of each photo's path just the file name counts: /a/one.jpg does not exist, but one.jpg is
    // found in the photo folder. The empty string uses up no slot, so two.jpg lands in source2.
    const QJsonObject slides =
        builder.applyEffectByConfig(preset, themes(), {"/a/one.jpg", QString(), "/b/two.jpg", "/c/three.jpg"})[0]
            .toObject();
    EXPECT_EQ(slides["source1"]["picturePath"], builder.photoFolder + "/one.jpg");
    EXPECT_EQ(slides["source2"]["picturePath"], builder.photoFolder + "/two.jpg");
    EXPECT_EQ(slides["source3"]["picturePath"], builder.photoFolder + "/three.jpg");
    // The slots past the photos keep their placeholders.
    EXPECT_EQ(slides["source4"]["picturePath"], "");
    // The placeholder "3" names no file, so resolving turned it into an empty path in the result;
    // the preset passed in still holds it.
    EXPECT_EQ(preset[0]["source4"]["picturePath"], "3");
    EXPECT_EQ(kindsOf(builder.effectArray()), (QStringList{"multipleStaticSource", "filterGroup"}));
}

TEST_F(EffectThemeTest, labelsGetTheirTexts) {
    // The date is set by hand, so the expected texts do not depend on the day the test runs.
    ZREffectLabelTexts texts;
    texts.now = QDateTime(QDate(2026, 3, 1), QTime(9, 0)); // a Sunday in March
    texts.temperature = -3;
    texts.cityPinyin = "hangzhou";
    texts.userLocationInfo = QJsonDocument::fromJson(R"({"city": {"name": "杭州"}})").object();
    // fill() returns no object when a label is to stay as it is. The marker keeps that apart from
    // a text that was set to empty, which the last check expects.
    const auto text = [&](const QString& key, const char* label) {
        const auto filled = texts.fill(key, QJsonDocument::fromJson(label).object());
        return filled ? (*filled)["text"].toString() : QStringLiteral("<unchanged>");
    };
    EXPECT_EQ(text("userNameLabel", "{}"), " 作品");
    EXPECT_EQ(text("myCustomContentLabel", "{}"), "<unchanged>");
    // Without a nick name a default name is put in, at the first [userName] only; the second one
    // and [weekDay] stay as written. The date falls back to yyyy.MM.dd.
    EXPECT_EQ(text("customContentLabel", R"({"presetContent": "[userName]-[userName] [currentDate] [weekDay]"})"),
              "Dozuv-[userName] 2026.03.01 [weekDay]");
    // The label's own dateFormat replaces the default one. The temperature comes as a bare number
    // here, while the temperature label below adds the unit.
    EXPECT_EQ(text("customContentLabel", R"({"presetContent": "[currentDate] [currentDateTemperature]",
                                             "dateFormat": "dd/MM"})"),
              "01/03 -3");
    EXPECT_EQ(text("OnTheRoad_DateLabel", "{}"), "03/01");
    EXPECT_EQ(text("startDateLabel", R"({"dateFormat": "yyyy"})"), "2026");
    EXPECT_EQ(text("OnTheRoad_MonthLabel", "{}"), "@ Mar");
    EXPECT_EQ(text("OnTheRoad_WeekLabel", "{}"), "SUNDAY");
    EXPECT_EQ(text("OnTheRoad_LocationLabel", "{}"), "HANGZHOU");
    EXPECT_EQ(text("OnTheRoad_TemperatureLabel", "{}"), "-3℃");
    // A slash steps into nested objects, so city/name reads "name" inside "city". Paths that lead
    // nowhere vanish and the text around them stays.
    EXPECT_EQ(text("sprintfInfoLabel", R"({"presetContent": "在[city/name]，[city/none]与[oops]"})"), "在杭州，与");
    EXPECT_EQ(text("otherLabel", R"({"text": "kept"})"), "<unchanged>");
    texts.nickName = "Ann";
    EXPECT_EQ(text("userNameLabel", "{}"), "Ann 作品");
    // With no location at all the label is left unchanged, rather than having its placeholders
    // emptied.
    texts.userLocationInfo = {};
    EXPECT_EQ(text("sprintfInfoLabel", R"({"presetContent": "[city/name]"})"), "<unchanged>");
    // An empty city does overwrite the old text, unlike missing location info above.
    texts.cityPinyin.clear();
    EXPECT_EQ(text("OnTheRoad_LocationLabel", R"({"text": "old"})"), "");
}

TEST_F(EffectThemeTest, theTailCarriesTheNickName) {
    ZRVideoEffect builder;
    builder.discardClips = true;
    // Has to be set before the build, as the label texts are filled in while the entries are
    // built.
    builder.labels.nickName = "Ann";
    const QJsonObject tail = builder.applyEffectByConfig(arrayOf(R"([{"require": "tail"}])"), themes())[0].toObject();
    EXPECT_EQ(tail["start"], "-0.8");
    // The label sits in a source inside the entry's "terminal" list, so texts are filled in at
    // that depth too.
    EXPECT_EQ(tail["terminal"][0]["source1"]["userNameLabel"]["text"], "Ann 作品");
}

TEST_F(EffectThemeTest, validatesVideoFiles) {
    EXPECT_FALSE(ZRVideoKitTool::validateVideoPath(folder.path() + "/none.mp4"));
    write(folder.path() + "/junk.mp4", "not a movie");
    EXPECT_FALSE(ZRVideoKitTool::validateVideoPath(folder.path() + "/junk.mp4"));
    // Validating a file that is not a movie deletes it, so a caller must not expect the file to be
    // there after a false result.
    EXPECT_FALSE(QFile::exists(folder.path() + "/junk.mp4"));
}

TEST(KitBundle, theLiveThemeReadsFromTheBuiltBundle) {
    ZRVideoKitTool::setResourceFolder(KIT_RESOURCE_FOLDER);
    const ZRVideoEffectModel model("MV_Filter_1_MeiYan", ZRVideoKitTool::getFileFromSDKBundle("Theme"));
    ZRVideoEffect builder;
    builder.discardClips = true;
    builder.assetFolder = ZRVideoKitTool::getFileFromSDKBundle("SharedAsset");
    const QJsonArray configuration = builder.applyEffectByConfig(model.getEffectArray(), model.getEffectDirPath());
    // No fixture resets the folder here, so it is done by hand, before the first ASSERT could
    // leave the test early.
    ZRVideoKitTool::setResourceFolder({});
    ASSERT_EQ(configuration.size(), 2);
    // Names handed to the asset folder come back unchecked, so a path in the configuration proves
    // nothing until the file is looked for.
    for (const auto& entry : configuration)
        EXPECT_TRUE(QFileInfo::exists(entry.toObject()["fshPath"].toString()))
            << entry.toObject()["fshPath"].toString().toStdString();
    EXPECT_TRUE(QFileInfo::exists(configuration[0]["source1"]["acvPath"].toString()));
}

TEST_F(EffectThemeTest, aThemeDroppedInWithItsOwnShaderRunsPlainOrScrambled) {
    const QByteArray shader = "varying highp vec2 texCoord; uniform sampler2D tex1; void main() { "
                              "gl_FragColor = vec4(texture2D(tex1, texCoord).rgb * 0.5, 1.0); }";
    for (const bool scrambled : {false, true}) {
        const QString name = scrambled ? "Scrambled" : "Plain";
        writeTheme(name, R"({"videoEffect": [{"require": "oneSource", "fshPath": "half.fsh"}]})", scrambled);
        // Theme and shader are both scrambled, with different arguments, and nothing but their
        // bytes tells the readers so.
        write(themes() + '/' + name + "/half.fsh", scrambled ? QNTVBDecoder::scramble(shader, 2, 9) : shader);
        const ZRVideoEffectModel model(name, themes());
        ZRVideoEffect builder;
        builder.discardClips = true;
        const QJsonArray configuration = builder.applyEffectByConfig(model.getEffectArray(), model.getEffectDirPath());
        // The controller is reached through free functions and outlives each round, so the
        // configuration of the round before is dropped before the new one is set.
        resetPixelController();
        setUpPixelControllerIfNeeded();
        setPixelControllerConfiguration(configuration);
        // An 8 by 8 picture of four bytes a pixel, hence the row length of 32. Each byte is 200,
        // which the shader halves to 100.
        std::vector<std::uint8_t> frame(8 * 8 * 4, 200);
        // Stays -1 if the output callback never runs, which fails the check below.
        int green = -1;
        processPixelBufferWithPixelController(frame.data(), 8, 8, 32,
                                              [&](const std::uint8_t* out, int, int, int) { green = out[1]; });
        EXPECT_NEAR(green, 100, 2) << name.toStdString();
    }
    resetPixelController();
}
