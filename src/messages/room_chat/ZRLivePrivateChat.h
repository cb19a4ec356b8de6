#pragma once

#include "messages/lists/ConversationListModel.h"
#include "messages/room_chat/ChatConversation.h"
#include "platform/ZRLiveTimer.h"

#include <QObject>
#include <QQmlEngine>

/// The room's private chat: the contact list (recent contacts and those not followed, from the member store) and
/// one conversation over the video, both sliding up from the bottom, with the red point on the room's
/// private-chat button. The room only hosts it: its button opens the list, a user card's 私信 opens a conversation
/// with a mask behind it. Voice is not offered in a room.
class ZRLivePrivateChat : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Hosted by the room")
    Q_PROPERTY(ChatConversation* conversation READ conversation CONSTANT)
    Q_PROPERTY(ConversationListModel* contacts READ contacts CONSTANT)
    /// 0 recent contacts, 1 those not followed.
    Q_PROPERTY(int listMode READ listMode NOTIFY listModeChanged)
    Q_PROPERTY(bool listOpen READ listOpen NOTIFY panelsChanged)
    Q_PROPERTY(bool chatOpen READ chatOpen NOTIFY panelsChanged)
    /// The conversation came from a user card: the room behind it takes no touches.
    Q_PROPERTY(bool masked READ masked NOTIFY panelsChanged)
    Q_PROPERTY(bool redDot READ redDot NOTIFY redDotChanged)

public:
    static constexpr double kPanelHeight = 307;
    static constexpr double kTabHeight = 50;
    static constexpr std::chrono::seconds kRefreshDelay{1};

    explicit ZRLivePrivateChat(QObject* parent = nullptr);
    /// For tests: the conversation's options.
    ZRLivePrivateChat(ChatConversation::Options options, QObject* parent);

    ChatConversation* conversation() { return &conversation_; }
    ConversationListModel* contacts() { return &contacts_; }
    int listMode() const { return listMode_; }
    bool listOpen() const { return listOpen_; }
    bool chatOpen() const { return chatOpen_; }
    bool masked() const { return masked_; }
    bool redDot() const { return redDot_; }
    bool waitingToRefreshChatList() const { return waitingToRefreshChatList_; }

    /// The room's private-chat button: the contact list slides up, read afresh.
    Q_INVOKABLE void liveChatListBtnDid();
    /// A user card's 私信, after the card closed: that member's conversation, with the mask.
    Q_INVOKABLE void chatWithMe(const QString& memberid, const QString& nickname, const QString& avatar, int isfocus);
    Q_INVOKABLE void newlyleftBtnDid();
    Q_INVOKABLE void weiGuanZhuRightBtnDid();
    void refreshChatListWithMode(int mode);
    /// A tap on the list's backdrop at `y` of a room `height` high: above the panel and its 50-point margin it closes.
    Q_INVOKABLE void liveChatListBackViewDid(double y, double height);
    /// A contact row: the member's record is fetched, then his conversation opens.
    Q_INVOKABLE void selectContact(int row);
    /// Swiped away: the row goes until the list is read again; the store keeps it.
    Q_INVOKABLE void deleteContact(int row);
    /// Back: the conversation closes and the list opens again.
    Q_INVOKABLE void chatNavigationLeftBtnDid();
    /// Exit: both panels close.
    Q_INVOKABLE void chatNavigationRightBtnDid();
    /// The red point shows while anything is unread.
    Q_INVOKABLE void getUnReadChatMessage();
    /// A private message arrived: the point shows, and an open list is read again a second later, once.
    void unReadPrivateChatMessage();

signals:
    void listModeChanged();
    void panelsChanged();
    void redDotChanged();

private:
    void setPanels(bool list, bool chat, bool masked);
    void howToRefreshChatList();

    ChatConversation conversation_;
    ConversationListModel contacts_;
    int listMode_ = 0;
    bool listOpen_ = false;
    bool chatOpen_ = false;
    bool masked_ = false;
    bool redDot_ = false;
    bool waitingToRefreshChatList_ = false;
    ZRLiveTimer refresh_;
    quint64 selection_ = 0;
};
