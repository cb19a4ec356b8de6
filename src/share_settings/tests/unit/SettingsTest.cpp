/*
 * Exercises the settings, feedback, QR and web sign-in screens at two levels. Plain tests call
 * functions on prepared input, while the screen tests sign a member in to a running backend and
 * drive the view controllers as taps would. Those follow one pattern: act, wait for the
 * asynchronous answer, then read the outcome from the recorded tips, the current prompt, the
 * navigation stack or the server's own reply. The tips pile up during a test, so a wait looks at
 * the last one. Injected faults are used up by one request, which lets the same test go on to the
 * successful retry.
 */
#include "api/ProfileRecords.h"
#include "platform/ZRUserDefaultTool.h"
#include "share_settings/settings/QRCodeScanner.h"
#include "share_settings/settings/ZRFeedbackViewController.h"
#include "share_settings/settings/ZRQRCodeReaderViewController.h"
#include "share_settings/settings/ZRSettingViewController.h"
#include "share_settings/web/ZRApplyTalentShowViewController.h"
#include "share_settings/web/ZRLiveServiceAgreeH5ViewController.h"
#include "tests/support/BackendFixture.h"
#include "tests/support/RecordingNavigation.h"
#include "ui_kit/images/ImageCache.h"
#include "ui_kit/navigation/NavigationStack.h"
#include "ui_kit/prompts/Prompt.h"
#include "ui_kit/prompts/PromptCenter.h"

#include <QAbstractItemModelTester>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSvgRenderer>

// Must stand before the ZXing includes, since a macro reaches only the headers read after it. It
// selects the library's UTF-8 string interface.
#define ZX_USE_UTF8 1
#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

namespace {

/// A QR code of the text, `side` pixels square with a quiet border.
QImage qrImage(const QString& text, int side) {
    // The margin is counted in modules of the code, not in pixels. `toStdString` yields UTF-8, so
    // text outside ASCII is encoded by its UTF-8 bytes.
    const ZXing::BitMatrix matrix =
        ZXing::MultiFormatWriter(ZXing::BarcodeFormat::QRCode).setMargin(4).encode(text.toStdString(), side, side);
    // Sized from the matrix rather than from `side`, because the writer returns a larger matrix
    // when the code does not fit the requested size.
    QImage image(matrix.width(), matrix.height(), QImage::Format_RGB32);
    for (int y = 0; y < matrix.height(); ++y)
        for (int x = 0; x < matrix.width(); ++x)
            image.setPixel(x, y, matrix.get(x, y) ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    return image;
}

TEST(Feedback, TheContactDecidesThePrefixAndAnUnknownOneIsRefused) {
    // The rules by example: no contact gives no prefix, an address is found among other words and
    // the whole contact is kept, 5 and 10 digits count as QQ, and 11 digits starting with 13 as a
    // phone. A leading zero or letters after digits are refused.
    const struct {
        const char* contact;
        const char* content;
        bool valid;
    } cases[] = {
        {"", " 内容：好", true},
        {"写信给 me@mail.cn 吧", "email:写信给 me@mail.cn 吧 内容：好", true},
        {"12345", "QQ:12345 内容：好", true},
        {"1234567890", "QQ:1234567890 内容：好", true},
        {"13912345678", "phone:13912345678 内容：好", true},
        {"01234", "", false},
        {"12345abc", "", false},
    };
    for (const auto& c : cases) {
        bool valid = false;
        const QString content = ZRFeedbackViewController::composed(c.contact, "好", &valid);
        EXPECT_EQ(valid, c.valid) << c.contact;
        // The text is compared only for an accepted contact; what comes back beside a refusal is
        // left open.
        if (c.valid) {
            EXPECT_EQ(content, c.content) << c.contact;
        }
    }
}

TEST(SettingCell, TheBindingTextWinsAndOnlyAFirstRowShowsThePhone) {
    // Both the plain detail (3MB) and the binding detail are switched on, so the test shows which
    // one wins. Flags are the string "1", not booleans.
    const SettingRow bound{{"firstText", "手机号"},    {"haveDetailText", "1"},         {"detailText", "3MB"},
                           {"havebindetailText", "1"}, {"bindetailText", "更换绑定"},   {"phone", "139"},
                           {"haveSeperator", "1"},     {"titleImage", "ZRSetBindPhone"}};
    const ZRSettingTableViewCell first = ZRSettingTableViewCell::fromRow(bound, true);
    EXPECT_EQ(first.detail, "更换绑定");
    EXPECT_TRUE(first.detailShown && first.phoneShown && first.separator);
    EXPECT_EQ(first.phone, "139");
    // The same row data, only no longer first: the phone disappears although the row still carries
    // one.
    EXPECT_FALSE(ZRSettingTableViewCell::fromRow(bound, false).phoneShown);
    const ZRSettingTableViewCell plain = ZRSettingTableViewCell::fromRow({{"firstText", "意见反馈"}}, false);
    EXPECT_FALSE(plain.detailShown || plain.separator) << "a missing key counts as not one";
    EXPECT_TRUE(plain.icon.isEmpty());
}

// Adds nothing to the platform fixture but a suite name of its own.
class QRHosts : public PlatformTest {};

// The check is a static call that is handed no hosts, so an environment holding them has to be
// alive before it is asked.
TEST_F(QRHosts, OnlyCodesOfTheProductsHostsAreTaken) {
    ServerSettings settings;
    settings.api = settings.pay = settings.upload = settings.playback = settings.cdn = QUrl("http://127.0.0.1:9");
    settings.webHosts = {"127.0.0.1"};
    ZRLiveAppEnvironment environment(SettingsByMode{{BuildMode::Release, settings}}, "1.0.0");
    EXPECT_TRUE(ZRQRCodeReaderViewController::isAcceptedCode("http://127.0.0.1:9/login/api/login?code=ab"));
    for (const char* other : {"http://127.0.0.1.evil.example/login?code=ab", "http://evil.example/?127.0.0.1",
                              "just text naming 127.0.0.1", "file:///127.0.0.1"})
        EXPECT_FALSE(ZRQRCodeReaderViewController::isAcceptedCode(other)) << other;
    // Only the first query is kept: a second question mark and what follows it are dropped. An
    // address without a query still yields a bare question mark.
    EXPECT_EQ(ZRQRCodeWebViewController::cancelQuery("http://h/login/api/login?code=ab?x"), "?code=ab");
    EXPECT_EQ(ZRQRCodeWebViewController::cancelQuery("http://h/none"), "?");
}

TEST(QRCodes, ACodeIsReadOnlyInsideTheScanWindow) {
    // An upright camera picture shown to fill the screen: the window's pixels hold the code.
    const QSize picture(720, 1280);
    // To fill 375 x 667 points, the 720 x 1280 picture is scaled by its height, as 1280 / 667 =
    // 1.919 pixels per point is the tighter ratio. The 270 point window therefore covers about 518
    // pixels; the tolerance of 2 below allows for rounding.
    const QRect window = qr_scanner::windowInPicture(picture, QSizeF(375, 667), QRectF(52.5, 210, 270, 270));
    EXPECT_NEAR(window.width(), 270 * 1280 / 667.0, 2);
    QImage scene(picture, QImage::Format_RGB32);
    scene.fill(Qt::white);
    QPainter painter(&scene);
    // The 200 pixel code is stretched into the window less 40 pixels on each side, about 438
    // pixels square, so it lies wholly inside.
    painter.drawImage(window.adjusted(40, 40, -40, -40), qrImage("http://127.0.0.1/login?code=1", 200));
    // Painting ends before the picture is read; otherwise the painter would stay active on it
    // until the end of the test.
    painter.end();
    EXPECT_EQ(qr_scanner::scan(scene, window), "http://127.0.0.1/login?code=1");

    // The same code outside the window is not seen.
    QImage beside(picture, QImage::Format_RGB32);
    beside.fill(Qt::white);
    QPainter other(&beside);
    // This code ends at pixel 220, while the window begins at about 210 x 1.919 = 403 from the
    // top, so the two do not overlap.
    other.drawImage(QRect(20, 20, 200, 200), qrImage("http://127.0.0.1/login?code=1", 200));
    other.end();
    EXPECT_EQ(qr_scanner::scan(beside, window), std::nullopt);
}

/// The settings, feedback and the web sign-in against the real backend.
class SettingsScreens : public BackendFixture {
public:
    // `navigation` is a member here and is destroyed before the inherited environment, which would
    // be left pointing at it. The destructor body runs before both, so the pointer is withdrawn in
    // time.
    ~SettingsScreens() override { environment->setNavigation(nullptr); }

protected:
    SettingsScreens() {
        environment->setNavigation(&navigation);
        // The inherited centre announces tips and sign-outs by signal; recording them here lets a
        // test check messages without any view.
        QObject::connect(&centre, &ZRLiveNotificationCenter::tipRequested,
                         [this](const QString& text, auto) { tips << text; });
        QObject::connect(&centre, &ZRLiveNotificationCenter::signedOut, [this] { ++signedOut; });
    }
    // Waits for a prompt and presses a button by its index. What an index means depends on the
    // prompt: 0 confirms signing out, while 1 confirms unbinding and switching servers. A failed
    // assertion leaves only this helper, which keeps the null prompt from being used, but the
    // calling test goes on.
    void answer(int button) {
        ASSERT_TRUE(waitUntil([&] { return prompts.current() != nullptr; }));
        prompts.current()->choose(button);
    }

    RecordingNavigation navigation;
    PromptCenter prompts;
    ImageCache images{folder.path() + "/images"};
    QStringList tips;
    // A count rather than a flag, so that signing out twice would show.
    int signedOut = 0;
};

TEST_F(SettingsScreens, RowsFollowTheMemberAndSigningOutGoesThroughTheOneRoutine) {
    auto* settings = new ZRSettingViewController(*client);
    NavigationStack stack(settings);
    // Keeps checking the model's signals and indexes as the rows change later on. In fatal mode a
    // broken model rule aborts the run instead of failing one expectation.
    QAbstractItemModelTester tester(settings->rows(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(settings->rows()->sections().size(), 1) << "signed out, a release build shows only the general rows";
    EXPECT_FALSE(settings->isLogoutShown());

    signIn("13800000005");
    // The rows were built while signed out; they are rebuilt here for the member before being
    // counted.
    settings->initDataSource();
    ASSERT_EQ(settings->rows()->sections().size(), 2);
    // Row numbers run on across the sections: signed in, 0 is the phone, 1 the microblog, 2 the
    // cache and 3 the feedback.
    EXPECT_EQ(settings->rows()->rowAt(0).value("bindetailText"), "更换绑定") << "the demo member has a phone";
    EXPECT_EQ(settings->rows()->rowAt(0).value("phone"), "13800000005");
    // The cache size arrives later; an empty string means it has not been worked out yet, which is
    // different from "0MB".
    ASSERT_TRUE(waitUntil([&] { return !settings->cacheString().isEmpty(); }));
    EXPECT_EQ(settings->cacheString(), "0MB");

    // An empty cache is not cleared again; the phone row opens the rebinding.
    settings->didSelectRow(2);
    EXPECT_FALSE(settings->isIndicatorShown());
    settings->didSelectRow(0);
    ASSERT_FALSE(navigation.routes.empty());
    EXPECT_EQ(navigation.names.last(), "rebind phone");

    // Sign-out asks first: 取消 changes nothing, 确定 signs out once.
    ZRSettingViewController fresh(*client);
    // Built while the member is still signed in, so the checks after signing out show that this
    // same controller drops its button and the member's rows.
    fresh.logoutAction();
    answer(1);
    EXPECT_TRUE(ZRLiveLoginUser::isLogin());
    fresh.logoutAction();
    answer(0);
    EXPECT_EQ(signedOut, 1);
    EXPECT_FALSE(ZRLiveLoginUser::isLogin());
    EXPECT_FALSE(fresh.isLogoutShown());
    EXPECT_EQ(fresh.rows()->sections().size(), 1);
}

TEST_F(SettingsScreens, FeedbackIsPostedOnceAndAFailureKeepsTheForm) {
    signIn("13800000006");
    auto* root = new ZRSettingViewController(*client);
    NavigationStack stack(root);
    root->didSelectRow(3);
    auto* form = qobject_cast<ZRFeedbackViewController*>(stack.top());
    ASSERT_NE(form, nullptr);

    form->sendInfo();
    // Both refusals below are read straight after the call, with no wait: an empty text and a bad
    // contact are caught before anything is sent.
    EXPECT_EQ(tips.last(), "请输入反馈内容");
    form->setInfoText("直播卡顿");
    form->setContact("12ab");
    form->sendInfo();
    EXPECT_EQ(tips.last(), "请输入正确的联系方式");

    // The fault applies once, so the first post is refused and the second reaches the real
    // handler.
    ASSERT_TRUE(
        backend.setFaults(R"([{"path":"/widget/api/feedback","action":"refuse","result":900,"msg":"忙","times":1}])"));
    form->setContact("");
    form->sendInfo();
    // Checked before events are processed again, while the request is still under way.
    EXPECT_FALSE(form->isUserInteractionEnabled()) << "nothing takes a tap while it is out";
    ASSERT_TRUE(waitUntil([&] { return tips.last() == "反馈失败"; }));
    EXPECT_EQ(stack.top(), form);
    EXPECT_EQ(form->infoText(), "直播卡顿");

    // Sent again without typing anything, which works only if the failure left both the text and
    // the form in place.
    form->sendInfo();
    ASSERT_TRUE(waitUntil([&] { return tips.last() == "反馈成功"; }));
    // Waited for separately, since the form may close later than the tip appears.
    EXPECT_TRUE(waitUntil([&] { return stack.depth() == 1; }));
}

TEST_F(SettingsScreens, AScannedWebSignInIsValidatedThenConfirmedByThatMemberOnly) {
    signIn("13800000007");
    QNetworkAccessManager network;
    // Fetches a page as the browser would, apart from the app's client. Reading after
    // `deleteLater` is fine, because the reply is deleted only when control returns to the event
    // loop.
    const auto get = [&](const QString& path) {
        QNetworkReply* reply = network.get(QNetworkRequest(QUrl(backend.api() + path)));
        EXPECT_TRUE(waitUntil([&] { return reply->isFinished(); }));
        reply->deleteLater();
        return reply->readAll();
    };
    const QByteArray page = get("/web/login");
    // A pattern that does not match captures an empty string, so the assertion on the code also
    // catches a changed page.
    const QString code = QRegularExpression("data-code=\"([0-9a-f]+)\"").match(QString::fromUtf8(page)).captured(1);
    const QString text = QRegularExpression("data-text=\"([^\"]+)\"").match(QString::fromUtf8(page)).captured(1);
    ASSERT_FALSE(code.isEmpty());
    ASSERT_TRUE(text.startsWith(backend.api() + "/login/api/login?code="));

    // The page's own picture of the code, held before the camera, reads back to the same text.
    const QString picture =
        QRegularExpression("src=\"data:image/svg\\+xml;base64,([^\"]+)\"").match(QString::fromUtf8(page)).captured(1);
    QSvgRenderer renderer(QByteArray::fromBase64(picture.toLatin1()));
    // A new QImage holds undefined pixels and an SVG may leave its background clear, so the white
    // fill is needed for the code to have contrast.
    QImage shown(300, 300, QImage::Format_RGB32);
    shown.fill(Qt::white);
    QPainter painter(&shown);
    renderer.render(&painter);
    painter.end();
    EXPECT_EQ(qr_scanner::scan(shown, shown.rect()), text);

    auto* reader = new ZRQRCodeReaderViewController(*client, backend.api() + "/web/login");
    NavigationStack stack(reader);
    // Carries the genuine code, so the host alone can be the reason for the refusal.
    reader->senderWebHttp("http://127.0.0.1.evil.example/login/api/login?code=" + code);
    EXPECT_TRUE(reader->isInvalidShown()) << "a look-alike host never reaches the server";
    reader->senderWebHttp(text);
    // The confirming page is pushed only after the server has validated the code; the server's
    // message is printed if that never happens.
    ASSERT_TRUE(waitUntil([&] { return stack.depth() == 2; })) << reader->serverMessage().toStdString();
    auto* confirm = qobject_cast<ZRQRCodeWebViewController*>(stack.top());
    ASSERT_NE(confirm, nullptr);
    // The web page's view of the sign-in: validating moves it to scanned, and only the member's
    // tap below moves it to confirmed.
    EXPECT_NE(get("/login/api/status?code=" + code).indexOf("scanned"), -1);

    confirm->loginButtonTag();
    ASSERT_TRUE(waitUntil([&] { return stack.depth() == 1; }));
    const QByteArray state = get("/login/api/status?code=" + code);
    EXPECT_NE(state.indexOf("confirmed"), -1);
    EXPECT_NE(QString::fromUtf8(state).indexOf("阿紫"), -1) << "the page shows who signed in";

    // A used code cannot be validated again.
    reader->senderWebHttp(text);
    EXPECT_TRUE(waitUntil([&] { return !reader->serverMessage().isEmpty(); }));
}

TEST_F(SettingsScreens, TheAgreementIsAcceptedOnTheServerAndTheFormsCloseOnTheirSubmitAddress) {
    signIn("13800000008");
    auto* agreement = new ZRLiveServiceAgreeH5ViewController(environment->getPolicyUrl().toString(), "0");
    NavigationStack stack(agreement);
    EXPECT_TRUE(agreement->showsAgreeBar());
    EXPECT_EQ(agreement->barButton(), ZRH5ViewController::BarButton::Close);
    EXPECT_FALSE(agreement->webURL().toString().contains("secdata")) << "the agreement is loaded as it is";
    // Has to be attached before the button is pressed, or the dismissal could go uncounted.
    QSignalSpy dismissed(&stack, &NavigationStack::dismissRequested);
    bool agreed = false;
    agreement->setUserAgreeServiceAgreement([&] { agreed = true; });
    agreement->agreeButtonClicked();
    ASSERT_TRUE(waitUntil([&] { return agreed; }));
    EXPECT_EQ(dismissed.count(), 1);

    // The talent form gets the session and closes on the submitted address, wherever it stands in it.
    auto* talent = new ZRApplyTalentShowViewController();
    // The talent form is pushed above a root page, so it has a page to return to when it closes.
    NavigationStack talentStack(new ZRSettingViewController(*client));
    talentStack.push(talent, false);
    EXPECT_TRUE(talent->webURL().toString().startsWith(backend.api() + "/www/mobile/apply?secdata="));
    bool submitted = false;
    talent->setApplyTalentShowSuccess([&] { submitted = true; });
    // An ordinary step of the form is allowed to load. The address holding the commit word is
    // stopped instead, and the success callback has already run when the call returns.
    EXPECT_TRUE(talent->shouldStartLoad(QUrl(backend.api() + "/www/mobile/apply?step=2")));
    EXPECT_FALSE(talent->shouldStartLoad(QUrl(backend.api() + "/done?next=apply_check_commit")));
    EXPECT_TRUE(submitted);

    // A certification names a photo of the server's own files only.
    const auto certify = [&](const QString& photo) {
        return awaitAnswer<Done>([&](const auto& callbacks) {
                   client->call(
                       ApiRequest{
                           .path = "/www/api/certify",
                           .fields = {{"truename", "老周"}, {"idnumber", "110101199001011234"}, {"photo", photo}}},
                       callbacks, [](const Envelope&) { return std::optional(Done{}); });
               })
            .value.has_value();
    };
    // The member's record names the certification page and says how far each application has come.
    const auto profile = [&] {
        return awaitAnswer<ZRMemberProfile>([&](const auto& callbacks) {
                   client->call(ApiRequest{.path = "/member/api/get_member_info"}, callbacks,
                                [](const Envelope& envelope) {
                                    return std::optional(ZRMemberProfile::fromJson(envelope.data));
                                });
               })
            .value.value_or(ZRMemberProfile{});
    };
    EXPECT_EQ(profile().auth_url, backend.api() + "/www/mobile/auth");
    EXPECT_EQ(profile().progress, -1);
    EXPECT_FALSE(certify("http://evil.example/id.jpg"));
    EXPECT_TRUE(certify(backend.api() + "/files/abc123.jpg"));
    EXPECT_EQ(profile().progress, 0) << "under review";
    // The two applications are tracked apart: certifying leaves the talent progress at -1. Their
    // scales differ too, as under review is 0 for the certification but 1 for the talent
    // application.
    EXPECT_EQ(profile().master_progress, -1);
    EXPECT_TRUE(awaitAnswer<Done>([&](const auto& callbacks) {
                    client->call(
                        ApiRequest{.path = "/www/api/apply", .fields = {{"talent", "唱歌"}, {"intro", "会唱歌"}}},
                        callbacks, [](const Envelope&) { return std::optional(Done{}); });
                }).value.has_value());
    EXPECT_EQ(profile().master_progress, 1) << "the talent application under review";
}

TEST_F(SettingsScreens, TheMicroblogUnbindsOnlyWhenItIsNotTheWaySignedInAndATestBuildSwitchesServers) {
    signIn("13800000006");
    // Changes a copy of the stored member and archives it, so the controller meets the new state
    // through the stored record, as it would after a real sign-in.
    const auto markWeibo = [](bool signedInWithIt) {
        ZRLiveLoginUser user = *ZRLiveLoginUser::loginUser();
        user.check_weibo = "1";
        user.isWeiboLogin = signedInWithIt;
        ASSERT_TRUE(user.archiver());
    };
    ZRSettingViewController settings(*client);
    markWeibo(true);
    settings.didSelectRow(1);
    EXPECT_EQ(tips.last(), "微博登录，无法解绑");
    EXPECT_EQ(prompts.current(), nullptr) << "no question is asked";

    markWeibo(false);
    ASSERT_TRUE(
        backend.setFaults(R"([{"path":"/member/api/unbind_member_open","action":"refuse","result":900,"times":1}])"));
    settings.didSelectRow(1);
    answer(1);
    EXPECT_TRUE(settings.isUnbinding());
    ASSERT_TRUE(waitUntil([&] { return tips.last() == "解绑失败，请重新解绑"; }));
    // A refused unbinding leaves the stored record alone; it changes only once the server agrees.
    EXPECT_EQ(ZRLiveLoginUser::loginUser()->check_weibo, "1");
    settings.didSelectRow(1);
    answer(1);
    ASSERT_TRUE(waitUntil([&] { return ZRLiveLoginUser::loginUser()->check_weibo == "0"; }));
    EXPECT_FALSE(settings.isUnbinding());
    EXPECT_EQ(settings.rows()->rowAt(1).value("bindetailText"), "绑定");

    // A test build: the developer rows, signed in or not; choosing one keeps the mode and signs out once.
    environment->setNavigation(nullptr);
    // The client was built on the environment, so it goes first and comes back last. The
    // navigation is withdrawn before and set again after, since a new environment does not know
    // it.
    client.reset();
    environment.reset();
    // Both modes point to the same backend, so switching can be tested without a second server.
    environment.emplace(
        SettingsByMode{{BuildMode::Release, serverSettingsOf(backend)}, {BuildMode::Dev, serverSettingsOf(backend)}},
        "1.0.999");
    client.emplace(*environment, platform.paths.cachesPath() + "/api");
    environment->setNavigation(&navigation);
    signIn("13800000006");
    ZRSettingViewController developer(*client);
    // The member's section, the general one and the developer rows.
    ASSERT_EQ(developer.rows()->sections().size(), 3);
    EXPECT_EQ(developer.rows()->rowAt(7).value("firstText"), "mode-dev");
    developer.didSelectRow(7);
    answer(1);
    EXPECT_EQ(ZRUserDefaultTool::getObjectFor("kCustomAppMode").toString(), "dev");
    EXPECT_EQ(signedOut, 1);
    EXPECT_FALSE(ZRLiveLoginUser::isLogin());
    // A newly built controller takes the mode from the stored choice and shows it in its title.
    EXPECT_EQ(ZRSettingViewController(*client).title(), "设置-dev");
}

} // namespace
