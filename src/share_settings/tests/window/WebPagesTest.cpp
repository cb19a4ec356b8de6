/*
 * Drives the web page screens, the settings, the feedback form and the code reader in a real
 * window against an HTTP server on loopback. The fixture builds the environment, the client and a
 * signed-in member; a test then fills the table of pages, makes a screen and hands it to show(),
 * which puts it in a navigation stack and loads the window. Pages load asynchronously, so the
 * tests wait on conditions with a time limit. Afterwards they read the server's request log, which
 * tells the addresses that were really fetched from those a screen kept for itself.
 */
#include "api/ZRLiveHttpClient.h"
#include "api/ZRLiveLoginUser.h"
#include "platform/ThreadReaper.h"
#include "share_settings/settings/ZRFeedbackViewController.h"
#include "share_settings/settings/ZRQRCodeReaderViewController.h"
#include "share_settings/settings/ZRSettingViewController.h"
#include "share_settings/share/ZRLiveSharePanel.h"
#include "share_settings/web/ZRBannerH5ViewController.h"
#include "share_settings/web/ZRH5ViewController.h"
#include "share_settings/web/ZRZhuBoInderWebViewController.h"
#include "shell/ZRLiveAppEnvironment.h"
#include "shell/ZRLiveNotificationCenter.h"
#include "tests/support/KitWindow.h"
#include "tests/support/PlatformTest.h"
#include "tests/support/TinyServer.h"
#include "tests/support/WindowItems.h"
#include "ui_kit/UiKit.h"
#include "ui_kit/navigation/NavigationStack.h"

#include <QDir>
#include <QOpenGLContext>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTest>

using namespace std::chrono_literals;

namespace {

/// Pages of a little site on loopback, shown by the web engine in a real window. The site's host is the product's.
class WebPages : public PlatformTest {
public:
    // Members are destroyed only after this body, so the QML engine is reset by hand: the view is
    // gone before the threads are joined, and both happen while the server, the client and the
    // environment still exist.
    ~WebPages() override {
        engine.reset();
        ThreadReaper::shared().joinAll();
    }

protected:
    WebPages() : PlatformTest(Clock::Mode::RealTime), kit(folder.path() + "/images") {
        // The table is read at each request, so a test may fill it after the fixture is built. A
        // path that is not in it gets a plain page and no error, and its request still lands in
        // the log.
        server.setHandler([this](const TinyServer::Request& request) -> std::optional<TinyServer::Answer> {
            // The query is cut off before the lookup: in "/auth?secdata=x" the mark stands at 5,
            // so "/auth" is looked up. Without a mark indexOf gives -1 and the whole path is kept.
            const QByteArray path =
                request.path.left(request.path.indexOf('?') < 0 ? request.path.size() : request.path.indexOf('?'));
            if (pages.contains(path))
                return TinyServer::Answer{.body = pages.value(path),
                                          .headers = {{"Content-Type", "text/html; charset=utf-8"}}};
            return TinyServer::Answer{.body = "<html><body>other</body></html>",
                                      .headers = {{"Content-Type", "text/html; charset=utf-8"}}};
        });
        ServerSettings settings;
        settings.api = settings.pay = settings.upload = settings.playback = settings.cdn = server.url();
        // Listing the loopback host makes the site's pages count as the product's own, which is
        // why the screens add the session to them.
        settings.webHosts = {server.url().host()};
        settings.keys.secdata = QByteArray(64, 'a');
        environment.emplace(SettingsByMode{{BuildMode::Release, settings}}, "1.0.0");
        client.emplace(*environment, platform.paths.cachesPath() + "/api");
        // The screens read the signed-in member as they build their address in the constructor, so
        // the sign-in has to come before a test makes one.
        ZRLiveLoginUser user{.memberid = "1005", .nickname = "橘子汽水", .mobile = "13800000005", .country = "86"};
        EXPECT_TRUE(ZRLiveLoginUser::signIn(user));
    }

    void show(CKBaseViewController* screen) {
        base = std::make_unique<NavigationStack>(screen);
        kit.navigator.setBase(base.get());
        window = loadKitWindow(engine.emplace(), WINDOW_FOLDER "/Pages.qml");
        ASSERT_TRUE(window);
    }

    /// The paths the site was asked for, in order.
    QStringList asked() const {
        QStringList paths;
        for (const TinyServer::Request& request : server.requests)
            paths << QString::fromUtf8(request.path);
        return paths;
    }

    // The half second gives the window time to paint, since a title or a row can be there before
    // its picture is.
    void screenshot(const QString& name) {
        QTest::qWait(500);
        QDir().mkpath(SCREENSHOT_FOLDER);
        EXPECT_TRUE(window->grabWindow().save(QStringLiteral(SCREENSHOT_FOLDER "/share_settings_%1.png").arg(name)));
    }

    TinyServer server;
    ZRLiveNotificationCenter centre;
    // The client is built on the environment, so it is declared after it and destroyed before it.
    std::optional<ZRLiveAppEnvironment> environment;
    std::optional<ZRLiveHttpClient> client;
    QHash<QByteArray, QByteArray> pages;
    ui_kit::Services kit;
    std::unique_ptr<NavigationStack> base;
    std::optional<QQmlApplicationEngine> engine;
    QQuickWindow* window = nullptr;
};

TEST_F(WebPages, ACertificationPageGetsTheSessionSpeaksInCommandsAndSeesTheUploadedAddressAsGiven) {
    // The page shows what the application hands it, then finishes.
    pages["/auth"] = R"(<html><head><title>主播认证</title></head><body><p id="p">待上传</p><script>
        window.loadimg = function (address) {
            document.getElementById("p").textContent = address;
            location.href = "/seen?" + encodeURIComponent(address);
        };
    </script></body></html>)";
    // The commit address comes 50 ms after this page runs, so the request for "/seen", with the
    // address in its query, is already in the log when the screen closes.
    pages["/seen"] = R"(<html><body><script>setTimeout(function () { location.href = "/auth/commit"; }, 50);
        </script></body></html>)";
    auto* page = new ZRZhuBoInderWebViewController(server.url().toString() + "/auth");
    bool certified = false;
    page->setPushLiveStartView([&] { certified = true; });
    show(page);

    ASSERT_TRUE(waitUntil([&] { return page->title() == "主播认证"; }, 20s)) << "the title comes from the page";
    // The first request is the page itself. Only the two ends of its address are compared, so the
    // value of secdata is left open while the order of the parameters is fixed.
    const QString first = asked().first();
    EXPECT_TRUE(first.startsWith("/auth?secdata=")) << first.toStdString();
    EXPECT_TRUE(first.endsWith("&mobile=13800000005&country=86")) << first.toStdString();
    screenshot("certification");

    // Quotes and markup in the address reach the page as text, never as script.
    const QString address = "http://127.0.0.1/files/a'b\"c</script>.jpg";
    page->dismissCurrentViewController(address);
    ASSERT_TRUE(waitUntil([&] { return certified; }, 20s)) << "the page's commit closes it";
    // The page sent the address back percent-encoded behind "/seen?", so decoding what follows the
    // mark must give the same characters. For a request without a query, indexOf gives -1 and
    // mid(0) takes the whole path, which cannot match.
    bool seen = false;
    for (const TinyServer::Request& request : server.requests)
        seen = seen || QUrl::fromPercentEncoding(request.path.mid(request.path.indexOf('?') + 1)) == address;
    EXPECT_TRUE(seen);
    EXPECT_FALSE(asked().contains("/auth/commit")) << "a command is never loaded";
}

TEST_F(WebPages, BackStepsThroughThePagesHistoryAndABannerLinkOpensTheSharePanel) {
    // The step to the second page is a tap: the engine keeps no history for steps that no user took.
    pages["/first"] = R"(<html><head><title>活动</title></head><body style="margin:0">
        <a href="/second" style="display:block;height:2000px">去看看</a></body></html>)";
    // The wait after the load event lets the page report its title before the command comes; the
    // check for 第二页 after the panel closes relies on that.
    pages["/second"] = R"(<html><head><title>第二页</title></head><body><script>addEventListener("load", function () {
            setTimeout(function () { location.href = "/star_show/member?id=3"; }, 300); });</script></body></html>)";
    ZRSliderModel banner{.title = "活动", .linkData = server.url().toString() + "/first"};
    auto* page = new ZRBannerH5ViewController(banner);
    // The base class's constructor makes the context, so it must exist as soon as the screen does,
    // before any view is loaded.
    EXPECT_NE(QOpenGLContext::globalShareContext(), nullptr) << "the context the engine looks for as it loads";
    // Taking the page's title is off by default, and the waits on title() below depend on it.
    page->setUpdateTitleWhenLoaded(true);
    show(page);
    EXPECT_EQ(page->barButton(), ZRH5ViewController::BarButton::Share);
    EXPECT_TRUE(page->webURL().toString().contains("?secdata=")) << "a banner of the product's site";
    ASSERT_TRUE(waitUntil([&] { return page->title() == "活动"; }, 20s));
    // The title can be taken once the progress passes 0.3, which may be before the page is
    // painted, so the picture waits a little longer.
    QTest::qWait(300);
    // The tall page scrolls without a desktop's scroll bar down the window's right edge.
    const QImage shot = window->grabWindow();
    const int middle = shot.height() / 2;
    // The link's text sits at the top of the page, so both points of the middle row show plain
    // background; a scroll bar would colour the one four pixels from the right edge.
    EXPECT_EQ(shot.pixel(shot.width() - 4, middle), shot.pixel(shot.width() / 2, middle));
    // The link is a block 2000 pixels tall, so a click in the middle of the window hits it without
    // looking for its text.
    QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(window->width() / 2, window->height() / 2));

    ASSERT_TRUE(waitUntil([&] { return ZRLiveSharePanel::current() != nullptr; }, 20s))
        << "the page's share link opens the panel instead of loading";
    EXPECT_FALSE(asked().contains("/star_show/member?id=3"));
    // The panel gets the banner's link as it was given, not webURL(), which carries the member's
    // secdata.
    EXPECT_EQ(ZRLiveSharePanel::current()->shareInfo().url, banner.linkData);
    screenshot("share_panel");
    // The sheet hides what lies under it: its corner is the surface's own white, not the page showing through.
    const QImage panel = window->grabWindow();
    EXPECT_EQ(QColor(panel.pixel(4, panel.height() - 10)), QColor(Qt::white));
    ZRLiveSharePanel::current()->btnCancelClick();

    EXPECT_EQ(page->title(), "第二页");
    EXPECT_FALSE(page->isCloseButtonShown());
    // back() shows the close button at once, but only asks the view to step back, so the first
    // page's title has to be waited for.
    page->back();
    EXPECT_TRUE(page->isCloseButtonShown()) << "one step back shows 关闭";
    ASSERT_TRUE(waitUntil([&] { return page->title() == "活动"; }, 20s));
}

TEST_F(WebPages, AnotherSitesPageGetsNoSessionAndOtherSchemesNothing) {
    auto* other = new ZRH5ViewController("http://127.0.0.2:9/page");
    EXPECT_FALSE(other->webURL().toString().contains("secdata"));
    delete other;
    auto* file = new ZRH5ViewController("file:///etc/passwd");
    EXPECT_TRUE(file->webURL().isEmpty());
    delete file;
}

TEST_F(WebPages, TheSettingsFeedbackAndTheCodeReaderShowTheirRows) {
    auto* settings = new ZRSettingViewController(*client);
    show(settings);
    ASSERT_TRUE(waitUntil([&] { return window_items::find(window, "settingRow4") != nullptr; }, 10s));
    EXPECT_NE(window_items::find(window, "settingsLogout"), nullptr) << "signed in, the sign-out button shows";
    screenshot("settings");

    base->push(new ZRFeedbackViewController(*client), false);
    ASSERT_TRUE(waitUntil([&] { return window_items::find(window, "feedbackContact") != nullptr; }, 10s));
    screenshot("feedback");

    // The camera's picture is set before the reader is pushed. It is plain white and holds no
    // code, so nothing is read from it and the scan goes on.
    platform.captureDevices.cameraPicture = QImage(200, 200, QImage::Format_RGB32);
    platform.captureDevices.cameraPicture.fill(Qt::white);
    // Popping may delete the reader. The QPointer turns null then, so the last wait can accept
    // either a deleted reader or one that has stopped.
    QPointer<ZRQRCodeReaderViewController> reader =
        new ZRQRCodeReaderViewController(*client, server.url().toString() + "/web/login");
    base->push(reader, false);
    ASSERT_TRUE(waitUntil([&] { return reader->isScanning(); }, 10s)) << "the camera runs while the reader shows";
    screenshot("code_reader");
    base->pop(false);
    EXPECT_TRUE(waitUntil([&] { return !reader || !reader->isScanning(); }, 10s)) << "and stops when it goes";
}

} // namespace
