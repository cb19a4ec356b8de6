#pragma once

#include "api/Records.h"

#include <QList>
#include <QObject>
#include <QQmlEngine>

#include <optional>

class NavigationStack;
class ZRLiveAppEnvironment;
class ZRLiveHttpClient;

/// The way into a room and from live to live inside it: the fast play address, opening with a pre-play, the list of
/// lives an audience room pages through (wrapping round at both ends), and moving on by itself when a live is gone.
class RoomNavigator : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the room")
    Q_PROPERTY(bool canPage READ canPage NOTIFY listChanged)
    Q_PROPERTY(QString previousCover READ previousCover NOTIFY listChanged)
    Q_PROPERTY(QString nextCover READ nextCover NOTIFY listChanged)

public:
    /// `canPage` false for replays and the anchor's own room.
    RoomNavigator(ZRLiveHttpClient& http, bool mayPage, QObject* parent = nullptr);

    /// The play address with the host's first known CDN address in front ("http://IP/host/path"); the address
    /// itself, after asking for the addresses, when none is known.
    static QString fastPlayUrl(const ZRLiveModel& live, ZRLiveHttpClient& http,
                               const ZRLiveAppEnvironment& environment);
    /// Opens the room for a live on the stack: a replay at once, a running live after its pre-play is ready;
    /// without a network, nothing but an alert.
    static void open(NavigationStack& stack, const ZRLiveModel& live);
    /// What a room that cannot reach the network says.
    static QString noNetworkText();

    /// Asks for the lives to page through once.
    void fetch(const QString& scid);
    void setLives(QList<ZRLiveModel> lives);
    const QList<ZRLiveModel>& lives() const { return lives_; }
    int index() const { return index_; }
    bool canPage() const { return mayPage_ && lives_.size() > 1; }
    QString previousCover() const;
    QString nextCover() const;

    /// Moves the pager by one (1 next, -1 previous), wrapping round; the live to load, or nothing.
    std::optional<ZRLiveModel> page(int step);
    /// Moves on by itself past a live that is gone. Nothing once every live of the list was passed over without one
    /// that played: then the viewer is asked to leave.
    std::optional<ZRLiveModel> silentlyGoToNext();
    /// A live played: the count of lives passed over starts again.
    void livePlayed() { skipped_ = 0; }

signals:
    void listChanged();

private:
    int wrapped(int index) const;
    QString coverAt(int index) const;

    ZRLiveHttpClient& http_;
    const bool mayPage_;
    QList<ZRLiveModel> lives_;
    int index_ = 0;
    int skipped_ = 0;
};
