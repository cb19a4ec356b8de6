#pragma once

#include "messages/store/ChatRecords.h"
#include "messages/store/SqliteFile.h"
#include "platform/Service.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

/// The member and message store "ZRLiveChatDataBase.sqlite": the partners (`zr_member`), the signed-in member's
/// relation to each with the conversation's unread count and last line (`zr_member_relation`), the messages
/// (`zr_message`), two views joining them and a version table. It answers the two conversation lists (partners the
/// member follows, and the others), the unread sums behind the badges and the messages of one conversation.
///
/// Member ids are 64-bit; an operation whose guard asks for an id of 1 or more does nothing without one. The lists
/// and sums are those of the member signed in now: the cached id is refreshed after every change of account.
class ZRLiveChatDBMgr : public QObject, public Service<ZRLiveChatDBMgr> {
    Q_OBJECT

public:
    static constexpr auto kFileName = "ZRLiveChatDataBase.sqlite";
    static constexpr auto kVersion = "1.0";

    explicit ZRLiveChatDBMgr(QString path = dbPath(), QObject* parent = nullptr);

    /// The store, made ready on first use; nothing when there is no owner or its file cannot be made whole.
    static ZRLiveChatDBMgr* shareLiveChatDBMgr();
    static QString dbPath();

    bool openDB();
    bool closeDB();
    bool isOpend() const { return db_.isOpen(); }

    /// The cached login id is stale; the next list or sum reads it again.
    void setNeedUpdate() { needUpdateLoginID_ = true; }
    void updateLoginUser();
    qint64 loginUserID() const { return loginUserID_; }

    /// The schema, made whole in one transaction: what a half-made file lacks is added, the version row with its
    /// table.
    bool createTableAndView();
    bool addNewVersion(const QString& version);
    /// Runs the statement and records the version, together or not at all, when the stored version is older; true
    /// when there is nothing to do. False when the statement or the record fails.
    bool upgradeDB(const QString& statement, const QString& version);

    std::optional<QList<ZRLiveChatMemberModel>> getMemberInfo(const QList<qint64>& ids);
    bool updateMemberInfo(const ZRLiveChatMemberModel& member);
    bool addMemberFriend(qint64 memberId, qint64 friendId, qint64 relation);
    bool updateMemberFriendTmpRelation(qint64 memberId, qint64 friendId, qint64 tmpRelation);
    /// The conversation's last line (a ZRLiveChatLastDisplayNewModel text).
    bool updateMemberFriend(qint64 memberId, qint64 friendId, const QString& displayLastMessage);
    bool updateMemberFriend(qint64 memberId, qint64 friendId, qint64 unreadCount);
    bool updateUnReadCountofMemberFriend(qint64 memberId, qint64 friendId);
    /// One conversation's unread count and last line, whatever the partner's member row holds.
    qint64 unreadCountOf(qint64 memberId, qint64 friendId);
    QString lastDisplayTextOf(qint64 memberId, qint64 friendId);

    /// Newest update first; nothing when there is none.
    std::optional<QList<ZRLiveChatRelationViewModel>> getMemberFriends();
    std::optional<QList<ZRLiveChatRelationViewModel>> getMemberFriendUnknowns();
    qint64 getUnReadCountOfFriends();
    qint64 getUnReadCountOfUnknownFriends();
    qint64 getUnReadCount() { return getUnReadCountOfFriends() + getUnReadCountOfUnknownFriends(); }

    bool deleteMemberFriend(qint64 memberId);
    /// The conversations with those partners: their relation rows and messages, together.
    bool deleteMemberFriend(qint64 memberId, const QList<qint64>& friendIds);

    /// The new message's id, -1 when it could not be stored, 0 for no record.
    qint64 addMessage(const ZRLiveChatMessageModel& message);
    /// The message of the conversation that `senderId` sent under his reference `ackId`; 0 for none.
    qint64 messageIdOf(qint64 memberId, qint64 friendId, qint64 senderId, const QString& ackId);
    /// `limit` newest messages after skipping `offset` newest, oldest first; nothing when there is none.
    std::optional<QList<ZRLiveChatMsgViewModel>> getMessageList(qint64 memberId, qint64 friendId, qint64 offset,
                                                                qint64 limit);
    bool deleteMessage(qint64 messageId);
    bool updateMessage(qint64 messageId, const QString& message);
    bool updateMessageReadStatus(qint64 messageId, qint64 status);
    bool updateMessageSendStatus(qint64 messageId, qint64 status);
    /// Marks the conversation's messages of one read status with another.
    bool updateMemberid(qint64 memberId, qint64 friendId, qint64 fromStatus, qint64 toStatus);
    bool cleanMessage(qint64 memberId, qint64 friendId);

    /// The file, made ready first, for work that spans several operations in one transaction.
    chat_store::SqliteFile& file() {
        makeReady();
        return db_;
    }

    /// Opens the file and makes it whole, once; false when it cannot be.
    bool makeReady();

private:
    /// Adds the column of the senders' references to a file of before them.
    bool addSenderReference();
    std::optional<QList<ZRLiveChatRelationViewModel>> relations(const char* selection);
    qint64 unreadSum(const char* selection);

    const QString path_;
    chat_store::SqliteFile db_;
    std::optional<bool> made_;
    qint64 loginUserID_ = 0;
    bool needUpdateLoginID_ = true;
};
