#include "backend/room/PrivateMessageRelay.h"
#include "backend/room/RoomServer.h"
#include "platform/ThreadReaper.h"
#include "tests/support/PlatformTest.h"
#include "tests/support/Waiting.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <atomic>

namespace {

/// Failed writes of the relay's writer, as its warnings tell them.
std::atomic<int> failedWrites = 0;

QJsonObject objectOf(const QByteArray& json) {
    return QJsonDocument::fromJson(json).object();
}

/// A message under the sender's reference `ackId`; by default a new one each time, as a sender gives them.
QByteArray message(const QString& to, const QString& text, QString ackId = {}) {
    static int made = 0;
    if (ackId.isEmpty())
        ackId = QString("1767000000-%1").arg(1000 + ++made);
    return QJsonDocument(QJsonObject{{"from", "999"},
                                     {"to", to},
                                     {"ackId", ackId},
                                     {"isAck", "0"},
                                     {"nickname", "冒名者"},
                                     {"type", "0"},
                                     {"message", text}})
        .toJson();
}

class PrivateMessageRelayTest : public PlatformTest {
protected:
    PrivateMessageRelayTest() { relay.emplace(path(), hooks()); }

    QString path() const { return folder.filePath("messages.sqlite"); }
    PrivateMessageRelay::Hooks hooks() {
        return {.lookupMember = [](qint64 id) -> std::optional<RoomMember> {
                    if (id > 100)
                        return std::nullopt;
                    return RoomMember{.memberId = id, .nickname = QString("会员%1").arg(id), .level = 3};
                },
                .isBlacklisted =
                    [this](qint64 owner, qint64 member) {
                        return blacks.contains({owner, member});
                    },
                .relation = [](qint64 viewer, qint64 other) { return viewer == 2 && other == 1 ? 1 : 0; }};
    }
    void connectPush() {
        relay->setPush([this](qint64 member, const QByteArray& json) {
            if (!online.contains(member))
                return false;
            pushed.append({member, objectOf(json)});
            return true;
        });
        relay->setReply([this](qint64 member, const PrivateMessageRelay::Answer& answer) {
            answers.append({member, answer});
        });
    }
    /// The answer that the file's writer sends back once the message is kept.
    std::optional<PrivateMessageRelay::Answer> answerOf(qint64 sender) {
        relay->flush();
        drainEvents();
        for (const auto& [member, answer] : answers)
            if (member == sender)
                return answer;
        return std::nullopt;
    }

    std::optional<PrivateMessageRelay> relay;
    QSet<std::pair<qint64, qint64>> blacks;
    QSet<qint64> online;
    QList<std::pair<qint64, QJsonObject>> pushed;
    QList<std::pair<qint64, PrivateMessageRelay::Answer>> answers;
};

TEST_F(PrivateMessageRelayTest, AcceptedMessageNamesItsSenderFromTheSessionAndReachesTheRecipient) {
    online = {2};
    connectPush();
    EXPECT_FALSE(relay->take(1, message("2", "你好 \"quoted\" ' --", "1767000000-1")));
    const auto answer = answerOf(1);
    ASSERT_TRUE(answer);
    ASSERT_EQ(answer->code, 1);
    const QJsonObject ack = objectOf(answer->body);
    EXPECT_EQ(ack["ackId"].toString(), "1767000000-1");
    EXPECT_FALSE(ack["msgid"].toString().isEmpty());

    ASSERT_EQ(pushed.size(), 1);
    const auto& [member, push] = pushed.front();
    EXPECT_EQ(member, 2);
    EXPECT_EQ(push["from"].toString(), "1");
    EXPECT_EQ(push["nickname"].toString(), "会员1");
    EXPECT_EQ(push["message"].toString(), "你好 \"quoted\" ' --");
    EXPECT_EQ(push["msgid"].toString(), ack["msgid"].toString());
    EXPECT_EQ(push["isfocus"].toString(), "1");
}

// A message goes out before its row is written. When the write fails it is written again rather than refused, since
// its recipient may hold it; when the relay ends before it is written (a crash), its id is still never given again,
// and the sender's second try under his reference is a new message that the recipient tells apart by it.
TEST_F(PrivateMessageRelayTest, AMessagePushedBeforeItsRowIsWrittenKeepsItsIdAfterACrash) {
    online = {2};
    connectPush();
    EXPECT_FALSE(relay->take(1, message("2", "先送到")));
    ASSERT_EQ(pushed.size(), 1) << "pushed before the file keeps it";
    EXPECT_TRUE(answers.isEmpty());
    ASSERT_EQ(answerOf(1)->code, 1);

    const auto dropTable = [&] {
        backend::Database db(path());
        QString schema;
        {
            backend::Statement sql = db.prepare("SELECT sql FROM sqlite_master WHERE name = 'private_messages'");
            schema = sql.next() ? sql.text(0) : QString();
        }
        db.exec("DROP TABLE private_messages");
        return schema;
    };
    const QString schema = dropTable();
    answers.clear();
    EXPECT_FALSE(relay->take(1, message("2", "写失败了再写")));
    ASSERT_EQ(pushed.size(), 2);
    // The table comes back only after the writer has failed.
    failedWrites = 0;
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
            if (text.contains("could not be kept"))
                ++failedWrites;
        });
    EXPECT_TRUE(waitUntil([] { return failedWrites > 0; }));
    qInstallMessageHandler(previous);
    backend::Database(path()).exec(schema.toUtf8().constData());
    const auto retried = answerOf(1);
    ASSERT_TRUE(retried);
    EXPECT_EQ(retried->code, 1) << "a message that went out is not refused for a failed write";
    EXPECT_EQ(backend::Database(path()).number("SELECT count(*) FROM private_messages"), 1);

    dropTable();
    EXPECT_FALSE(relay->take(1, message("2", "没写进去", "1767000000-99")));
    ASSERT_EQ(pushed.size(), 3);
    const qint64 lost = pushed.back().second["msgid"].toString().toLongLong();
    relay.reset();
    ThreadReaper::shared().joinAll();

    relay.emplace(path(), hooks());
    pushed.clear();
    answers.clear();
    connectPush();
    EXPECT_FALSE(relay->take(1, message("2", "重启以后")));
    EXPECT_FALSE(relay->take(1, message("2", "没写进去", "1767000000-99")));
    ASSERT_EQ(pushed.size(), 2);
    EXPECT_GT(pushed[0].second["msgid"].toString().toLongLong(), lost);
    EXPECT_GT(pushed[1].second["msgid"].toString().toLongLong(), lost);
    EXPECT_EQ(pushed[1].second["ackId"].toString(), "1767000000-99");
    EXPECT_EQ(answerOf(1)->code, 1);
}

// When the writer falls behind by more than the reserved ids, the messages beyond them wait for their rows.
TEST_F(PrivateMessageRelayTest, MessagesBeyondTheReservedIdsWaitForTheFile) {
    online = {2};
    connectPush();
    const int count = int(PrivateMessageRelay::kReservedIds) + 20;
    // The reservation of the next block is heard only between events, so none arrives while these are taken.
    for (int i = 0; i < count; ++i)
        relay->take(1, message("2", QString::number(i)));
    EXPECT_EQ(pushed.size(), PrivateMessageRelay::kReservedIds);
    relay->flush();
    drainEvents();
    ASSERT_EQ(pushed.size(), count);
    EXPECT_EQ(pushed.back().second["message"].toString(), QString::number(count - 1));
    answers.clear();
    relay->take(1, message("2", "之后"));
    EXPECT_EQ(pushed.size(), count + 1) << "the next block is reserved";
}

// A sender who never heard the answer sends the message again under the same reference: it is kept and delivered
// once, and he hears the first answer again, also after a restart. The reference is his own: another sender's, or
// his to another recipient, is another message.
TEST_F(PrivateMessageRelayTest, AMessageSentAgainUnderItsReferenceIsKeptAndDeliveredOnce) {
    online = {2, 3};
    connectPush();
    EXPECT_FALSE(relay->take(1, message("2", "只送一次", "1767000000-7")));
    const auto first = answerOf(1);
    ASSERT_TRUE(first);
    ASSERT_EQ(first->code, 1);

    const auto again = relay->take(1, message("2", "只送一次", "1767000000-7"));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->code, 1);
    EXPECT_EQ(again->body, first->body);
    relay.reset();
    ThreadReaper::shared().joinAll();
    relay.emplace(path(), hooks());
    connectPush();
    const auto afterRestart = relay->take(1, message("2", "只送一次", "1767000000-7"));
    ASSERT_TRUE(afterRestart);
    EXPECT_EQ(afterRestart->body, first->body);
    relay->loggedIn(2);
    ASSERT_EQ(pushed.size(), 2) << "the login pushes what he has not confirmed, which is one message";
    EXPECT_EQ(pushed[0].second["msgid"], pushed[1].second["msgid"]);
    EXPECT_EQ(relay->waiting(2), 1);

    pushed.clear();
    answers.clear();
    EXPECT_FALSE(relay->take(1, message("3", "给另一个人", "1767000000-7")));
    EXPECT_FALSE(relay->take(4, message("2", "另一个人发的", "1767000000-7")));
    relay->flush();
    drainEvents();
    EXPECT_EQ(pushed.size(), 2);
    EXPECT_EQ(relay->waiting(2), 2);
}

// A file of before the senders' references opens with what waits in it, and keys the messages that follow.
TEST_F(PrivateMessageRelayTest, AFileWithoutReferencesOpensAndKeysWhatFollows) {
    relay.reset();
    ThreadReaper::shared().joinAll();
    QFile::remove(path());
    {
        backend::Database old(path());
        old.exec("CREATE TABLE private_messages (id INTEGER PRIMARY KEY AUTOINCREMENT, sender INTEGER NOT NULL, "
                 "recipient INTEGER NOT NULL, body TEXT NOT NULL, created INTEGER NOT NULL, delivered INTEGER NOT "
                 "NULL DEFAULT 0)");
        old.exec("INSERT INTO private_messages (sender, recipient, body, created) VALUES (1, 2, '{}', 1)");
    }
    relay.emplace(path(), hooks());
    connectPush();
    EXPECT_EQ(relay->waiting(2), 1);
    EXPECT_FALSE(relay->take(1, message("2", "新的", "1767000000-8")));
    ASSERT_EQ(answerOf(1)->code, 1);
    const auto again = relay->take(1, message("2", "新的", "1767000000-8"));
    ASSERT_TRUE(again);
    EXPECT_EQ(objectOf(again->body)["msgid"].toString(), "2");
    EXPECT_EQ(relay->waiting(2), 2);
}

TEST_F(PrivateMessageRelayTest, RefusesWhatCannotBeDelivered) {
    connectPush();
    blacks = {{2, 1}};
    const struct {
        const char* name;
        QByteArray json;
        std::uint16_t code;
    } cases[] = {
        {"blacklisted by the recipient", message("2", "hi"), PrivateMessageRelay::Blacklisted},
        {"to oneself", message("1", "hi"), PrivateMessageRelay::BadMessage},
        {"to nobody", message("", "hi"), PrivateMessageRelay::BadMessage},
        {"to an unknown member", message("555", "hi"), PrivateMessageRelay::BadMessage},
        {"no JSON", "not json", PrivateMessageRelay::BadMessage},
    };
    for (const auto& c : cases) {
        const auto answer = relay->take(1, c.json);
        ASSERT_TRUE(answer) << c.name;
        EXPECT_EQ(answer->code, c.code) << c.name;
        EXPECT_FALSE(objectOf(answer->body)["reason"].toString().isEmpty()) << c.name;
    }
    EXPECT_TRUE(pushed.isEmpty());
    EXPECT_EQ(relay->waiting(2), 0);
    // The other way round is no refusal: only the recipient's list counts.
    EXPECT_FALSE(relay->take(2, message("1", "hi")));
    EXPECT_EQ(answerOf(2)->code, 1);
}

TEST_F(PrivateMessageRelayTest, WhatWaitsSurvivesARestartAndArrivesInOrderUntilConfirmed) {
    connectPush();
    for (const char* text : {"一", "二", "三"})
        relay->take(1, message("2", text));
    EXPECT_TRUE(pushed.isEmpty());

    // A restart, just after the last was taken: what was taken is written before the old relay is gone.
    relay.reset();
    ThreadReaper::shared().joinAll();
    relay.emplace(path(), hooks());
    connectPush();
    online = {2};
    relay->loggedIn(2);
    ASSERT_EQ(pushed.size(), 3);
    EXPECT_EQ(pushed[0].second["message"].toString(), "一");
    EXPECT_EQ(pushed[2].second["message"].toString(), "三");

    // Another member cannot confirm them; the recipient can, one by one.
    const QByteArray first = QJsonDocument(QJsonObject{{"msgid", pushed[0].second["msgid"]}}).toJson();
    relay->acknowledge(3, first);
    EXPECT_EQ(relay->waiting(2), 3);
    relay->acknowledge(2, first);
    EXPECT_EQ(relay->waiting(2), 2);

    pushed.clear();
    relay->loggedIn(2);
    ASSERT_EQ(pushed.size(), 2);
    EXPECT_EQ(pushed[0].second["message"].toString(), "二");

    // The receipt is in the file too.
    relay.reset();
    ThreadReaper::shared().joinAll();
    relay.emplace(path(), hooks());
    EXPECT_EQ(relay->waiting(2), 2);
}

} // namespace
