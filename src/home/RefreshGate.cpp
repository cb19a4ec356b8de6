/*
 * Joins a stored next-refresh time with a one-shot timer: coming into view reloads at once if that
 * time has passed, and otherwise leaves it to the timer.
 */
#include "home/RefreshGate.h"

#include "platform/ZRUserDefaultTool.h"
#include "shell/ZRLiveTool.h"

#include <cmath>

RefreshGate::RefreshGate(QString key, std::function<void(bool)> reload, Timer timer)
    : key_(std::move(key)), reload_(std::move(reload)), kind_(timer) {}

void RefreshGate::markReloaded() {
    const double next = BaseTool::currentDataString().toDouble() + static_cast<double>(kMinimumGap.count());
    ZRUserDefaultTool::addObject(QString::asprintf("%f", next), key_);
}

bool RefreshGate::mayReload() const {
    const double now = BaseTool::currentDataString().toDouble();
    const double stored = ZRUserDefaultTool::getObjectFor(key_).toString().toDouble();
    // Whole seconds are compared: with 130.2 stored, 130.9 is refused (131 against 131) and 131.1
    // is allowed (132 against 131).
    return std::ceil(now) > std::ceil(stored);
}

void RefreshGate::comeIntoView() {
    inView_ = true;
    if (mayReload()) {
        // The time moves on before the reload starts, so a second check during it is already
        // refused.
        markReloaded();
        reload_(false);
    } else {
        arm();
    }
}

void RefreshGate::leaveView() {
    inView_ = false;
    timer_.invalidate();
}

void RefreshGate::arm() {
    if (!inView_ || kind_ == Timer::None)
        return;
    const std::chrono::seconds period = expire_ > 0 ? std::chrono::seconds(expire_) : kDefaultPeriod;
    timer_.startOnce(period, [this] { reload_(true); });
}
