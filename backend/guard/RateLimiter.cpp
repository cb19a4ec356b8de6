/*
 * Keeps a start and a count per key, where a key's window opens at its first counted event, not at
 * fixed clock marks.
 */
#include "backend/guard/RateLimiter.h"

#include "platform/Clock.h"

#include <QCryptographicHash>

namespace backend {

bool RateLimiter::take(const QString& key) {
    const std::chrono::milliseconds now = Clock::sharedInstance().uptime();
    // Sweeps before the reference below is taken, since removing entries could leave it dangling.
    if (now - lastSweep_ >= window_)
        sweep();
    // A new key enters with count 0, which opens its window; with 3 allowed, the fourth take()
    // inside it fails.
    Window& window = windows_[key];
    if (window.count == 0 || now - window.start >= window_)
        window = Window{now, 0};
    if (window.count >= allowed_)
        return false;
    ++window.count;
    return true;
}

bool RateLimiter::isSpent(const QString& key) const {
    const auto found = windows_.constFind(key);
    if (found == windows_.cend())
        return false;
    return found->count >= allowed_ && Clock::sharedInstance().uptime() - found->start < window_;
}

void RateLimiter::sweep() {
    const std::chrono::milliseconds now = Clock::sharedInstance().uptime();
    lastSweep_ = now;
    windows_.removeIf([&](const auto& entry) { return now - entry.value().start >= window_; });
}

QString tokenHash(const QString& token) {
    return QString::fromLatin1(QCryptographicHash::hash(token.toUtf8(), QCryptographicHash::Sha256).toHex());
}

} // namespace backend
