/*
 * Shows a single kind of message, fixed at construction, and decides what its taps open. The kind
 * selects the list's policy and the title, and later the action for a row. Rows come from the list
 * as maps whose keys differ by kind, so the handlers check the kind before they read one.
 */
#include "messages/centre/ZRMessageDetailViewController.h"

#include "messages/centre/MessageActions.h"

// The same `type` feeds type_ and the list's policy, so the rows and the handling of their taps
// cannot disagree. Loading starts here, not when the screen appears.
ZRMessageDetailViewController::ZRMessageDetailViewController(ZRLiveHttpClient& api, UnreadCounters* counters,
                                                             MessageKind type, QObject* parent)
    : CKBaseViewController(viewIn("Chengyutai.Messages", "MessageDetailView.qml"), parent), type_(type),
      list_(api, counters, MessageListPolicy::detail(type)) {
    setTitle(titleOf(type));
    setTabBarHidden(true);
    list_.pages()->loadInitialData();
}

ZRMessageDetailViewController::~ZRMessageDetailViewController() = default;

QString ZRMessageDetailViewController::titleOf(MessageKind type) {
    switch (type) {
    case MessageKind::Praises:
        return QStringLiteral("赞");
    case MessageKind::Comments:
        return QStringLiteral("评论");
    case MessageKind::System:
        return QStringLiteral("系统消息");
    case MessageKind::NewFans:
        return QStringLiteral("新的好友");
    }
    // Reached only by a value outside the four kinds.
    return {};
}

void ZRMessageDetailViewController::openRow(int row) {
    const QVariantMap record = list_.pages()->getDataAt(row).toMap();
    // A value that holds no map converts to an empty one and stops here, before anything is opened
    // with blank ids.
    if (record.isEmpty())
        return;
    switch (type_) {
    case MessageKind::Praises:
        message_actions::openPost(record, false);
        return;
    case MessageKind::Comments:
        message_actions::openPost(record, true);
        return;
    case MessageKind::System:
        // The link is empty for a message without one, and openLink() then does nothing.
        message_actions::openLink(record.value("link").toString());
        return;
    case MessageKind::NewFans:
        // The member the row shows.
        message_actions::openUser(record.value("memberid").toString());
        return;
    }
}

void ZRMessageDetailViewController::openNewFan(int index) {
    // One copy serves both the bounds check and the lookup. The index counts within the new fans,
    // not within the paged rows that openRow() uses.
    const QVariantList fans = list_.newFans();
    if (index >= 0 && index < fans.size())
        message_actions::openUser(fans.at(index).toMap().value("memberid").toString());
}

void ZRMessageDetailViewController::clickUserIcon(int row) {
    // System and fan rows have no "actorid", so without this test a tap there would ask for a
    // member with an empty id.
    if (type_ == MessageKind::Praises || type_ == MessageKind::Comments)
        message_actions::openUser(list_.pages()->getDataAt(row).toMap().value("actorid").toString());
}

void ZRMessageDetailViewController::pushDetailWithLive(int row) {
    // Only these two kinds carry the keys of a post.
    if (type_ == MessageKind::Praises || type_ == MessageKind::Comments)
        message_actions::openPost(list_.pages()->getDataAt(row).toMap(), false);
}
