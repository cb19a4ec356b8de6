/*
 * Keeps every private message in two stores: the room store's conversation rows and the member
 * store's messages, friends, unread counts and last lines. Each store has its own transaction, so
 * one can succeed without the other. The room row is written first and decides whether a message
 * counts as stored; its id also goes into the reference that finds the member store's row of a
 * sent message again. Later changes, such as a send state or a conversation being read, are
 * applied to both stores through the methods below, while the server's id goes to the room store
 * alone.
 */
#include "messages/delivery/PrivateMessageWriter.h"

#include "messages/delivery/PrivateMessageJson.h"
#include "messages/store/ZRLiveChatDBMgr.h"
#include "messages/store/ZRLiveChatFMDBManager.h"
#include "platform/Clock.h"
#include "shell/ServerSettings.h"

namespace {

// Reduces a relation to the yes or no that the member store's friend row keeps: 1 and 2 give 1,
// while 0, 3 or a negative value give 0.
bool isFollowing(qint64 relation) {
    return relation == 1 || relation == 2;
}

// The conversation list shows one line of text, so the kinds without text get a fixed label. A
// type outside the known ones falls back to its text.
QString lastLineOf(const CLMessage& message) {
    switch (message.messageType()) {
    case CLMessage::Image:
        return QStringLiteral("[图片]");
    case CLMessage::Voice:
        return QStringLiteral("[语音]");
    case CLMessage::Gift:
        return QStringLiteral("[礼物]");
    default:
        return message.text();
    }
}

/// What the member store keeps as the message: the text, or the payload of the other kinds.
QString storedMessageOf(const CLMessage& message) {
    if (message.messageType() == CLMessage::Text)
        return message.text();
    // The payload takes whole numbers, so a fraction in the picture's size is cut off: 640.7
    // becomes 640.
    return ZRLiveChatMessageTypeModel{.image_url = message.imageURL,
                                      .pic_height = qint64(message.webImageSize.height()),
                                      .pic_width = qint64(message.webImageSize.width()),
                                      .recoder_url = message.voiceUrl,
                                      .voicePath = message.voicePath,
                                      .recoder_time = qint64(message.voiceSeconds),
                                      .giftID = message.giftID,
                                      .giftName = message.giftName,
                                      .giftUrl = message.giftUrl}
        .toJson();
}

} // namespace

PrivateMessageWriter::PrivateMessageWriter(ZRLiveChatFMDBManager& roomStore, ZRLiveChatDBMgr& memberStore,
                                           QStringList productHosts, QObject* parent)
    : QObject(parent), roomStore_(roomStore), memberStore_(memberStore), productHosts_(std::move(productHosts)) {}

// Filters the addresses that a peer's message carries. One that isProductAddress turns down
// becomes a null text, so the message is still stored, only without that address. Strict parsing
// makes a malformed address an invalid URL instead of a repaired one.
QString PrivateMessageWriter::checkedAddress(const QString& address) const {
    if (address.isEmpty())
        return {};
    return ServerSettings::isProductAddress(QUrl(address, QUrl::StrictMode), productHosts_) ? address : QString();
}

// Puts a time row in front of the message when the conversation is new or has been quiet long
// enough. The lookup and both inserts share one transaction, so a time row is not kept without the
// message it announces. The message is taken by reference because its msgID is needed after the
// insert.
bool PrivateMessageWriter::storeRoomRow(CLMessage& message, const QString& login, const QString& partner) {
    roomStore_.insertLiveChatFMDBOtherUserID(login, partner);
    return roomStore_.file().transaction([&] {
        const auto newest = roomStore_.fetchLiveChatAllMessage(login, partner, 0, 1);
        // The distance counts in both directions, so a message dated well before the newest row
        // also gets a time row. A gap of exactly kQuietSeconds is enough. A failed lookup is
        // treated like an empty conversation.
        const bool quiet =
            !newest || newest->isEmpty() || std::abs(newest->back().date().secsTo(message.date())) >= kQuietSeconds;
        if (quiet) {
            CLMessage timeRow;
            timeRow.msgIdentifier = partner;
            timeRow.ownerTyper = CLMessage::TimeRow;
            // Nobody reads a time row: it never counts as unread.
            timeRow.readState = 1;
            timeRow.setDate(message.date());
            timeRow.from = message.from;
            if (!roomStore_.insertLiveChatFMDBData(timeRow, login, partner))
                return false;
        }
        return roomStore_.insertLiveChatFMDBData(message, login, partner);
    });
}

// Writes the member store's side of one message in a single transaction and returns the message's
// id there, or -1 when a step fails. The partner is the friend in both directions; only the
// sender's id and the read state depend on who wrote the message.
qint64 PrivateMessageWriter::storeMemberSide(const CLMessage& message, const QString& ackId, qint64 login,
                                             qint64 partner, qint64 relation, const ZRLiveChatMemberModel& member) {
    const bool received = message.ownerTyper == CLMessage::Received;
    qint64 messageId = 0;
    const bool stored = memberStore_.file().transaction([&] {
        if (!memberStore_.updateMemberInfo(member) || !memberStore_.addMemberFriend(login, partner, relation))
            return false;
        // createtime is in seconds with a fraction: 1700000000500 milliseconds become
        // 1700000000.5.
        messageId = memberStore_.addMessage({.sendmemberid = received ? partner : login,
                                             .friendidmemberid = partner,
                                             .loginmemberid = login,
                                             .sendstatus = qint64(message.sendState),
                                             .readstatus = received ? 0 : 1,
                                             .messagetype = message.messageType(),
                                             .message = storedMessageOf(message),
                                             .createtime = double(message.date().toMSecsSinceEpoch()) / 1000,
                                             .ackId = ackId});
        // Only a received message raises the unread count. A failure here gives -1 even though
        // messageId may already hold an id, since the result of the transaction decides.
        if (messageId < 0 || (received && !memberStore_.updateUnReadCountofMemberFriend(login, partner)))
            return false;
        // Read after the count was raised, so a message just received makes its own line unread. A
        // sent message leaves the line unread while older messages still are.
        const bool unread = memberStore_.unreadCountOf(login, partner) > 0;
        const ZRLiveChatLastDisplayNewModel line{.lastdisplaytext = lastLineOf(message),
                                                 .sendstatus = qint64(message.sendState),
                                                 .messagetype = message.messageType(),
                                                 .readstatus = unread ? 0 : 1};
        return memberStore_.updateMemberFriend(login, partner, line.toJson());
    });
    return stored ? messageId : -1;
}

// Completes the message for its partner, dates it and stores both sides. The changes are made in
// the caller's message, which then holds the date and row id that the reference is made from.
// Nothing is returned when the ids give no table name or the room row fails.
std::optional<PrivateMessageWriter::Stored> PrivateMessageWriter::storeSent(CLMessage& message, const QString& login,
                                                                            const CLUser& partner,
                                                                            qint64 partnerRelation) {
    const QString partnerId = partner.userID;
    if (ZRLiveChatFMDBManager::tableName(login, partnerId).isEmpty())
        return std::nullopt;
    message.msgIdentifier = partnerId;
    message.toNickname = partner.username().isEmpty() ? partner.nikename : partner.username();
    message.toAvatar = partner.avatarURL;
    message.toYtypevt = QString::number(partner.vType);
    message.toLevel = QString::number(partner.level);
    message.toIsfocus = partnerRelation;
    message.ownerTyper = CLMessage::Sent;
    message.readState = 1;
    // Has to come before storeRoomRow, which compares this date with the newest row, and before
    // the reference, which contains its seconds.
    message.setDate(Clock::sharedInstance().now());
    if (message.from.userID.isEmpty())
        message.from.userID = login;
    if (!storeRoomRow(message, login, partnerId))
        return std::nullopt;
    // The reference contains msgID, so this side can only follow the room row.
    const qint64 messageId =
        storeMemberSide(message, private_message_json::ackIdOf(message.date(), message.msgID), login.toLongLong(),
                        partnerId.toLongLong(), isFollowing(partnerRelation) ? 1 : 0,
                        {.memberid = partnerId.toLongLong(),
                         .nickname = message.toNickname,
                         .avatar = partner.avatarURL,
                         .level = partner.level,
                         .vtype = partner.vType,
                         .lastvisitortime = double(Clock::sharedInstance().now().toSecsSinceEpoch())});
    // A failed member side does not undo the message: -1 becomes 0, which means no row there, and
    // markSendState then skips that row's update.
    return Stored{login, partnerId, message.msgID, std::max<qint64>(messageId, 0)};
}

// Stores a message from the server once, however often it is delivered. It is refused when it is
// meant for another member, has no positive server id, or its ids give no table name. A duplicate
// normally changes nothing, except that a missing member side is filled in.
PrivateMessageWriter::Outcome PrivateMessageWriter::storeReceived(const ZRLiveAllChatMessageModel& received,
                                                                  const QString& login) {
    const QString partner = received.from;
    const QString serverId = received.msgid > 0 ? QString::number(received.msgid) : QString();
    if (received.to != login || serverId.isEmpty() || ZRLiveChatFMDBManager::tableName(login, partner).isEmpty())
        return Outcome::Refused;
    // The server gives a message that it lost before keeping it a new id when its sender sends it again; the
    // sender's reference tells that it is here already.
    const bool referenced = roomStore_.hasSenderReference(login, partner, received.ackId);
    // Either sign is enough: the sender's reference catches a message that came again under a new
    // id, the server's id one that came again under the same id.
    const bool kept = referenced || roomStore_.hasServerMessage(login, partner, serverId);
    // A run that ended between the two files kept only the conversation's row; the member store, which keeps the
    // reference beside every row of the same run, gets its side now.
    const bool memberSideMissing = referenced && memberStore_.messageIdOf(login.toLongLong(), partner.toLongLong(),
                                                                          partner.toLongLong(), received.ackId) == 0;
    // A message recognised by its server id alone stops here too, since memberSideMissing needs a
    // known reference.
    if (kept && !memberSideMissing)
        return Outcome::Duplicate;

    CLMessage message;
    message.from.userID = partner;
    message.from.nikename = received.nickname;
    message.from.avatarURL = checkedAddress(received.avatar);
    message.from.vType = received.ytypevt;
    message.from.level = received.level;
    message.msgIdentifier = partner;
    // The to fields describe the partner in both directions, so for a received message they repeat
    // the sender.
    message.toAvatar = message.from.avatarURL;
    message.toNickname = received.nickname;
    message.toYtypevt = QString::number(received.ytypevt);
    message.toLevel = QString::number(received.level);
    message.toIsfocus = received.isfocus;
    message.ownerTyper = CLMessage::Received;
    message.readState = 0;
    bool known = false;
    const qint64 type = received.type.toLongLong(&known);
    // A type that is not a number is stored as text.
    message.setMessageType(known ? type : CLMessage::Text);
    message.setText(received.text);
    message.imageURL = checkedAddress(received.imageURL);
    // A peer's file name is only ever a name: nothing it says can reach outside the chat's own folders.
    if (!CLMessage::localImageFile(received.imagePath).isEmpty())
        message.imagePath = received.imagePath;
    message.webImageSize = QSizeF(received.pic_width.toDouble(), received.pic_height.toDouble());
    message.voiceUrl = checkedAddress(received.voiceUrl);
    // The field is unsigned, so a negative length is raised to 0 first; -1 would otherwise turn
    // into 18446744073709551615.
    message.voiceSeconds = quint64(std::max<qint64>(received.voiceSeconds, 0));
    message.giftID = received.giftID;
    message.giftName = received.giftName;
    message.giftUrl = checkedAddress(received.giftUrl);
    message.customIdentifier = serverId;
    message.ackId = received.ackId;
    // Without a positive server time the time of arrival stands in, since the quiet gap and the
    // member store both need a date.
    message.setDate(received.createtime > 0 ? QDateTime::fromSecsSinceEpoch(received.createtime)
                                            : Clock::sharedInstance().now());

    // When only the member side was missing, the room row is already there and must not be
    // inserted again.
    if (!kept && !storeRoomRow(message, login, partner))
        return Outcome::Refused;
    // The result is not looked at, because the room row already counts as stored. If this side
    // fails, a later delivery under the same reference finds it missing and tries again.
    storeMemberSide(message, received.ackId, login.toLongLong(), partner.toLongLong(),
                    isFollowing(received.isfocus) ? 1 : 0,
                    {.memberid = partner.toLongLong(),
                     .nickname = received.nickname,
                     .avatar = message.from.avatarURL,
                     .level = received.level,
                     .vtype = received.ytypevt,
                     .lastvisitortime = double(Clock::sharedInstance().now().toSecsSinceEpoch())});
    emit unreadChanged();
    // A repaired message is still reported as a duplicate, although its unread count may just have
    // changed and was signalled.
    return kept ? Outcome::Duplicate : Outcome::Stored;
}

void PrivateMessageWriter::markSendState(const Stored& where, quint64 sendState) {
    roomStore_.updateMessageSendStatus(where.login, where.partner, where.roomRowId, sendState);
    if (where.messageId > 0)
        memberStore_.updateMessageSendStatus(where.messageId, qint64(sendState));
    // The conversation's last line shows the failure mark of its last message.
    const qint64 login = where.login.toLongLong();
    const qint64 partner = where.partner.toLongLong();
    const auto newest = memberStore_.getMessageList(login, partner, 0, 1);
    // Only the newest message owns the last line. With message 7 newest, a failure of message 5
    // changes its own row but not the line.
    if (newest && newest->front().message.messageid == where.messageId) {
        if (auto line = ZRLiveChatLastDisplayNewModel::fromJson(memberStore_.lastDisplayTextOf(login, partner))) {
            line->sendstatus = qint64(sendState);
            memberStore_.updateMemberFriend(login, partner, line->toJson());
        }
    }
}

// Rebuilds what storeSent returned from a room row, for messages that a former run or an earlier
// time-out left behind. The member store's id is looked up by reference, with the member as the
// sender as well: the partner's messages carry references of the same form, and both sides could
// hold "1700000000-5".
PrivateMessageWriter::Stored PrivateMessageWriter::sentAt(const QString& login, const QString& partner,
                                                          const CLMessage& message) {
    const qint64 member = login.toLongLong();
    return {.login = login,
            .partner = partner,
            .roomRowId = message.msgID,
            .messageId = memberStore_.messageIdOf(member, partner.toLongLong(), member,
                                                  private_message_json::ackIdOf(message.date(), message.msgID))};
}

std::vector<std::pair<QString, CLMessage>> PrivateMessageWriter::unansweredSent(const QString& login) {
    return roomStore_.unansweredSent(login);
}

std::optional<CLMessage> PrivateMessageWriter::messageAt(const QString& login, const QString& partner, qint64 rowId) {
    return roomStore_.messageAt(login, partner, rowId);
}

// Written to the room store only. PrivateMessageSender takes a row with a server id as settled and
// does not send it again from its timed-out list.
void PrivateMessageWriter::setServerId(const Stored& where, const QString& serverId) {
    roomStore_.setServerId(where.login, where.partner, where.roomRowId, serverId);
}

// Clears the unread state in the room store, then the messages, the count and the last line
// together in one transaction of the member store.
void PrivateMessageWriter::markConversationRead(const QString& login, const QString& partner) {
    roomStore_.updateAllStatusIndexData(login, partner);
    const qint64 member = login.toLongLong();
    const qint64 friendId = partner.toLongLong();
    memberStore_.file().transaction([&] {
        // The qint64 selects the overload that takes a number; the one that takes a text writes
        // the last line.
        if (!memberStore_.updateMemberid(member, friendId, 0, 1) ||
            !memberStore_.updateMemberFriend(member, friendId, qint64(0)))
            return false;
        // A last line that is absent or cannot be parsed is left as it is, and the other changes
        // still count as successful.
        if (auto line = ZRLiveChatLastDisplayNewModel::fromJson(memberStore_.lastDisplayTextOf(member, friendId))) {
            line->readstatus = 1;
            return memberStore_.updateMemberFriend(member, friendId, line->toJson());
        }
        return true;
    });
    // Sent whatever the transaction returned, so listeners should read the counts again and not
    // assume zero.
    emit unreadChanged();
}

// Both stores keep the relation as 1 or 0, and both are written so that the friend row and the
// conversation agree. No signal follows; a caller that shows the relation has to refresh it
// itself.
void PrivateMessageWriter::setFollowing(const QString& login, const QString& partner, bool following) {
    memberStore_.updateMemberFriendTmpRelation(login.toLongLong(), partner.toLongLong(), following ? 1 : 0);
    roomStore_.updateFocusStatusIndexData(login, partner, following ? 1 : 0);
}
