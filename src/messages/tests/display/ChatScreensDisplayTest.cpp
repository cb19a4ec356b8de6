#include "messages/lists/ZRLiveChatTestViewController.h"
#include "messages/room_chat/ZRLivePrivateChat.h"
#include "messages/tests/MessagesFixture.h"
#include "platform/ThreadReaper.h"
#include "tests/support/AnimationClock.h"
#include "tests/support/KitWindow.h"
#include "tests/support/Screenshots.h"
#include "tests/support/WindowItems.h"
#include "ui_kit/UiKit.h"
#include "ui_kit/navigation/NavigationStack.h"

#include <QDir>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickItem>
#include <QTest>

namespace {

/// The chat page and the room's panels in a real window, driven by taps.
class ChatScreensDisplay : public MessagesFixture {
public:
    ChatScreensDisplay() : kit(folder.path() + "/images") {
        AnimationClock::animateOnMainThread();
        signInAs("1");
        follows = {{1, 2}, {2, 1}};
    }
    /// The chat page that the stack releases to deleteLater goes here, while the chat's services still stand, and
    /// the workers it stops are joined before the process ends.
    ~ChatScreensDisplay() override {
        engine.reset();
        kit.navigator.setBase(nullptr);
        base.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ThreadReaper::shared().joinAll();
    }

protected:
    void load(const QString& file) {
        window = loadKitWindow(engine.emplace(), file);
        ASSERT_TRUE(window);
    }
    QQuickItem* item(const QString& name) const { return window_items::find(window, name); }
    QString text(const QString& name) const { return item(name) ? item(name)->property("text").toString() : QString(); }
    void screenshot(const QString& name) {
        // The views' motion runs to its end, then the pictures on show finish loading.
        animations.run(std::chrono::milliseconds(400));
        EXPECT_TRUE(waitUntil([&] { return window_items::picturesSettled(window); })) << name.toStdString();
        EXPECT_TRUE(saveScreenshot(window->grabWindow(), "messages_" + name + ".png"));
    }

    AnimationClock animations;
    ui_kit::Services kit;
    std::unique_ptr<NavigationStack> base;
    std::optional<QQmlApplicationEngine> engine;
    QQuickWindow* window = nullptr;
};

TEST_F(ChatScreensDisplay, TheChatPageSendsTypedTextWithFacesAndShowsBothSides) {
    ASSERT_TRUE(channelUp());
    deliver(2, "今晚的直播几点开始？[微笑]", true);
    ZRLiveChatRelationViewModel relation;
    relation.friendid = 2;
    relation.nickname = "会员2";
    relation.relation = 1;
    auto* page = new ZRLiveChatTestViewController(relation, ZRLiveChatTestViewController::FromLists);
    base = std::make_unique<NavigationStack>(page);
    kit.navigator.setBase(base.get());
    load(DISPLAY_FOLDER "/Screens.qml");
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(waitUntil([&] { return item("chatRow.1") != nullptr; }));

    // Typed text, then faces from the panel at the cursor, then the panel's send: one message of all of it.
    ASSERT_TRUE(window_items::click(window, "chatTextField"));
    for (const QChar c : QString("8<b>点</b>"))
        QTest::sendKeyEvent(QTest::Click, window, Qt::Key_unknown, QString(c), Qt::NoModifier);
    ASSERT_TRUE(window_items::click(window, "chatFaceButton"));
    ASSERT_TRUE(waitUntil([&] { return item("chatFacePanel") && item("chatFacePanel")->isVisible(); }));
    ASSERT_TRUE(window_items::click(window, "chatFace.0"));
    ASSERT_TRUE(window_items::click(window, "chatFace.4"));
    EXPECT_EQ(page->conversation()->box()->text(), "8<b>点</b>[微笑][爱你]");
    ASSERT_TRUE(window_items::click(window, "chatFaceDelete.0"));
    EXPECT_EQ(page->conversation()->box()->text(), "8<b>点</b>[微笑]");
    screenshot("chat_faces");
    ASSERT_TRUE(window_items::click(window, "chatFaceSend"));
    ASSERT_TRUE(waitUntil([&] { return page->conversation()->messages()->rowCount() == 3; }));
    EXPECT_TRUE(text("chatText.2").contains("&lt;b&gt;"));
    EXPECT_TRUE(page->conversation()->box()->text().isEmpty());
    ASSERT_TRUE(waitUntil([&] { return messages->sender().waiting() == 0; }));
    screenshot("chat_page");

    ASSERT_TRUE(window_items::click(window, "chatMoreButton"));
    ASSERT_TRUE(waitUntil([&] { return item("chatMorePanel") && item("chatMorePanel")->isVisible(); }));
    EXPECT_TRUE(item("chatMoreItem.2"));
    EXPECT_FALSE(item("chatMorePageDots")) << "one page of items shows no page dots";
    screenshot("chat_more");

    // Photos: several chosen in the library's grid, numbered as chosen, and sent in that order.
    platform.permissions.setStatus(Permissions::Kind::Photos, Permissions::Status::Granted);
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue};
    ASSERT_TRUE(QDir().mkpath(platform.photos.root()));
    for (int i = 0; i < 3; ++i) {
        QImage image(300 + 100 * i, 300, QImage::Format_RGB32);
        image.fill(colours[i]);
        const QString path = platform.photos.root() + QString("/photo%1.png").arg(i);
        ASSERT_TRUE(image.save(path));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.setFileTime(QDateTime::currentDateTime().addSecs(-60 * (3 - i)), QFileDevice::FileModificationTime);
    }
    // Newest first: the grid holds the 500, 400 and 300 wide photos.
    ASSERT_TRUE(window_items::click(window, "chatMoreItem.0"));
    ASSERT_TRUE(waitUntil([&] { return item("chatPhoto.2") != nullptr; }));
    for (const char* photo : {"chatPhoto.0", "chatPhoto.2", "chatPhoto.0", "chatPhoto.1"})
        ASSERT_TRUE(window_items::click(window, photo));
    EXPECT_EQ(text("chatPhotoPickerSend"), "发送(2)");
    screenshot("chat_photo_picker");
    ASSERT_TRUE(window_items::click(window, "chatPhotoPickerSend"));
    // No upload service here: both photos stay in the conversation, marked failed, in the order chosen.
    ChatMessageList& rows = *page->conversation()->messages();
    ASSERT_TRUE(waitUntil([&] { return rows.rowCount() == 5; }));
    EXPECT_EQ(rows.at(3).message.webImageSize.width(), 300);
    EXPECT_EQ(rows.at(4).message.webImageSize.width(), 400);
    EXPECT_TRUE(rows.at(4).message.sendState == CLMessage::Failed);
}

TEST_F(ChatScreensDisplay, TheRoomsPanelsOpenFromTheButtonAndTheCardAndForgetTheirPartnerOnClose) {
    deliver(2, "主播好", true);
    deliver(3, "你好呀", false);
    ZRLivePrivateChat chat;
    engine.emplace().rootContext()->setContextProperty("roomChat", &chat);
    window = loadKitWindow(*engine, DISPLAY_FOLDER "/RoomChat.qml");
    ASSERT_TRUE(window);
    EXPECT_TRUE(chat.redDot());

    chat.liveChatListBtnDid();
    ASSERT_TRUE(waitUntil([&] {
        return item("conversation.0") &&
               item("chatContactPanel")->y() == window->height() - ZRLivePrivateChat::kPanelHeight;
    }));
    screenshot("room_contacts");
    // Taps on the panel and just above it keep the list; one well above closes it.
    const double height = window->height();
    chat.liveChatListBackViewDid(height - ZRLivePrivateChat::kPanelHeight - 40, height);
    EXPECT_TRUE(chat.listOpen());
    chat.liveChatListBackViewDid(height - ZRLivePrivateChat::kPanelHeight - 60, height);
    EXPECT_FALSE(chat.listOpen());

    chat.chatWithMe("3", "会员3", "", 0);
    ASSERT_TRUE(waitUntil([&] {
        return chat.chatOpen() && item("chatRow.1") && item("chatPanel")->y() + item("chatPanel")->height() == height;
    }));
    EXPECT_EQ(text("chatPartnerName"), "会员3");
    EXPECT_TRUE(chat.masked());
    // Voice is blocked in the room: the box stays in its mode and says why.
    ASSERT_TRUE(window_items::click(window, "chatVoiceButton"));
    EXPECT_NE(chat.conversation()->box()->status(), ZRLiveChatBox::Voice);
    ASSERT_TRUE(window_items::click(window, "chatMoreButton"));
    screenshot("room_chat_more");

    ASSERT_TRUE(window_items::click(window, "chatBack"));
    EXPECT_FALSE(chat.chatOpen());
    EXPECT_TRUE(chat.listOpen());
    EXPECT_TRUE(text("chatPartnerName").isEmpty());
    EXPECT_EQ(chat.conversation()->messages()->rowCount(), 0);
    // The views go before the chat they show.
    engine.reset();
}

} // namespace
