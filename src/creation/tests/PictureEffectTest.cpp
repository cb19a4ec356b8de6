#include "creation/picture/ZRImageEffectModel.h"
#include "creation/picture/ZRImageKitEngine.h"
#include "platform/Files.h"
#include "tests/support/PlatformTest.h"

#include <QJsonDocument>

namespace {

/// A renderer that turns a configured picture's colours round, so that a save shows whether it was used; with an
/// empty list of filters it renders nothing, as the engine does.
class InvertingRenderer : public PictureRenderer {
public:
    void load(const QImage& picture, const std::optional<QJsonObject>& configuration) override {
        picture_ = picture;
        configuration_ = configuration;
        intensity = 1;
    }
    bool hasConfiguration() const override { return configuration_.has_value(); }
    QImage capture() override {
        if (!configuration_ || configuration_->value("filterInfo").toArray().isEmpty())
            return {};
        QImage inverted = picture_.convertToFormat(QImage::Format_RGB32);
        inverted.invertPixels();
        return inverted;
    }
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
        EXPECT_TRUE(files::write(theme + "/glow/glow.fsh", "void main() {}"));
        EXPECT_TRUE(files::write(theme + "/glow/icon-glow.png", "png"));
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
    EXPECT_EQ(results, std::vector<bool>{false});
    engine.saveToPath({}, record);
    EXPECT_EQ(results.size(), 1u) << "without a path nothing is called";

    // An effect without a configuration saves the picture as given, turned twice: a half turn.
    ZRImageEffectModel plain;
    engine.applyEffect(plain, halves(), record);
    engine.applyRotateM_PI_2();
    engine.applyRotateM_PI_2();
    engine.saveToPath(path, record);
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

} // namespace
