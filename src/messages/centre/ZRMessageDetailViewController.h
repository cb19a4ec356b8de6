#pragma once

#include "api/MessageRecords.h"
#include "messages/centre/MessageList.h"
#include "ui_kit/navigation/CKBaseViewController.h"

#include <QQmlEngine>

class ZRLiveHttpClient;
class UnreadCounters;

/// One of the message centre's four lists: praises of the member's posts, comments on them, system messages, or
/// new fans. The kind chooses the title, the rows and what a tap opens; the first page clears the kind's counter.
class ZRMessageDetailViewController : public CKBaseViewController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened by the message centre and its links")
    Q_PROPERTY(MessageList* list READ list CONSTANT)
    Q_PROPERTY(int messageType READ messageType CONSTANT)

public:
    /// `counters` may be null where no counters are kept.
    ZRMessageDetailViewController(ZRLiveHttpClient& api, UnreadCounters* counters, MessageKind type,
                                  QObject* parent = nullptr);
    ~ZRMessageDetailViewController() override;

    MessageList* list() { return &list_; }
    int messageType() const { return static_cast<int>(type_); }
    static QString titleOf(MessageKind type);

    /// A tap on a row: a praise opens its post, a comment its post with the answer to the commenter begun, a
    /// system message its link, a fan his page.
    Q_INVOKABLE void openRow(int row);
    /// A tap on a new fan, above the other rows.
    Q_INVOKABLE void openNewFan(int index);
    /// A praise or comment row's avatar: the member who acted.
    Q_INVOKABLE void clickUserIcon(int row);
    /// A praise or comment row's picture: the post, without an answer.
    Q_INVOKABLE void pushDetailWithLive(int row);

private:
    const MessageKind type_;
    MessageList list_;
};
