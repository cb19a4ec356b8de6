#include "api/ZRLiveHttpClient.h"
#include "platform/ShareClients.h"
#include "share_settings/share/ZRLiveSharePanel.h"
#include "share_settings/share/ZRLiveSocialShare.h"
#include "share_settings/web/PageCommands.h"
#include "shell/WebHosts.h"
#include "shell/ZRLiveAppEnvironment.h"
#include "shell/ZRLiveNotificationCenter.h"
#include "shell/ZRUmeng.h"
#include "tests/support/PlatformTest.h"
#include "tests/support/TinyServer.h"
#include "ui_kit/prompts/PromptCenter.h"

#include <QRandomGenerator>

namespace {

using Target = ShareClients::Target;

// The host is compared without regard to case or port, and only http and https pass. What stands
// before an @ is a user name, not the host; an address with one is refused even when its host is
// right.
TEST(WebHosts, OnlyTheParsedHostOfAProductPageCounts) {
    const QStringList hosts{"127.0.0.1", "web.chengyutai.example"};
    const struct {
        const char* address;
        bool own;
    } cases[] = {
        {"http://127.0.0.1:8080/www/mobile/agreement", true},
        {"https://WEB.chengyutai.example/a?b=c", true},
        {"http://127.0.0.1.evil.example/", false},
        {"http://evil.example/?go=127.0.0.1", false},
        {"http://evil.example/127.0.0.1/", false},
        {"http://127.0.0.1@evil.example/", false},
        {"http://user@127.0.0.1/", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://127.0.0.1/", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(web_hosts::isOwn(QUrl(c.address), hosts), c.own) << c.address;

    // The session follows whatever the address holds, a query included, as the pages read it.
    EXPECT_EQ(web_hosts::withSession(QUrl("http://127.0.0.1/p?x=1"), "ab-_c"), "http://127.0.0.1/p?x=1?secdata=ab-_c");
}

TEST(PageCommands, MatchInTheTablesOrderAnywhereInTheAddress) {
    enum class Command { Bind, Upload, Commit };
    // The first address holds both weibo-bind and commit, so only the table's order decides. A
    // broad word such as commit belongs at the end, or it would take addresses meant for the
    // others.
    const auto command = [](const char* address) {
        return pageCommand<Command>(
            QUrl(address),
            {{"weibo-bind", Command::Bind}, {"upload_profile", Command::Upload}, {"commit", Command::Commit}});
    };
    EXPECT_EQ(command("http://h/a/weibo-bind/commit"), Command::Bind) << "the first word of the table wins";
    EXPECT_EQ(command("http://h/page?next=commit"), Command::Commit) << "a word in the query counts";
    EXPECT_EQ(command("http://h/upload_profile"), Command::Upload);
    EXPECT_EQ(command("http://h/plain"), std::nullopt);
}

/// The share road with a server that records the reports, stand-in applications and a recording analytics sink.
class Sharing : public PlatformTest {
protected:
    Sharing() {
        // Every request is answered with success, so a missing report cannot be blamed on the
        // server.
        server.setHandler([](const TinyServer::Request&) { return TinyServer::deflated(R"({"result":1,"data":{}})"); });
        ServerSettings settings;
        settings.api = settings.pay = settings.upload = settings.playback = settings.cdn = server.url();
        settings.webHosts = {server.url().host()};
        environment.emplace(SettingsByMode{{BuildMode::Release, settings}}, "1.0.0");
        client.emplace(*environment, platform.paths.cachesPath() + "/api");
        QObject::connect(&centre, &ZRLiveNotificationCenter::tipRequested,
                         [this](const QString& text, auto) { tips << text; });
    }

    // Picks the reports out by path, so other requests reaching the server do not disturb the
    // counts.
    QList<TinyServer::Request> reports() const {
        QList<TinyServer::Request> found;
        for (const TinyServer::Request& request : server.requests)
            if (request.path.contains("share_live_report"))
                found << request;
        return found;
    }

    // Comes with its cover already loaded, so the share goes ahead without fetching one.
    ShareInfo video() const {
        ShareInfo info{.type = ShareInfo::Kind::Video, .scid = "live-7", .desc = "海边", .card = "http://h/live-7"};
        info.coverImage = QImage(64, 64, QImage::Format_RGB32);
        info.coverImage.fill(Qt::darkCyan);
        return info;
    }

    // Members are destroyed in reverse order: the client goes before the environment it was built
    // on, and the analytics object before the event list its callback writes to.
    TinyServer server;
    ZRLiveNotificationCenter centre;
    std::optional<ZRLiveAppEnvironment> environment;
    std::optional<ZRLiveHttpClient> client;
    PromptCenter prompts;
    QList<AnalyticsEvent> events;
    ZRUmeng umeng{"0123456789abcdef01234567", "1.0.0", [this](const AnalyticsEvent& e) { events << e; }};
    QStringList tips;
};

TEST_F(Sharing, ASentShareIsReportedOnceAndARefusedOneIsNot) {
    platform.shares.setAnswer(Target::WeChat, ShareClients::kSent);
    ZRLiveSocialShare::shareContentToWeixin(video());
    ASSERT_TRUE(waitUntil([&] { return reports().size() == 1; }));
    // Kept as a copy, since `reports()` builds a new list on each call.
    const wire::Fields fields = reports().first().fields;
    EXPECT_EQ(fields.at("scid"), "live-7");
    EXPECT_EQ(fields.at("sharetype"), "1");
    EXPECT_EQ(fields.at("type"), "0");
    EXPECT_FALSE(fields.contains("mid")) << "a share without a member id sends none";
    const auto sent = platform.shares.lastSent(Target::WeChat);
    ASSERT_TRUE(sent.has_value());
    EXPECT_EQ(sent->object, ShareClients::Object::Video);
    EXPECT_EQ(sent->address, "http://h/live-7");
    // The description sent is the standard line, not the share's own 海边.
    EXPECT_EQ(sent->description, "直播就要澄屿台，我正在澄！屿！台！召唤小伙伴们一起来high!");
    EXPECT_LT(sent->thumbnail.size(), ZRLiveSocialShare::kThumbnailBytes);

    // QQ refuses with its code: the alert says why, and nothing is reported.
    platform.shares.setAnswer(Target::QQ, 1);
    ZRLiveSocialShare::shareContentToQQ(video());
    ASSERT_TRUE(waitUntil([&] { return prompts.current() != nullptr; }));
    EXPECT_EQ(prompts.current()->message(), "未安装手Q");
    // The microblog cancelled: its tip, and nothing reported.
    platform.shares.setAnswer(Target::Weibo, ShareClients::kRefused);
    ZRLiveSocialShare::shareContentToWeibo(video());
    ASSERT_TRUE(waitUntil([&] { return tips.contains("分享至微博失败"); }));
    // Lets a late report arrive before counting; the one that remains is from the WeChat share
    // above.
    drainEvents();
    EXPECT_EQ(reports().size(), 1);
}

TEST_F(Sharing, MissingApplicationsKindlessSharesAndWebPagesAreNeverReported) {
    // QZone has no application of its own here: without QQ it cannot be used, and the tip names
    // QQ.
    platform.outside.setInstalled(OutsideServices::Kind::QQ, false);
    ZRLiveSocialShare::shareContentToQQZone(video());
    EXPECT_TRUE(waitUntil([&] { return tips.contains("未安装QQ"); }));

    ShareInfo kindless = video();
    kindless.type.reset();
    ZRLiveSocialShare::shareContentToWeibo(kindless);
    EXPECT_TRUE(waitUntil([&] { return tips.contains("分享至微博失败"); }));

    // Both applications accept, so the absence of reports comes from the page kind and not from a
    // refusal.
    for (const Target target : {Target::Weibo, Target::WeChatMoments})
        platform.shares.setAnswer(target, ShareClients::kSent);
    ShareInfo page{.type = ShareInfo::Kind::WebPage, .title = "活动", .url = "http://h/event"};
    ZRLiveSocialShare::shareContentToWeixinFriend(page);
    ZRLiveSocialShare::shareContentToWeibo(page);
    // The microblog share was started last, so its arrival is the one waited for.
    ASSERT_TRUE(waitUntil([&] { return platform.shares.lastSent(Target::Weibo).has_value(); }));
    EXPECT_EQ(platform.shares.lastSent(Target::Weibo)->text, "分享了活动快来参加http://h/event");
    EXPECT_EQ(platform.shares.lastSent(Target::WeChatMoments)->address, "http://h/event");
    drainEvents();
    EXPECT_TRUE(reports().isEmpty());
    EXPECT_TRUE(platform.shares.lastSent(Target::QZone) == std::nullopt);
}

TEST(ShareTexts, TheMicroblogPostIsCutAt140CharactersAndNeverInsideAPair) {
    // Display units are GB18030 bytes halved: a Chinese character counts one, a Latin letter half.
    ShareInfo page{.type = ShareInfo::Kind::WebPage, .shareVideoInfo = ShareTexts{.weibo = "快来"}};
    // 快来 counts 2 and 276 Latin letters count 138, which makes exactly 140. One more letter gives
    // 140.5, taken as 141, and the post is then cut by characters instead of units: 2 + 138
    // letters remain of 279.
    page.url = QString(276, u'b');
    EXPECT_EQ(ZRLiveSocialShare::shareWeiboH5Title(page), "快来" + QString(276, u'b')) << "140 units stay whole";
    page.url = QString(277, u'b');
    EXPECT_EQ(ZRLiveSocialShare::shareWeiboH5Title(page), "快来" + QString(138, u'b')) << "141 keep 140 characters";

    // The 140th character is a face of two UTF-16 units: it stays whole.
    const QString face = QString::fromUtf8("\xF0\x9F\x98\x80");
    // 2 + 137 characters make 139, so the face takes the 140th and 141st UTF-16 units. A plain cut
    // at 140 would leave half of it; the result keeps 141 units instead.
    page.url = QString(137, u'c') + face + QString(200, u'c');
    EXPECT_EQ(ZRLiveSocialShare::shareWeiboH5Title(page), "快来" + QString(137, u'c') + face);
}

TEST(ShareImages, PicturesShrinkBelowWhatTheApplicationsTake) {
    QImage noise(600, 600, QImage::Format_RGB32);
    // Random pixels compress badly as JPEG, which forces the shrinking steps to run. The fixed
    // seed gives the same picture on every run.
    QRandomGenerator random(3);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, random.generate());
    const QByteArray thumbnail = ZRLiveSocialShare::getImageDataUnder32K(noise);
    EXPECT_LT(thumbnail.size(), ZRLiveSocialShare::kThumbnailBytes);
    EXPECT_FALSE(QImage::fromData(thumbnail).isNull());

    QImage small(20, 20, QImage::Format_RGB32);
    small.fill(Qt::red);
    EXPECT_EQ(QImage::fromData(ZRLiveSocialShare::getImageDataUnder32K(small)).size(), QSize(20, 20))
        << "a small picture goes as it is";
    // These bytes are no picture at all, yet they come back unchanged: data already under the
    // limit is passed on without having to decode.
    const QByteArray data("picture bytes");
    EXPECT_EQ(ZRLiveSocialShare::getImageDataUnder10M(data), data);
    EXPECT_FALSE(QImage::fromData(ZRLiveSocialShare::getImageDataUnder10M({})).isNull()) << "the default picture";
}

TEST_F(Sharing, APanelSharesThreeTenthsOfASecondAfterTheTapWhileItSlidesAway) {
    platform.shares.setAnswer(Target::QQ, ShareClients::kSent);
    ZRLiveModel live;
    live.scid = "live-9";
    live.type = 0;
    auto* panel = new ZRLiveSharePanel(live);
    std::optional<bool> dismissed;
    panel->setDismissBlock([&](bool shared) { dismissed = shared; });
    panel->showAtView();
    EXPECT_EQ(ZRLiveSharePanel::current(), panel);

    // Buttons are told apart by tag, counted from the first one; the fourth is QQ.
    panel->btnClick(ZRLiveSharePanel::kFirstTag + 3);
    // The callback has run with true before the click returns, ahead of the share itself.
    EXPECT_EQ(dismissed, true);
    EXPECT_FALSE(panel->isShown());
    EXPECT_FALSE(platform.shares.lastSent(Target::QQ).has_value()) << "not before its time";
    advance(ZRLiveSharePanel::kShareDelay);
    ASSERT_TRUE(waitUntil([&] { return platform.shares.lastSent(Target::QQ).has_value(); }));
    ASSERT_FALSE(events.isEmpty());
    EXPECT_EQ(events.last().name, "ShareLive");
    EXPECT_EQ(events.last().attributes.value("type"), "QQ");

    // A picture's panel cancelled: no event, no share, and the panel goes once it has slid away.
    events.clear();
    // A QPointer turns null when its object is deleted, which is how the test sees the panel go.
    QPointer<ZRLiveSharePanel> picture = new ZRLiveSharePanel(QImage(10, 10, QImage::Format_RGB32), "png");
    picture->showAtView();
    picture->btnCancelClick();
    picture->removed();
    // Passes the moment at which a share would have gone out, so one still pending after the
    // cancel would leave its event.
    advance(ZRLiveSharePanel::kShareDelay);
    EXPECT_TRUE(waitUntil([&] { return picture.isNull(); }));
    EXPECT_TRUE(events.isEmpty());
}

} // namespace
