#pragma once

#include "messages/centre/MessageList.h"
#include "ui_kit/navigation/CKBaseViewController.h"

#include <QQmlEngine>
#include <QUrl>

#include <functional>

class ZRLiveHttpClient;
class UnreadCounters;

/// A page that another feature shows inside one of these screens: its object, the view that shows it, and the
/// name of the view's property that takes the object.
struct HostedPage {
    QObject* object = nullptr;
    QUrl view;
    QString property;
};
/// Makes the page as a child of `parent`, which owns it.
using HostedPageFactory = std::function<HostedPage(QObject* parent)>;

/// The comments: "我收到的", what others wrote on the member's posts, and "我发出的", what he wrote, on two pages
/// side by side. Both load when the screen opens and keep their rows while it lives; every appearance marks the
/// received comments read.
class ZRLiveAllCommentViewController : public CKBaseViewController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened by the message centre")
    Q_PROPERTY(MessageList* received READ received CONSTANT)
    Q_PROPERTY(QObject* sent READ sent CONSTANT)
    Q_PROPERTY(QUrl sentView READ sentView CONSTANT)
    Q_PROPERTY(QString sentProperty READ sentProperty CONSTANT)
    Q_PROPERTY(int index READ index NOTIFY indexChanged)

public:
    enum Tag { GetButton = 10001, SendButton = 10002 };
    Q_ENUM(Tag)

    /// `counters` may be null where no counters are kept; `sentPage` makes the page of the member's own comments.
    ZRLiveAllCommentViewController(ZRLiveHttpClient& api, UnreadCounters* counters, const HostedPageFactory& sentPage,
                                   QObject* parent = nullptr);
    ~ZRLiveAllCommentViewController() override;

    MessageList* received() { return &received_; }
    QObject* sent() const { return sent_.object; }
    QUrl sentView() const { return sent_.view; }
    QString sentProperty() const { return sent_.property; }
    /// 0 the received page, 1 the sent one.
    int index() const { return index_; }

    /// A tab's button, by its tag.
    Q_INVOKABLE void selectIndex(int tag);
    /// A swipe came to rest at the offset; only a rest exactly on a page changes the tab.
    Q_INVOKABLE void scrollViewDidEndDecelerating(double offsetX, double pageWidth);

    /// A received comment: its post, with the answer to its writer begun unless the member wrote it himself.
    Q_INVOKABLE void openRow(int row);
    Q_INVOKABLE void clickUserIcon(int row);
    Q_INVOKABLE void pushDetailWithLive(int row);

signals:
    void indexChanged();

protected:
    void viewWillAppear() override;

private:
    void setIndex(int index, bool sendEvent);

    UnreadCounters* const counters_;
    MessageList received_;
    HostedPage sent_;
    int index_ = 0;
};
