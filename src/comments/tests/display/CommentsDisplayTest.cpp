/*
 * Drives the comments of a live room through a real QML window, with a scripted server behind the
 * HTTP client and time moved by hand. The fixture builds the chain from server to window; the
 * single test then plays one long session of chat rows, an envelope, bullets, a burst of comments,
 * scrolling and notices. It checks sizes, opacity and presence of the drawn items and saves a
 * picture at each stage. Later steps lean on the rows and state earlier ones left, so their order
 * matters.
 */
#include "api/ZRLiveHttpClient.h"
#include "comments/RoomComments.h"
#include "comments/tests/ScriptedServer.h"
#include "comments/tests/TestRoom.h"
#include "shell/ZRLiveAppEnvironment.h"
#include "shell/ZRLiveNotificationCenter.h"
#include "tests/support/AnimationClock.h"
#include "tests/support/PlatformTest.h"
#include "tests/support/WindowItems.h"
#include "ui_kit/UiKit.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace {

using namespace std::chrono_literals;

// Each optional member is filled in the constructor's body, since each object needs the one before
// it: the environment takes the server's settings, the client the environment, the room the
// client, and the comments the room.
class CommentsDisplay : public PlatformTest {
public:
    CommentsDisplay() : kit(folder.filePath("images")) {
        AnimationClock::animateOnMainThread();
        // The request is not looked at: whatever the room asks, it gets this same answer.
        server.setHandler([](const TinyServer::Request&) {
            QJsonArray lucky;
            const QStringList names{"海风阿澈", "夜航星", "山雾", "小满", "阿紫", "老周", "橘子汽水"};
            // Seven entries, with money falling from 300 to 120 in steps of 30 and ytypevt running
            // 0, 1, 2 over and over, so that the list shows each of these values.
            for (int i = 0; i < names.size(); ++i)
                lucky.append(QJsonObject{{"money", 300 - i * 30},
                                         {"info", QJsonObject{{"nickname", names[i]}, {"ytypevt", i % 3}}}});
            const QJsonObject data{{"balance", 88},
                                   {"leftcount", 13},
                                   {"luckylist", lucky},
                                   {"walletinfo", QJsonObject{{"giftgetgoldcoin", 0}}}};
            return successWith(data);
        });
        environment.emplace(scriptedSettings(server), "1.0.0");
        api.emplace(*environment, folder.filePath("api"));
        // A room of one viewer, whose server answers an envelope's opening with a long lucky list.
        room.emplace(*api, std::nullopt, RoomPerson{.memberId = "2002", .nickname = "橘子汽水", .level = 4}, "live-1",
                     "1001");
        room->bullet = ZRGiftModel{.giftid = "20", .price = 1};
        // The same gift id as in the gift the test raises later.
        room->envelope = ZRGiftModel{.giftid = "21", .price = 2000};
        comments.emplace(*room, RoomComments::Kind::Live);
        ui_kit::install(engine);
        // Must come before the load, because the root object gets these properties while it is
        // being created.
        engine.setInitialProperties({{"comments", QVariant::fromValue(&*comments)}});
        engine.load(QUrl::fromLocalFile(DISPLAY_FOLDER "/Room.qml"));
        // A scene that fails to load leaves this null, which the test's first check reports.
        window = engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    }

    ~CommentsDisplay() override {
        engine.clearComponentCache();
        // Done in the destructor's body, while the room and the comments the scene is bound to are
        // still alive.
        delete window;
    }

protected:
    QQuickItem* item(const QString& name) const { return window_items::find(window, name); }
    QQuickItem* list() const { return item("commentList"); }

    /// Taps the item, at its centre unless a point inside it is given.
    void tap(const QString& name, std::optional<QPointF> at = {}) {
        QQuickItem* target = item(name);
        // A failure here leaves only this helper; the test itself goes on.
        ASSERT_TRUE(target) << name.toStdString();
        // The click is given in the window's coordinates, so the item's own point has to be mapped
        // first.
        const QPointF centre = target->mapToScene(at.value_or(QPointF(target->width() / 2, target->height() / 2)));
        QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
        drainEvents();
    }

    /// The drawn row of the chat at `index`, and its panel.
    std::pair<QQuickItem*, QQuickItem*> chatRow(int index, const QString& panel) const {
        QQuickItem* list = item("commentList");
        if (!list)
            return {};
        // The children come in no promised order and need not all be rows, so the row is found by
        // its index property and not by its place.
        for (QQuickItem* row : list->property("contentItem").value<QQuickItem*>()->childItems()) {
            // A child without an index property also reads as 0; asking for a loaded item as well
            // keeps it from passing for row 0. A row whose look is not loaded yet is skipped, so
            // callers can wait for it.
            if (row->property("index").toInt() != index || !row->property("item").value<QQuickItem*>())
                continue;
            auto* look = row->property("item").value<QQuickItem*>();
            return {look, window_items::find(window, panel, look)};
        }
        return {};
    }

    /// Lets that much time pass, for the room's timers and the views' motion alike.
    void pause(std::chrono::milliseconds time) {
        // Small slices keep the two clocks close together, so motion started by a timer begins at
        // most a slice late. A pause of 250 ms runs as 100, 100 and 50.
        for (auto left = time; left > 0ms; left -= 100ms) {
            advance(std::min(left, std::chrono::milliseconds(100ms)));
            animations.run(std::min(left, std::chrono::milliseconds(100ms)));
        }
    }

    void shoot(const QString& name) {
        // Gives running motion time to finish, so that the picture does not catch it halfway.
        pause(400ms);
        EXPECT_TRUE(waitUntil([&] { return window_items::picturesSettled(window); })) << name.toStdString();
        // Saving an image does not create missing folders.
        QDir().mkpath(SCREENSHOT_FOLDER);
        EXPECT_TRUE(window->grabWindow().save(QStringLiteral(SCREENSHOT_FOLDER "/comments_%1.png").arg(name)));
    }

    // Members are destroyed from the last to the first, so the engine goes before the comments,
    // the room, the client and the server. Keep that order when adding one.
    AnimationClock animations;
    ZRLiveNotificationCenter centre;
    ui_kit::Services kit;
    TinyServer server;
    std::optional<ZRLiveAppEnvironment> environment;
    std::optional<ZRLiveHttpClient> api;
    std::optional<TestRoom> room;
    std::optional<RoomComments> comments;
    QQmlApplicationEngine engine;
    QQuickWindow* window = nullptr;
};

TEST_F(CommentsDisplay, ChatBulletsAndEnvelopesInARealWindow) {
    ASSERT_TRUE(window);
    // The sizes and pictures below need a window that is really on the screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    ZRLiveCommentTable& table = *comments->table();
    table.appendComment({.memberId = "3001", .nickname = "海风阿澈", .level = 8, .ytypevt = 2}, "晚上好[微笑]");
    // The tags in the name and the text make it plain in the picture whether either was read as
    // markup.
    table.appendComment({.memberId = "3002", .nickname = "<b>夜航星</b>", .level = 3, .ytypevt = 1},
                        "<i>不是斜体</i> 😀");
    table.appendComment({.memberId = "3003", .nickname = "山雾", .level = 12, .roomController = true},
                        "这是一条很长很长的评论，会折到第二行里去，看看面板会不会跟着长高");
    // This becomes row 3 and the follow notice row 4, the one waited for next.
    table.appendSysInfo("欢迎来到直播间，请文明发言");
    comments->appendFollowNotice();
    // The list takes in what came in one go and then shows its end.
    ASSERT_TRUE(waitUntil([&] { return chatRow(4, "systemRow").first != nullptr; }));
    // Each kind of row draws its own look: the member's with its avatar, the system text on its panel.
    QQuickItem* avatar = item("commentAvatar");
    ASSERT_TRUE(avatar);
    EXPECT_GT(avatar->width(), 0);
    EXPECT_TRUE(item("systemRow"));
    // Rows keep their figures: a one-line comment's panel is 44 high in a row of 52, a wrapped one takes its text's
    // height and 29, a one-line system text's panel is 30 in a row of 35.
    const auto [oneLine, oneLinePanel] = chatRow(0, "commentPanel");
    ASSERT_TRUE(oneLine && oneLinePanel);
    EXPECT_EQ(oneLinePanel->height(), 44);
    EXPECT_EQ(oneLine->height(), 52);
    const auto [wrapped, wrappedPanel] = chatRow(2, "commentPanel");
    ASSERT_TRUE(wrapped && wrappedPanel);
    QQuickItem* wrappedText = window_items::find(window, "commentText", wrappedPanel);
    ASSERT_TRUE(wrappedText);
    EXPECT_GT(wrappedPanel->height(), 44);
    // The text's height is rounded down first: a text 38.4 high gives a panel of 67 and, with the
    // 8 below, a row of 75.
    EXPECT_EQ(wrappedPanel->height(), std::floor(wrappedText->height()) + 29);
    EXPECT_EQ(wrapped->height(), wrappedPanel->height() + 8);
    EXPECT_LE(wrappedPanel->width(), list()->width() - 10);
    const auto [system, systemPanel] = chatRow(3, "systemRow");
    ASSERT_TRUE(system && systemPanel);
    EXPECT_EQ(systemPanel->height(), 30);
    EXPECT_EQ(system->height(), 35);
    shoot("rows");
    // Raised by hand in place of a push from the server, for the live the room is showing. The
    // card is expected as soon as the signal returns, so nothing waits for it.
    emit room->giftReceived({.scid = "live-1",
                             .animationType = 6,
                             .type = 7,
                             .record = {{"giftid", "21"},
                                        {"memberid", "1001"},
                                        {"nickname", "澄屿小鹿"},
                                        {"timestamp", "7"},
                                        {"count", 20},
                                        {"packetGoldCoin", 2000}}});
    ASSERT_TRUE(item("grabCard"));
    shoot("grab");

    tap("grabButton");
    // The list depends on the server's reply, so it has to be waited for, unlike the card.
    ASSERT_TRUE(waitUntil([&] { return item("luckyList") != nullptr; }));
    shoot("lucky");
    tap("showMoreLucky");
    auto* card = qobject_cast<ZRLiveRedEnvelopView*>(comments->envelopes()->cards().at(0));
    EXPECT_FALSE(card->luckyList()->showMoreCell());
    // A point near the cover's corner, as the default would be its centre.
    tap("envelopeCover", QPointF(20, 20));
    // The card stays in the list while it shrinks, so the check has to come after the whole
    // motion.
    pause(ZRLiveRedEnvelopView::kShrink);
    ASSERT_TRUE(comments->envelopes()->cards().isEmpty()) << "the card shrinks away";

    // The switch starts off, so this turns it on for the pictures that follow.
    comments->input()->toggleBullet();
    comments->bullets()->append({.sender = {.nickname = "小满", .level = 5}, .message = "主播唱得真好！"});
    comments->bullets()->append({.sender = {.nickname = "一个很长很长的昵称", .level = 2}, .message = "第二条"});
    pause(1500ms);
    EXPECT_TRUE(item("bullet"));
    // The gift has left a row in the chat as well, which stays after its card is gone.
    EXPECT_TRUE(item("envelopeRow"));
    shoot("chat");
    // Full, the chat fades out at its top edge: the row cut off there is faint, the rows well below it whole.
    QQuickItem* list = item("commentList");
    ASSERT_TRUE(list);
    const qreal top = list->property("contentY").toReal();
    int cut = 0;
    int whole = 0;
    for (QQuickItem* row : list->property("contentItem").value<QQuickItem*>()->childItems()) {
        // The row's top as seen in the list: a row at 100 with the content scrolled to 120 stands
        // at -20, cut off by the edge.
        const qreal shownTop = row->y() - top;
        // Hidden and empty rows, and those wholly above or below the visible part, have no say in
        // the fade.
        if (!row->isVisible() || row->height() <= 0 || shownTop + row->height() <= 0 || shownTop >= list->height())
            continue;
        if (shownTop < 0) {
            ++cut;
            EXPECT_LT(row->opacity(), 0.75) << "a row cut off at the top fades by the middle of its shown part";
        } else if (shownTop >= 36) {
            // Rows that start between 0 and 36 lie within the fade and are not checked.
            ++whole;
            EXPECT_EQ(row->opacity(), 1.0) << "a row below the fade";
        }
    }
    // Rows do not overlap, so just one can lie across the top edge; with none there, the fade
    // would go unchecked.
    EXPECT_EQ(cut, 1);
    EXPECT_GE(whole, 2);

    // A burst of rows is placed once, at its end: the newest row is drawn at the bottom of the chat.
    for (int i = 0; i < 40; ++i)
        table.appendComment({.memberId = "3005", .nickname = "潮汐"}, QStringLiteral("第%1条").arg(i));
    const int newest = table.rowCount() - 1;
    // A row's look exists only once the view has made it, so finding the newest one shows that the
    // view got there.
    ASSERT_TRUE(waitUntil([&] { return chatRow(newest, "commentPanel").first != nullptr; }));
    EXPECT_TRUE(waitUntil([&] { return list->property("distanceFromBottom").toReal() == 0; }));
    // The scrolling caused by the burst must not be taken for the reader's own.
    EXPECT_TRUE(table.following());

    // Scrolled up, new rows wait behind the tip.
    table.scrolled(200, true);
    // A drag at 200 is far beyond the resume distance, so this row is held. The writer is not the
    // viewer: one's own comment would bring the list back at once.
    table.appendComment({.memberId = "3004", .nickname = "阿紫"}, "我来晚了");
    ASSERT_TRUE(item("newMessagesTip"));
    tap("newMessagesTip");
    // The tap empties the held rows, and the tip goes with them.
    EXPECT_FALSE(item("newMessagesTip"));

    comments->envelopes()->handOutRedEnvelop();
    ASSERT_TRUE(item("handOutCard"));
    shoot("handout");
    tap("handOutClose");
    pause(ZRLiveRedEnvelopView::kShrink);
    ASSERT_TRUE(comments->envelopes()->cards().isEmpty());

    // The return notice springs up and a tap puts it away; the treasure notice reports its button.
    auto* notice = window->findChild<QObject*>("returnNotice");
    ASSERT_TRUE(notice);
    // The notice is known here only as a plain object, so its function is called by name.
    QMetaObject::invokeMethod(notice, "show", Q_ARG(int, 360));
    QQuickItem* returned = item("returnText");
    ASSERT_TRUE(returned);
    EXPECT_EQ(returned->property("text").toString(), "红包剩余红包360已经返还") << "the coins that came back";
    shoot("returned");
    tap("returnAcknowledge");
    EXPECT_TRUE(waitUntil([&] { return !item("returnNotice"); }));

    auto* treasure = window->findChild<QObject*>("treasure");
    ASSERT_TRUE(treasure);
    treasure->setProperty("visible", true);
    shoot("treasure");
    tap("treasureConfirm");
    EXPECT_FALSE(item("treasure"));
    // The scene notes the reported button in this property of its window, where the test can read
    // it.
    EXPECT_EQ(window->property("treasureChoice").toInt(), 2);
}

} // namespace
