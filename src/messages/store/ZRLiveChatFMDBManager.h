#pragma once

#include "messages/store/CLMessage.h"
#include "messages/store/SqliteFile.h"
#include "platform/Service.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

/// One row of the conversation list of the in-room store.
struct ZRLiveChatListEntry {
    qint64 id = 0;
    QString login; ///< the signed-in member's id
    QString toid;  ///< the partner's id
};

/// The in-room conversation store "ZRChatDataBase.sqlite": one table per pair of signed-in member and partner
/// (named "from<login>to<partner>") holding the rows of that conversation in the order they were stored, and the
/// list `ZRLiveChatUserList` of the pairs. Member ids are decimal texts; an operation given an id that is empty or
/// not all digits does nothing and answers false, nothing or 0.
///
/// Absent texts are kept as "(null)", as the file has always held them, and read back as absent; a row whose
/// `draftSring` is "(null)" is a real message, any other a draft. Reads start after row 1, the conversation's first
/// time row.
class ZRLiveChatFMDBManager : public Service<ZRLiveChatFMDBManager> {
public:
    static constexpr auto kFileName = "ZRChatDataBase.sqlite";
    static constexpr auto kListTable = "ZRLiveChatUserList";

    explicit ZRLiveChatFMDBManager(QString path = dbPath());

    /// The store, made ready on first use; nothing when there is no owner or its file cannot be made whole.
    static ZRLiveChatFMDBManager* shareLiveChatFMDBManager();
    static QString dbPath();

    bool openDB();
    bool close();

    /// The schema of a new file, made whole in one step: what a half-made file lacks is added.
    bool createTableAndView();
    bool createTable(const QString& tableName);
    bool createChatListTable();
    bool isTableExist(const QString& tableName);
    /// The conversation table's name, or empty when an id is not all digits.
    static QString tableName(const QString& login, const QString& other);

    bool insertUserId(const QString& login, const QString& other);
    /// Lists the pair and makes its table, both once.
    void insertLiveChatFMDBOtherUserID(const QString& login, const QString& other);
    /// Stores the row; on success its msgID is the new row id.
    bool insertLiveChatFMDBData(CLMessage& message, const QString& login, const QString& other);
    /// With lastID ≥ 1 the rows after it (count ≥ 1: the first count of them); with lastID ≤ 0 the newest count,
    /// oldest first. Nothing when the table does not exist or both numbers are 0.
    std::optional<QList<CLMessage>> fetchLiveChatAllMessage(const QString& login, const QString& other, qint64 lastID,
                                                            qint64 count);
    /// A conversation's pages for its screens, oldest first: the newest `count` rows below `beforeID` (all rows for
    /// 0), and every row after `afterID`. Nothing when the table does not exist.
    std::optional<QList<CLMessage>> fetchPageBefore(const QString& login, const QString& other, qint64 beforeID,
                                                    qint64 count);
    std::optional<QList<CLMessage>> fetchAfter(const QString& login, const QString& other, qint64 afterID);
    std::optional<QList<ZRLiveChatListEntry>> fetchLiveChatFMDBOtherUserID(const QString& login);
    std::optional<ZRLiveChatListEntry> isExitChatHistoryID(const QString& login, const QString& other);
    /// Marks one row read.
    void updateIndexData(const QString& login, const QString& other, qint64 messageID);
    /// Marks every row of the conversation read.
    void updateAllStatusIndexData(const QString& login, const QString& other);
    bool updateMessageSendStatus(const QString& login, const QString& other, qint64 messageID, quint64 sendStatus);
    bool updateFocusStatusIndexData(const QString& login, const QString& other, qint64 toFocus);
    bool deleteLoginUserID(const QString& login, const QString& other, qint64 messageID);
    void deleteAllData(const QString& login, const QString& other);
    void deleteLiveChatFMDBOtherUserID(const QString& login, const QString& other);
    /// Received messages not yet read; 0 when the table does not exist.
    qint64 unreadCountOfLoginUserID(const QString& login, const QString& other);
    std::optional<CLMessage> queryDraft(const QString& login, const QString& other);

    /// Whether the conversation holds the delivered message of that server id.
    bool hasServerMessage(const QString& login, const QString& other, const QString& serverId);
    /// Whether the conversation holds a received message under that reference of its sender: one that the server
    /// delivered again under another id, after it lost the first before keeping it.
    bool hasSenderReference(const QString& login, const QString& other, const QString& ackId);
    bool setServerId(const QString& login, const QString& other, qint64 messageID, const QString& serverId);

    /// The member's sent messages that the server has neither taken nor refused, by partner, oldest first: those of
    /// a run that ended while their answers were out, to be sent again.
    std::vector<std::pair<QString, CLMessage>> unansweredSent(const QString& login);
    /// The message of that row id; nothing for a time row, a draft or none.
    std::optional<CLMessage> messageAt(const QString& login, const QString& other, qint64 messageID);

    /// The file, made ready first, for work that spans several operations in one transaction.
    chat_store::SqliteFile& file() {
        makeReady();
        return db_;
    }

    /// Opens the file and makes it whole, once; false when it cannot be.
    bool makeReady();

private:
    static CLMessage assignFromResultSet(chat_store::Query& row);
    /// Adds the column of the senders' references to a conversation table that lacks it.
    bool addSenderReference(const QString& tableName);

    const QString path_;
    chat_store::SqliteFile db_;
    std::optional<bool> made_;
    /// Conversation tables known to exist (none is ever removed), and the unread count of each, ready to run: the
    /// dot's count asks every conversation each time.
    QSet<QString> tables_;
    std::unordered_map<QString, chat_store::Query> unreadCounts_;
};
