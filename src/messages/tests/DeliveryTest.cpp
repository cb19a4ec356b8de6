#include "messages/store/ZRLiveChatTools.h"
#include "messages/tests/MessagesFixture.h"
#include "platform/Clock.h"

#include <QSignalSpy>

namespace {

CLMessage text(const QString& words) {
    CLMessage message;
    message.setMessageType(CLMessage::Text);
    message.setText(words);
    return message;
}

CLUser partner(const QString& id) {
    CLUser user;
    user.userID = id;
    user.nikename = "会员" + id;
    user.setUsername("会员" + id);
    return user;
}

QJsonObject message(const QString& to, const QString& words, const QString& ackId) {
    return {{"from", "999"},
            {"to", to},
            {"ackId", ackId},
            {"isAck", "0"},
            {"type", "0"},
            {"message", words},
            {"image_url", "http://elsewhere.example/x.jpg"},
            {"imagePath", "../../escape"},
            {"pic_width", "0.000000"},
            {"pic_height", "0.000000"},
            {"recoder_time", "0"}};
}

class DeliveryTest : public MessagesFixture {
protected:
    DeliveryTest() {
        signInAs("1");
        EXPECT_TRUE(channelUp());
    }
    std::optional<CLMessage> lastRow(const QString& other) {
        const auto rows = roomStore().fetchLiveChatAllMessage("1", other, 0, 1);
        return rows && !rows->isEmpty() ? std::optional(rows->back()) : std::nullopt;
    }
    std::optional<ZRLiveChatLastDisplayNewModel> lastLine(qint64 other) {
        return ZRLiveChatLastDisplayNewModel::fromJson(memberStore().lastDisplayTextOf(1, other));
    }
};

TEST_F(DeliveryTest, MessagesTravelBothWaysAndEachCountsOnceInBothStores) {
    follows = {{1, 2}, {2, 1}};
    // To a member who is away: the server keeps it and answers with its id.
    const auto sent = messages->sender().send(text("你好"), partner("2"), 1);
    ASSERT_TRUE(sent);
    ASSERT_TRUE(waitUntil([&] { return messages->sender().waiting() == 0; }));
    EXPECT_FALSE(lastRow("2")->customIdentifier.isEmpty());
    EXPECT_EQ(lastRow("2")->sendState, CLMessage::Normal);
    EXPECT_EQ(relay.waiting(2), 1);
    EXPECT_EQ(ZRLiveChatTools::getNewMessageUnReadNumWith("1"), 0) << "one's own message lights no dot";
    EXPECT_EQ(memberStore().getUnReadCount(), 0);
    ASSERT_TRUE(memberStore().getMemberFriends());
    EXPECT_EQ(lastLine(2)->lastdisplaytext, "你好");

    // He signs in and gets it, from the member of the session whatever the text says.
    OtherMember other(2, host());
    other.manager.startChatServer();
    ASSERT_TRUE(waitUntil([&] { return other.pushes.size() == 1; }));
    EXPECT_EQ(other.pushes[0]["from"].toString(), "1");
    EXPECT_EQ(other.pushes[0]["message"].toString(), "你好");
    other.manager.acknowledgePrivateMessage(other.pushes[0]["msgid"].toString().toLongLong());
    ASSERT_TRUE(waitUntil([&] { return relay.waiting(2) == 0; }));

    // His answer arrives, is kept once however often it comes, and is counted in both stores.
    QSignalSpy announced(&centre, &ZRLiveNotificationCenter::liveChatReceivedNewMessage);
    QSignalSpy dots(&centre, &ZRLiveNotificationCenter::privateChatUnreadCount);
    ASSERT_TRUE(other.send(message("1", "晚上好", "20261229100000001")));
    ASSERT_TRUE(waitUntil([&] { return announced.size() == 1; }));
    ASSERT_TRUE(waitUntil([&] { return relay.waiting(1) == 0; })) << "the receipt reaches the server";
    ASSERT_TRUE(waitUntil([&] { return other.answers.size() == 1; }));
    const std::optional<CLMessage> received = lastRow("2");
    EXPECT_EQ(received->text(), "晚上好");
    EXPECT_EQ(received->ownerTyper, CLMessage::Received);
    EXPECT_EQ(received->from.nikename, "会员2");
    EXPECT_TRUE(received->imageURL.isEmpty()) << "an address off the product's hosts is not kept";
    EXPECT_TRUE(received->imagePath.isEmpty()) << "a path is not a file name";
    EXPECT_EQ(ZRLiveChatTools::getNewMessageUnReadNumWith("1"), 1);
    EXPECT_EQ(memberStore().getUnReadCountOfFriends(), 1);
    EXPECT_EQ(lastLine(2)->readstatus, 0);
    ASSERT_FALSE(dots.isEmpty());
    EXPECT_EQ(dots.last().at(0).toLongLong(), 1);

    QJsonObject again = message("1", "晚上好", "20261229100000001");
    again["from"] = "2";
    again["msgid"] = QString::number(received->customIdentifier.toLongLong());
    const qint64 rows = roomStore().fetchLiveChatAllMessage("1", "2", 0, 100)->size();
    messages->receive(QString::fromUtf8(QJsonDocument(again).toJson()));
    // The relay lost it before keeping it, and delivers the sender's second try under a new id.
    again["msgid"] = QString::number(received->customIdentifier.toLongLong() + 1000);
    messages->receive(QString::fromUtf8(QJsonDocument(again).toJson()));
    EXPECT_EQ(roomStore().fetchLiveChatAllMessage("1", "2", 0, 100)->size(), rows);
    EXPECT_EQ(memberStore().getMessageList(1, 2, 0, 100)->size(), 2);
    EXPECT_EQ(ZRLiveChatTools::getNewMessageUnReadNumWith("1"), 1);
    EXPECT_EQ(memberStore().getUnReadCount(), 1);
    EXPECT_EQ(announced.size(), 1);

    messages->writer().markConversationRead("1", "2");
    EXPECT_EQ(ZRLiveChatTools::getNewMessageUnReadNumWith("1"), 0);
    EXPECT_EQ(memberStore().getUnReadCount(), 0);
    EXPECT_EQ(lastLine(2)->readstatus, 1);
    EXPECT_EQ(dots.last().at(0).toLongLong(), 0);
}

// A run that ended between the two files kept only the conversation's row; the server pushes the message again, as
// it was not confirmed, and the member store gets its side then, once.
TEST_F(DeliveryTest, AMessageKeptOnlyInTheConversationGetsItsMemberSideWhenDeliveredAgain) {
    CLMessage half;
    half.from.userID = "2";
    half.msgIdentifier = "2";
    half.ownerTyper = CLMessage::Received;
    half.setMessageType(CLMessage::Text);
    half.setText("只写了一半");
    half.setDate(Clock::sharedInstance().now());
    half.customIdentifier = "41";
    half.ackId = "1767000000-41";
    roomStore().insertLiveChatFMDBOtherUserID("1", "2");
    ASSERT_TRUE(roomStore().insertLiveChatFMDBData(half, "1", "2"));
    const qint64 rows = roomStore().fetchLiveChatAllMessage("1", "2", 0, 100)->size();

    QJsonObject push = message("1", "只写了一半", "1767000000-41");
    push["from"] = "2";
    push["msgid"] = "41";
    for (int delivery = 0; delivery < 2; ++delivery)
        messages->receive(QString::fromUtf8(QJsonDocument(push).toJson()));
    EXPECT_EQ(roomStore().fetchLiveChatAllMessage("1", "2", 0, 100)->size(), rows);
    EXPECT_GT(memberStore().messageIdOf(1, 2, 2, "1767000000-41"), 0);
    EXPECT_EQ(memberStore().getMessageList(1, 2, 0, 100).value_or(QList<ZRLiveChatMsgViewModel>{}).size(), 1);
    EXPECT_EQ(memberStore().getUnReadCount(), 1);
    EXPECT_EQ(lastLine(2)->lastdisplaytext, "只写了一半");
}

TEST_F(DeliveryTest, AStrangerLandsAmongTheOthersUntilFollowed) {
    OtherMember other(3, host());
    other.manager.startChatServer();
    ASSERT_TRUE(waitUntil([&] { return other.loggedIn(); }));
    QSignalSpy announced(&centre, &ZRLiveNotificationCenter::liveChatReceivedNewMessage);
    ASSERT_TRUE(other.send(message("1", "认识一下", "20261229100000002")));
    ASSERT_TRUE(waitUntil([&] { return announced.size() == 1; }));
    EXPECT_FALSE(memberStore().getMemberFriends());
    ASSERT_TRUE(memberStore().getMemberFriendUnknowns());
    EXPECT_EQ(memberStore().getUnReadCountOfUnknownFriends(), 1);

    emit centre.userRelationChanged("3", 1, false);
    ASSERT_TRUE(memberStore().getMemberFriends());
    EXPECT_EQ(memberStore().getMemberFriends()->front().friendid, 3);
    EXPECT_FALSE(memberStore().getMemberFriendUnknowns());
    emit centre.userRelationChanged("3", 3, false);
    EXPECT_FALSE(memberStore().getMemberFriends()) << "being followed by him is not following him";
}

TEST_F(DeliveryTest, FailureMarksWhenRefusedUnsentOrUnanswered) {
    blacks = {{2, 1}};
    QSignalSpy states(&messages->sender(), &PrivateMessageSender::sendStateChanged);
    ASSERT_TRUE(messages->sender().send(text("在吗"), partner("2"), 0));
    ASSERT_TRUE(waitUntil([&] { return states.size() == 1; }));
    EXPECT_EQ(lastRow("2")->sendState, CLMessage::Failed);
    EXPECT_EQ(memberStore().getMessageList(1, 2, 0, 1)->front().message.sendstatus, 1);
    EXPECT_EQ(lastLine(2)->sendstatus, 1);

    // The channel would not take it.
    PrivateMessageSender offline(messages->writer(), [](const QString&) { return false; });
    EXPECT_EQ(offline.send(text("喂"), partner("4"), 0)->sendState, CLMessage::Failed);
    EXPECT_EQ(lastRow("4")->sendState, CLMessage::Failed);

    // It went out, but no answer came.
    PrivateMessageSender unanswered(messages->writer(), [](const QString&) { return true; });
    ASSERT_EQ(unanswered.send(text("喂?"), partner("5"), 0)->sendState, CLMessage::Normal);
    advance(PrivateMessageSender::kAnswerTimeout - std::chrono::milliseconds(1));
    EXPECT_EQ(lastRow("5")->sendState, CLMessage::Normal);
    advance(std::chrono::milliseconds(1));
    EXPECT_EQ(lastRow("5")->sendState, CLMessage::Failed);
    EXPECT_EQ(unanswered.waiting(), 0u);
}

// The server kept it though its answer came after the time-out: the row turns sent with the server's id. An answer
// that names none of this member's waiting rows, as one meant for his other device does, changes nothing.
TEST_F(DeliveryTest, AnAnswerAfterTheTimeOutStillSettlesTheMessageAsSent) {
    QString sent;
    PrivateMessageSender slow(messages->writer(), [&](const QString& json) {
        sent = json;
        return true;
    });
    QSignalSpy states(&slow, &PrivateMessageSender::sendStateChanged);
    ASSERT_TRUE(slow.send(text("慢回音"), partner("7"), 0));
    const QString ackId = QJsonDocument::fromJson(sent.toUtf8()).object()["ackId"].toString();
    advance(PrivateMessageSender::kAnswerTimeout);
    ASSERT_EQ(lastRow("7")->sendState, CLMessage::Failed);

    const auto answer = [&](const QString& reference, const QString& msgid) {
        slow.answered(
            QString::fromUtf8(QJsonDocument(QJsonObject{{"ackId", reference}, {"to", "7"}, {"msgid", msgid}}).toJson()),
            true);
    };
    const qint64 row = lastRow("7")->msgID;
    for (const QString& stranger : {QString("1-%1").arg(row), QString("%1-99").arg(ackId.section('-', 0, 0)),
                                    QString("20261229100000001"), QString()})
        answer(stranger, "500");
    EXPECT_EQ(lastRow("7")->sendState, CLMessage::Failed);
    EXPECT_TRUE(lastRow("7")->customIdentifier.isEmpty());

    EXPECT_EQ(lastLine(7)->sendstatus, CLMessage::Failed);
    answer(ackId, "501");
    EXPECT_EQ(lastRow("7")->sendState, CLMessage::Normal);
    EXPECT_EQ(memberStore().getMessageList(1, 7, 0, 1)->front().message.sendstatus, CLMessage::Normal);
    EXPECT_EQ(lastLine(7)->sendstatus, CLMessage::Normal);
    EXPECT_EQ(lastRow("7")->customIdentifier, "501");
    EXPECT_EQ(lastRow("7")->msgID, row);
    ASSERT_EQ(states.size(), 2);
    EXPECT_EQ(states.last().at(2).toULongLong(), CLMessage::Normal);
    answer(ackId, "502");
    EXPECT_EQ(lastRow("7")->customIdentifier, "501") << "a settled row keeps its id";
}

// A run ended after the relay took a message and before its answer came: the next run's channel sends it again under
// its reference, and it is settled with the id it had, in its own row, and reaches the recipient once.
TEST_F(DeliveryTest, AMessageWhoseAnswerARunNeverHeardIsSentAgainAndKeptOnce) {
    QString sent;
    std::optional<PrivateMessageSender> killed;
    killed.emplace(messages->writer(), [&](const QString& json) {
        sent = json;
        return true;
    });
    ASSERT_TRUE(killed->send(text("送到了吗"), partner("2"), 0));
    const qint64 rows = roomStore().fetchLiveChatAllMessage("1", "2", 0, 100)->size();
    facade->stopChatServer();
    EXPECT_FALSE(relay.take(1, sent.toUtf8()));
    relay.flush();
    drainEvents();
    killed.reset();
    ASSERT_TRUE(lastRow("2")->customIdentifier.isEmpty());

    messages.reset();
    messages.emplace(*facade, QStringList{"127.0.0.1"});
    ASSERT_TRUE(channelUp());
    ASSERT_TRUE(waitUntil([&] { return !lastRow("2")->customIdentifier.isEmpty(); }));
    EXPECT_EQ(lastRow("2")->sendState, CLMessage::Normal);
    EXPECT_EQ(lastRow("2")->text(), "送到了吗");
    EXPECT_EQ(roomStore().fetchLiveChatAllMessage("1", "2", 0, 100)->size(), rows);
    EXPECT_EQ(messages->sender().waiting(), 0u);
    EXPECT_EQ(relay.waiting(2), 1);

    OtherMember other(2, host());
    other.manager.startChatServer();
    ASSERT_TRUE(waitUntil([&] { return other.pushes.size() == 1; }));
    EXPECT_EQ(other.pushes[0]["msgid"].toString(), lastRow("2")->customIdentifier);
    drainEvents();
    EXPECT_EQ(other.pushes.size(), 1);
}

// Sent again, the message is still refused or unanswered as before: then it is marked failed. A refused one is never
// sent again; one that had no answer is, at the next sign-in, since the server may have delivered it and stopped
// before keeping it, and it turns sent when the server takes it.
TEST_F(DeliveryTest, AMessageSentAgainIsMarkedFailedWhenRefusedOrUnanswered) {
    for (const QString& to : {QString("3"), QString("4")}) {
        PrivateMessageSender killed(messages->writer(), [](const QString&) { return true; });
        ASSERT_TRUE(killed.send(text("又发一次"), partner(to), 0));
    }
    QStringList sends;
    PrivateMessageSender resending(messages->writer(), [&](const QString& json) {
        sends << json;
        return true;
    });
    resending.resendUnanswered();
    ASSERT_EQ(sends.size(), 2);
    // The relay refuses the one to 3; the one to 4 gets no answer.
    QJsonObject refusal = QJsonDocument::fromJson(sends[0].toUtf8()).object();
    ASSERT_EQ(refusal["to"].toString(), "3");
    refusal["reason"] = "拉黑";
    resending.answered(QString::fromUtf8(QJsonDocument(refusal).toJson()), false);
    // Failed in both stores and in the conversation list's last line.
    const auto failedEverywhere = [&](qint64 to) {
        return lastRow(QString::number(to))->sendState == CLMessage::Failed &&
               memberStore().getMessageList(1, to, 0, 1)->front().message.sendstatus == CLMessage::Failed &&
               lastLine(to)->sendstatus == CLMessage::Failed;
    };
    EXPECT_TRUE(failedEverywhere(3));
    EXPECT_EQ(lastRow("4")->sendState, CLMessage::Normal);
    EXPECT_EQ(lastLine(4)->sendstatus, CLMessage::Normal);
    // A new sign-in while it waits sends it again, under the same reference, and it waits as long again, once.
    advance(PrivateMessageSender::kAnswerTimeout - std::chrono::seconds(1));
    resending.resendUnanswered();
    ASSERT_EQ(sends.size(), 3);
    EXPECT_EQ(sends[2], sends[1]);
    EXPECT_EQ(resending.waiting(), 1u);
    advance(std::chrono::seconds(1));
    EXPECT_EQ(lastRow("4")->sendState, CLMessage::Normal);
    advance(PrivateMessageSender::kAnswerTimeout);
    EXPECT_TRUE(failedEverywhere(4));
    resending.resendUnanswered();
    ASSERT_EQ(sends.size(), 4);
    EXPECT_EQ(sends[3], sends[1]);
    advance(PrivateMessageSender::kAnswerTimeout);
    EXPECT_TRUE(failedEverywhere(4));
    resending.resendUnanswered();
    ASSERT_EQ(sends.size(), 5);
    QJsonObject accepted = QJsonDocument::fromJson(sends[4].toUtf8()).object();
    accepted["msgid"] = "77";
    resending.answered(QString::fromUtf8(QJsonDocument(accepted).toJson()), true);
    EXPECT_EQ(lastRow("4")->sendState, CLMessage::Normal);
    EXPECT_EQ(lastRow("4")->customIdentifier, "77");
    EXPECT_EQ(memberStore().getMessageList(1, 4, 0, 1)->front().message.sendstatus, CLMessage::Normal);
    EXPECT_EQ(lastLine(4)->sendstatus, CLMessage::Normal);
    resending.resendUnanswered();
    EXPECT_EQ(sends.size(), 5) << "neither the refused nor the settled one goes again";
}

TEST_F(DeliveryTest, AQuietConversationGetsATimeRowBeforeItsNextMessage) {
    PrivateMessageSender quiet(messages->writer(), [](const QString&) { return true; });
    quiet.send(text("一"), partner("6"), 0);
    advance(std::chrono::seconds(59));
    quiet.send(text("二"), partner("6"), 0);
    advance(std::chrono::seconds(60));
    quiet.send(text("三"), partner("6"), 0);
    QList<quint64> owners;
    chat_store::Query rows = roomStore().file().prepare("select ownerTyper from from1to6 order by id");
    while (rows.next())
        owners << quint64(rows.integer(0));
    EXPECT_EQ(owners, (QList<quint64>{CLMessage::TimeRow, CLMessage::Sent, CLMessage::Sent, CLMessage::TimeRow,
                                      CLMessage::Sent}));
}

} // namespace
