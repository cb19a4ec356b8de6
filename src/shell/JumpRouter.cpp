/*
 * Turns numbered jumps from pushes, links and buttons into routes or tab changes.
 * jumpToDetailViewControllerWithType first settles external addresses and unknown types, then
 * holds the jump while links cannot be followed, and otherwise checks its data and opens the
 * screen. jumpIfNeeded replays the held jump through the same method, so its data is checked at
 * that point. setNavigation must come first: without it, a jump is dropped, not held.
 */
#include "shell/JumpRouter.h"

#include "shell/ZRLiveNotificationCenter.h"

#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcJump, "chengyutai.jump")

/// Web pages inside the application and outside it take only these.
bool isWebAddress(const QUrl& url) {
    return url.isValid() && (url.scheme() == u"http" || url.scheme() == u"https") && !url.host().isEmpty();
}

std::optional<route::MessageCentre::Page> messagePage(const QString& data) {
    using Page = route::MessageCentre::Page;
    bool number = false;
    // toInt gives 0 for a text that is no number, so case 0 must look at the flag: "0" opens Home,
    // while "" and "abc" open nothing.
    switch (data.toInt(&number)) {
    case 0:
        return number ? std::optional(Page::Home) : std::nullopt;
    case 1:
        return Page::SystemMessages;
    case 3:
        return Page::NewFans;
    case 4:
        return Page::Comments;
    case 5:
        return Page::Praises;
    default:
        return std::nullopt;
    }
}

} // namespace

JumpRouter::JumpRouter(QStringList applicationSchemes) : schemes_(std::move(applicationSchemes)) {}

void JumpRouter::jumpToDetailViewControllerWithType(const Jump& jump) {
    if (!navigation_)
        return;
    // Handled before the readiness test, so an external address opens even when no user is signed
    // in.
    if (jump.type == Jump::External) {
        openExternally(jump.dataStr);
        return;
    }
    if (jump.type < 0 || jump.type >= 9)
        return;
    if (!navigation_->isReadyForLinks()) {
        // Replaces a jump that was already waiting.
        held_ = jump;
        return;
    }

    switch (jump.type) {
    case Jump::Live:
        // A live room on show is not replaced by another; the jump is dropped.
        if (!navigation_->isLiveOpen() && !jump.dataStr.isEmpty())
            open(route::LiveRoom{jump.dataStr});
        return;
    case Jump::Photo:
        open(jump.dataStr.isEmpty() ? Route(route::PhotoRank{}) : Route(route::PhotoDetail{jump.dataStr}));
        return;
    case Jump::User:
        if (!jump.dataStr.isEmpty())
            open(route::UserPage{jump.dataStr});
        return;
    case Jump::SecondTab:
        emit ZRLiveNotificationCenter::sharedInstance().closeCurrentLive();
        navigation_->selectTabBarViewController(1, true, false);
        return;
    case Jump::Replay:
        if (!jump.dataStr.isEmpty())
            open(route::Replay{jump.dataStr});
        return;
    case Jump::Messages:
        // The blacklist is a route of its own and not a page of the message centre, so it is taken
        // out before messagePage.
        if (jump.dataStr == u"6")
            open(route::Blacklist{});
        else if (const auto page = messagePage(jump.dataStr))
            open(route::MessageCentre{*page});
        return;
    case Jump::GoingLive: {
        QString topic = jump.topic;
        // "food" becomes "#food#", and a topic already marked at both ends stays as it is. The
        // length test keeps a lone "#" from counting as both marks.
        if (!topic.isEmpty() && !(topic.size() > 1 && topic.startsWith('#') && topic.endsWith('#')))
            topic = '#' + topic + '#';
        // The order matters: the live and presented screens close and the first tab is selected
        // before the route opens, because a route opens on the current tab. The signal is already
        // sent, so this case calls navigation_ directly.
        emit ZRLiveNotificationCenter::sharedInstance().closeCurrentLive();
        navigation_->dismissPresented();
        navigation_->selectTabBarViewController(0, true, false);
        navigation_->open(route::GoingLive{topic});
        return;
    }
    case Jump::Topic:
        if (!jump.dataStr.isEmpty())
            open(route::TopicPage{jump.dataStr});
        return;
    default: {
        // Of the types 0 to 8, just 0 has no case of its own and arrives here.
        const QUrl url(jump.dataStr, QUrl::StrictMode);
        if (isWebAddress(url))
            open(route::WebPage{url});
        else
            qCInfo(lcJump) << "ignored a web link that is not an http or https address, type" << jump.type;
        return;
    }
    }
}

void JumpRouter::jumpIfNeeded() {
    if (!held_ || !navigation_ || !navigation_->isReadyForLinks())
        return;
    // Copied and cleared before the jump, because the router takes it by reference and may hold it
    // again; clearing afterwards would lose that.
    const Jump jump = *held_;
    held_.reset();
    jumpToDetailViewControllerWithType(jump);
}

std::optional<Jump> JumpRouter::handlePushInfo(const QJsonObject& payload) {
    if (payload.isEmpty())
        return std::nullopt;
    const QJsonValue type = payload.value("t");
    // The type may be a JSON number or a numeric text: 3 and "3" both give 3.
    bool number = type.isDouble();
    const int value = number ? type.toInt() : type.toString().toInt(&number);
    if (!number)
        return std::nullopt;
    const QJsonValue data = payload.value("d");
    // Seventeen digits keep a long numeric id whole: 1234567 stays "1234567", where the default
    // six would give "1.23457e+06". A missing "d" gives an empty text.
    return Jump{.type = value,
                .dataStr = data.isDouble() ? QString::number(data.toDouble(), 'g', 17) : data.toString()};
}

void JumpRouter::openExternally(const QString& addresses) {
    // "first||second": the second is the fallback when the first cannot be opened.
    for (const QString& address : addresses.split("||")) {
        const QUrl url(address.trimmed(), QUrl::StrictMode);
        if (!mayOpenExternally(url)) {
            qCInfo(lcJump) << "refused to hand an address to the system, scheme" << url.scheme();
            // A refused address does not end the search; the fallback still gets its turn.
            continue;
        }
        if (navigation_->openExternally(url))
            return;
    }
}

bool JumpRouter::mayOpenExternally(const QUrl& url) const {
    // The scheme is lower-cased and the comparison is case-sensitive, so the entries of schemes_
    // must be lower case to match.
    return isWebAddress(url) || (url.isValid() && schemes_.contains(url.scheme().toLower()));
}

void JumpRouter::open(const Route& route) {
    // Announced before the new screen opens, whether or not a live is on show.
    emit ZRLiveNotificationCenter::sharedInstance().closeCurrentLive();
    navigation_->open(route);
}
