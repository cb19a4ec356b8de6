/*
 * Joins the room channel, the chat stores and the app's notifications for private messages. An
 * incoming message is parsed, given to the writer for the signed-in member and, depending on the
 * outcome, confirmed to the server and announced. Outgoing ones leave through the sender, which
 * gets the channel's answers and its sign-ins as signals. Changes of relation, member or sign-in
 * state reach the conversation lists and unread dots the same way.
 */
#include "messages/PrivateMessages.h"

#include "api/ZRLiveLoginUser.h"
#include "messages/store/ZRLiveChatTools.h"
#include "room_channel/ZRLiveChatManager.h"
#include "shell/ZRLiveNotificationCenter.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcPrivateMessages, "chengyutai.messages")

PrivateMessages::PrivateMessages(ZRLiveChatManager& channel, QStringList productHosts, QObject* parent)
    : QObject(parent), channel_(channel), writer_(roomStore_, memberStore_, std::move(productHosts)),
      sender_(writer_, [&channel](const QString& json) { return channel.sendChat(json); }) {
    connect(&channel_, &ZRLiveChatManager::privateMessageReceived, this, &PrivateMessages::receive);
    connect(&channel_, &ZRLiveChatManager::privateMessageAnswered, &sender_, &PrivateMessageSender::answered);
    connect(&channel_, &ZRLiveChatManager::channelSignedIn, &sender_, &PrivateMessageSender::resendUnanswered);
    connect(&writer_, &PrivateMessageWriter::unreadChanged, this, [] { ZRLiveChatTools::postUnreadCount(); });
    auto& centre = ZRLiveNotificationCenter::sharedInstance();
    // A follow or an unfollow anywhere moves the conversation between the two lists.
    connect(&centre, &ZRLiveNotificationCenter::userRelationChanged, this,
            [this](const QString& memberid, int isfocus, bool) {
                // Values 1 and 2 both count as following, and anything else as not. With nobody
                // signed in there is no member whose lists could change.
                if (const auto user = ZRLiveLoginUser::loginUser())
                    writer_.setFollowing(user->memberid, memberid, isfocus == 1 || isfocus == 2);
            });
    // The dots show the new member's count, or none.
    connect(&centre, &ZRLiveNotificationCenter::userInfoDidChange, this, [] { ZRLiveChatTools::postUnreadCount(); });
    connect(&centre, &ZRLiveNotificationCenter::signedOut, this, [] { ZRLiveChatTools::postUnreadCount(); });
}

PrivateMessages::~PrivateMessages() {
    // This runs before the members are destroyed, so the writer and the sender still exist with
    // both stores closed; their destructors must not count on an open store.
    memberStore_.closeDB();
    roomStore_.close();
}

void PrivateMessages::receive(const QString& json) {
    const auto message = ZRLiveAllChatMessageModel::fromMessageJson(json);
    const auto user = ZRLiveLoginUser::loginUser();
    // No receipt is sent for a message that can't be parsed or has no member to belong to.
    if (!message || !user)
        return;
    switch (writer_.storeReceived(*message, user->memberid)) {
    case PrivateMessageWriter::Outcome::Stored:
        // The receipt goes out only after storing. If the process ends between the two, the
        // message was kept unconfirmed, and a repeat from the server takes the duplicate branch,
        // which confirms it without a second announcement.
        channel_.acknowledgePrivateMessage(message->msgid);
        emit ZRLiveNotificationCenter::sharedInstance().liveChatReceivedNewMessage();
        return;
    case PrivateMessageWriter::Outcome::Duplicate:
        // Kept before; the receipt that was lost goes again.
        channel_.acknowledgePrivateMessage(message->msgid);
        return;
    case PrivateMessageWriter::Outcome::Refused:
        qCWarning(lcPrivateMessages) << "a private message could not be kept; the server sends it again later";
        return;
    }
}
