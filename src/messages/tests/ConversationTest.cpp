/*
 * Drives a ChatConversation as a chat page would, opening it on a partner, sending, deleting and
 * closing, and checks the outcome in two places: the rows its message list shows and the rows the
 * room store keeps. The tests run with member "1" signed in. Closing or switching partner and then
 * opening again reloads the list from the store, which is how a test proves that a change was
 * saved and not just displayed.
 */
#include "messages/room_chat/ChatConversation.h"
#include "messages/tests/MessagesFixture.h"
#include "platform/QNTFilePath.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QSignalSpy>

namespace {

CLUser member(const QString& id) {
    CLUser user;
    user.userID = id;
    user.nikename = "会员" + id;
    user.setUsername("会员" + id);
    return user;
}

// The sign-in runs in the constructor body, after the conversation member is built, so a
// ChatConversation has to accept being created before anyone is signed in.
class ConversationTest : public MessagesFixture {
protected:
    ConversationTest() { signInAs("1"); }

    // Returns the rows after id 0, so the whole conversation oldest first, time rows included. A
    // failed read comes back as an empty list, so check the size before calling back().
    QList<CLMessage> stored(const QString& partner) {
        return roomStore().fetchAfter("1", partner, 0).value_or(QList<CLMessage>{});
    }
    // No bounds check here: assert the row count before asking for a row.
    QVariant role(int row, ChatMessageList::Role which) {
        return conversation.messages()->data(conversation.messages()->index(row), which);
    }

    ChatConversation conversation{ChatConversation::Options{}};
    // Declared after the conversation because it watches that object's model: it is built later
    // and destroyed earlier. In Fatal mode a break of the model contract, such as a wrong row
    // insertion signal, aborts the run.
    QAbstractItemModelTester tester{conversation.messages(), QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(ConversationTest, ASendAppendsItsRowsWhichKeepTheirIdsSoADeleteLasts) {
    follows = {{1, 2}, {2, 1}};
    ASSERT_TRUE(channelUp());
    conversation.open(member("2"), 1);
    conversation.sendText("你好");
    // The first message of a conversation comes after its time row, both with the ids the store gave them.
    ASSERT_EQ(conversation.messages()->rowCount(), 2);
    EXPECT_EQ(role(0, ChatMessageList::KindRole).toInt(), int(ChatMessageList::Kind::Time));
    EXPECT_GT(role(1, ChatMessageList::RowIdRole).toLongLong(), 0);
    // The server's answer arrives through the event loop, and until then a missing failure mark
    // would prove nothing.
    ASSERT_TRUE(waitUntil([&] { return messages->sender().waiting() == 0; }));
    conversation.sendText("在吗");
    // Three rows, not four: the second message follows too soon after the first to get a time row
    // of its own.
    ASSERT_EQ(conversation.messages()->rowCount(), 3);
    ASSERT_TRUE(waitUntil([&] { return messages->sender().waiting() == 0; }));
    // Accepted by the server: no failure mark.
    EXPECT_FALSE(role(1, ChatMessageList::FailedRole).toBool());
    EXPECT_FALSE(role(2, ChatMessageList::FailedRole).toBool());

    // Row 2 is the second message, after the time row and "你好". Reopening must give back the other
    // two only.
    conversation.deleteRow(2);
    conversation.close();
    EXPECT_EQ(conversation.messages()->rowCount(), 0);
    conversation.open(member("2"), 1);
    ASSERT_EQ(conversation.messages()->rowCount(), 2);
    EXPECT_EQ(role(1, ChatMessageList::PlainTextRole).toString(), "你好");
}

TEST_F(ConversationTest, WithoutAPartnerNothingIsSentAndWithoutTheChannelTheMessageShowsFailed) {
    conversation.sendText("给谁?");
    EXPECT_TRUE(roomStore().fetchLiveChatFMDBOtherUserID("1").value_or(QList<ZRLiveChatListEntry>{}).isEmpty());
    EXPECT_EQ(conversation.messages()->rowCount(), 0);

    // The channel is not up: the message is kept and marked, and only it is.
    conversation.open(member("2"), 0);
    conversation.sendText("你好");
    ASSERT_EQ(conversation.messages()->rowCount(), 2);
    EXPECT_FALSE(role(0, ChatMessageList::FailedRole).toBool());
    EXPECT_TRUE(role(1, ChatMessageList::FailedRole).toBool());
    EXPECT_EQ(stored("2").back().sendState, CLMessage::Failed);
}

TEST_F(ConversationTest, APhotoGoesToThePartnerItWasPickedForAndAFailedUploadStaysMarked) {
    conversation.open(member("2"), 0);
    QImage wide(1200, 800, QImage::Format_RGB32);
    wide.fill(Qt::darkCyan);
    // The target is taken while "2" is open and travels with the photo, so opening "3" on the next
    // line can't redirect it.
    conversation.sendPhotos({wide}, conversation.target());
    conversation.open(member("3"), 0);
    // No upload service here: the upload fails, and the photo stays in the conversation it was picked for.
    ASSERT_TRUE(waitUntil([&] { return stored("2").size() == 2; }));
    // Read as soon as the time row and the photo are both stored, so the photo must carry its
    // failed mark by then.
    const CLMessage photo = stored("2").back();
    EXPECT_EQ(photo.messageType(), CLMessage::Image);
    EXPECT_EQ(photo.sendState, CLMessage::Failed);
    // Half of 1200 by 800 on each side, which keeps the 3:2 shape.
    EXPECT_EQ(photo.webImageSize, QSizeF(600, 400));
    EXPECT_EQ(conversation.messages()->rowCount(), 0);
    EXPECT_TRUE(stored("3").isEmpty());

    // The local copy keeps PNG bytes under its ".jpg" name.
    QFile copy(CLMessage::localImageFile(photo.imagePath));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_TRUE(copy.read(8).startsWith("\x89PNG"));

    conversation.open(member("2"), 0);
    ASSERT_EQ(conversation.messages()->rowCount(), 2);
    EXPECT_TRUE(role(1, ChatMessageList::FailedRole).toBool());
    // A landscape picture's row is as tall as the picture it shows, not a fixed frame.
    EXPECT_EQ(role(1, ChatMessageList::PictureWidthRole).toDouble(), 150);
    EXPECT_EQ(role(1, ChatMessageList::PictureHeightRole).toDouble(), 100);
    // The 600 by 400 picture is shown at 150 by 100, and the row adds 20 to that height.
    EXPECT_EQ(role(1, ChatMessageList::RowHeightRole).toDouble(), 120);

    // The viewer shows a picture that is a week old from our own copy; without one it says it expired.
    conversation.openViewer(1);
    EXPECT_FALSE(conversation.viewerExpired());
    // The viewer stays open, so its answer has to follow the clock and the file rather than what
    // held when it opened.
    advance(std::chrono::days(7));
    EXPECT_FALSE(conversation.viewerExpired());
    ASSERT_TRUE(copy.remove());
    EXPECT_TRUE(conversation.viewerExpired());
}

TEST_F(ConversationTest, TheFootFollowsTheKeyboardExceptWhileTheHostsOtherInputHasIt) {
    bool commentBarActive = false;
    // The flag is captured by reference, so flipping it later changes the answer without setting
    // the callback again.
    conversation.setOtherInputActive([&] { return commentBarActive; });
    QSignalSpy moved(&conversation, &ChatConversation::keyboardHeightChanged);
    platform.events.setKeyboardHeight(260);
    EXPECT_EQ(conversation.keyboardHeight(), 260);
    platform.events.setKeyboardHeight(0);
    commentBarActive = true;
    platform.events.setKeyboardHeight(300);
    EXPECT_EQ(conversation.keyboardHeight(), 0);
    commentBarActive = false;
    platform.events.setKeyboardHeight(0);
    EXPECT_EQ(conversation.keyboardHeight(), 0);
    // Only 0 to 260 and back to 0 count. The 300 was ignored, so the last 0 changes nothing and
    // emits nothing.
    EXPECT_EQ(moved.count(), 2);
}

TEST_F(ConversationTest, ClosingForgetsThePartnerAndOpensOnTheNewestPageWithOlderOnesToCome) {
    // Rows go straight into the store, past the sender, so no time rows join them and the list
    // ends at exactly 75. The page size must lie between 19 and 37: two pages have to be full, and
    // four have to reach the first row.
    for (int i = 0; i < 75; ++i) {
        CLMessage row;
        row.ownerTyper = i % 2 ? CLMessage::Sent : CLMessage::Received;
        row.readState = 1;
        row.setText(QString("第%1条").arg(i));
        roomStore().insertLiveChatFMDBOtherUserID("1", "2");
        ASSERT_TRUE(roomStore().insertLiveChatFMDBData(row, "1", "2"));
    }
    conversation.open(member("2"), 0);
    EXPECT_EQ(conversation.partnerName(), "会员2");
    ASSERT_EQ(conversation.messages()->rowCount(), ChatConversation::kPageSize);
    EXPECT_EQ(role(ChatConversation::kPageSize - 1, ChatMessageList::PlainTextRole).toString(), "第74条");
    EXPECT_TRUE(conversation.hasOlder());
    conversation.loadOlder();
    EXPECT_EQ(conversation.messages()->rowCount(), 2 * ChatConversation::kPageSize);
    conversation.loadOlder();
    conversation.loadOlder();
    EXPECT_EQ(conversation.messages()->rowCount(), 75);
    EXPECT_EQ(role(0, ChatMessageList::PlainTextRole).toString(), "第0条");
    EXPECT_FALSE(conversation.hasOlder());

    conversation.close();
    EXPECT_TRUE(conversation.partnerName().isEmpty());
    conversation.open(member("3"), 0);
    EXPECT_EQ(conversation.partnerName(), "会员3");
    // Partner "3" has no stored rows, so anything listed here would be left over from "2".
    EXPECT_EQ(conversation.messages()->rowCount(), 0);
}

TEST_F(ConversationTest, AMessageThatArrivesWhileOpenJoinsTheEndAlreadyRead) {
    conversation.open(member("7"), 1);
    deliver(7, "<b>[微笑]</b>[不是表情]", true);
    ASSERT_EQ(conversation.messages()->rowCount(), 2);
    // The open conversation marks the message read on arrival, with no call from the test.
    EXPECT_EQ(roomStore().unreadCountOfLoginUserID("1", "7"), 0);
    // Markup shows as typed, a known face as its picture, an unknown token as written.
    const QString styled = role(1, ChatMessageList::StyledTextRole).toString();
    // The text is shown as styled text, so an unescaped "<b>" would act as markup instead of
    // appearing as typed.
    EXPECT_TRUE(styled.contains("&lt;b&gt;")) << styled.toStdString();
    EXPECT_TRUE(styled.contains("🙂"));
    EXPECT_TRUE(styled.contains("[不是表情]"));
    EXPECT_FALSE(role(1, ChatMessageList::OwnRole).toBool());
    EXPECT_TRUE(role(1, ChatMessageList::ImageSourceRole).toString().isEmpty());
}

} // namespace
