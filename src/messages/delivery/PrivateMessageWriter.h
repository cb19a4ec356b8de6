#pragma once

#include "messages/store/CLMessage.h"
#include "messages/store/ChatRecords.h"

#include <QObject>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

class ZRLiveChatFMDBManager;
class ZRLiveChatDBMgr;

/// The one writer of both chat stores, for the messages the member sends and those he receives alike: the in-room
/// conversation (with a time row first when it was quiet for a minute) and the member store's partner, relation,
/// last line, unread count and message move together, so the contact lists, the room's dot and the tab's dot agree.
class PrivateMessageWriter : public QObject {
    Q_OBJECT

public:
    /// A conversation quiet this long gets a time row before its next message.
    static constexpr qint64 kQuietSeconds = 60;

    /// Where a stored message is in each store, for its later send state.
    struct Stored {
        QString login;
        QString partner;
        qint64 roomRowId = 0;
        qint64 messageId = 0; ///< in the member store; 0 when it holds none
    };

    enum class Outcome { Stored, Duplicate, Refused };

    /// `productHosts` are the hosts whose addresses a received message may name for its picture or clip.
    PrivateMessageWriter(ZRLiveChatFMDBManager& roomStore, ZRLiveChatDBMgr& memberStore, QStringList productHosts,
                         QObject* parent = nullptr);

    /// A message the signed-in member `login` sends to `partner`: completed with the partner's details and dated now.
    /// `partnerRelation` is his relation to the partner (`isfocus`: 1 or 2 when he follows him).
    std::optional<Stored> storeSent(CLMessage& message, const QString& login, const CLUser& partner,
                                    qint64 partnerRelation);
    /// A message delivered to the signed-in member `login`; one with a server id, or a sender's reference, already
    /// kept is a duplicate.
    Outcome storeReceived(const ZRLiveAllChatMessageModel& received, const QString& login);

    void markSendState(const Stored& where, quint64 sendState);
    /// Where a message that the member sent, read back from the conversation, is in each store; the member store's
    /// row is found by the message's reference, so a file of before it names none.
    Stored sentAt(const QString& login, const QString& partner, const CLMessage& message);
    /// The member's sent messages that no answer settled, by partner, oldest first.
    std::vector<std::pair<QString, CLMessage>> unansweredSent(const QString& login);
    /// A stored message of a conversation, by its row id.
    std::optional<CLMessage> messageAt(const QString& login, const QString& partner, qint64 rowId);
    void setServerId(const Stored& where, const QString& serverId);
    /// The conversation was opened: everything in it is read, in both stores.
    void markConversationRead(const QString& login, const QString& partner);
    /// The member now follows the partner, or no longer does: the lists move the conversation.
    void setFollowing(const QString& login, const QString& partner, bool following);

    /// The peer's picture or clip address, when it is an http(s) address of the product's hosts; else empty.
    QString checkedAddress(const QString& address) const;

signals:
    /// The unread counts of a member's conversations changed.
    void unreadChanged();

private:
    /// Stores the row, with a time row first when the conversation was quiet.
    bool storeRoomRow(CLMessage& message, const QString& login, const QString& partner);
    /// The member store's side: partner, relation, message, last line and, for a received one, the unread count.
    qint64 storeMemberSide(const CLMessage& message, const QString& ackId, qint64 login, qint64 partner,
                           qint64 relation, const ZRLiveChatMemberModel& member);

    ZRLiveChatFMDBManager& roomStore_;
    ZRLiveChatDBMgr& memberStore_;
    const QStringList productHosts_;
};
