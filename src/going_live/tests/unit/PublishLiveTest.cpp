/*
 * Checks the publish form without a window: title rules, place, permissions, cover and topics. The
 * tests call the methods that the buttons call, answer prompts through the fixture's prompt
 * centre, and take the outcome from the roomRequested signal, whose hand-over carries the live,
 * the cover and the place switch. The backend is real, so a finished publish is awaited, and its
 * failures are ordered beforehand as faults. The platform's permissions and location answers are
 * set by the tests.
 */
#include "creation/photo/ZRCapturePhotoViewController.h"
#include "creation/photo/ZRPhotoPickerViewController.h"
#include "going_live/publish/ZRPublishLiveViewController.h"
#include "going_live/tests/AnchorBackend.h"
#include "going_live/topics/ZRLiveSelectTopicViewController.h"
#include "platform/QNTFilePath.h"
#include "platform/ThreadReaper.h"
#include "ui_kit/navigation/Navigator.h"
#include "ui_kit/prompts/PromptCenter.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

using namespace std::chrono_literals;

namespace {

TEST(TitleRules, WeighHalvesAndKeepTheLastTitleUnderTheLimit) {
    using title_rules::countTheStrLength;
    // Narrow characters weigh a half, wide ones a whole, and the sum is rounded up: "abc" is 1.5
    // and counts 2, "a澄" is also 1.5 and counts 2. The emoji counts 2 for its two UTF-16 units.
    const std::vector<std::pair<QString, qsizetype>> weights = {
        {"", 0}, {"a", 1}, {"ab", 1}, {"abc", 2}, {"澄屿台", 3}, {"a澄", 2}, {QString(90, 'x'), 45}, {"😀", 2}};
    for (const auto& [text, weight] : weights)
        EXPECT_EQ(countTheStrLength(text), weight) << text.toStdString();

    title_rules::Guard guard;
    // Weighs exactly 45 and passes. One narrow letter more makes 45.5, rounded up to 46, and the
    // guard answers with the text it accepted last.
    const QString full = QString(45, u'澄');
    EXPECT_EQ(guard.afterChange(full), full);
    EXPECT_EQ(guard.afterChange(full + "a"), full) << "the 46th unit is undone";
    // Once refused, an edit no longer in units stays, and so does deleting.
    EXPECT_EQ(guard.afterChange(full.left(44) + "台"), full.left(44) + "台");
    EXPECT_EQ(guard.afterChange(full.left(30)), full.left(30));

    title_rules::Guard pasted;
    // A hundred narrow letters weigh 50, over the limit.
    EXPECT_EQ(pasted.afterChange(QString(100, 'x')), "") << "nothing accepted before: the title stays empty";
}

class PublishLiveTest : public AnchorBackend {
protected:
    std::unique_ptr<ZRPublishLiveViewController> open(const QString& topic = {}) {
        auto form = std::make_unique<ZRPublishLiveViewController>(*client, topic);
        return form;
    }

    /// The alert on show, answered with its first button.
    QString takeAlert() {
        if (!prompts.current())
            return {};
        // Title and message are read before the choice, as the prompt may be gone once it is
        // answered. An alert without a title therefore begins with the bar.
        QString text = prompts.current()->title() + "|" + prompts.current()->message();
        prompts.current()->choose(0);
        drainEvents();
        return text;
    }

    PromptCenter prompts;
};

TEST_F(PublishLiveTest, MakesTheLiveWithTitleTopicAndPlaceAndHandsItToTheRoom) {
    const auto form = open("#海边日落#");
    EXPECT_EQ(form->titleText(), "#海边日落# ");
    EXPECT_FALSE(form->placeholderVisible());
    EXPECT_EQ(form->addressTitle(), "定位中");
    ASSERT_TRUE(waitUntil([&] { return form->addressTitle() == "杭州市"; }));
    form->selectTopicFinish("#看海#");
    // The second topic is added with a space on both sides; with the space that already ended the
    // title, two stand between them.
    EXPECT_EQ(form->titleText(), "#海边日落#  #看海# ");

    QSignalSpy room(form.get(), &ZRPublishLiveViewController::roomRequested);
    form->publishBtnTag();
    // The button goes off within the call itself, before any answer, so a second tap finds it
    // disabled while the first publish runs.
    EXPECT_FALSE(form->publishEnabled());
    ASSERT_TRUE(waitUntil([&] { return !room.isEmpty(); }, 15s)) << takeAlert().toStdString();
    const auto handOver = room[0][0].value<GoLiveHandOver>();
    // The title carries two topics by now, and the live's topic is the first of them.
    EXPECT_EQ(handOver.live.topic, "海边日落") << "the topic travels in the title";
    EXPECT_EQ(handOver.live.address, "杭州市");
    EXPECT_FALSE(handOver.live.covers.b.isEmpty());
    EXPECT_TRUE(handOver.positionSwitch);
    EXPECT_FALSE(handOver.live.rtmpurl.isEmpty());
    EXPECT_TRUE(form->publishEnabled());
    EXPECT_FALSE(form->busy());
}

TEST_F(PublishLiveTest, KeepsAHiddenPlaceAgainstALateAnswerAndSendsItEmpty) {
    // Held answers are let go by hand in two steps, the position and then the name of the place.
    // The tap that hides the place falls between them, so the name comes after the anchor's
    // choice.
    platform.location.holdAnswers = true;
    const auto form = open();
    drainEvents();
    platform.location.deliverHeld(); // the fix
    drainEvents();
    form->addressBtnTag();
    EXPECT_TRUE(form->addressSelected());
    platform.location.deliverHeld(); // the geocoder, late
    drainEvents();
    // The late name is still shown but does not undo the choice: the title reads the city while
    // the live goes out with an empty address.
    EXPECT_EQ(form->addressTitle(), "杭州市");
    EXPECT_TRUE(form->addressSelected());

    QSignalSpy room(form.get(), &ZRPublishLiveViewController::roomRequested);
    form->publishBtnTag();
    ASSERT_TRUE(waitUntil([&] { return !room.isEmpty(); }, 15s));
    const auto handOver = room[0][0].value<GoLiveHandOver>();
    EXPECT_EQ(handOver.live.address, "");
    EXPECT_FALSE(handOver.positionSwitch);
}

TEST_F(PublishLiveTest, ARefusedCameraAlertsAndAllowsAnotherTry) {
    platform.permissions.setStatus(Permissions::Kind::Camera, Permissions::Status::Denied);
    const auto form = open();
    QSignalSpy room(form.get(), &ZRPublishLiveViewController::roomRequested);
    form->publishBtnTag();
    drainEvents();
    EXPECT_EQ(takeAlert(), "无法打开相机|请为“澄屿台”开放相机权限：手机设置-隐私-相机-“澄屿台”（打开）");
    EXPECT_TRUE(form->publishEnabled());
    // The permission is asked before the live is made, so a refusal leaves no live behind.
    EXPECT_FALSE(form->liveModel());

    platform.permissions.setStatus(Permissions::Kind::Camera, Permissions::Status::Granted);
    // The camera is asked first, so it has to be granted for the question about the microphone to
    // be reached.
    platform.permissions.setStatus(Permissions::Kind::Microphone, Permissions::Status::Denied);
    form->publishBtnTag();
    drainEvents();
    EXPECT_EQ(takeAlert().section('|', 0, 0), "无法录制声音");
    platform.permissions.setStatus(Permissions::Kind::Microphone, Permissions::Status::Granted);
    form->publishBtnTag();
    ASSERT_TRUE(waitUntil([&] { return !room.isEmpty(); }, 15s));
}

TEST_F(PublishLiveTest, FailuresAlertAndARetryUsesTheLiveAlreadyMade) {
    const auto form = open();
    QSignalSpy room(form.get(), &ZRPublishLiveViewController::roomRequested);

    // A refused create shows the server's text and leaves no live.
    ASSERT_TRUE(backend.setFaults(R"([{"path": "/live/api/create_live_video", "action": "refuse", "result": 4100,
                                      "msg": "直播功能维护中", "times": 1}])"));
    form->publishBtnTag();
    // The button went off when the publish began, so its being on again marks the end of the
    // failed try.
    ASSERT_TRUE(waitUntil([&] { return form->publishEnabled(); }));
    EXPECT_FALSE(form->liveModel());

    // A failed cover alerts, and the next try gives the same live its cover.
    ASSERT_TRUE(
        backend.setFaults(R"([{"path": "/live/api/edit_live_video", "action": "refuse", "result": 0, "times": 1}])"));
    form->publishBtnTag();
    ASSERT_TRUE(waitUntil([&] { return prompts.current() != nullptr; }, 15s));
    EXPECT_EQ(takeAlert(), "|直播发布失败,请检查网络后重试");
    EXPECT_TRUE(form->publishEnabled());
    ASSERT_TRUE(form->liveModel());
    // Kept for the last check: a retry that made another live would hand over a different scid.
    const QString made = form->liveModel()->scid;
    form->publishBtnTag();
    ASSERT_TRUE(waitUntil([&] { return !room.isEmpty(); }, 15s));
    EXPECT_EQ(room[0][0].value<GoLiveHandOver>().live.scid, made);
}

TEST_F(PublishLiveTest, ACoverFromTheCameraOrTheLibraryIsShownUploadedAndHandedToTheRoom) {
    QDir().mkpath(QNTFilePath::sharedInstance().photoPath());
    QImage beach(640, 480, QImage::Format_RGB32);
    beach.fill(QColor(255, 140, 40));
    ASSERT_TRUE(beach.save(QNTFilePath::sharedInstance().photoPath() + "/beach.jpg"));
    // Made before the form and destroyed after it; the camera and library screens that the form
    // presents are found through it.
    Navigator navigator;
    const auto form = open();

    // "拍照上传" with the camera refused alerts and keeps the avatar.
    platform.permissions.setStatus(Permissions::Kind::Camera, Permissions::Status::Denied);
    form->pickPhotoBtnTag();
    ASSERT_TRUE(prompts.current());
    // The first prompt is the choice of source. Answering it with the camera refused raises a
    // second one, the alert that takeAlert reads.
    prompts.current()->choose(0);
    drainEvents();
    EXPECT_EQ(takeAlert(), "|请到设置->“澄屿台”中打开相机的访问权限");
    EXPECT_TRUE(form->pickedCover().isEmpty());
    platform.permissions.setStatus(Permissions::Kind::Camera, Permissions::Status::Granted);

    // A shot from the camera screen becomes the cover, and the screen closes.
    form->pickPhotoBtnTag();
    prompts.current()->choose(0);
    drainEvents();
    ASSERT_EQ(navigator.presented().size(), 1);
    auto* capture = qobject_cast<ZRCapturePhotoViewController*>(navigator.presented().first()->top());
    ASSERT_TRUE(capture);
    // The camera starts in its own time, so the shot waits until it is ready.
    ASSERT_TRUE(waitUntil([&] { return capture->ready(); }));
    capture->takePhoto();
    ASSERT_TRUE(waitUntil([&] { return navigator.presented().isEmpty(); }));
    // Kept to prove later that the library's picture has replaced the shot.
    const QUrl shot = form->pickedCover();
    EXPECT_FALSE(shot.isEmpty());
    drainEvents();
    ThreadReaper::shared().joinAll(); // the camera's thread

    form->pickPhotoBtnTag();
    prompts.current()->choose(1); // "手机相册上传"
    drainEvents();
    ASSERT_EQ(navigator.presented().size(), 1);
    auto* picker = qobject_cast<ZRPhotoPickerViewController*>(navigator.presented().first()->top());
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->extraViewHeight(), 0);
    // The next step cuts the cover out of the crop view, which has to hold a picture first.
    ASSERT_TRUE(waitUntil([&] { return picker->crop()->hasImage(); }));
    picker->btnNextClick();
    drainEvents();
    EXPECT_TRUE(navigator.presented().isEmpty());
    EXPECT_EQ(form->currentImage().size(), QSize(750, 750)) << "the square at the screen's scale";
    ASSERT_TRUE(QFile::exists(form->pickedCover().toLocalFile())) << "the cover view shows the picked picture";
    EXPECT_NE(form->pickedCover(), shot);

    QSignalSpy room(form.get(), &ZRPublishLiveViewController::roomRequested);
    form->publishBtnTag();
    ASSERT_TRUE(waitUntil([&] { return !room.isEmpty(); }, 15s)) << takeAlert().toStdString();
    const auto handOver = room[0][0].value<GoLiveHandOver>();
    EXPECT_EQ(handOver.coverImage.size(), QSize(750, 750)) << "the crop area at the screen's scale";
    // The record is read back from the server, since the hand-over alone would not prove that the
    // upload was stored.
    const auto live = liveRecord(handOver.live.scid);
    ASSERT_TRUE(live);
    EXPECT_FALSE(live->covers.b.isEmpty());
    EXPECT_NE(live->covers.b, ZRLiveLoginUser::loginUser()->icon) << "the uploaded picture, not the avatar";
}

TEST_F(PublishLiveTest, TopicsPageInAndHintsFollowTheLatestText) {
    ZRLiveSelectTopicViewController picker(*client);
    // Watches the model for the rest of the test and aborts when its signals and its rows
    // disagree.
    QAbstractItemModelTester tester(picker.hints(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_TRUE(waitUntil([&] { return picker.topics()->rowCount() > 0; }));
    QString chosen;
    picker.setDelegate([&](const QString& topic) { chosen = topic; });
    const QString first = picker.topics()->getDataAt(0).toMap().value("topic").toString();
    picker.selectGridTopic(0);
    EXPECT_EQ(chosen, '#' + first + '#') << "wrapped so that the title carries it";

    // Typing on: only the answer to the latest text stays, whichever comes last.
    const QString key = first.left(1);
    picker.searchTextEdited("zzzz-none");
    picker.searchTextEdited(key);
    EXPECT_TRUE(picker.searchView()->isSearching()) << "搜索中... until the hints come";
    ASSERT_TRUE(waitUntil([&] { return picker.hints()->rowCount() > 0; }));
    // Gives an answer to the earlier text that is still queued the chance to arrive; it must
    // neither replace the rows nor bring the searching state back.
    drainEvents();
    EXPECT_FALSE(picker.searchView()->isSearching());
    EXPECT_GT(picker.hints()->rowCount(), 0);
    const QModelIndex row = picker.hints()->index(0);
    EXPECT_EQ(picker.hints()->data(row, TopicHints::MatchRole).toString(), key);
    picker.searchTextEdited(" 旅行");
    picker.createBtnTag();
    // The text is wrapped as typed, with its leading space.
    EXPECT_EQ(chosen, "# 旅行#");
}

TEST(TopicHints, MarksTheTypedTextOnTheOriginalTopic) {
    struct Case {
        QString topic, key, matched;
        qsizetype at;
    };
    const std::vector<Case> cases = {
        {"Hello AB", "ab", "AB", 6},
        {"旅行日记", "日记", "日记", 2},
        {"nothing", "xyz", "", -1},
        // "İ" lower-cases to two units: a range found in lower-cased text would land one unit off here.
        {"İstanbul AB", "ab", "AB", 9},
    };
    for (const Case& c : cases) {
        // The position counts UTF-16 units of the topic as given: "ab" is found at 6 in "Hello
        // AB", and the text cut out there keeps its capitals. A position of -1 means no match, and
        // then nothing is cut.
        const auto [at, length] = TopicHints::match(c.topic, c.key);
        EXPECT_EQ(at, c.at) << c.topic.toStdString();
        EXPECT_EQ(at < 0 ? QString() : c.topic.mid(at, length), c.matched);
    }
}

} // namespace
