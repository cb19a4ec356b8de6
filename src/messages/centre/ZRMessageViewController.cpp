/*
 * Drives the message centre's home screen: a page of five entries with badges, a page with the
 * chat list, and a dot for each. Counter changes and chat notifications flow into the entries'
 * counts and the dots, while every appearance recomputes the dots and asks the server for new
 * counters. A tapped entry is resolved by its title to a row, which decides the screen to push or
 * the route to open. Tabs and swipes meet in setIndex().
 */
#include "messages/centre/ZRMessageViewController.h"

#include "messages/PrivateMessages.h"
#include "messages/centre/UnreadCounters.h"
#include "messages/centre/ZRMessageDetailViewController.h"
#include "messages/lists/ZRLiveChatViewController.h"
#include "platform/SystemEvents.h"
#include "shell/ZRLiveAppEnvironment.h"
#include "shell/ZRLiveNotificationCenter.h"
#include "shell/ZRUmeng.h"
#include "ui_kit/navigation/NavigationStack.h"

#include <QJSEngine>

namespace {

// The values are positions in ZRMessageEntries::entries(), and getNewMessageNum() lists its counts
// in the same order. Moving an entry means changing all three places.
enum Row { System = 0, NewFans = 1, Comments = 2, Praises = 3, Blacklist = 4 };

qint64 unreadPrivateMessages() {
    // Counts as 0 while there is no PrivateMessages instance, which leaves the chat dot off.
    return PrivateMessages::hasSharedInstance() ? PrivateMessages::sharedInstance().memberStore().getUnReadCount() : 0;
}

} // namespace

// The last number is the section. Equal sections must stand next to each other, because section
// edges are found by comparing neighbours: here 0, then 1 three times, then 2.
const std::array<ZRMessageEntries::Entry, 5>& ZRMessageEntries::entries() {
    static const std::array<Entry, 5> all{{{QStringLiteral("系统消息"), QStringLiteral("ZRMessageSystem"), 0},
                                           {QStringLiteral("新的好友"), QStringLiteral("ZRMessageNewFriend"), 1},
                                           {QStringLiteral("评论"), QStringLiteral("ZRMessageComment"), 1},
                                           {QStringLiteral("赞"), QStringLiteral("ZRMessageLike"), 1},
                                           {QStringLiteral("黑名单"), QStringLiteral("ZRMessageBlack"), 2}}};
    return all;
}

int ZRMessageEntries::rowCount(const QModelIndex& parent) const {
    // A flat list: the entries sit under the invalid root index and have no children of their own.
    return parent.isValid() ? 0 : static_cast<int>(entries().size());
}

QVariant ZRMessageEntries::data(const QModelIndex& index, int role) const {
    // Guards the unchecked array lookups by row below.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const int row = index.row();
    const Entry& entry = entries()[row];
    switch (role) {
    case TitleRole:
        return entry.title;
    case IconRole:
        return entry.icon;
    case CountRole:
        return counts_[row];
    case BadgeTextRole:
        return UnreadCounters::badgeText(counts_[row]);
    case BadgeWidthRole:
        return UnreadCounters::badgeWidth(counts_[row]);
    case SectionRole:
        return entry.section;
    case LastRole:
        // True for rows 0, 3 and 4. The row test comes first so that the final entry never looks
        // up a neighbour beyond the array.
        return row + 1 == rowCount() || entries()[row + 1].section != entry.section;
    case FirstRole:
        // True for rows 0, 1 and 4; row 0 is settled before the entry above it would be read.
        return row == 0 || entries()[row - 1].section != entry.section;
    default:
        return {};
    }
}

// The delegates bind to these names, so changing one means changing the view as well.
QHash<int, QByteArray> ZRMessageEntries::roleNames() const {
    return {{TitleRole, "title"},           {IconRole, "icon"},
            {CountRole, "count"},           {BadgeTextRole, "badgeText"},
            {BadgeWidthRole, "badgeWidth"}, {SectionRole, "section"},
            {LastRole, "lastInSection"},    {FirstRole, "firstInSection"}};
}

// Signals only the rows whose count differs, and only the three roles computed from it, so
// unchanged cells are not refreshed.
void ZRMessageEntries::setCounts(const std::array<int, 5>& counts) {
    for (int row = 0; row < 5; ++row)
        if (counts_[row] != counts[row]) {
            counts_[row] = counts[row];
            emit dataChanged(index(row), index(row), {CountRole, BadgeTextRole, BadgeWidthRole});
        }
}

// The notification centre must exist before this screen is made, as its shared instance is used
// without a check. The counters may be null, in which case the entries show 0 and the message dot
// stays off.
ZRMessageViewController::ZRMessageViewController(ZRLiveHttpClient& api, UnreadCounters* counters,
                                                 HostedPageFactory sentComments, QObject* parent)
    : CKBaseViewController(viewIn("Chengyutai.Messages", "MessageCentreView.qml"), parent), api_(api),
      counters_(counters), sentComments_(std::move(sentComments)) {
    setTitle(QStringLiteral("动态"));
    // The chat list lives as long as this screen: it becomes a child here, and C++ ownership keeps
    // the QML engine from deleting it.
    chat_ = new ZRLiveChatViewController();
    chat_->setParent(this);
    chat_->hostIn(this);
    QJSEngine::setObjectOwnership(chat_, QJSEngine::CppOwnership);
    if (counters_)
        connect(counters_, &UnreadCounters::changed, this, [this] {
            // A counter change concerns the entries and the message dot only, so the chat dot is
            // passed back as it stands.
            getNewMessageNum();
            setDots(counters_->total() > 0, chatDot_);
        });
    auto& centre = ZRLiveNotificationCenter::sharedInstance();
    connect(&centre, &ZRLiveNotificationCenter::headNewMessages, this,
            [this] { setDots(counters_ && counters_->total() > 0, chatDot_); });
    // A new chat message can only light the chat dot; the unread count connected next can also put
    // it out.
    connect(&centre, &ZRLiveNotificationCenter::liveChatReceivedNewMessage, this,
            [this] { setDots(messageDot_, true); });
    connect(&centre, &ZRLiveNotificationCenter::privateChatUnreadCount, this,
            [this](qint64 count) { setDots(messageDot_, count > 0); });
    // Fills the entries from the counters already held, since changed() may not come for some
    // time.
    getNewMessageNum();
}

ZRMessageViewController::~ZRMessageViewController() = default;

void ZRMessageViewController::viewWillAppear() {
    if (SystemEvents::hasSharedInstance())
        SystemEvents::sharedInstance().setIconBadgeNumber(0);
    // Set by selectRow(), so the entries are reread once on the return from a tapped row, whose
    // list may have cleared its counter meanwhile.
    if (std::exchange(isBack_, false))
        getNewMessageNum();
    // Recomputes both dots from their sources, which corrects a chat dot left lit after its
    // messages were read elsewhere.
    setDots(counters_ && counters_->total() >= 1, unreadPrivateMessages() >= 1);
    chat_->getChatListDataWithOtherUserID();
    // The entries above show the counters already known; fresh ones arrive later through
    // changed().
    getNewNum();
}

void ZRMessageViewController::getNewMessageNum() {
    // An empty array holds five zeros, so without counters no entry shows a badge.
    if (!counters_) {
        entries_.setCounts({});
        return;
    }
    entries_.setCounts(
        {counters_->system(), counters_->fans(), counters_->comments(), counters_->praises(), /* blacklist */ 0});
}

void ZRMessageViewController::getNewNum() {
    if (counters_)
        counters_->refresh();
}

void ZRMessageViewController::selectRow(int row) {
    if (row < 0 || row >= entries_.rowCount())
        return;
    // Set before navigating, so that viewWillAppear() finds it on the way back.
    isBack_ = true;
    goWithTitle(ZRMessageEntries::entries()[row].title);
}

// The title must match an entry exactly, and an unknown one does nothing. Without a navigation
// stack nothing is pushed, though the blacklist still opens because it goes through the
// environment's route.
void ZRMessageViewController::goWithTitle(const QString& title) {
    NavigationStack* stack = navigationStack();
    const auto& all = ZRMessageEntries::entries();
    const auto* const row =
        std::find_if(all.begin(), all.end(), [&](const auto& entry) { return entry.title == title; });
    if (row == all.end())
        return;
    const auto detail = [&](MessageKind kind) {
        if (stack)
            stack->push(new ZRMessageDetailViewController(api_, counters_, kind));
    };
    switch (row - all.begin()) {
    case System:
        detail(MessageKind::System);
        return;
    case NewFans:
        detail(MessageKind::NewFans);
        return;
    case Comments:
        // Comments get the screen with two pages instead of the plain detail list. The factory is
        // kept as a member because every opening makes a new sent page.
        if (stack)
            stack->push(new ZRLiveAllCommentViewController(api_, counters_, sentComments_));
        return;
    case Praises:
        detail(MessageKind::Praises);
        return;
    case Blacklist:
        if (ZRLiveAppEnvironment::hasSharedInstance())
            ZRLiveAppEnvironment::sharedInstance().open(route::Blacklist{});
        return;
    default:
        return;
    }
}

void ZRMessageViewController::selectIndex(int tag) {
    if (tag == MessageButton)
        setIndex(0, false);
    else if (tag == ChatButton)
        setIndex(1, false);
}

void ZRMessageViewController::scrollViewDidEndDecelerating(double offsetX, double pageWidth) {
    if (pageWidth <= 0)
        return;
    // Only a rest exactly on a page counts: with pages 375 wide, 375 selects the chat and 0 the
    // entries, while 200 changes nothing.
    if (offsetX == pageWidth)
        setIndex(1, false);
    else if (offsetX == 0)
        setIndex(0, true);
}

void ZRMessageViewController::setIndex(int index, bool sendEvent) {
    // Sent even if the index stays the same, so a swipe that falls back to page 0 is reported too.
    // The tab buttons pass false and send nothing.
    if (sendEvent && ZRUmeng::hasSharedInstance())
        ZRUmeng::umengEvent(QStringLiteral("LodingHomeAttention"));
    if (index == index_)
        return;
    index_ = index;
    // The chat list is fetched again on each switch to its page, before the view hears of the new
    // index.
    if (index_ == 1)
        chat_->getChatListDataWithOtherUserID();
    emit indexChanged();
}

// Both dots share one signal, so a caller that knows only one of them passes the other's current
// value. Repeating the present state emits nothing.
void ZRMessageViewController::setDots(bool message, bool chat) {
    if (message == messageDot_ && chat == chatDot_)
        return;
    messageDot_ = message;
    chatDot_ = chat;
    emit dotsChanged();
}
