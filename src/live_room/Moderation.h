#pragma once

#include <QObject>
#include <QString>

#include <functional>

class ZRLiveHttpClient;

/// The anchor's and his room controllers' powers in one live: the blacklist and the room controllers. Each outcome
/// reaches its caller for the member it was asked for, and is told as a tip.
class Moderation : public QObject {
    Q_OBJECT

public:
    /// `done` gets whether the server confirmed the change for that member.
    using Done = std::function<void(bool confirmed)>;

    /// `byAnchor` when the anchor himself acts; a room controller acts in the anchor's name.
    Moderation(ZRLiveHttpClient& http, QString anchorId, QString scid, bool byAnchor, QObject* parent = nullptr);

    void blacklist(const QString& memberId, const Done& done);
    void liftBlacklist(const QString& memberId, const Done& done);
    void makeController(const QString& memberId, const Done& done);
    void revokeController(const QString& memberId, const Done& done);

private:
    QString anchorParameter() const { return byAnchor_ ? QString() : anchorId_; }

    ZRLiveHttpClient& http_;
    const QString anchorId_;
    const QString scid_;
    const bool byAnchor_;
};
