/*
 * Paces bullets from a waiting queue onto the screen and serves those in flight as a list model.
 * Each release takes one bullet from the front, adds a row for it and sets a timer for the next
 * release, so bullets follow one another at intervals drawn from how long each takes to clear its
 * lane. Further timers announce the free lane and remove the row when the flight ends. These
 * timers find their bullet by serial number, since rows shift as others land and vanish on
 * clear().
 */
#include "comments/bullets/ZRBulletQueue.h"

#include "comments/TextCut.h"
#include "platform/DeviceFacts.h"

#include <QFont>
#include <QFontMetricsF>

namespace {

/// Which lane flew last, for the whole process: the first bullet takes lane 1 and the lanes alternate from room
/// to room.
int lastLane = 0;

QString badgeFor(int ytypevt) {
    return ytypevt == 1   ? QStringLiteral("ZRLiveYellowVSmall")
           : ytypevt == 2 ? QStringLiteral("ZRLiveRedVSmall")
                          : QString();
}

} // namespace

ZRBulletQueue::ZRBulletQueue(QObject* parent) : QAbstractListModel(parent) {}

int ZRBulletQueue::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(flights_.size());
}

QVariant ZRBulletQueue::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const Flight& f = flights_[size_t(index.row())];
    switch (role) {
    case LaneRole:
        return f.lane;
    case TextRole:
        return f.shownText;
    case NicknameRole:
        return f.shownName;
    case AvatarRole:
        return f.record.sender.avatar;
    case BadgeRole:
        return badgeFor(f.record.sender.ytypevt);
    case LevelIconRole:
        // Levels below 1 share the icon of level 1, so level 0 gives "v1".
        return QStringLiteral("v%1").arg(std::max(1, f.record.sender.level));
    case WidthRole:
        return f.width;
    case DurationRole:
        return int(f.duration.count());
    case SerialRole:
        return f.serial;
    default:
        return {};
    }
}

QHash<int, QByteArray> ZRBulletQueue::roleNames() const {
    return {{LaneRole, "lane"},         {TextRole, "text"},         {NicknameRole, "nickname"},
            {AvatarRole, "avatar"},     {BadgeRole, "badge"},       {LevelIconRole, "levelIcon"},
            {WidthRole, "bulletWidth"}, {DurationRole, "duration"}, {SerialRole, "serial"}};
}

void ZRBulletQueue::append(BulletRecord record) {
    pending_.push_back(std::move(record));
    emit pendingChanged();
    // waiting_ is true only when no release is due. During a pause the bullet just queues, and the
    // timer picks it up.
    if (waiting_)
        release();
}

// Of two bullets put in front during one pause, the later one flies first.
void ZRBulletQueue::insertFront(BulletRecord record) {
    pending_.push_front(std::move(record));
    emit pendingChanged();
    if (waiting_)
        release();
}

void ZRBulletQueue::clear() {
    pace_.invalidate();
    // With the pause called off, the next bullet has to start the releases itself, which it does
    // only while waiting_ is true. Serial numbers carry on, so timers left from cleared bullets
    // cannot match new ones.
    waiting_ = true;
    pending_.clear();
    emit pendingChanged();
    beginResetModel();
    flights_.clear();
    endResetModel();
}

std::chrono::milliseconds ZRBulletQueue::flightTime() {
    const DeviceFacts& device = DeviceFacts::sharedInstance();
    // The sizes are compared in physical pixels, upright: 375 x 667 points at scale 2 make 750 x
    // 1334 and get the plain flight time.
    const QSize pixels = device.screenSize * device.screenScale;
    if (pixels == QSize(750, 1334) || pixels == QSize(640, 1136))
        return kFlight;
    return std::chrono::milliseconds(qint64(double(kFlight.count()) * kWideFactor));
}

std::chrono::milliseconds ZRBulletQueue::moveTime(double width, double screenWidth, std::chrono::milliseconds flight) {
    // In one flight a bullet covers the screen, its own width and the gap; this is the share of
    // time its width and the gap take. If those two make 120 on a screen 360 wide, the share is
    // 120 / 480, so a flight of 4000 ms gives 1000 ms.
    return std::chrono::milliseconds(qint64(double(flight.count()) * (width + kGap) / (width + screenWidth + kGap)));
}

void ZRBulletQueue::release() {
    if (pending_.empty()) {
        waiting_ = true;
        return;
    }
    // Set before pendingChanged goes out, so a bullet added from a directly connected slot queues
    // up instead of entering release() again.
    waiting_ = false;
    // An overfull queue loses a block from behind its first kKeptFront bullets, so those next in
    // line still fly. The block must fit in the queue: kKeptFront + kDropped may be at most
    // kMaxPending + 1.
    if (pending_.size() > size_t(kMaxPending))
        pending_.erase(pending_.begin() + kKeptFront, pending_.begin() + kKeptFront + kDropped);
    BulletRecord record = std::move(pending_.front());
    pending_.pop_front();
    emit pendingChanged();

    // A paid bullet always flies: a sender without an avatar with the default picture, one without a nickname with an
    // empty name. Only a bullet without text has nothing to show.
    if (!record.message.isEmpty()) {
        QFont font;
        font.setPixelSize(13);
        const QFontMetricsF metrics(font);
        const double textWidth =
            std::max(metrics.horizontalAdvance(record.message), metrics.horizontalAdvance(record.sender.nickname));
        Flight f;
        f.serial = ++serial_;
        lastLane = lastLane == 0 ? 1 : 0;
        f.lane = lastLane;
        f.shownText = text_cut::first(record.message, kShownCharacters);
        // A name of exactly kShownNameCharacters stays whole; the dots come on top of that number.
        // A message is cut without dots.
        f.shownName = text_cut::characters(record.sender.nickname) > kShownNameCharacters
                          ? text_cut::first(record.sender.nickname, kShownNameCharacters) + QStringLiteral("...")
                          : record.sender.nickname;
        f.width = std::ceil(textWidth) + 10;
        f.duration = flightTime();
        f.moveTime = moveTime(f.width, DeviceFacts::sharedInstance().screenSize.width(), f.duration);
        f.record = std::move(record);
        lastMoveTime_ = f.moveTime;
        // Copied out because f is moved into the list before the timers are set up.
        const quint64 serial = f.serial;
        const int lane = f.lane;
        const std::chrono::milliseconds duration = f.duration;
        beginInsertRows({}, rowCount(), rowCount());
        flights_.push_back(std::move(f));
        endInsertRows();
        ZRLiveTimer::after(lastMoveTime_, this, [this, serial, lane] {
            // After clear() the bullet is gone, and its lane must not be reported as freed.
            if (std::any_of(flights_.begin(), flights_.end(), [serial](const Flight& f) { return f.serial == serial; }))
                emit laneFreed(lane);
        });
        ZRLiveTimer::after(duration, this, [this, serial] { land(serial); });
    }
    // The next bullet starts kLead before this one clears its lane. The pause runs even when
    // nothing is left, so a bullet arriving just afterwards keeps its distance too. A bullet
    // without text leaves the previous time in force.
    const auto pause = lastMoveTime_ - kLead;
    if (pause.count() <= 0)
        release();
    else
        pace_.startOnce(pause, [this] { release(); });
}

void ZRBulletQueue::land(quint64 serial) {
    const auto found =
        std::find_if(flights_.begin(), flights_.end(), [serial](const Flight& f) { return f.serial == serial; });
    // A bullet cleared in flight still has its landing timer, which finds nothing to remove.
    if (found == flights_.end())
        return;
    const int row = int(found - flights_.begin());
    beginRemoveRows({}, row, row);
    flights_.erase(found);
    endRemoveRows();
}

void ZRBulletQueue::avatarTapped(int row) {
    if (row >= 0 && row < rowCount())
        emit avatarSelected(flights_[size_t(row)].record.sender);
}
