/*
 * Turns what Qt reports about a desktop, and what callers set directly, into the state and signals
 * of a phone's system events. The setters share one pattern: std::exchange stores the new value
 * and yields the old one, and signals go out when the two differ, by which time the getters
 * already return the new value. The keyboard and network followers feed those setters. Watching
 * the sound outputs needs both followDesktop() and a listener to audioRouteChanged, in either
 * order.
 */
#include "platform/SystemEvents.h"

#include "platform/media/Signals.h"

#include <QAudioDevice>
#include <QGuiApplication>
#include <QInputMethod>
#include <QMediaDevices>
#include <QMetaMethod>
#include <QNetworkInformation>
#include <QRectF>

#include <algorithm>
#include <utility>

namespace {

QList<QByteArray> outputIds() {
    QList<QByteArray> ids;
    for (const QAudioDevice& device : QMediaDevices::audioOutputs())
        ids.append(device.id());
    return ids;
}

} // namespace

void SystemEvents::followDesktop() {
    QInputMethod* input = QGuiApplication::inputMethod();
    connect(input, &QInputMethod::keyboardRectangleChanged, this,
            [this, input] { setKeyboardHeight(qRound(input->keyboardRectangle().height())); });

    followsDesktop_ = true;
    // For a listener that connected earlier, followAudioOutputs() may already have run and
    // returned early, and connectNotify() does not run for it again, so it is looked for here.
    if (isSignalConnected(QMetaMethod::fromSignal(&SystemEvents::audioRouteChanged)))
        followAudioOutputs();
}

void SystemEvents::followNetwork() {
    if (!QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
        return;
    // Only changes count: a machine that starts offline can still reach a local backend.
    connect(QNetworkInformation::instance(), &QNetworkInformation::reachabilityChanged, this,
            [this](QNetworkInformation::Reachability now) {
                // Any state but Disconnected, Unknown and Local included, counts as WiFi; this
                // path never reports Cellular.
                const bool offline = now == QNetworkInformation::Reachability::Disconnected;
                setReachability(offline ? Reachability::NotReachable : Reachability::WiFi);
            });
}

void SystemEvents::connectNotify(const QMetaMethod& signal) {
    // Called on the connecting thread, perhaps under a lock of Qt's own: the watch starts from the event loop.
    if (signal == QMetaMethod::fromSignal(&SystemEvents::audioRouteChanged))
        QMetaObject::invokeMethod(this, &SystemEvents::followAudioOutputs, Qt::QueuedConnection);
}

void SystemEvents::followAudioOutputs() {
    // The order of the tests matters: before followDesktop() the first one returns without setting
    // the flag, so a later call can still start the watch. After that, the flag lets only one
    // watch be made.
    if (!followsDesktop_ || std::exchange(followsAudioOutputs_, true))
        return;
    // An output that is gone is the pulled headphones; one that is new, plugged-in ones.
    auto* devices = new QMediaDevices(this);
    media_signals::connect(devices, "audioOutputsChanged()", this, [this, known = outputIds()]() mutable {
        const QList<QByteArray> now = outputIds();
        // A swap reports just the loss: with A and B known and A and C present now, B is lost and
        // C gained, and OldDeviceUnavailable alone goes out.
        const bool lost =
            std::any_of(known.begin(), known.end(), [&](const QByteArray& id) { return !now.contains(id); });
        const bool gained =
            std::any_of(now.begin(), now.end(), [&](const QByteArray& id) { return !known.contains(id); });
        known = now;
        if (lost)
            reportAudioRouteChange(AudioRouteChange::OldDeviceUnavailable);
        else if (gained)
            reportAudioRouteChange(AudioRouteChange::NewDeviceAvailable);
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
    // Clamped before the comparison, so -3 on a badge of 0 stays 0 and emits nothing.
    number = std::max(number, 0);
    if (std::exchange(iconBadgeNumber_, number) != number)
        emit iconBadgeNumberChanged(number);
}
