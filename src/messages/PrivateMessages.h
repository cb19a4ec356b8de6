#pragma once

#include "messages/delivery/PrivateMessageSender.h"
#include "messages/delivery/PrivateMessageWriter.h"
#include "messages/store/ZRLiveChatDBMgr.h"
#include "messages/store/ZRLiveChatFMDBManager.h"
#include "platform/Service.h"

#include <QObject>

class ZRLiveChatManager;

/// Private messages for the whole process: the two chat stores, their one writer, the sender and the receiving end
/// of the room channel. A conversation's screens read the stores and send through `sender()`; opening one calls
/// `writer().markConversationRead`.
class PrivateMessages : public QObject, public Service<PrivateMessages> {
    Q_OBJECT

public:
    /// `productHosts` are the hosts a received message may name for pictures and clips.
    PrivateMessages(ZRLiveChatManager& channel, QStringList productHosts, QObject* parent = nullptr);
    ~PrivateMessages() override;

    ZRLiveChatFMDBManager& roomStore() { return roomStore_; }
    ZRLiveChatDBMgr& memberStore() { return memberStore_; }
    PrivateMessageWriter& writer() { return writer_; }
    PrivateMessageSender& sender() { return sender_; }

    /// A private message the channel delivered: kept once, confirmed to the server once kept, and announced.
    void receive(const QString& json);

private:
    ZRLiveChatManager& channel_;
    ZRLiveChatFMDBManager roomStore_;
    ZRLiveChatDBMgr memberStore_;
    PrivateMessageWriter writer_;
    PrivateMessageSender sender_;
};
