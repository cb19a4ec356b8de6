/*
 * Provides helpers for the chat screens: time texts, cell heights and the unread total. The total
 * is summed from the store's listed conversations, and postUnreadCount sends it out through the
 * notification centre.
 */
#include "messages/store/ZRLiveChatTools.h"

#include "api/ZRLiveLoginUser.h"
#include "messages/store/ChatTime.h"
#include "messages/store/ZRLiveChatFMDBManager.h"
#include "shell/ZRLiveNotificationCenter.h"

#include <QFont>
#include <QFontMetricsF>

// createtime is in seconds, so 1.5 becomes 1500 ms.
QString ZRLiveChatTools::getSysTextTimeStringWithCreatetimeFromChatMsgViewModel(const ZRLiveChatMsgViewModel& model) {
    return chat_time::timeText(QDateTime::fromMSecsSinceEpoch(qint64(model.message.createtime * 1000)));
}

// Only pairs in the conversation list are counted. No store or no list gives 0.
qint64 ZRLiveChatTools::getNewMessageUnReadNumWith(const QString& loginId) {
    ZRLiveChatFMDBManager* store = ZRLiveChatFMDBManager::shareLiveChatFMDBManager();
    if (!store)
        return 0;
    qint64 sum = 0;
    // Counted in the store, conversation by conversation, rather than by reading every row.
    for (const ZRLiveChatListEntry& entry :
         store->fetchLiveChatFMDBOtherUserID(loginId).value_or(QList<ZRLiveChatListEntry>{}))
        sum += getNewMessageUnReadNumWithLoginUserID(loginId, entry.toid);
    return sum;
}

qint64 ZRLiveChatTools::getNewMessageUnReadNumWithLoginUserID(const QString& loginId, const QString& otherId) {
    ZRLiveChatFMDBManager* store = ZRLiveChatFMDBManager::shareLiveChatFMDBManager();
    return store ? store->unreadCountOfLoginUserID(loginId, otherId) : 0;
}

double ZRLiveChatTools::getNewMessageCellHeightWithChatMsgViewModel(const ZRLiveChatMsgViewModel& model,
                                                                    double screenWidth) {
    const ZRLiveChatMessageModel& message = model.message;
    switch (message.messagetype) {
    case 0: {
        const QFontMetricsF metrics{QFont()};
        // Wraps at a width of 202 with practically unlimited height. A text 40 high gives 40 + 52
        // + 18 = 110.
        const QRectF box(0, 0, 202, 3.4028234663852886e38);
        const double text = metrics.boundingRect(box, Qt::TextWordWrap, message.message).height();
        return std::max(text + 52 + 18, 70.0);
    }
    case 1:
        // A screen 375 wide gives 187.5 + 53 = 240.5.
        return screenWidth / 2 + 35 + 18;
    case 2:
        return 83;
    default:
        return message.sendmemberid == message.loginmemberid ? 120 : 90;
    }
}

// With nobody signed in it still sends 0, so that listeners do not keep the previous member's
// count.
void ZRLiveChatTools::postUnreadCount() {
    if (!ZRLiveNotificationCenter::hasSharedInstance())
        return;
    const auto user = ZRLiveLoginUser::loginUser();
    const qint64 count = user ? getNewMessageUnReadNumWith(user->memberid) : 0;
    emit ZRLiveNotificationCenter::sharedInstance().privateChatUnreadCount(count);
}
