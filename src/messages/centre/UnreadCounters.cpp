/*
 * Gives access to counters that live in the environment, not in this object. Reading and clearing
 * go through the environment's MessageCounters, and its messageCountersChanged signal restarts the
 * timer and emits changed(). When a full interval passes without that signal, the timer calls
 * refresh() if a member is signed in.
 */
#include "messages/centre/UnreadCounters.h"

#include "api/ZRLiveHttpClient.h"
#include "api/ZRLiveLoginUser.h"
#include "shell/ZRLiveAppEnvironment.h"
#include "shell/ZRLiveNotificationCenter.h"

// The sign-out reset is connected only if the notification centre already exists, so that has to
// be created first. The closing restartPolling() starts the first interval without waiting for a
// signal.
UnreadCounters::UnreadCounters(ZRLiveHttpClient& api, ZRLiveAppEnvironment& environment, QObject* parent)
    : QObject(parent), api_(api), environment_(environment) {
    connect(&environment_, &ZRLiveAppEnvironment::messageCountersChanged, this, [this] {
        // Counters that came with any reply make asking for them unnecessary for another interval.
        restartPolling();
        emit changed();
    });
    // What one member had unread is not the next one's.
    if (ZRLiveNotificationCenter::hasSharedInstance())
        connect(&ZRLiveNotificationCenter::sharedInstance(), &ZRLiveNotificationCenter::signedOut, this,
                [this] { environment_.setReadMessageInfo({}); });
    restartPolling();
}

UnreadCounters::~UnreadCounters() = default;

int UnreadCounters::total() const {
    return environment_.newMessageTotal();
}

int UnreadCounters::count(MessageKind kind) const {
    const MessageCounters& counters = environment_.readMessageInfo();
    switch (kind) {
    case MessageKind::Praises:
        return counters.praises;
    case MessageKind::Comments:
        return counters.comments;
    case MessageKind::System:
        return counters.system;
    case MessageKind::NewFans:
        return counters.fans;
    }
    // Reached only by a value outside the four kinds.
    return 0;
}

void UnreadCounters::clear(MessageKind kind) {
    // Works on a copy, which is written back whole at the end so that the kind's counter and the
    // total change together.
    MessageCounters counters = environment_.readMessageInfo();
    int* entry = nullptr;
    switch (kind) {
    case MessageKind::Praises:
        entry = &counters.praises;
        break;
    case MessageKind::Comments:
        entry = &counters.comments;
        break;
    case MessageKind::System:
        entry = &counters.system;
        break;
    case MessageKind::NewFans:
        entry = &counters.fans;
        break;
    }
    const int cleared = std::exchange(*entry, 0);
    // With a total of 5 and 3 cleared, 2 remain; with a total of 2 and 3 cleared, the total stays
    // 2.
    if (counters.total - cleared >= 0)
        counters.total -= cleared;
    environment_.setReadMessageInfo(counters);
}

void UnreadCounters::refresh(std::function<void()> done) {
    // The reply's counters are ignored here because the API client puts them into the environment
    // itself; `done` only learns that they came.
    api_.getNewMessageNumSuccess({.context = this, .success = [done = std::move(done)](const MessageCounters&) {
                                      if (done)
                                          done();
                                  }});
}

QString UnreadCounters::badgeText(int count) {
    if (count <= 0)
        return {};
    return count >= 100 ? QStringLiteral("99+") : QString::number(count);
}

int UnreadCounters::badgeWidth(int count) {
    // Also covers 0 and below, where badgeText() is empty.
    if (count < 10)
        return 18;
    return count < 100 ? 28 : 32;
}

void UnreadCounters::restartPolling() {
    // The floor of one second keeps a zero or negative setting from making the poll fire without
    // pause.
    const auto interval = std::max(environment_.config_readmsg_interval(), std::chrono::seconds(1));
    poll_.startRepeating(interval, [this] {
        // Tested at every tick, so the timer can run on while nobody is signed in and needs no
        // restart at sign-in.
        if (ZRLiveLoginUser::isLogin())
            refresh();
    });
}
