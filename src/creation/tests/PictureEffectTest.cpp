/*
 * Follows a picture effect from its JSON file to the saved image. First the model reads an effect
 * folder and turns file names into full paths; then an engine applies that effect, turns the
 * picture, lays a sticker on it and writes a file. Most of the saving is checked with a small
 * renderer that inverts colours, so the expected pixels can be worked out by hand. The last test
 * builds an engine without passing a renderer and compares its window with its saved file. An
 * effect has to be applied before there is anything to save, and results are read straight after
 * each call.
 */
#include "creation/picture/ZRImageEffectModel.h"
#include "creation/picture/ZRImageKitEngine.h"
#include "platform/Files.h"
#include "shell/ZRLiveNotificationCenter.h"
#include "tests/support/PlatformTest.h"
#include "tests/support/Screenshots.h"
#include "ui_kit/UiKit.h"

#include <QJsonDocument>
#include <QQuickView>
#include <QTest>

namespace {

/// A renderer that turns a configured picture's colours round, so that a save shows whether it was used; with an
/// empty list of filters it renders nothing, as the engine does.
class InvertingRenderer : public PictureRenderer {
public:
    // Each load replaces the picture and the configuration and puts the strength back to 1, so a
    // strength must be set after the load it is meant for. When two engines share this renderer,
    // the later load wins.
    void load(const QImage& picture, const std::optional<QJsonObject>& configuration) override {
        picture_ = picture;
        configuration_ = configuration;
        intensity = 1;
    }
    bool hasConfiguration() const override { return configuration_.has_value(); }
    // Returns a null image without a configuration, and also when "filterInfo" is missing or
    // empty, since a missing key reads as an empty array.
    QImage capture() override {
        if (!configuration_ || configuration_->value("filterInfo").toArray().isEmpty())
            return {};
        // The inversion works on a separate image, so picture_ keeps its colours and a second
        // capture gives the same result instead of turning them back.
        QImage inverted = picture_.convertToFormat(QImage::Format_RGB32);
        inverted.invertPixels();
        return inverted;
    }
    // Only recorded for the test to read; capture inverts fully whatever the strength is.
    void setToneCurveIntensity(double value) override { intensity = value; }

    double intensity = 1;

private:
    QImage picture_;
    std::optional<QJsonObject> configuration_;
};

class PictureEffectTest : public PlatformTest {
protected:
    /// A theme folder with the effect "glow": its own shader, a picture in the shared assets only.
    PictureEffectTest() {
        theme = folder.filePath("Theme");
        // The shader's text does not matter to the path checks; the file has to exist because the
        // lookup is expected to find it beside the effect.
        EXPECT_TRUE(files::write(theme + "/glow/glow.fsh", "void main() {}"));
        EXPECT_TRUE(files::write(theme + "/glow/icon-glow.png", "png"));
        // The same keys, "myPathway" and "sources", appear at different depths on purpose, because
        // entries and group members follow different rules. lut.png is not written to the effect's
        // folder, which makes its path fall back to the asset folder.
        const QJsonObject config{
            {"themeDisplayName", "光晕"},
            {"topic", "#光#"},
            {"videoEffect",
             QJsonArray{QJsonObject{{"require", "twoSource"},
                                    {"fshPath", "glow.fsh"},
                                    {"sources", QJsonArray{QJsonObject{{"picturePath", "lut.png"}}}},
                                    {"source1", QJsonObject{{"picturePath", "glow.fsh"}}}},
                        QJsonObject{{"require", "filterGroup"},
                                    {"initial", QJsonArray{QJsonObject{
                                                    {"fshPath", "glow.fsh"},
                                                    {"myPathway", "glow.fsh"},
                                                    {"sources", QJsonArray{QJsonObject{{"picturePath", "x"}}}}}}},
                                    {"myPathway", "glow.fsh"}}}}};
        EXPECT_TRUE(files::write(theme + "/glow/glow.json", QJsonDocument(config).toJson()));
    }

    // Red on the left and white on the right, so a half turn shows: a point at x 600 is white
    // before it and red after.
    static QImage halves() {
        QImage image(640, 320, QImage::Format_RGB32);
        image.fill(Qt::white);
        for (int y = 0; y < 320; ++y)
            for (int x = 0; x < 320; ++x)
                image.setPixelColor(x, y, Qt::red);
        return image;
    }

    QString theme;
};

TEST_F(PictureEffectTest, AnEffectResolvesItsFilesByTheRulesOfEntriesAndGroupMembers) {
    ZRImageEffectModel model("glow", theme);
    // Set after the constructor has read the JSON and still seen in the paths below, so paths are
    // resolved when the configuration is built.
    model.assetFolder = folder.filePath("Shared");
    EXPECT_EQ(model.effectDisplayName, "光晕");
    EXPECT_EQ(model.topic, "#光#");
    EXPECT_EQ(model.effectIconPath(), theme + "/glow/icon-glow.png");
    const QJsonArray entries = model.buildEffectConfig()->value("filterInfo").toArray();
    ASSERT_EQ(entries.size(), 2);
    const QJsonObject first = entries[0].toObject();
    EXPECT_EQ(first["fshPath"].toString(), theme + "/glow/glow.fsh") << "found beside the effect";
    EXPECT_EQ(first["sources"].toArray()[0].toObject()["picturePath"].toString(), folder.filePath("Shared/lut.png"))
        << "a list in a source key is resolved at the top, under the asset folder whether it exists or not";
    EXPECT_EQ(first["source1"].toObject()["picturePath"].toString(), theme + "/glow/glow.fsh");
    const QJsonObject group = entries[1].toObject();
    EXPECT_EQ(group["myPathway"].toString(), "glow.fsh") << "\"Path\" inside a key counts only in a group member";
    const QJsonObject member = group["initial"].toArray()[0].toObject();
    EXPECT_EQ(member["fshPath"].toString(), theme + "/glow/glow.fsh");
    EXPECT_EQ(member["myPathway"].toString(), theme + "/glow/glow.fsh");
    EXPECT_EQ(member["sources"].toArray()[0].toObject()["picturePath"].toString(), "x")
        << "a list stays as it is in a group member";

    // No "videoEffect" is no configuration; an empty one is a configuration of no filters.
    ZRImageEffectModel none;
    none.applyConfigData(R"({"themeDisplayName": "空"})");
    EXPECT_FALSE(none.buildEffectConfig());
    none.applyConfigData(R"({"videoEffect": []})");
    ASSERT_TRUE(none.buildEffectConfig());
    EXPECT_TRUE(none.buildEffectConfig()->value("filterInfo").toArray().isEmpty());
    EXPECT_EQ(ZRImageEffectModel::buildNoneModel().effectDisplayName, "无");
    ZRImageEffectModel missing("nothing", theme);
    EXPECT_TRUE(missing.effectDisplayName.isNull()) << "a missing configuration leaves the fields empty";
    EXPECT_FALSE(missing.buildEffectConfig());
}

TEST_F(PictureEffectTest, ASaveComposesTheTurnedPictureWithItsStickerAndKeepsTheOldFileOnFailure) {
    auto renderer = std::make_shared<InvertingRenderer>();
    ZRImageKitEngine engine(QSizeF(320, 320), true, renderer);
    const QString path = folder.filePath("out/output.png");
    std::vector<bool> results;
    const auto record = [&](bool ok) { results.push_back(ok); };

    // A new facade with nothing applied has nothing to save.
    engine.saveToPath(path, record);
    // No waiting here: the callback must have run before saveToPath returns, and the later checks
    // on results rely on that too.
    EXPECT_EQ(results, std::vector<bool>{false});
    engine.saveToPath({}, record);
    EXPECT_EQ(results.size(), 1u) << "without a path nothing is called";

    // An effect without a configuration saves the picture as given, turned twice: a half turn.
    ZRImageEffectModel plain;
    engine.applyEffect(plain, halves(), record);
    engine.applyRotateM_PI_2();
    engine.applyRotateM_PI_2();
    engine.saveToPath(path, record);
    // The two new entries come from applyEffect and saveToPath, one each; the turns report
    // nothing.
    ASSERT_EQ(results, std::vector<bool>({false, true, true}));
    QImage saved(path);
    ASSERT_EQ(saved.size(), QSize(640, 320));
    EXPECT_EQ(saved.pixelColor(600, 160), QColor(Qt::red)) << "the red half turned to the right";

    // A sticker on a 320-point host over a 640-pixel picture: centre x 100 becomes 200, 50 wide scaled by 3.
    engine.appendSoloResource({{"image", "/missing.png"},
                               {"width", 50},
                               {"height", 50},
                               {"centerX", 100},
                               {"centerY", 100},
                               {"scale", 1},
                               {"rotate", 0}});
    engine.saveToPath(path, record);
    EXPECT_TRUE(results.back()) << "a sticker that does not load is left out";
    QImage sticker(10, 10, QImage::Format_RGB32);
    sticker.fill(Qt::green);
    ASSERT_TRUE(sticker.save(folder.filePath("green.png")));
    // The file is 10 pixels square, but the drawn size comes from the values given: 50 × 1.5 × 2
    // (640 / 320) is 150 pixels, so the sticker spans 125 to 275 around x 200. That puts 274
    // inside and 280 outside.
    engine.appendSoloResource({{"image", folder.filePath("green.png")},
                               {"width", 50},
                               {"height", 50},
                               {"centerX", 100},
                               {"centerY", 100},
                               {"scale", 1.5},
                               {"rotate", 0}});
    engine.saveToPath(path, record);
    saved = QImage(path);
    EXPECT_EQ(saved.pixelColor(200, 200), QColor(Qt::green));
    EXPECT_EQ(saved.pixelColor(200 + 74, 200), QColor(Qt::green)) << "75 either side of the centre";
    EXPECT_NE(saved.pixelColor(200 + 80, 200), QColor(Qt::green));

    // Through a configured effect the rendered picture is saved; its strength goes to the renderer.
    ZRImageEffectModel glow("glow", theme);
    engine.applyEffect(glow, halves(), record);
    engine.setFilterRatio(0.4);
    EXPECT_EQ(renderer->intensity, 0.4);
    // A second engine gives a picture with no turns or sticker, so the pixel at (10, 10) is simply
    // the red of halves() after inversion. It shares the renderer, whose loaded picture is from
    // here on this engine's.
    ZRImageKitEngine upright(QSizeF(320, 320), false, renderer);
    upright.applyEffect(glow, halves(), record);
    const QString other = folder.filePath("glow.png");
    upright.saveToPath(other, record);
    EXPECT_EQ(QImage(other).pixelColor(10, 10), QColor(Qt::cyan)) << "red, inverted";

    // An empty list of filters renders nothing: the save fails, and the old file stays whole.
    const QByteArray before = *files::read(other);
    ZRImageEffectModel empty;
    empty.applyConfigData(R"({"videoEffect": []})");
    upright.applyEffect(empty, halves(), record);
    upright.saveToPath(other, record);
    EXPECT_FALSE(results.back());
    EXPECT_EQ(files::read(other), before);
}

TEST_F(PictureEffectTest, TheSavedPictureIsWhatTheScreenShowedWithTheStickerMovedScaledAndTurned) {
    ZRLiveNotificationCenter centre;
    ui_kit::Services kit{folder.path() + "/images"};
    QImage picture(640, 640, QImage::Format_RGB32);
    const std::array quarters{QColor(Qt::red), QColor(Qt::blue), QColor(Qt::yellow), QColor(Qt::darkCyan)};
    // The index is row × 2 + column: (400, 100) gives 0 × 2 + 1, blue, and (100, 400) gives 1 × 2
    // + 0, yellow. Four different quarters make a wrong turn or mirroring visible.
    for (int y = 0; y < 640; ++y)
        for (int x = 0; x < 640; ++x)
            picture.setPixelColor(x, y, quarters[(y / 320) * 2 + x / 320]);
    QImage sticker(60, 40, QImage::Format_RGB32);
    sticker.fill(Qt::green);
    ASSERT_TRUE(sticker.save(folder.filePath("sticker.png")));

    // Through the picture engine, with an effect that turns the colours round.
    EXPECT_TRUE(files::write(theme + "/invert/invert.fsh",
                             "precision highp float; varying vec2 texCoord; uniform sampler2D tex1; uniform float "
                             "intensity; void main() { vec4 c = texture2D(tex1, texCoord); gl_FragColor = "
                             "vec4(mix(c.rgb, vec3(1.0) - c.rgb, intensity), 1.0); }"));
    // At strength 1 the shader inverts fully and at 0 it leaves the colour alone, so red (255, 0,
    // 0) becomes (0, 255, 255).
    EXPECT_TRUE(files::write(theme + "/invert/invert.json",
                             R"({"themeDisplayName": "反色", "videoEffect": [{"require": "oneSource", "fshPath":
                             "invert.fsh"}]})"));
    ZRImageKitEngine engine(QSizeF(320, 320), true);
    engine.applyEffect(ZRImageEffectModel("invert", theme), picture, {});
    ASSERT_EQ(engine.shownImage().size(), picture.size());
    EXPECT_GT(engine.shownImage().pixelColor(100, 100).green(), 200) << "red turned round is cyan";
    engine.applyRotateM_PI_2();
    // The order matters: a quarter turn followed by a mirroring differs from the same two steps
    // swapped.
    engine.applyFlip();
    engine.appendSoloResource({{"image", folder.filePath("sticker.png")},
                               {"width", 60},
                               {"height", 40},
                               {"centerX", 100},
                               {"centerY", 120},
                               {"scale", 1},
                               {"rotate", 0}});
    // Dragged, then scaled and turned by its handle, as a finger does.
    ResourceView& paster = *engine.resourceContainer()->paster(ResourceViewContainer::kFirstTag);
    paster.mainView()->touchBegan({100, 120});
    paster.mainView()->touchMoved({160, 150});
    paster.mainView()->touchEnded();
    // Read after the drag, because the handle has to be grabbed where it is now.
    const QPointF handle = paster.ctrlView()->center();
    paster.ctrlView()->touchBegan(handle);
    paster.ctrlView()->touchMoved(handle + QPointF(-10, 40));
    paster.ctrlView()->touchEnded();
    EXPECT_NE(paster.getResourceAngle(), 0);
    // Editing ends before the window is grabbed, since what is on screen is compared with the
    // saved file pixel by pixel.
    engine.resourceContainer()->setTheLastResourceNotEditing();

    // Declared after the engine, so the view is destroyed first and its scene never outlives the
    // engine it points to.
    QQuickView view;
    view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
    ui_kit::install(*view.engine());
    // Initial properties are applied when the root object is created, so they must be set before
    // setSource.
    view.setInitialProperties({{"engine", QVariant::fromValue(&engine)}});
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.setSource(QUrl("qrc:/qt/qml/Chengyutai/Creation/PictureEffectLayer.qml"));
    view.resize(320, 320);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QTest::qWait(200);
    // A grab is in device pixels and may be larger than 320 on a dense screen; scaling both images
    // to 320 lets the same coordinates be compared.
    const QImage shown = view.grabWindow().scaled(320, 320).convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(saveScreenshot(shown, "creation-sticker.png"));

    const QString path = folder.filePath("saved.png");
    bool saved = false;
    engine.saveToPath(path, [&](bool ok) { saved = ok; });
    ASSERT_TRUE(saved);
    const QImage written = QImage(path).scaled(320, 320).convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(saveScreenshot(written, "creation-sticker-saved.png"));
    int same = 0;
    int stickerPixels = 0;
    for (int y = 2; y < 320; y += 4)
        for (int x = 2; x < 320; x += 4) {
            const QColor a = shown.pixelColor(x, y);
            const QColor b = written.pixelColor(x, y);
            // Two samples count as the same when their red, green and blue differences add up to
            // less than 60, which leaves room for scaling and rounding.
            same += std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < 60;
            // None of the four quarters is pure green, before or after inversion, so an exact
            // match can only be the sticker. It also shows that the effect does not recolour it.
            stickerPixels += b == QColor(Qt::green);
        }
    // Every fourth pixel each way from 2 to 318 gives 80 × 80 = 6400 samples, of which more than
    // 6208 must match.
    EXPECT_GT(same, 80 * 80 * 97 / 100) << "all but the edges match";
    // At its original 60 by 40 points the sticker would cover about 2400 / 16 = 150 samples.
    EXPECT_GT(stickerPixels, 100) << "the sticker is in the saved picture";
    EXPECT_GT(written.pixelColor(20, 20).green(), 200) << "the filtered picture is what was saved";
}

} // namespace
