/*
 * Checks settings, the application environment, links and pushes, text tools and analytics reports
 * by what comes out at their edges: return values, signals, stored keys, opened screens and sent
 * events. Tests on the Shell fixture get a temporary folder, a controllable platform and a
 * notification centre; the Texts and Analytics groups need none of these. Settings tests start
 * from one good text and spoil a piece of it. The link and analytics tests pass in a recorder, run
 * the calls, then compare the recorded lists in order.
 */
#include "shell/AnalyticsEvents.h"
#include "shell/JumpRouter.h"
#include "shell/QNTColor.h"
#include "shell/QNTString.h"
#include "shell/ServerSettings.h"
#include "shell/ZRLiveAppEnvironment.h"
#include "shell/ZRLiveNotificationCenter.h"
#include "shell/ZRLiveTool.h"
#include "shell/ZRUmeng.h"
#include "tests/support/PlatformTest.h"
#include "tests/support/RecordingNavigation.h"

#include <QSignalSpy>

namespace {

// 64 characters, each a hex digit, which is what a key needs to load. The bad rows below break one
// of the two conditions at a time.
const QByteArray kKey = QByteArray(64, 'a');

// A settings text that loads without error. What extra holds comes after the [links] section, so
// its keys belong there unless it opens a section of its own.
QByteArray settingsText(const QByteArray& extra = {}) {
    QByteArray text = "[servers]\napi=http://127.0.0.1:1/\npay=http://127.0.0.1:1\nupload=http://127.0.0.1:1\n"
                      "playback=http://127.0.0.1:1\ncdn=http://127.0.0.1:1\n[keys]\n";
    for (const char* name : {"secdata", "signin", "pay", "payseal", "redpacket"})
        text += QByteArray(name) + "=" + kKey + "\n";
    text += "qrtauth=" + QByteArray(32, 'B') + "\n[analytics]\nappkey=" + QByteArray(24, 'c') +
            "\n[links]\nschemes=chengyutai, weixin\n";
    return text + extra;
}

class Shell : public PlatformTest {
protected:
    // Replaces a file of the same name, since WriteOnly truncates. The file closes on leaving the
    // function, so the returned path can be loaded at once.
    QString writeSettings(const QByteArray& text, const QString& name = "release.ini") {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return file.fileName();
    }

    // Tests spy on its signals. The code under test finds it without being handed it, so it has to
    // exist before that code runs.
    ZRLiveNotificationCenter centre;
};

} // namespace

TEST_F(Shell, SettingsAreReadAndABadOneIsNamedInOneLine) {
    QString error;
    const auto settings = ServerSettings::load(writeSettings(settingsText()), &error);
    ASSERT_TRUE(settings) << error.toStdString();
    // The slash that ends the address in the text is gone after loading.
    EXPECT_EQ(settings->api, QUrl("http://127.0.0.1:1"));
    EXPECT_EQ(settings->keys.payseal, kKey);
    // Written in capitals and read back in small letters.
    EXPECT_EQ(settings->qrtAuthSecret, QString(32, 'b'));
    EXPECT_EQ(settings->applicationSchemes, QStringList({"chengyutai", "weixin"}));

    // Each row swaps one piece of the good text, so a failure can only come from that piece. The
    // secdata row keeps 64 characters but ends in "g", which tests the digits; the redpacket row
    // has 62 good digits, which tests the length. The last row leaves "file, weixin": one bad
    // scheme fails the load even beside a good one.
    const struct {
        QByteArray from, to;
        const char* named;
    } bad[] = {
        {"api=http://127.0.0.1:1/", "api=ftp://host", "servers/api"},
        {"api=http://127.0.0.1:1/", "api=", "servers/api"},
        {"secdata=" + kKey, "secdata=" + kKey.left(63) + "g", "keys/secdata"},
        {"redpacket=" + kKey, "redpacket=" + kKey.left(62), "keys/redpacket"},
        {"schemes=chengyutai", "schemes=file", "links/schemes"},
    };
    for (const auto& c : bad) {
        // Cleared so that the message of the row before can't satisfy this row's check.
        error.clear();
        QByteArray text = settingsText();
        text.replace(c.from, c.to);
        EXPECT_FALSE(ServerSettings::load(writeSettings(text), &error)) << c.to.constData();
        EXPECT_TRUE(error.contains(c.named)) << error.toStdString();
        EXPECT_FALSE(error.contains('\n'));
    }
    EXPECT_FALSE(ServerSettings::load(folder.filePath("missing.ini"), &error));
    EXPECT_TRUE(error.contains("missing.ini"));
}

TEST_F(Shell, SettingsFolderNeedsTheReleaseFileAndChecksTheOthers) {
    QString error;
    // The folder is still empty here, so the release file is missing.
    EXPECT_FALSE(loadSettingsFolder(folder.path(), &error));
    writeSettings(settingsText());
    const auto modes = loadSettingsFolder(folder.path(), &error);
    ASSERT_TRUE(modes);
    EXPECT_EQ(modes->size(), 1u);

    // The good release.ini is still in the folder, so the broken neighbour alone makes the load
    // fail.
    writeSettings("[servers]\napi=nothing\n", "dev.ini");
    EXPECT_FALSE(loadSettingsFolder(folder.path(), &error));
    EXPECT_TRUE(error.contains("dev.ini"));
}

TEST_F(Shell, TokensLiveInTheSecretStoreOnly) {
    QString error;
    ZRLiveAppEnvironment environment(
        {{BuildMode::Release, *ServerSettings::load(writeSettings(settingsText()), &error)}}, "1.0.0");
    ASSERT_TRUE(environment.saveAccessToken("YWJj==", "cmVm"));
    EXPECT_EQ(platform.secrets.value("kAccessToken"), "YWJj==");
    // The same key must stay unset in the ordinary defaults, which would keep the token outside
    // the secret store.
    EXPECT_FALSE(ZRUserDefaultTool::getObjectFor("kAccessToken").isValid());
    EXPECT_EQ(environment.refreshToken(), "cmVm");

    // Saving empty tokens succeeds and clears both. One is checked through the environment and the
    // other in the store itself.
    ASSERT_TRUE(environment.saveAccessToken({}, {}));
    EXPECT_TRUE(environment.accessToken().isEmpty());
    EXPECT_TRUE(platform.secrets.value("kRefreshToken").isEmpty());
}

TEST_F(Shell, OnlineSwitchFollowsTheConfigurationAndIsKeptPerVersion) {
    QString error;
    ZRLiveAppEnvironment environment(
        {{BuildMode::Release, *ServerSettings::load(writeSettings(settingsText()), &error)}}, "1.0.0");
    QSignalSpy online(&centre, &ZRLiveNotificationCenter::appOnline);
    EXPECT_FALSE(environment.isAppVersionOnline());

    ServerConfiguration configuration;
    configuration.isOnline = true;
    environment.applyConfiguration(configuration);
    EXPECT_EQ(online.count(), 1);
    // The version is part of the key, so the switch set for 1.0.0 says nothing about another
    // version.
    EXPECT_TRUE(ZRUserDefaultTool::isKeyOn("kAppVersion1.0.0Online"));

    configuration.isOnline = false;
    environment.applyConfiguration(configuration);
    EXPECT_FALSE(environment.isAppVersionOnline());
    // Going offline turns the switch off without a signal, so the count stays at the one from
    // going online.
    EXPECT_EQ(online.count(), 1);
}

// Walks through a refused fix, a granted one, a failed place lookup and two overlapping requests.
// The steps share one environment, and the later ones rely on the address left by the earlier
// ones.
TEST_F(Shell, ALocationFixGivesCoordinatesAndTheCityOrElseTheProvince) {
    QString error;
    ZRLiveAppEnvironment environment(
        {{BuildMode::Release, *ServerSettings::load(writeSettings(settingsText()), &error)}}, "1.0.0");
    Location& location = platform.location;
    // The answers come one after another from the event loop.
    const auto settle = [] {
        // One pass may deliver only the first answer of the chain, so the queue is drained six
        // times.
        for (int pass = 0; pass < 6; ++pass)
            drainEvents();
    };
    location.fix = Location::Fix{121.5, 31.25};
    location.places = QList<Location::Place>{{"", "上海市"}};
    // Refused, the position stays unknown to the application.
    platform.permissions.setStatus(Permissions::Kind::Location, Permissions::Status::Denied);
    environment.startLocationFix();
    settle();
    EXPECT_TRUE(environment.address().isEmpty());
    EXPECT_TRUE(environment.longitude().isEmpty());
    platform.permissions.setStatus(Permissions::Kind::Location, Permissions::Status::Granted);
    environment.startLocationFix();
    settle();
    EXPECT_EQ(environment.longitude(), "121.500000");
    EXPECT_EQ(environment.latitude(), "31.250000");
    EXPECT_EQ(environment.address(), "上海市") << "no city: the province";

    // A failed place lookup keeps the place; only the latest of two fixes counts.
    location.places.reset();
    location.fix = Location::Fix{120, 30};
    environment.startLocationFix();
    settle();
    // The coordinates follow the new fix although its place lookup failed, so position and address
    // are updated separately.
    EXPECT_EQ(environment.longitude(), "120.000000");
    EXPECT_EQ(environment.address(), "上海市");
    location.places = QList<Location::Place>{{"杭州市", "浙江省"}};
    // Answers now wait for deliverHeld, so the second request below starts while the first is
    // still open.
    location.holdAnswers = true;
    environment.startLocationFix();
    settle();
    location.fix = Location::Fix{116.4, 39.9};
    location.places = QList<Location::Place>{{"北京市", "北京市"}};
    environment.startLocationFix();
    settle();
    // Delivered twice with a settle between, so that an answer held only after the first round
    // gets out as well.
    location.deliverHeld();
    settle();
    location.deliverHeld();
    settle();
    // The earlier request would have given 杭州市 and 120; neither may overwrite the later one.
    EXPECT_EQ(environment.address(), "北京市");
    EXPECT_EQ(environment.longitude(), "116.400000");
}

TEST_F(Shell, LinksBeforeSignInAreHeldAndOpenedAfter) {
    RecordingNavigation navigation;
    navigation.ready = false;
    JumpRouter router({"chengyutai"});
    router.setNavigation(&navigation);
    QSignalSpy closing(&centre, &ZRLiveNotificationCenter::closeCurrentLive);

    // Two links arrive while the navigation isn't ready. The second replaces the first, so user
    // 1001 is never opened.
    router.jumpToDetailViewControllerWithType({.type = Jump::User, .dataStr = "1001"});
    router.jumpToDetailViewControllerWithType({.type = Jump::Live, .dataStr = "42"});
    EXPECT_TRUE(navigation.names.isEmpty());
    router.jumpIfNeeded();
    EXPECT_TRUE(navigation.names.isEmpty()) << "still signed out";

    navigation.ready = true;
    router.jumpIfNeeded();
    EXPECT_EQ(navigation.names, QStringList{"live 42"}) << "only the latest link is kept";
    // The spy has watched from the start, so a count of one also shows that the attempt made while
    // signed out closed nothing.
    EXPECT_EQ(closing.count(), 1);
    // Following a held link uses it up: a second call opens nothing.
    router.jumpIfNeeded();
    EXPECT_EQ(navigation.names.size(), 1);
}

TEST_F(Shell, LinksOpenTheirScreensAndOnlySafeAddressesLeaveTheApplication) {
    RecordingNavigation navigation;
    JumpRouter router({"chengyutai"});
    router.setNavigation(&navigation);

    // An empty opened means that no screen may open. Message numbers count from one and screens
    // from zero, so "3" opens "messages 2", while "6" has a screen of its own and "9" has none. A
    // topic is wrapped in "#" on its way to the going-live screen.
    const struct {
        Jump jump;
        QString opened;
    } cases[] = {
        {{.type = Jump::Photo}, "photo rank"},
        {{.type = Jump::Photo, .dataStr = "7"}, "photo 7"},
        {{.type = Jump::Messages, .dataStr = "3"}, "messages 2"},
        {{.type = Jump::Messages, .dataStr = "6"}, "blacklist"},
        {{.type = Jump::Messages, .dataStr = "9"}, ""},
        {{.type = Jump::GoingLive, .topic = "夏天"}, "going live #夏天#"},
        {{.type = 0, .dataStr = "https://example.org/a?b=1"}, "web https://example.org/a?b=1"},
        {{.type = 0, .dataStr = "javascript:alert(1)"}, ""},
        {{.type = 0, .dataStr = "file:///etc/passwd"}, ""},
        {{.type = 12, .dataStr = "https://example.org"}, ""},
    };
    for (const auto& c : cases) {
        navigation.names.clear();
        router.jumpToDetailViewControllerWithType(c.jump);
        // value(0) gives the empty text for an empty list, so rows that open nothing need no case
        // of their own.
        EXPECT_EQ(navigation.names.value(0), c.opened) << c.jump.dataStr.toStdString();
    }

    // Choices are separated by "||". The file address and the command text are passed over, and
    // the third choice, whose scheme the router was given, goes out.
    router.jumpToDetailViewControllerWithType(
        {.type = Jump::External, .dataStr = "file:///bin/sh||sh -c reboot||chengyutai://jump?t=1"});
    router.jumpToDetailViewControllerWithType({.type = Jump::External, .dataStr = "HTTPS://example.org/x"});
    // This router was built with "chengyutai" alone, so "weixin" is refused here even though the
    // settings text above lists it.
    router.jumpToDetailViewControllerWithType({.type = Jump::External, .dataStr = "weixin://pay"});
    EXPECT_EQ(navigation.external, QStringList({"chengyutai://jump?t=1", "https://example.org/x"}));
}

TEST_F(Shell, PushPayloadsBecomeJumps) {
    // Type and data may come as numbers or as text. The number 1001 becomes "1001", while a type
    // such as "x" that isn't a number gives no jump at all.
    EXPECT_EQ(JumpRouter::handlePushInfo({{"t", 3}, {"d", 1001}}), (Jump{.type = 3, .dataStr = "1001"}));
    EXPECT_EQ(JumpRouter::handlePushInfo({{"t", "5"}, {"d", "abc"}}), (Jump{.type = 5, .dataStr = "abc"}));
    EXPECT_FALSE(JumpRouter::handlePushInfo({{"t", "x"}}));
    EXPECT_FALSE(JumpRouter::handlePushInfo({}));
}

// Pairs are cut at "&" first and then at their first "=", so the token keeps its closing "==" and
// the two "%3D" before them decode to two more. A part without "=" is its own value. "bad" ends in
// the middle of a UTF-8 character and "%zz" is no valid escape, so both are dropped, which leaves
// five.
TEST(Texts, QueriesSplitAtTheFirstEquals) {
    const auto query =
        QNTString::parseQuery("token=YWJjZA%3D%3D==&url=https://h/p?a=1&b=2&flag&bad=%E6%BE&%zz=1&name=%E6%BE%84");
    EXPECT_EQ(query.value("token"), "YWJjZA====");
    EXPECT_EQ(query.value("url"), "https://h/p?a=1");
    EXPECT_EQ(query.value("b"), "2");
    EXPECT_EQ(query.value("flag"), "flag");
    EXPECT_EQ(query.value("name"), "澄");
    EXPECT_FALSE(query.contains("bad"));
    EXPECT_EQ(query.size(), 5);
}

TEST(Texts, SmallTextTools) {
    EXPECT_EQ(QNTString::MD5String("ZRLiveLoginUser").size(), 32);
    EXPECT_EQ(QNTString::MD5String(""), "d41d8cd98f00b204e9800998ecf8427e");
    // Eleven digits starting with 1, alone or after 86 or +86. The refused ones start with 2, are
    // one digit short, one too long, or end in a letter.
    for (const char* phone : {"13800138000", "+8613800138000", "8613800138000"})
        EXPECT_TRUE(QNTString::isPhoneNumber(phone)) << phone;
    for (const char* phone : {"", "23800138000", "1380013800", "138001380001", "1380013800a"})
        EXPECT_FALSE(QNTString::isPhoneNumber(phone)) << phone;
    EXPECT_EQ(QNTString::ZRStringCount("ab澄"), 2);
    EXPECT_EQ(QNTString::rmbStringWith("1234567.50"), "1,234,567.50");
    EXPECT_EQ(QNTString::rmbStringWith("999"), "999");
    // A zero amount loses its decimals, whereas 1234567.50 above keeps both.
    EXPECT_EQ(QNTString::rmbStringWith("0.00"), "0");
    EXPECT_EQ(QNTString::rmbStringWith(""), "0");
    EXPECT_EQ(QNTColor::ZRColorWithHexCode("#3A3A3F"), QColor(0x3a, 0x3a, 0x3f));
    // Three digits are the short form, each standing for a doubled one. With eight digits the last
    // two are the alpha: 80 in hex is 128. Five digits fit no form.
    EXPECT_EQ(QNTColor::ZRColorWithHexCode("fff"), QColor(Qt::white));
    EXPECT_EQ(QNTColor::ZRColorWithHexCode("ff000080"), QColor(255, 0, 0, 128));
    EXPECT_FALSE(QNTColor::ZRColorWithHexCode("#12345").isValid());
    EXPECT_FALSE(QNTColor::ZRColorWithHexCode("#ggg").isValid());
    // Half of 255 is 127.5, which rounds up to 128.
    EXPECT_EQ(QNTColor::ZRRGBAColorWithSameNum(51, 0.5), QColor(51, 51, 51, 128));
    EXPECT_EQ(QNTImage::imageWithColor(Qt::red).pixelColor(0, 0), QColor(Qt::red));
}

TEST(Texts, CountsInTenThousandsAndHundredMillions) {
    // The unit is chosen from the count before rounding. 99999999 is still below the step to 亿, so
    // 9999.9999 rounds to "10000.0万" and, without decimals, to "10000万". 1234567 is 123.4567 in 万:
    // "123.5万" as a plain count, "123万" as likes.
    const struct {
        qint64 count;
        const char *plain, *likes;
    } cases[] = {
        {-5, "0", "0"},
        {9999, "9999", "9999"},
        {12345, "1.2万", "12345"},
        {123456, "12.3万", "12.3万"},
        {1234567, "123.5万", "123万"},
        {99999999, "10000.0万", "10000万"},
        {150000000, "1.5亿", "1.5亿"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ZRLiveTool::getNumWith(c.count), QString::fromUtf8(c.plain)) << c.count;
        EXPECT_EQ(ZRLiveTool::getZanNumWith(c.count), QString::fromUtf8(c.likes)) << c.count;
    }
}

TEST_F(Shell, TimesAreToldRelativeToTheClock) {
    const double now = platform.clock.secondsSince1970();
    const auto at = [&](double minutesAgo) { return now - minutesAgo * 60; };
    // Formats the same moment in the machine's own time zone, so the expected dates hold wherever
    // the test runs.
    const auto local = [&](double minutesAgo, const char* format) {
        return QDateTime::fromMSecsSinceEpoch(qint64(at(minutesAgo) * 1000)).toString(format);
    };
    EXPECT_EQ(ZRLiveTool::convertTime(0), "");
    // A moment ten minutes ahead of the clock reads like one that has just passed.
    EXPECT_EQ(ZRLiveTool::convertTime(now + 600), "刚刚");
    EXPECT_EQ(ZRLiveTool::convertTime(at(0.5)), "刚刚");
    EXPECT_EQ(ZRLiveTool::convertTime(at(5)), "5分钟前");
    // 3000 minutes are 50 hours, which is past yesterday at any time of day. 50000 minutes are
    // about 35 days and add the time; 600000 are more than a year and add the year as well.
    EXPECT_EQ(ZRLiveTool::convertTime(at(3000)), local(3000, "MM-dd"));
    EXPECT_EQ(ZRLiveTool::convertTime(at(50000)), local(50000, "MM-dd HH:mm"));
    EXPECT_EQ(ZRLiveTool::convertTime(at(600000)), local(600000, "yyyy-MM-dd HH:mm"));

    // Moves only the platform's clock; the same moment then reads as ten minutes old.
    advance(10min);
    EXPECT_EQ(ZRLiveTool::convertTime(now), "10分钟前");
}

TEST_F(Shell, IdentitiesNeverRepeatAndRandomNumbersStayInRange) {
    QSet<QString> seen;
    for (int i = 0; i < 50; ++i)
        seen.insert(QNTMath::buildIdentity());
    EXPECT_EQ(seen.size(), 50);
    QSet<int> drawn;
    for (int i = 0; i < 200; ++i) {
        const int n = QNTMath::getRandomNumberFrom(3, 5);
        ASSERT_TRUE(n >= 3 && n <= 5);
        drawn.insert(n);
    }
    // Missing one of three values in 200 even draws is far rarer than one in a billion, so this
    // doesn't fail by chance.
    EXPECT_EQ(drawn.size(), 3);
}

TEST_F(Shell, TipsGoToTheNotificationCentre) {
    QSignalSpy tips(&centre, &ZRLiveNotificationCenter::tipRequested);
    ZRLiveTool::showTips("请填写正确手机号码", 1s);
    // An empty text must raise no signal, which is why one tip is counted after two calls.
    ZRLiveTool::showTips("");
    ASSERT_EQ(tips.count(), 1);
    EXPECT_EQ(tips.at(0).at(0).toString(), "请填写正确手机号码");
}

TEST(Analytics, CountedEventsAddTheirNumberAndTheChannelHasADefault) {
    QList<AnalyticsEvent> sent;
    // The static calls below find this instance by themselves. The sink writes into sent by
    // reference, so sent is declared first and outlives it.
    const ZRUmeng umeng(QString(24, 'c'), "1.0.0", [&](const AnalyticsEvent& event) { sent << event; });
    const QMap<QString, QString> attributes{{"page", "AudienceRoom"}, {"__ct__", "old"}};

    ZRUmeng::umengEvent("UserInRoom", attributes, 42);
    ZRUmeng::umengEvent("LiveLockScreen");
    ZRUmeng::umengConsume("17", 2, 10);

    EXPECT_EQ(attributes.value("__ct__"), "old");
    // One counted event, one plain event, and two reports from the single umengConsume call.
    ASSERT_EQ(sent.size(), 4);
    EXPECT_EQ(sent[0].attributes, (QMap<QString, QString>{{"page", "AudienceRoom"}, {"__ct__", "42"}}));
    EXPECT_EQ(sent[1], (AnalyticsEvent{.name = "LiveLockScreen"}));
    EXPECT_EQ(sent[2].kind, AnalyticsEvent::Kind::Buy);
    EXPECT_EQ(sent[3].kind, AnalyticsEvent::Kind::Use);
    EXPECT_EQ(sent[3].attributes.value("item"), "17");
    EXPECT_EQ(ZRUmeng::chancel(), "App Store");
    EXPECT_EQ(ZRUmeng::appKey(), QString(24, 'c'));
}

TEST(Analytics, TheVocabularyNamesItsEventsAndValues) {
    QList<AnalyticsEvent> sent;
    const ZRUmeng umeng(QString(24, 'c'), "1.0.0", [&](const AnalyticsEvent& event) { sent << event; });
    analytics::signInSucceeded(analytics::SignIn::WeChat);
    analytics::appleCharge(analytics::PurchaseOutcome::Bought, "60金币", 6, 60);
    analytics::userInRoom(analytics::RoomType::Audience, 90);
    analytics::likesOnPictureDetail(0);
    // Five calls' worth of intent isn't the measure here: the charge alone sends two reports, its
    // outcome and the recharge, and zero likes send none. That makes 1 + 2 + 1 + 0.
    ASSERT_EQ(sent.size(), 4);
    EXPECT_EQ(sent[0], (AnalyticsEvent{.name = "LoginWithWeiXin", .attributes = {{"name", "成功数"}}}));
    EXPECT_EQ(sent[1], (AnalyticsEvent{.name = "AppleCharge", .attributes = {{"type", "购买成功：60金币"}}}));
    EXPECT_EQ(sent[2].kind, AnalyticsEvent::Kind::Recharge);
    EXPECT_EQ(sent[3],
              (AnalyticsEvent{.name = "UserInRoom", .attributes = {{"page", "AudienceRoom"}, {"__ct__", "90"}}}));
}
