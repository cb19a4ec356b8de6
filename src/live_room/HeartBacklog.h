#pragma once

#include <QtGlobal>

#include <algorithm>

#include <chrono>

/// Other viewers' praise as flying hearts. The server's running total is caught up with the hearts shown one heart
/// per tick; a large backlog is compressed, not replayed: each heart stands for 20 of a backlog above 20, for 10 of
/// one above 10, else for one.
class HeartBacklog {
public:
    static constexpr std::chrono::milliseconds kTick{100};

    /// `shown` counts the praise made before the viewer came: it is not flown again.
    explicit HeartBacklog(qint64 shown) : total_(shown), shown_(shown) {}

    /// Another viewer's praise push: the room's running total.
    void setTotal(qint64 total) { total_ = total; }
    /// The live's own count of praise, as its status reports it.
    void setShown(qint64 shown) { shown_ = shown; }
    /// One's own heart flew at the tap; the total that includes it does not fly it again.
    void ownHeart() {
        ++shown_;
        total_ = std::max(total_, shown_);
    }

    /// One tick: true when a heart flies.
    bool tick() {
        const qint64 backlog = total_ - shown_;
        if (backlog < 1)
            return false;
        shown_ += backlog > 20 ? 20 : backlog > 10 ? 10 : 1;
        return true;
    }

    qint64 shown() const { return shown_; }

private:
    qint64 total_;
    qint64 shown_;
};
