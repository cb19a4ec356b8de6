#pragma once

#include "platform/ZRLiveTimer.h"
#include "room_channel/RoomEvents.h"

#include <QObject>
#include <QQmlEngine>

/// The entering banner above the comments: the newest entrant replaces the one shown and the banner stays up for
/// kShowTime after the last of them. In a busy room many enter within one frame, and only the last of them could be
/// seen: the banner is told of its change once a frame at most (kTellAfter), with the newest entrant.
class Entrances : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a live visit")
    Q_PROPERTY(bool showing READ showing NOTIFY changed)
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(int level READ level NOTIFY changed)
    /// The banner's tint, by the entrant's standing.
    Q_PROPERTY(QString tint READ tint NOTIFY changed)

public:
    static constexpr std::chrono::milliseconds kShowTime{2000};
    static constexpr std::chrono::milliseconds kTellAfter{16};
    static constexpr int kNicknameLength = 10;
    static const QString kStar;

    using QObject::QObject;

    void show(const RoomAudienceMember& member);
    bool showing() const { return showing_; }
    QString text() const { return text_; }
    int level() const { return level_; }
    QString tint() const { return tint_; }

    /// The banner's line for an entrant, by type name and level.
    static QString textFor(const QString& nickname, const QString& typeName, int level);

signals:
    void changed();

private:
    bool showing_ = false;
    QString text_;
    int level_ = 1;
    QString tint_;
    ZRLiveTimer timer_;
    ZRLiveTimer tell_;
};
