#include "tests/support/Waiting.h"
#include "ui_kit/UiKit.h"
#include "ui_kit/art/ArtCatalogue.h"

#include <QDirIterator>
#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QRegularExpression>
#include <gmock/gmock.h>

namespace {

TEST(Art, NamedSeriesHaveAPictureForEveryMember) {
    struct Case {
        QString name;
        QString expected;
    };
    const Case cases[] = {
        {art::verificationBadge(1, false, false), "ZRLiveYellowVSmall"},
        {art::verificationBadge(1, true, true), "ZRLiveYellowVBigWhiteBorder"},
        {art::verificationBadge(2, false, true), "ZRLiveRedVSmallWhiteBorder"},
        {art::verificationBadge(2, true, false), "ZRLiveRedVBig"},
        {art::verificationBadge(0, true, true), ""},
        {art::verificationBadge(3, false, false), ""},
        {art::levelBand(1), "ZRLivelv1"},
        {art::levelBand(10), "ZRLivelv1"},
        {art::levelBand(11), "ZRLivelv2"},
        {art::levelBand(60), "ZRLivelv6"},
        {art::levelBand(500), "ZRLivelv6"},
        {art::gradeBadge(0), "v1"},
        {art::gradeBadge(37), "v37"},
        {art::rankMedal(3), "ZRRank3"},
        {art::rankMedal(4), ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.name, c.expected);
        if (!c.expected.isEmpty()) {
            EXPECT_TRUE(art::has(c.name)) << c.name.toStdString();
        }
    }
    for (int level = 1; level <= 100; ++level)
        EXPECT_TRUE(art::has(art::gradeBadge(level))) << level;
    for (int frame = 1; frame <= 42; ++frame)
        EXPECT_TRUE(art::has(QStringLiteral("ZRGiftBG_%1").arg(frame))) << frame;
    for (const char* colour : {"red", "blue", "green", "ice", "lemon", "lv"})
        EXPECT_TRUE(art::has(QStringLiteral("ZRLike_") + colour)) << colour;
}

TEST(Art, PicturesDrawAtTheAskedSizeAndAMissingNameHasNone) {
    const QImage badge = art::image("ZRLiveRedVBig", QSize(72, 72));
    EXPECT_EQ(badge.size(), QSize(72, 72));
    EXPECT_GT(qAlpha(badge.pixel(36, 36)), 200); // drawn, not blank
    EXPECT_EQ(qAlpha(badge.pixel(0, 0)), 0);     // round, so the corner stays clear

    EXPECT_EQ(art::image("ZREmptyList", QSize(100, 100)).size(), QSize(100, 80)); // its own shape kept
    EXPECT_FALSE(art::has("ZRNoSuchPicture"));
    EXPECT_FALSE(art::has("../ZRUserDefault"));
    EXPECT_TRUE(art::image("ZRNoSuchPicture", QSize(10, 10)).isNull());
    EXPECT_EQ(art::url("ZRUserDefault"), QUrl("image://art/ZRUserDefault"));
}

QStringList caught;

void catchMessage(QtMsgType, const QMessageLogContext&, const QString& message) {
    caught << message;
}

TEST(Art, AViewThatAsksForANameWithNoPictureWarns) {
    // Test programs fail a test on any QML warning, so this one listens in itself for a moment.
    QQmlEngine engine;
    ui_kit::install(engine);
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Chengyutai.UiKit\nItem {\n"
                      "    ArtImage { width: 20; height: 20; artName: \"ZRNoSuchPicture\" }\n"
                      "    ArtImage { width: 20; height: 20; artName: \"ZRUserDefault\" }\n}\n",
                      QUrl("qrc:/probe.qml"));
    caught.clear();
    const QtMessageHandler previous = qInstallMessageHandler(catchMessage);
    std::unique_ptr<QObject> probe(component.create());
    drainEvents();
    qInstallMessageHandler(previous);
    ASSERT_TRUE(probe) << component.errorString().toStdString();
    // A warning from QML itself, of the kind that fails the test that caused it; none for the picture that exists.
    const std::string said = caught.join('\n').toStdString();
    EXPECT_THAT(said,
                testing::HasSubstr("QML ArtImage: Failed to get image from provider: image://art/ZRNoSuchPicture"));
    EXPECT_THAT(said, testing::Not(testing::HasSubstr("ZRUserDefault")));
}

/// Whether a picture of that name is anywhere in the tree: drawn below a module's art/ or generated into the build.
/// With `prefix`, whether any picture's name starts with it (a view that builds names of a series).
bool pictureExists(const QString& name, bool prefix = false) {
    if (!prefix && art::has(name))
        return true;
    const QString rest = prefix ? QStringLiteral("*") : QString();
    for (const QString& root :
         {QStringLiteral(CHENGYUTAI_SOURCE_DIR "/src"), QStringLiteral(CHENGYUTAI_BINARY_DIR "/src")})
        for (QDirIterator it(root, {name + rest + ".svg", name + rest + ".png"}, QDir::Files,
                             QDirIterator::Subdirectories);
             it.hasNext();)
            if (it.next().contains("/art/"))
                return true;
    return false;
}

TEST(Art, EveryPictureThatTheCodeNamesExists) {
    // Views name pictures through properties ending in artName, iconName, imageName or placeholder (any case); C++
    // through the art functions. Each literal on such a line is a name. A property read off another object
    // ("rules.placeholder : ...", inside a condition) binds nothing.
    const QRegularExpression qmlLine(
        R"((?<![.\w])\w*(?:[aA]rtName|[iI]conName|[iI]mageName|[pP]laceholder)\s*:\s*(.+)$)",
        QRegularExpression::MultilineOption);
    const QRegularExpression cppCall(R"(\bart::(?:url|image|has|path)\(\s*(?:QStringLiteral\()?u?"([^"]+)\")");
    // A literal followed by "+" starts the names of a series.
    const QRegularExpression literal(R"re("([^"]*)"(\s*\+)?)re");
    QStringList missing;
    int named = 0;
    for (QDirIterator it(CHENGYUTAI_SOURCE_DIR "/src", {"*.qml", "*.cpp", "*.h"}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString file = it.next();
        if (file.contains("/tests/"))
            continue;
        QFile source(file);
        ASSERT_TRUE(source.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(source.readAll());
        QList<std::pair<QString, bool>> names; // a name, and whether it only starts names
        if (file.endsWith(".qml")) {
            for (auto line = qmlLine.globalMatch(text); line.hasNext();)
                for (auto name = literal.globalMatch(line.next().captured(1)); name.hasNext();) {
                    const auto match = name.next();
                    names.append({match.captured(1), match.hasCaptured(2)});
                }
        } else {
            for (auto call = cppCall.globalMatch(text); call.hasNext();)
                names.append({call.next().captured(1), false});
        }
        for (const auto& [name, prefix] : std::as_const(names)) {
            if (name.isEmpty())
                continue;
            ++named;
            if (!pictureExists(name, prefix))
                missing << name + " in " + file.section('/', -3);
        }
    }
    EXPECT_GT(named, 5); // the scan does find the names
    EXPECT_THAT(missing, testing::IsEmpty());
}

} // namespace

namespace {

TEST(Art, AMemberWithoutAnAvatarIsThePersonSilhouetteWhicheverDefaultAScreenNames) {
    // Rooms, chats and envelopes name the icon default for a member's picture; it is the avatar's silhouette.
    const QImage silhouette = art::image("ZRUserDefault", {64, 64});
    ASSERT_FALSE(silhouette.isNull());
    EXPECT_EQ(art::image("ZRIconImageDefault", {64, 64}), silhouette);
}

} // namespace
