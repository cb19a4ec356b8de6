#pragma once

#include <QObject>
#include <QString>

class RoomFeed;

/// The signed-in viewer's level as the room's pushes tell it while he watches (his entry, his comments and gifts).
/// On leaving, a level that rose goes into the stored user record: the record is read afresh then, so that what
/// changed in it meanwhile stays, and only its level is set. Nothing is stored for a viewer who signed out.
class OwnLevel : public QObject {
    Q_OBJECT

public:
    OwnLevel(RoomFeed& feed, QString selfId, QObject* parent = nullptr);

    qint64 level() const { return level_; }
    /// Writes a risen level into the stored user record.
    void store();

private:
    void seen(const QString& memberId, qint64 level);

    const QString selfId_;
    qint64 atLoad_ = 0;
    qint64 level_ = 0;
};
