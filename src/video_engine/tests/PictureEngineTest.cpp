/*
 * Drives the shared picture engine through whole runs: a photo and a JSON configuration go in, and
 * the captures, the links between nodes and the frames reaching a probe view are checked. The
 * fixture writes a shader and a curve file to a temporary folder, and the configuration names them
 * by path. The engine is one object shared by the tests, so a run cleans it, sets the pictures,
 * sets the configuration and then fires it, and the teardown cleans it again. The display view is
 * set before the clean and is expected to stay in use after it.
 */
#include "media_edit/tests/TestMedia.h"
#include "video_engine/player/QNTVBPictureEngine.h"
#include "video_engine/tests/EngineFixture.h"

#include <QJsonDocument>
#include <QTemporaryDir>

namespace {

/// A photo whose top half is red and bottom half blue, and a curve that takes every level to white.
class PictureEngineTest : public testing::Test {
protected:
    PictureEngineTest() {
        QFile shader(folder.filePath("curve.fsh"));
        EXPECT_TRUE(shader.open(QIODevice::WriteOnly));
        shader.write("precision highp float; varying vec2 texCoord; uniform sampler2D tex1; uniform sampler2D tex2; "
                     "uniform float intensity; void main() { vec4 c = texture2D(tex1, texCoord); vec3 curved = "
                     "vec3(texture2D(tex2, vec2(c.r, 0.5)).r, texture2D(tex2, vec2(c.g, 0.5)).g, texture2D(tex2, "
                     "vec2(c.b, 0.5)).b); gl_FragColor = vec4(mix(c.rgb, curved, intensity), 1.0); }");
        shader.close();
        // Big-endian: version 1, four curves; the composite lifts everything to 255, the channels are straight.
        QByteArray curve;
        // Appends a 16-bit number, high byte first: word(255) adds the bytes 0x00 and 0xFF.
        const auto word = [&](int value) { curve.append(char(value >> 8)).append(char(value & 0xFF)); };
        word(1);
        word(4);
        // After the point count come pairs of output and input level: output 255 at input 0, then
        // output 255 at input 255, a flat line at white.
        word(2), word(255), word(0), word(255), word(255);
        for (int channel = 0; channel < 3; ++channel)
            word(2), word(0), word(0), word(255), word(255);
        QFile acv(folder.filePath("white.acv"));
        EXPECT_TRUE(acv.open(QIODevice::WriteOnly));
        acv.write(curve);
        photo = QImage(40, 30, QImage::Format_ARGB32);
        photo.fill(QColor(200, 0, 0));
        for (int y = 15; y < 30; ++y)
            for (int x = 0; x < 40; ++x)
                photo.setPixelColor(x, y, QColor(0, 0, 200));
    }
    // Runs before the members are destroyed, so the engine is cleaned while the temporary folder
    // and its files still exist.
    void TearDown() override { engine.clean(); }

    QJsonObject configuration() const {
        // The two-argument arg() fills both places in one pass, so a percent sign in the first
        // path is not taken for a placeholder.
        return QJsonDocument::fromJson(QStringLiteral(R"({"filterInfo": [{"require": "twoSource", "fshPath": "%1",
            "source1": {"acvPath": "%2"}}]})")
                                           .arg(folder.filePath("curve.fsh"), folder.filePath("white.acv"))
                                           .toUtf8())
            .object();
    }

    QTemporaryDir folder;
    QImage photo;
    QNTVBPictureEngine& engine = QNTVBPictureEngine::sharedPictureEngine();
};

} // namespace

TEST_F(PictureEngineTest, aCurveFollowsTheStrengthAndIsCapturedUprightAtFullSize) {
    auto display = makeNode<Probe>();
    engine.setDisplayView(display);
    engine.clean();
    engine.setSourcePictures({QNTVBPicture::create(photo, engine.graph())});
    engine.setConfiguration(configuration());
    engine.fireInTheHole();
    ASSERT_EQ(engine.filters().size(), 1U);
    EXPECT_EQ(engine.inputSize(), QSizeF(40, 30));
    const QImage full = engine.capture();
    ASSERT_EQ(full.size(), QSize(40, 30));
    // The photo has no red at this point, so a high red can come only from the curve.
    EXPECT_GT(full.pixelColor(20, 25).red(), 240);
    engine.setToneCurveIntensity(0);
    const QImage none = engine.capture();
    // Upright: the top row is the photo's red one.
    EXPECT_TRUE(media_edit::testing::near(none.pixelColor(20, 2), QColor(200, 0, 0)));
    EXPECT_TRUE(media_edit::testing::near(none.pixelColor(20, 27), QColor(0, 0, 200)));
    engine.setToneCurveIntensity(0.5);
    const QImage half = engine.capture();
    // Mixing the photo's red of 0 with the curve's 255 at strength 0.5 gives about 128.
    EXPECT_NEAR(half.pixelColor(20, 27).red(), 128, 12);
    EXPECT_GT(onContext([&] { return display->frames(); }), 2);
    // Cleaning up leaves no effect and forgets the size.
    engine.clean();
    EXPECT_TRUE(engine.capture().isNull());
    EXPECT_EQ(engine.inputSize(), QSizeF(0, 0));
}

TEST_F(PictureEngineTest, withoutFiltersThePhotoGoesStraightToTheViewAndLinkInfoLeavesTheChainOut) {
    auto display = makeNode<Probe>();
    engine.setDisplayView(display);
    engine.clean();
    auto picture = QNTVBPicture::create(photo, engine.graph());
    engine.setSourcePictures({picture});
    engine.setConfiguration({});
    engine.fireInTheHole();
    EXPECT_EQ(picture->targets(), std::vector<std::shared_ptr<QNTVBGPUInput>>{display});
    engine.clean();
    picture = QNTVBPicture::create(photo, engine.graph());
    engine.setSourcePictures({picture});
    QJsonObject linked = configuration();
    linked.insert("linkInfo", QJsonArray{1});
    engine.setConfiguration(linked);
    engine.fireInTheHole();
    // The filter is still built although nothing is linked behind it; this check also guards the
    // index on the next line.
    ASSERT_EQ(engine.filters().size(), 1U);
    EXPECT_TRUE(engine.filters()[0]->targets().empty());
}
