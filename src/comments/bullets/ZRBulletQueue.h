#pragma once

#include "comments/CommentsRoom.h"
#include "platform/ZRLiveTimer.h"

#include <QAbstractListModel>
#include <QQmlEngine>

#include <deque>

/// A paid bullet waiting to fly.
struct BulletRecord {
    RoomPerson sender;
    QString message;
};

/// The room's bullets: pending records released one at a time at the pace of the lanes, and the bullets in flight,
/// one row each, alternating between two lanes. Belongs to one live: the next live starts with none.
class ZRBulletQueue : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the room's comments")
    Q_PROPERTY(int pending READ pending NOTIFY pendingChanged)

public:
    /// More pending than kMaxPending at a release drops kDropped records from the middle; the front, where one's
    /// own bullets go, and the newest stay.
    static constexpr int kMaxPending = 501;
    static constexpr int kKeptFront = 200;
    static constexpr int kDropped = 200;
    static constexpr int kShownCharacters = 20;
    static constexpr int kShownNameCharacters = 5;
    /// The flight across a screen of the two sizes bullets were paced for (750 x 1334 and 640 x 1136 pixels); any
    /// other screen takes kWideFactor times as long.
    static constexpr std::chrono::milliseconds kFlight{7500};
    static constexpr double kWideFactor = 1.6;
    /// The next bullet leaves this long before the previous one's lane is free.
    static constexpr std::chrono::milliseconds kLead{500};
    static constexpr double kGap = 50;
    static constexpr double kHeight = 35;
    static constexpr double kLaneSpacing = 40;

    enum Role {
        LaneRole = Qt::UserRole + 1,
        TextRole,
        NicknameRole,
        AvatarRole,
        BadgeRole,
        LevelIconRole,
        WidthRole,
        DurationRole,
        SerialRole,
    };

    explicit ZRBulletQueue(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    /// A pushed bullet, last in line.
    void append(BulletRecord record);
    /// One's own bullet: next in line.
    void insertFront(BulletRecord record);
    /// Nothing waits and nothing flies any more.
    void clear();

    int pending() const { return int(pending_.size()); }
    int flying() const { return int(flights_.size()); }
    /// The bullet released last, in flight or not.
    struct Flight {
        quint64 serial = 0;
        int lane = 0;
        BulletRecord record;
        QString shownText;
        QString shownName;
        double width = 0;
        std::chrono::milliseconds moveTime{0};
        std::chrono::milliseconds duration{0};
    };
    const Flight& flight(int row) const { return flights_.at(size_t(row)); }

    /// How long a bullet flies on the device's screen.
    static std::chrono::milliseconds flightTime();
    /// The time the tail of a bullet `width` wide needs to clear its own length and the gap.
    static std::chrono::milliseconds moveTime(double width, double screenWidth, std::chrono::milliseconds flight);

    Q_INVOKABLE void avatarTapped(int row);

signals:
    void pendingChanged();
    /// A lane became free (the bullet's tail has cleared it).
    void laneFreed(int lane);
    void avatarSelected(const RoomPerson& sender);

private:
    void release();
    void land(quint64 serial);

    std::deque<BulletRecord> pending_;
    std::deque<Flight> flights_;
    ZRLiveTimer pace_;
    bool waiting_ = true; ///< nothing paces the next release: an arriving record goes at once
    quint64 serial_ = 0;
    std::chrono::milliseconds lastMoveTime_{0};
};
