#pragma once

#include "platform/Service.h"

#include <QJsonObject>
#include <QObject>
#include <QUrl>

/// What the operating system tells an application. Qt feeds in what a desktop reports; tests set or emit the rest.
class SystemEvents : public QObject, public Service<SystemEvents> {
    Q_OBJECT
    Q_PROPERTY(int keyboardHeight READ keyboardHeight NOTIFY keyboardHeightChanged)
    Q_PROPERTY(int iconBadgeNumber READ iconBadgeNumber WRITE setIconBadgeNumber NOTIFY iconBadgeNumberChanged)

public:
    enum class Reachability { NotReachable = 0, Cellular = 1, WiFi = 2 };
    enum class CallState { Incoming, Connected, Dialing, Disconnected };
    /// Why the sound's way out changed, numbered as a phone numbers its reasons.
    enum class AudioRouteChange { Unknown = 0, NewDeviceAvailable = 1, OldDeviceUnavailable = 2 };

    /// Follows the desktop's on-screen keyboard, and its sound outputs from the time something first listens to
    /// audioRouteChanged: watching them starts Qt Multimedia's audio service, which the first screens do not need.
    void followDesktop();
    /// Follows the desktop's network state, whose back end is a plugin that takes some milliseconds to load: the
    /// application asks once its first frame is on the screen. Only changes count, so nothing is lost meanwhile.
    void followNetwork();
    /// Whether the desktop's sound outputs are watched.
    bool followsAudioOutputs() const { return followsAudioOutputs_; }

    bool isInForeground() const { return inForeground_; }
    /// Emits willResignActive and didEnterBackground, or willEnterForeground and didBecomeActive.
    /// A window that only loses focus stays in the foreground; a minimised one does not.
    void setInForeground(bool inForeground);

    bool isLocked() const { return locked_; }
    void setLocked(bool locked);

    Reachability reachability() const { return reachability_; }
    bool isReachable() const { return reachability_ != Reachability::NotReachable; }
    void setReachability(Reachability reachability);

    /// In points; 0 with a hardware keyboard.
    int keyboardHeight() const { return keyboardHeight_; }
    void setKeyboardHeight(int height);

    /// The number on the application's icon, as a push sets it and the application clears it; 0 shows none. A
    /// desktop window carries it in its title.
    int iconBadgeNumber() const { return iconBadgeNumber_; }
    void setIconBadgeNumber(int number);

    /// An output came or went (headphones plugged in or pulled out); the desktop's outputs report it, tests call it.
    void reportAudioRouteChange(AudioRouteChange reason) { emit audioRouteChanged(reason); }

signals:
    void willResignActive();
    void didEnterBackground();
    void willEnterForeground();
    void didBecomeActive();
    void willTerminate();
    void memoryWarning();
    void lockStateChanged(bool locked);
    void reachabilityChanged(SystemEvents::Reachability reachability);
    void keyboardHeightChanged(int height);
    void iconBadgeNumberChanged(int number);
    void callStateChanged(SystemEvents::CallState state);
    void audioInterrupted(bool began);
    void audioRouteChanged(SystemEvents::AudioRouteChange reason);
    /// Another application opened this one; its identifier may be empty.
    void urlOpened(const QUrl& url, const QString& sourceApplication);
    /// The user opened a push notification.
    void pushOpened(const QJsonObject& payload);

protected:
    void connectNotify(const QMetaMethod& signal) override;

private:
    void followAudioOutputs();

    bool followsDesktop_ = false;
    bool followsAudioOutputs_ = false;
    bool inForeground_ = true;
    bool locked_ = false;
    Reachability reachability_ = Reachability::WiFi;
    int keyboardHeight_ = 0;
    int iconBadgeNumber_ = 0;
};
