#pragma once

#include "api/MessageRecords.h"
#include "platform/Service.h"
#include "platform/ZRLiveTimer.h"

#include <QObject>
#include <QQmlEngine>

class ZRLiveAppEnvironment;
class ZRLiveHttpClient;

/// The message centre's unread counters for the whole process. The API client fills them from the "ext" of every
/// reply that carries them; the lists clear their own kind; screens bind to the properties. While a member is
/// signed in it asks the server itself once per read interval in which no reply brought them, never more often.
class UnreadCounters : public QObject, public Service<UnreadCounters> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the application")
    Q_PROPERTY(int system READ system NOTIFY changed)
    Q_PROPERTY(int fans READ fans NOTIFY changed)
    Q_PROPERTY(int comments READ comments NOTIFY changed)
    Q_PROPERTY(int praises READ praises NOTIFY changed)
    Q_PROPERTY(int total READ total NOTIFY changed)

public:
    UnreadCounters(ZRLiveHttpClient& api, ZRLiveAppEnvironment& environment, QObject* parent = nullptr);
    ~UnreadCounters() override;

    int system() const { return count(MessageKind::System); }
    int fans() const { return count(MessageKind::NewFans); }
    int comments() const { return count(MessageKind::Comments); }
    int praises() const { return count(MessageKind::Praises); }
    int total() const;
    int count(MessageKind kind) const;

    /// A list of that kind was read: its counter becomes 0 and the total drops by what it held, unless that would
    /// take the total below 0, when the total stays.
    void clear(MessageKind kind);
    /// Asks the server for fresh counters; `done` runs when they came (not on a failure).
    void refresh(std::function<void()> done = {});

    /// A badge's text: empty when hidden (0 or less), the number, or "99+" from 100.
    Q_INVOKABLE static QString badgeText(int count);
    /// Its width in points: 18 for one digit, 28 for two, 32 beyond.
    Q_INVOKABLE static int badgeWidth(int count);

signals:
    void changed();

private:
    void restartPolling();

    ZRLiveHttpClient& api_;
    ZRLiveAppEnvironment& environment_;
    ZRLiveTimer poll_;
};
