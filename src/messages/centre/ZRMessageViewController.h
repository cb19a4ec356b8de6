#pragma once

#include "messages/centre/ZRLiveAllCommentViewController.h"
#include "messages/lists/ZRLiveChatViewController.h"
#include "ui_kit/navigation/CKBaseViewController.h"

#include <QAbstractListModel>
#include <QQmlEngine>

#include <array>

class ZRLiveHttpClient;
class UnreadCounters;

/// The entries of the message centre in their three groups, each with its icon and its unread counter.
class ZRMessageEntries : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Part of the message centre")

public:
    enum Role {
        TitleRole = Qt::UserRole + 1,
        IconRole,
        CountRole,
        BadgeTextRole,
        BadgeWidthRole,
        SectionRole,
        LastRole,
        FirstRole
    };

    struct Entry {
        QString title;
        QString icon;
        int section = 0;
    };
    static const std::array<Entry, 5>& entries();

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    /// The counters by row; the blacklist's is always 0.
    void setCounts(const std::array<int, 5>& counts);
    int countAt(int row) const { return row >= 0 && row < 5 ? counts_[row] : 0; }

private:
    std::array<int, 5> counts_{};
};

/// 动态, the message tab: system messages, new fans, comments, praises and the blacklist, with the unread counters
/// the server reports; its title's second button shows the private-message conversations on a second page.
class ZRMessageViewController : public CKBaseViewController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The message tab's root")
    Q_PROPERTY(ZRMessageEntries* entries READ entries CONSTANT)
    Q_PROPERTY(ZRLiveChatViewController* chat READ chat CONSTANT)
    Q_PROPERTY(int index READ index NOTIFY indexChanged)
    Q_PROPERTY(bool messageDot READ messageDot NOTIFY dotsChanged)
    Q_PROPERTY(bool chatDot READ chatDot NOTIFY dotsChanged)

public:
    enum Tag { MessageButton = 10001, ChatButton = 10002 };
    Q_ENUM(Tag)

    /// `counters` may be null where no counters are kept; `sentComments` makes the comment pages' second page.
    ZRMessageViewController(ZRLiveHttpClient& api, UnreadCounters* counters, HostedPageFactory sentComments,
                            QObject* parent = nullptr);
    ~ZRMessageViewController() override;

    ZRMessageEntries* entries() { return &entries_; }
    ZRLiveChatViewController* chat() const { return chat_; }
    /// 0 the entries, 1 the conversations.
    int index() const { return index_; }
    /// Unread counters, and unread private messages.
    bool messageDot() const { return messageDot_; }
    bool chatDot() const { return chatDot_; }

    /// Reads the counters into the entries.
    void getNewMessageNum();
    /// Asks the server for fresh counters.
    void getNewNum();
    /// A tap on an entry: its page.
    Q_INVOKABLE void selectRow(int row);
    void goWithTitle(const QString& title);
    /// A title button, by its tag.
    Q_INVOKABLE void selectIndex(int tag);
    /// A swipe came to rest at the offset; only a rest exactly on a page changes the title.
    Q_INVOKABLE void scrollViewDidEndDecelerating(double offsetX, double pageWidth);

signals:
    void indexChanged();
    void dotsChanged();

protected:
    void viewWillAppear() override;

private:
    void setIndex(int index, bool sendEvent);
    void setDots(bool message, bool chat);

    ZRLiveHttpClient& api_;
    UnreadCounters* const counters_;
    const HostedPageFactory sentComments_;
    ZRMessageEntries entries_;
    ZRLiveChatViewController* chat_ = nullptr;
    int index_ = 0;
    bool isBack_ = false;
    bool messageDot_ = false;
    bool chatDot_ = false;
};
