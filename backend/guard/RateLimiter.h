#pragma once

#include <QHash>
#include <QString>

#include <chrono>

namespace backend {

/// Counts events per key in a fixed window on the platform clock, and says when a key has had its share. Keys whose
/// window has passed are forgotten, so that the table stays as small as the keys of one window.
class RateLimiter {
public:
    RateLimiter(int allowed, std::chrono::milliseconds window) : allowed_(allowed), window_(window) {}

    /// Counts one event of the key; false when the key had its share of this window already (the event is then not
    /// counted).
    bool take(const QString& key);
    /// Whether the key had its share of this window, without counting anything.
    bool isSpent(const QString& key) const;
    /// Forgets the key, as after a success that ends a run of failures.
    void clear(const QString& key) { windows_.remove(key); }

private:
    struct Window {
        std::chrono::milliseconds start{0};
        int count = 0;
    };
    void sweep();

    const int allowed_;
    const std::chrono::milliseconds window_;
    QHash<QString, Window> windows_;
    std::chrono::milliseconds lastSweep_{0};
};

/// The hexadecimal SHA-256 of a token: what a store keeps in the token's place.
QString tokenHash(const QString& token);

} // namespace backend
