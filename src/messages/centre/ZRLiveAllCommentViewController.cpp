/*
 * Runs the two comment pages and remembers which one is in front. The received comments are a
 * MessageList of its own, while the sent page comes from the factory passed in. Tab buttons and
 * swipes both end in setIndex(), and taps on received rows hand the row's map, or the writer's id
 * from it, to message_actions.
 */
#include "messages/centre/ZRLiveAllCommentViewController.h"

#include "messages/centre/MessageActions.h"
#include "messages/centre/UnreadCounters.h"
#include "shell/ZRUmeng.h"

#include <QJSEngine>

ZRLiveAllCommentViewController::ZRLiveAllCommentViewController(ZRLiveHttpClient& api, UnreadCounters* counters,
                                                               const HostedPageFactory& sentPage, QObject* parent)
    : CKBaseViewController(viewIn("Chengyutai.Messages", "AllCommentView.qml"), parent), counters_(counters),
      received_(api, counters, MessageListPolicy::receivedComments()) {
    setTitle(QStringLiteral("评论"));
    setTabBarHidden(true);
    // An empty factory is allowed; sent_ then keeps its null object and the received page works
    // alone.
    if (sentPage)
        sent_ = sentPage(this);
    // Stops the QML engine from ever collecting an object whose lifetime belongs to its C++
    // parent.
    if (sent_.object)
        QJSEngine::setObjectOwnership(sent_.object, QJSEngine::CppOwnership);
    received_.pages()->loadInitialData();
}

ZRLiveAllCommentViewController::~ZRLiveAllCommentViewController() = default;

void ZRLiveAllCommentViewController::viewWillAppear() {
    if (counters_)
        counters_->clear(MessageKind::Comments);
}

void ZRLiveAllCommentViewController::selectIndex(int tag) {
    if (tag == GetButton)
        setIndex(0, true);
    else if (tag == SendButton)
        setIndex(1, false);
}

void ZRLiveAllCommentViewController::scrollViewDidEndDecelerating(double offsetX, double pageWidth) {
    if (pageWidth <= 0)
        return;
    // With pages 375 wide, a rest at 375 selects page 1. A rest at 374 truncates to page 0 but is
    // not offset 0, so the tab stays as it was.
    const int page = static_cast<int>(std::abs(offsetX) / pageWidth);
    if (page == 1 && offsetX == pageWidth)
        setIndex(1, false);
    else if (page == 0 && offsetX == 0)
        setIndex(0, true);
}

void ZRLiveAllCommentViewController::setIndex(int index, bool sendEvent) {
    // Comes before the test for an unchanged index, so choosing the received page again still
    // sends the event.
    if (sendEvent && ZRUmeng::hasSharedInstance())
        ZRUmeng::umengEvent(QStringLiteral("LodingHomeAttention"));
    if (index == index_)
        return;
    index_ = index;
    emit indexChanged();
}

void ZRLiveAllCommentViewController::openRow(int row) {
    message_actions::openPost(received_.pages()->getDataAt(row).toMap(), true);
}

void ZRLiveAllCommentViewController::clickUserIcon(int row) {
    // "actorid" holds the comment's writer; "memberid" is filled from a different field of the
    // record.
    message_actions::openUser(received_.pages()->getDataAt(row).toMap().value("actorid").toString());
}

void ZRLiveAllCommentViewController::pushDetailWithLive(int row) {
    message_actions::openPost(received_.pages()->getDataAt(row).toMap(), false);
}
