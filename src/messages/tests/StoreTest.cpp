/*
 * Exercises the two stores behind private messages: the in-room store, which keeps one table for
 * each pair of member and partner, such as from12to34, and the member store, which keeps
 * relations, messages and members in common tables and reads them through views. Tests reach both
 * through their shared accessors, while the objects live in the fixture's roomStore and
 * memberStore. Resetting and emplacing these opens the same files again, as a restart would. Some
 * tests go past the stores to the file itself, to see or prepare what the methods would hide.
 */
#include "messages/tests/ChatFixture.h"

#include <QTimeZone>

namespace {

// A message from partner 34 unless told otherwise. The owner decides whether the row can count as
// unread, and the fixed time keeps a run independent of the clock.
CLMessage textRow(const QString& text, quint64 owner = CLMessage::Received, qint64 seconds = 1767000000) {
    CLMessage message;
    message.from.userID = "34";
    message.msgIdentifier = "34";
    message.ownerTyper = owner;
    message.setMessageType(CLMessage::Text);
    message.setText(text);
    message.setDate(QDateTime::fromSecsSinceEpoch(seconds));
    return message;
}

class InRoomStoreTest : public ChatFixture {
protected:
    // Asks for the shared object on each call, so it stays right after a test has reset and
    // emplaced roomStore. It must not be called between the two.
    ZRLiveChatFMDBManager& store() { return *ZRLiveChatFMDBManager::shareLiveChatFMDBManager(); }

    // On a fresh table the rows get the ids 1 to `rows`, and each text is its row's id, which
    // later expectations count on.
    void fill(int rows) {
        store().insertLiveChatFMDBOtherUserID("12", "34");
        for (int i = 1; i <= rows; ++i) {
            CLMessage row = textRow(QString::number(i));
            ASSERT_TRUE(store().insertLiveChatFMDBData(row, "12", "34"));
        }
    }
    // A failed read and an empty one look alike here; tests that care about the difference check
    // the optional itself.
    QList<qint64> ids(const std::optional<QList<CLMessage>>& rows) {
        QList<qint64> found;
        for (const CLMessage& row : rows.value_or(QList<CLMessage>{}))
            found << row.msgID;
        return found;
    }
};

TEST_F(InRoomStoreTest, KeepsEveryTextAsWrittenWithAbsentFieldsAsTheFileAlwaysHadThem) {
    // Listed twice on purpose: the list must still hold one entry at the end.
    store().insertLiveChatFMDBOtherUserID("12", "34");
    store().insertLiveChatFMDBOtherUserID("12", "34");
    // Both kinds of quote, a statement and a comment mark: pasted into SQL, this would break the
    // insert or run as code, so it comes back whole only if it is handled as data.
    CLMessage row = textRow(R"(他说 "你好" 'x'); drop table ZRLiveChatUserList; --)");
    row.setDate(QDateTime::fromMSecsSinceEpoch(1767000000750));
    ASSERT_TRUE(store().insertLiveChatFMDBData(row, "12", "34"));

    const auto rows = store().fetchLiveChatAllMessage("12", "34", 0, 10);
    // Also guards front() below, which must not be called on an empty list.
    ASSERT_TRUE(rows && rows->size() == 1);
    const CLMessage& back = rows->front();
    EXPECT_EQ(back.text(), row.text());
    EXPECT_EQ(back.date().toSecsSinceEpoch(), 1767000000) << "the fraction of a second is dropped";
    // Absent on disk is "(null)", read back as absent, so an image address that was never there stays absent.
    EXPECT_TRUE(back.imagePath.isNull());
    EXPECT_TRUE(back.imageURL.isNull());
    // Read past the store, because its own reading turns the placeholder back into an absent
    // value. The table name is the login id, then the partner's.
    chat_store::Query raw = store().file().prepare("select imagePath, draftSring from from12to34");
    ASSERT_TRUE(raw.next());
    EXPECT_EQ(raw.text(0), "(null)");
    EXPECT_EQ(raw.text(1), "(null)");

    EXPECT_EQ(store().fetchLiveChatFMDBOtherUserID("12")->size(), 1) << "a pair is listed once";
    const auto entry = store().fetchLiveChatFMDBOtherUserID("12")->front();
    EXPECT_EQ(entry.login, "12");
    EXPECT_EQ(entry.toid, "34");
}

TEST_F(InRoomStoreTest, RefusesIdsThatAreNotDigitsSoNoTableNameCanBeMadeFromThem) {
    // The ids become part of a table name, which SQL cannot take as a bound value, so anything but
    // digits has to be refused before a statement is built.
    for (const QString& bad : {QString("34; drop table x"), QString("3 4"), QString(""), QString("a1")}) {
        CLMessage row = textRow("hi");
        store().insertLiveChatFMDBOtherUserID("12", bad);
        EXPECT_FALSE(store().insertLiveChatFMDBData(row, "12", bad)) << bad.toStdString();
        // A refused id gives no list at all rather than an empty one.
        EXPECT_FALSE(store().fetchLiveChatAllMessage("12", bad, 0, 1)) << bad.toStdString();
    }
    // The refused ids were not listed as partners either.
    EXPECT_TRUE(store().fetchLiveChatFMDBOtherUserID("12")->isEmpty());
}

TEST_F(InRoomStoreTest, ReadsPagesDraftsAndCountsAsItsCallersExpect) {
    fill(50);
    // A start of 0 with a count asks for the newest rows, in ascending order: 20 of 50 are the ids
    // 31 to 50.
    EXPECT_EQ(ids(store().fetchLiveChatAllMessage("12", "34", 0, 20)).first(), 31);
    EXPECT_EQ(ids(store().fetchLiveChatAllMessage("12", "34", 0, 20)).last(), 50);
    // A start above 0 asks for the rows after that id, itself excluded, and a count of 0 then
    // means no limit. With neither start nor count there is no result, as checked below.
    EXPECT_EQ(ids(store().fetchLiveChatAllMessage("12", "34", 40, 0)),
              (QList<qint64>{41, 42, 43, 44, 45, 46, 47, 48, 49, 50}));
    EXPECT_EQ(ids(store().fetchLiveChatAllMessage("12", "34", 40, 3)), (QList<qint64>{41, 42, 43}));
    EXPECT_FALSE(store().fetchLiveChatAllMessage("12", "34", 0, 0));
    EXPECT_FALSE(store().fetchLiveChatAllMessage("12", "99", 1, 0)) << "no table, no rows";

    // Row 1 is the conversation's first time row and is never counted; only received rows can be unread.
    EXPECT_EQ(store().unreadCountOfLoginUserID("12", "34"), 49);
    // These become rows 51, 52 and 53. The draft has the received owner, yet it does not raise the
    // unread count.
    CLMessage own = textRow("mine", CLMessage::Sent);
    CLMessage time = textRow({}, CLMessage::TimeRow);
    CLMessage draft = textRow("draft");
    draft.draftSring = "half a sentence";
    // Goes over pointers because the insert writes the new id into the message it is given.
    for (CLMessage* row : {&own, &time, &draft})
        ASSERT_TRUE(store().insertLiveChatFMDBData(*row, "12", "34"));
    EXPECT_EQ(store().unreadCountOfLoginUserID("12", "34"), 49);
    // Rows 51 and 52; the draft, 53, is left out although it lies in the same table and
    // queryDraft() finds it there.
    EXPECT_EQ(store().fetchLiveChatAllMessage("12", "34", 50, 0)->size(), 2) << "a draft is no message";
    EXPECT_EQ(store().queryDraft("12", "34")->draftSring, "half a sentence");

    // Marks the single row with id 2 as read, so 49 becomes 48.
    store().updateIndexData("12", "34", 2);
    EXPECT_EQ(store().unreadCountOfLoginUserID("12", "34"), 48);
    store().updateAllStatusIndexData("12", "34");
    EXPECT_EQ(store().unreadCountOfLoginUserID("12", "34"), 0);

    EXPECT_TRUE(store().deleteLoginUserID("12", "34", 10));
    // Ids are not closed up after a deletion: the three rows after 8 skip the missing 10.
    EXPECT_EQ(ids(store().fetchLiveChatAllMessage("12", "34", 8, 3)), (QList<qint64>{9, 11, 12}));
    EXPECT_TRUE(store().updateMessageSendStatus("12", "34", 11, CLMessage::Failed));
    // The start is exclusive, so asking for one row after 10 gives row 11.
    EXPECT_EQ(store().fetchLiveChatAllMessage("12", "34", 10, 1)->front().sendState, CLMessage::Failed);
}

// A run of the program that ended while a sent message's answer was out leaves its row unsettled: the next run finds
// it to send again, as it was, and no settled row, received row or another member's conversation.
TEST_F(InRoomStoreTest, FindsTheSentRowsThatNoAnswerSettledAcrossARestart) {
    store().insertLiveChatFMDBOtherUserID("12", "34");
    // In this order the rows get the ids 1 to 4, which the calls below rely on. The loop variable
    // is a copy because the insert changes it.
    for (CLMessage row : {textRow("没等到回音", CLMessage::Sent), textRow("送到了", CLMessage::Sent),
                          textRow("没送出去", CLMessage::Sent), textRow("收到的")})
        ASSERT_TRUE(store().insertLiveChatFMDBData(row, "12", "34"));
    CLMessage another = textRow("别人的", CLMessage::Sent);
    // The pair 56 and 34 was never listed as a conversation, and the row goes in all the same.
    ASSERT_TRUE(store().insertLiveChatFMDBData(another, "56", "34"));
    // A row is settled in one of two ways: row 2 by the id the server gave it, row 3 by being
    // marked as failed. That leaves row 1, as row 4 was received.
    ASSERT_TRUE(store().setServerId("12", "34", 2, "7"));
    ASSERT_TRUE(store().updateMessageSendStatus("12", "34", 3, CLMessage::Failed));

    // Nothing kept in memory survives this, so the answer below comes from the file.
    roomStore.reset();
    roomStore.emplace();
    const auto unanswered = store().unansweredSent("12");
    ASSERT_EQ(unanswered.size(), 1u);
    // Each entry pairs the partner's id with the message, which is what sending again needs.
    EXPECT_EQ(unanswered[0].first, "34");
    EXPECT_EQ(unanswered[0].second.msgID, 1);
    EXPECT_EQ(unanswered[0].second.text(), "没等到回音");
    // An unanswered row comes back as Normal, not as Failed, so its state alone does not show that
    // the answer is missing.
    EXPECT_EQ(unanswered[0].second.sendState, CLMessage::Normal);
    // The server's id is kept in customIdentifier.
    EXPECT_EQ(store().messageAt("12", "34", 2)->customIdentifier, "7");
    EXPECT_FALSE(store().messageAt("12", "34", 9));
}

TEST_F(InRoomStoreTest, MakesAHalfMadeFileWhole) {
    // The store lets go of its file first, so the one prepared below is written by a single
    // connection.
    roomStore.reset();
    const QString path = ZRLiveChatFMDBManager::dbPath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    {
        // Scoped so that this connection is closed before the store opens the file.
        chat_store::SqliteFile file;
        ASSERT_TRUE(file.open(path));
        // One table out of the five objects checked below: finding it must not make the store take
        // the file for complete.
        ASSERT_TRUE(file.exec("CREATE TABLE 'zr_member' ('memberid' INTEGER PRIMARY KEY)"));
    }
    roomStore.emplace();
    ASSERT_NE(ZRLiveChatFMDBManager::shareLiveChatFMDBManager(), nullptr);
    for (const char* name :
         {"zr_member", "zr_member_relation", "zr_message", "zr_member_realtion_view", "zr_message_view"})
        EXPECT_TRUE(store().file().hasObject(name)) << name;
}

// Both files of before the senders' references open with their rows, gain the column and key what follows by it.
TEST_F(InRoomStoreTest, FilesOfBeforeTheSendersReferencesKeepTheirRowsAndGainThem) {
    fill(2);
    ASSERT_GT(ZRLiveChatDBMgr::shareLiveChatDBMgr()->addMessage(
                  {.sendmemberid = 34, .friendidmemberid = 34, .loginmemberid = 12, .message = "旧的"}),
              0);
    // Takes both files back to their older shape. The index goes first, because SQLite refuses to
    // drop a column that an index still uses.
    ASSERT_TRUE(store().file().exec("DROP INDEX from12to34_sender; ALTER TABLE from12to34 DROP COLUMN ackId"));
    ASSERT_TRUE(ZRLiveChatDBMgr::shareLiveChatDBMgr()->file().exec("ALTER TABLE zr_message DROP COLUMN ackId"));
    roomStore.reset();
    memberStore.reset();
    roomStore.emplace();
    memberStore.emplace();

    // Old rows keep their ids and stay readable.
    EXPECT_EQ(ids(store().fetchLiveChatAllMessage("12", "34", 0, 10)), (QList<qint64>{1, 2}));
    EXPECT_FALSE(store().hasSenderReference("12", "34", "1767000000-5"));
    // From here on rows with a reference are added beside the old ones that have none.
    CLMessage keyed = textRow("新的");
    keyed.ackId = "1767000000-5";
    ASSERT_TRUE(store().insertLiveChatFMDBData(keyed, "12", "34"));
    EXPECT_TRUE(store().hasSenderReference("12", "34", "1767000000-5"));
    // keyed.msgID was filled in by the insert, so the row can be fetched by it.
    EXPECT_EQ(store().messageAt("12", "34", keyed.msgID)->ackId, "1767000000-5");
    EXPECT_FALSE(store().hasSenderReference("12", "35", "1767000000-5")) << "a reference is its sender's alone";
    EXPECT_FALSE(store().hasSenderReference("12", "34", chat_store::kAbsent)) << "the absent text keys nothing";
    CLMessage own = textRow("自己的", CLMessage::Sent);
    own.ackId = "1767000000-6";
    ASSERT_TRUE(store().insertLiveChatFMDBData(own, "12", "34"));
    EXPECT_FALSE(store().hasSenderReference("12", "34", "1767000000-6")) << "only the partner's messages count";

    ZRLiveChatDBMgr& members = *ZRLiveChatDBMgr::shareLiveChatDBMgr();
    // Messages are read through a view that needs the partner's member row; without it the old
    // message would be in the file but not in the list.
    ASSERT_TRUE(members.updateMemberInfo({.memberid = 34}));
    ASSERT_EQ(members.getMessageList(12, 34, 0, 10).value_or(QList<ZRLiveChatMsgViewModel>{}).size(), 1);
    const qint64 added = members.addMessage(
        {.sendmemberid = 12, .friendidmemberid = 34, .loginmemberid = 12, .message = "新的", .ackId = "9-1"});
    // The arguments are login, partner, sender and reference, and the result is the row's id, or 0
    // if there is none. The same reference under sender 34 is a different key.
    EXPECT_EQ(members.messageIdOf(12, 34, 12, "9-1"), added);
    EXPECT_EQ(members.messageIdOf(12, 34, 34, "9-1"), 0) << "the partner's reference is another";
    EXPECT_EQ(members.messageIdOf(12, 34, 12, ""), 0) << "old rows have none";
}

class MemberStoreTest : public ChatFixture {
protected:
    // The lists and counts take no login id and answer for whoever is signed in, so the tests
    // start with member 12.
    MemberStoreTest() { signInAs("12"); }
    ZRLiveChatDBMgr& store() { return *ZRLiveChatDBMgr::shareLiveChatDBMgr(); }

    // Builds one conversation in the order the store needs: the member row, without which it shows
    // in no list, then the relation, then the override, which changes nothing while the relation
    // row is missing. `relation` is the stored value, `tmp` the later override if there is one,
    // and each unread step adds one.
    void conversation(qint64 login, qint64 partner, qint64 relation, std::optional<qint64> tmp, qint64 unread) {
        ASSERT_TRUE(store().updateMemberInfo({.memberid = partner, .nickname = QString("会员%1").arg(partner)}));
        ASSERT_TRUE(store().addMemberFriend(login, partner, relation));
        if (tmp) {
            ASSERT_TRUE(store().updateMemberFriendTmpRelation(login, partner, *tmp));
        }
        for (qint64 i = 0; i < unread; ++i)
            ASSERT_TRUE(store().updateUnReadCountofMemberFriend(login, partner));
    }
    // Sorted, so that the tests do not depend on the order the store returns.
    QList<qint64> partners(const std::optional<QList<ZRLiveChatRelationViewModel>>& rows) {
        QList<qint64> found;
        for (const auto& row : rows.value_or(QList<ZRLiveChatRelationViewModel>{}))
            found << row.friendid;
        std::sort(found.begin(), found.end());
        return found;
    }
};

TEST_F(MemberStoreTest, SortsConversationsIntoFriendsAndOthersAndSumsTheirUnreadCounts) {
    // The unread counts are powers of two, so a sum tells which rows went into it: friends 1 + 2 =
    // 3, others 4 + 8 = 12, both 15. An override, where present, wins over the stored relation.
    // The 16 of a relation of -1 must appear in no sum.
    const struct {
        qint64 partner;
        qint64 relation;
        std::optional<qint64> tmprelation;
        qint64 unread;
    } rows[] = {
        {1, 1, std::nullopt, 1},   // followed when the conversation was stored
        {2, 0, 1, 2},              // followed here since
        {3, 1, 0, 4},              // unfollowed here since
        {4, 0, std::nullopt, 8},   // never followed
        {5, -1, std::nullopt, 16}, // neither
    };
    for (const auto& row : rows)
        conversation(12, row.partner, row.relation, row.tmprelation, row.unread);
    // Its 32 would show in the sums if the counts were not kept to the signed-in member.
    conversation(77, 6, 1, std::nullopt, 32); // another member's

    EXPECT_EQ(partners(store().getMemberFriends()), (QList<qint64>{1, 2}));
    EXPECT_EQ(partners(store().getMemberFriendUnknowns()), (QList<qint64>{3, 4}));
    EXPECT_EQ(store().getUnReadCountOfFriends(), 3) << "a new conversation counts from 0, not -1";
    EXPECT_EQ(store().getUnReadCountOfUnknownFriends(), 12);
    EXPECT_EQ(store().getUnReadCount(), 15);

    // A relation row whose partner has no member row shows in no list.
    ASSERT_TRUE(store().addMemberFriend(12, 9, 1));
    EXPECT_EQ(partners(store().getMemberFriends()), (QList<qint64>{1, 2}));
    // Writing the override for a pair without a row changes nothing and is no failure.
    EXPECT_TRUE(store().updateMemberFriendTmpRelation(12, 404, 1));
    // A login id of 0, as when nobody is signed in, is refused.
    EXPECT_FALSE(store().addMemberFriend(0, 1, 1));
}

TEST_F(MemberStoreTest, AnsweringForTheMemberSignedInNowAfterEveryChangeOfAccount) {
    conversation(12, 1, 1, std::nullopt, 1);
    // Written while 12 is still signed in: the writing calls take the login id as an argument, and
    // only the counts and lists look at who is signed in.
    conversation(13, 2, 1, std::nullopt, 5);
    EXPECT_EQ(store().getUnReadCount(), 1);

    // A sign-out the server forces, then another member.
    ZRLiveLoginUser::signOut();
    // With nobody signed in the count is 0, not the last member's.
    EXPECT_EQ(store().getUnReadCount(), 0);
    // The store is not opened again, so it must notice the change of member by itself.
    signInAs("13");
    EXPECT_EQ(store().getUnReadCount(), 5);
    EXPECT_EQ(partners(store().getMemberFriends()), (QList<qint64>{2}));
}

TEST_F(MemberStoreTest, KeepsLargeIdsAndQuotesAndDeletesOnlyTheConversationsNamed) {
    // Above the 32-bit limit of 4,294,967,295, so an id narrowed anywhere on the way would come
    // back as another number.
    const qint64 big = 5'000'000'123LL;
    conversation(12, big, 1, std::nullopt, 0);
    conversation(12, 5, 1, std::nullopt, 0);
    conversation(12, 6, 1, std::nullopt, 0);
    for (const qint64 partner : {big, 5LL, 6LL})
        ASSERT_GT(store().addMessage({.sendmemberid = partner,
                                      .friendidmemberid = partner,
                                      .loginmemberid = 12,
                                      .message = "it's \"fine\"",
                                      .createtime = 1767000000.5}),
                  0);
    EXPECT_EQ(store().getMessageList(12, big, 0, 1)->front().message.message, "it's \"fine\"");
    EXPECT_EQ(store().getMemberInfo({5, 6})->size(), 2);

    // Takes the messages along with the relations, as the next reads show, and leaves the partner
    // who is not named alone.
    ASSERT_TRUE(store().deleteMemberFriend(12, {5, 6}));
    EXPECT_EQ(partners(store().getMemberFriends()), (QList<qint64>{big}));
    // No rows means no list here, not an empty one.
    EXPECT_FALSE(store().getMessageList(12, 5, 0, 10));
    EXPECT_TRUE(store().getMessageList(12, big, 0, 10));
    EXPECT_FALSE(store().getMessageList(12, 404, 0, 1)) << "a partner without a member row has no view rows";
}

TEST_F(MemberStoreTest, NewFileHoldsOneVersionRowAndAFailedUpgradeSaysSo) {
    ASSERT_NE(ZRLiveChatDBMgr::shareLiveChatDBMgr(), nullptr);
    // Gives -1 if the query yields no row, which no expectation here accepts.
    const auto versions = [&] {
        chat_store::Query count = store().file().prepare("select count(*) from zr_livechat_version");
        return count.next() ? count.integer(0) : -1;
    };
    EXPECT_EQ(versions(), 1);

    // The arguments are the statement and the version it leads to. The table does not exist, so
    // the statement fails.
    EXPECT_FALSE(store().upgradeDB("alter table nowhere add column x", "1.1"));
    EXPECT_EQ(versions(), 1) << "no version is recorded for an upgrade that failed";
    EXPECT_TRUE(store().upgradeDB("alter table zr_member add column motto text", "1.1"));
    // The same statement that failed above now succeeds, because it is not run once the file is at
    // that version.
    EXPECT_TRUE(store().upgradeDB("alter table nowhere add column x", "1.1")) << "nothing to do once at 1.1";

    // Made again over a file that lost a view, it adds what is missing.
    ASSERT_TRUE(store().file().exec("drop view zr_message_view"));
    // The store is closed and made again because missing objects are added when it opens.
    memberStore.reset();
    memberStore.emplace();
    ASSERT_NE(ZRLiveChatDBMgr::shareLiveChatDBMgr(), nullptr);
    EXPECT_TRUE(store().file().hasObject("zr_message_view"));
}

} // namespace
