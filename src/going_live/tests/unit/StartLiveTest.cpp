/*
 * Drives the start screen from the decoded photo to the opened room, and checks what reached the
 * backend on the way. The fixture puts one photo in the library, applies the server's
 * configuration and swaps the room opener for one that stores the hand-over in `handed`. The paths
 * of finished replies gather in `paths`, so a test can tell which requests were made. The tests
 * that go live wait until the photo is decoded before they press the button.
 */
#include "going_live/publish/ZRPublishLiveViewController.h"
#include "going_live/start/ZRLiveStartViewController.h"
#include "going_live/tests/AnchorBackend.h"
#include "platform/QNTFilePath.h"
#include "ui_kit/navigation/NavigationStack.h"
#include "ui_kit/prompts/PromptCenter.h"

#include <QNetworkReply>

using namespace std::chrono_literals;

namespace {

/// The older start screen against the real backend, with a picture in the library and a room that records what it
/// was handed.
class StartLiveTest : public AnchorBackend {
protected:
    void SetUp() override {
        AnchorBackend::SetUp();
        // A fatal failure in the base set-up only returns from that function, so it is checked
        // here before `client` and `environment` are used.
        if (HasFatalFailure())
            return;
        // The photo is saved before any screen is built, because the tests wait for the screen to
        // pick it up by itself.
        QDir().mkpath(QNTFilePath::sharedInstance().photoPath());
        QImage sunset(600, 400, QImage::Format_RGB32);
        sunset.fill(QColor(250, 120, 60));
        ASSERT_TRUE(sunset.save(QNTFilePath::sharedInstance().photoPath() + "/sunset.jpg"));
        const auto configuration =
            answer<ServerConfiguration>([&](const auto& callbacks) { client->getServerConfig(callbacks); });
        ASSERT_TRUE(configuration);
        environment->applyConfiguration(*configuration);
        ZRPublishLiveViewController::setRoomOpener([this](const GoLiveHandOver& handOver) {
            handed.push_back(handOver);
            return new CKBaseViewController(QUrl());
        });
        // Emitted when a reply finishes, failed ones included, so a request still under way is not
        // yet in `paths`.
        QObject::connect(&client->transport().network(), &QNetworkAccessManager::finished, &owner,
                         [this](QNetworkReply* reply) { paths << reply->url().path(); });
    }
    // The opener is static and its lambda holds this fixture; left in place, it would write to a
    // `handed` that no longer exists.
    void TearDown() override { ZRPublishLiveViewController::setRoomOpener({}); }

    /// The signed-in user cleared to go live, with a microblog token valid for the next hour or gone an hour ago.
    void bindMicroblog(bool valid) {
        // The microblog's stand-in takes only a token it handed out.
        const std::optional<OutsideGrant> grant = awaitAnswer<OutsideGrant>([&](const auto& callbacks) {
                                                      client->grantOutside("weibo", "anchor", callbacks);
                                                  }).value;
        ASSERT_TRUE(grant.has_value());
        // `user` is a copy, so archiver() comes last, when the flags, the token and the expiry are
        // all set.
        auto user = *ZRLiveLoginUser::loginUser();
        user.check = "1";
        user.check_weibo = "1";
        user.weibo_token = grant->token;
        // The expiry is text in whole seconds since 1970, reckoned from the shared Clock: at
        // 1000000 a valid token gets "1003600" and an expired one "996400".
        user.weibo_expiretime =
            QString::number(qint64(Clock::sharedInstance().secondsSince1970()) + (valid ? 3600 : -3600));
        ASSERT_TRUE(user.archiver());
    }

    // One entry for each call of the opener, so an empty list means that no room was opened.
    std::vector<GoLiveHandOver> handed;
    QStringList paths;
    PromptCenter prompts;
};

TEST_F(StartLiveTest, MakesALiveWithThePickedCoverPostsItOnTheMicroblogAndOpensTheRoom) {
    // Stored before the screen is built, so that the switch can be on without a touch.
    bindMicroblog(true);
    auto* start = new ZRLiveStartViewController(*client);
    NavigationStack stack(start);
    ASSERT_TRUE(waitUntil([&] { return start->crop()->hasImage(); })) << "the library's photo is decoded";
    EXPECT_TRUE(start->weiboOn()) << "a valid token turns the switch on";
    EXPECT_EQ(start->rightButtonTitle(), "开始直播");

    start->btnNextClick();
    // On a timeout the failure prints the prompt on show, which may tell why the live was not
    // made.
    ASSERT_TRUE(waitUntil([&] { return !handed.empty(); }, 15s))
        << (prompts.current() ? prompts.current()->message().toStdString() : "");
    EXPECT_TRUE(start->isLoading()) << "the overlay stays under the room";
    EXPECT_EQ(stack.depth(), 2);
    const GoLiveHandOver& handOver = handed.front();
    // The library's photo is 600 by 400, so a square result shows that the cropped picture is
    // handed over, not the photo itself.
    EXPECT_EQ(handOver.coverImage.size(), QSize(750, 750)) << "the crop area at the screen's scale";
    EXPECT_FALSE(handOver.isSynchronousToWeiBo) << "the room does not announce it again";
    // Looked up by id, so the title and cover checked below are those of the live's record rather
    // than of the hand-over.
    const auto live = liveRecord(handOver.live.scid);
    ASSERT_TRUE(live);
    EXPECT_EQ(live->title, ZRLiveStartViewController::kTitle);
    EXPECT_FALSE(live->covers.b.isEmpty()) << "the live is made with the uploaded cover";
    // The report's reply may finish after the room has opened, so it is waited for before the
    // posts are counted.
    ASSERT_TRUE(waitUntil([&] { return paths.contains("/live/api/share_live_report"); }))
        << paths.join(' ').toStdString();
    EXPECT_EQ(paths.count("/2/statuses/update.json"), 1);
}

TEST_F(StartLiveTest, AnExpiredTokenBindsFirstAndAHandedLiveGetsItsCoverWithProgress) {
    bindMicroblog(false);
    // A singleton that outlives this test, which is why the connection below is tied to a local
    // object.
    ZRLiveNotificationCenter& centre = ZRLiveNotificationCenter::sharedInstance();
    int bindings = 0;
    QObject counting; // goes before the count
    QObject::connect(&centre, &ZRLiveNotificationCenter::weiboBindingRequested, &counting, [&] { ++bindings; });

    // Made directly through the client, so the screen starts with a live that already has an id.
    const auto made = answer<ZRLiveModel>([&](const auto& callbacks) {
        client->createLiveWithTitle("旧的直播", "来看我啊", std::nullopt, std::nullopt, callbacks);
    });
    ASSERT_TRUE(made);
    auto* start = new ZRLiveStartViewController(*client, *made);
    NavigationStack stack(start);
    ASSERT_TRUE(waitUntil([&] { return start->crop()->hasImage(); }));
    EXPECT_FALSE(start->weiboOn());
    start->switchChange(true);
    EXPECT_EQ(bindings, 1) << "an expired token is bound anew";
    // The test plays the binding's part and reports a failure itself; no token is granted here.
    emit centre.weiboBindingFinished(false);
    EXPECT_FALSE(start->weiboOn()) << "a failed binding turns the switch off";

    start->btnNextClick();
    ASSERT_TRUE(waitUntil([&] { return !handed.empty(); }, 15s));
    // The same id as the live passed in shows that the screen went on with it.
    EXPECT_EQ(handed.front().live.scid, made->scid) << "no new live is made";
    EXPECT_EQ(start->progressText(), "100%");
    EXPECT_FALSE(paths.contains("/2/statuses/update.json")) << "with the switch off nothing is posted";
}

TEST_F(StartLiveTest, AFailedUploadAlertsAndAnEmptyLibrarySendsNothing) {
    auto* start = new ZRLiveStartViewController(*client);
    NavigationStack stack(start);
    ASSERT_TRUE(waitUntil([&] { return start->crop()->hasImage(); })) << "the library's photo is decoded";
    // Refuses a single upload, and is set only now so that it meets the one the button starts.
    ASSERT_TRUE(
        backend.setFaults(R"([{"path": "/common/api/upload_file", "action": "refuse", "result": 0, "times": 1}])"));
    start->btnNextClick();
    // Waits for the prompt, not for a hand-over, since a failed upload opens no room.
    ASSERT_TRUE(waitUntil([&] { return prompts.current() != nullptr; }, 15s));
    EXPECT_EQ(prompts.current()->message(), "直播发布失败,请检查网络后重试");
    EXPECT_FALSE(start->isLoading());
    EXPECT_TRUE(handed.empty());
    prompts.current()->choose(0);

    // Removed before the second screen is built, so that screen finds no photo to crop.
    QFile::remove(QNTFilePath::sharedInstance().photoPath() + "/sunset.jpg");
    auto* empty = new ZRLiveStartViewController(*client);
    NavigationStack other(empty);
    // Cleared after the screen is built, so replies recorded up to then do not count against the
    // button.
    paths.clear();
    empty->btnNextClick();
    // Lets queued work run first; otherwise the checks below could pass merely because nothing had
    // started yet.
    drainEvents();
    EXPECT_FALSE(empty->isLoading());
    EXPECT_TRUE(paths.isEmpty());
}

} // namespace
