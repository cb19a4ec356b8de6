#pragma once

#include "messages/store/ChatRecords.h"

#include <QString>

/// Chat times for the message cells and the unread count of the in-room store behind the private-message dots.
class ZRLiveChatTools {
public:
    /// The time text of the message's `createtime`.
    static QString getSysTextTimeStringWithCreatetimeFromChatMsgViewModel(const ZRLiveChatMsgViewModel& model);
    /// Received messages not yet read, over every in-room conversation of the member; 0 without a store.
    static qint64 getNewMessageUnReadNumWith(const QString& loginId);
    static qint64 getNewMessageUnReadNumWithLoginUserID(const QString& loginId, const QString& otherId);
    /// A message row's height in points on a screen `screenWidth` points wide.
    static double getNewMessageCellHeightWithChatMsgViewModel(const ZRLiveChatMsgViewModel& model, double screenWidth);
    /// Tells the notification centre the signed-in member's unread in-room count, for the private-message dots.
    static void postUnreadCount();
};
