#pragma once

#include "platform/ZRLiveTimer.h"

#include <QString>

#include <chrono>
#include <functional>

/// When a feed page reloads by itself: on coming into view, at most once in 30 seconds (the next-refresh time is
/// kept under a stored key and outlives the process), and on a one-shot timer of the server's `expire` seconds that
/// runs only while the page is in view.
class RefreshGate {
public:
    static constexpr std::chrono::seconds kMinimumGap{30};
    static constexpr std::chrono::seconds kDefaultPeriod{60};

    enum class Timer { OnExpire, None };

    /// `reload` asks for page 1; `timed` says whether the timer asked. A gate without a timer only lets a page
    /// reload on coming into view.
    RefreshGate(QString key, std::function<void(bool timed)> reload, Timer timer = Timer::OnExpire);

    /// Pushes the next-refresh time 30 s past now.
    void markReloaded();
    /// ceil(now) > ceil(next-refresh time); a key never written reads as 0.
    bool mayReload() const;

    /// The page is in front: reloads when the stored time allows it, else re-arms the timer.
    void comeIntoView();
    /// The page left the front: the timer stops and stays off.
    void leaveView();
    bool isInView() const { return inView_; }

    /// The last reply's `expire`; a negative value counts as 0.
    void setExpire(int seconds) { expire_ = std::max(seconds, 0); }
    int expire() const { return expire_; }
    /// Arms the one-shot timer when in view; 0 means 60 s.
    void arm();
    /// A request is starting: a pending timer is dropped.
    void stop() { timer_.invalidate(); }
    bool isArmed() const { return timer_.isValid(); }

private:
    const QString key_;
    const std::function<void(bool)> reload_;
    const Timer kind_;
    ZRLiveTimer timer_;
    int expire_ = 0;
    bool inView_ = false;
};
