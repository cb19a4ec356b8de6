#pragma once

#include "api/ApiError.h"
#include "api/MessageRecords.h"
#include "ui_kit/lists/PagedListModel.h"

#include <QObject>
#include <QQmlEngine>
#include <QVariantList>

class ZRLiveHttpClient;
class UnreadCounters;

/// What sets one list of the message centre apart from another.
struct MessageListPolicy {
    MessageKind kind = MessageKind::Praises;
    /// Shown only when the server says the list is empty (its code 4006); an empty page shows nothing.
    QString emptyText;
    /// More pages are offered only to a list whose server total is at least this.
    int leastTotalForMore = 20;
    /// A page well short of the server's page size (`count` below `limit` − 3) ends the list.
    bool endOnShortPage = false;
    /// The kind's unread counter is cleared when the first page (or the server's "empty") arrives.
    bool clearsCounter = true;

    /// The detail list of a kind, as the message centre's rows and links open it.
    static MessageListPolicy detail(MessageKind kind);
    /// The comments others wrote on the member's posts, on the comment pages.
    static MessageListPolicy receivedComments();
};

/// One list of the message centre, a page at a time from the server, over the kit's paged list. A failure keeps the
/// rows and says why in a tip; only the server's "empty" shows the empty state. A reply to a page that a refresh
/// replaced, or to a list that has gone, is dropped, and one page is asked for at a time.
class MessageList : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the message centre's screens")
    Q_PROPERTY(PagedListModel* pages READ pages CONSTANT)
    Q_PROPERTY(int kind READ kind CONSTANT)
    /// New fans only: those who became fans since the list was last read, shown above the others.
    Q_PROPERTY(QVariantList newFans READ newFans NOTIFY newFansChanged)
    /// The empty state on a short screen is its line alone, centred; a taller one has the picture above it.
    Q_PROPERTY(bool emptyLineOnly READ emptyLineOnly CONSTANT)
    /// Where the empty state's picture begins: a fixed share of the screen's height, in points.
    Q_PROPERTY(double emptyPictureTop READ emptyPictureTop CONSTANT)

public:
    /// `counters` may be null where no counters are kept.
    MessageList(ZRLiveHttpClient& api, UnreadCounters* counters, MessageListPolicy policy, QObject* parent = nullptr);
    ~MessageList() override;

    PagedListModel* pages() { return &pages_; }
    int kind() const { return static_cast<int>(policy_.kind); }
    const MessageListPolicy& policy() const { return policy_; }
    QVariantList newFans() const { return newFans_; }
    /// Screens this high or lower show the empty state's line alone.
    static constexpr int kLineOnlyScreenHeight = 480;
    bool emptyLineOnly() const;
    double emptyPictureTop() const;

signals:
    void newFansChanged();

private:
    void fetch(const PageRequest& request);
    void answer(const PageRequest& request, const ZRMessagePage& reply);
    void fail(const PageRequest& request, const ApiError& error);
    void clearCounter();

    ZRLiveHttpClient& api_;
    UnreadCounters* const counters_;
    const MessageListPolicy policy_;
    PagedListModel pages_;
    QVariantList newFans_;
};
