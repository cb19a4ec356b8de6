#pragma once

#include "messages/lists/ConversationListModel.h"
#include "platform/ZRLiveTimer.h"
#include "ui_kit/navigation/CKBaseViewController.h"

#include <QQmlEngine>

/// Opens a conversation of the lists: marks it read in both stores, then opens the chat page.
void openConversation(const ZRLiveChatRelationViewModel& record);
/// Deletes a conversation of the signed-in member: its relation row and messages in the member store.
void deleteConversation(qint64 partnerId);

/// 私信: the conversations with members the user follows, newest first, under a row that leads to the others with
/// their unread count. A banner shows while the network is unreachable; an announced message refreshes the list a
/// second later, once for all that arrive within that second.
class ZRLiveChatViewController : public CKBaseViewController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the message centre")
    Q_PROPERTY(ConversationListModel* rows READ rows CONSTANT)
    Q_PROPERTY(int unknownCount READ unknownCount NOTIFY badgeChanged)
    Q_PROPERTY(QString badgeText READ badgeText NOTIFY badgeChanged)
    Q_PROPERTY(int badgeWidth READ badgeWidth NOTIFY badgeChanged)
    Q_PROPERTY(bool networkBannerShown READ networkBannerShown NOTIFY networkBannerShownChanged)

public:
    static constexpr std::chrono::seconds kRefreshDelay{1};

    ZRLiveChatViewController();

    ConversationListModel* rows() { return &rows_; }
    int unknownCount() const { return unknownCount_; }
    /// Empty while hidden (a count of 0 or less); "..." from 100.
    QString badgeText() const;
    int badgeWidth() const;
    bool networkBannerShown() const { return networkBannerShown_; }
    bool waitingToRefreshChatList() const { return waitingToRefreshChatList_; }

    /// Reads the rows and the header's count from the member store.
    Q_INVOKABLE void getChatListDataWithOtherUserID();
    void unReadPrivateChatMessage();
    void updateMessageNum(qint64 count);
    void isNetWorkStatusViewIsShow(bool usable);
    /// The header row: the conversations with members the user does not follow.
    Q_INVOKABLE void noattention();
    Q_INVOKABLE void deleteRow(int row);
    Q_INVOKABLE void openRow(int row);
    /// Shown as a page of another screen, under that screen's bar and on its navigation stack.
    void hostIn(CKBaseViewController* host) {
        host_ = host;
        setNavigationBarHidden(true);
    }

signals:
    void badgeChanged();
    void networkBannerShownChanged();

protected:
    void viewWillAppear() override;
    void viewWillDisappear() override;

private:
    ConversationListModel rows_;
    QPointer<CKBaseViewController> host_;
    qint64 unknownCount_ = 0;
    bool networkBannerShown_ = false;
    bool waitingToRefreshChatList_ = false;
    ZRLiveTimer refresh_;
};

/// 未关注人私信: the conversations with members the user does not follow, read once when it opens.
class ZRLiveChatNotFollowedViewController : public CKBaseViewController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the private-message list")
    Q_PROPERTY(ConversationListModel* rows READ rows CONSTANT)
    Q_PROPERTY(bool showsEmpty READ showsEmpty CONSTANT)

public:
    ZRLiveChatNotFollowedViewController();

    ConversationListModel* rows() { return &rows_; }
    /// The list held nothing when it opened; it says so until it closes.
    bool showsEmpty() const { return showsEmpty_; }

    Q_INVOKABLE void deleteRow(int row);
    Q_INVOKABLE void openRow(int row);

private:
    ConversationListModel rows_;
    bool showsEmpty_ = false;
};
