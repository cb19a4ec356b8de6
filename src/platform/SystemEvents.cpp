#include "platform/SystemEvents.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QNetworkInformation>
#include <QRectF>

#include <algorithm>
#include <utility>

void SystemEvents::followDesktop() {
    QInputMethod* input = QGuiApplication::inputMethod();
    connect(input, &QInputMethod::keyboardRectangleChanged, this,
            [this, input] { setKeyboardHeight(qRound(input->keyboardRectangle().height())); });

    if (!QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
        return;
    // Only changes count: a machine that starts offline can still reach a local backend.
    connect(QNetworkInformation::instance(), &QNetworkInformation::reachabilityChanged, this,
            [this](QNetworkInformation::Reachability now) {
                const bool offline = now == QNetworkInformation::Reachability::Disconnected;
                setReachability(offline ? Reachability::NotReachable : Reachability::WiFi);
            });
}

void SystemEvents::setInForeground(bool inForeground) {
    if (std::exchange(inForeground_, inForeground) == inForeground)
        return;
    if (inForeground) {
        emit willEnterForeground();
        emit didBecomeActive();
    } else {
        emit willResignActive();
        emit didEnterBackground();
    }
}

void SystemEvents::setLocked(bool locked) {
    if (std::exchange(locked_, locked) != locked)
        emit lockStateChanged(locked);
}

void SystemEvents::setReachability(Reachability reachability) {
    if (std::exchange(reachability_, reachability) != reachability)
        emit reachabilityChanged(reachability);
}

void SystemEvents::setKeyboardHeight(int height) {
    if (std::exchange(keyboardHeight_, height) != height)
        emit keyboardHeightChanged(height);
}

void SystemEvents::setIconBadgeNumber(int number) {
    number = std::max(number, 0);
    if (std::exchange(iconBadgeNumber_, number) != number)
        emit iconBadgeNumberChanged(number);
}
