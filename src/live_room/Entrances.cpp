/*
 * Turns an entrant into the banner's text, level and tint, and times its appearance with two
 * timers. tell_ gathers the entrants of one frame into a single signal, and timer_ takes the
 * banner down.
 */
#include "live_room/Entrances.h"

const QString Entrances::kStar = QStringLiteral("明星");

namespace {

QString tintFor(const QString& typeName, int level) {
    if (typeName == Entrances::kStar || level >= 41)
        return QStringLiteral("#cc3d7bff");
    if (level >= 31)
        return QStringLiteral("#ccf0455a");
    if (level >= 21)
        return QStringLiteral("#cc9b59f0");
    if (level >= 11)
        return QStringLiteral("#ccff8a3d");
    return QStringLiteral("#99000000");
}

} // namespace

QString Entrances::textFor(const QString& nickname, const QString& typeName, int level) {
    // A name of 12 characters becomes its first 10 and three dots; one of exactly 10 stays whole.
    const QString name =
        nickname.size() > kNicknameLength ? nickname.left(kNicknameLength) + QStringLiteral("...") : nickname;
    if (typeName == kStar)
        return QStringLiteral("明星%1降临直播间").arg(name);
    if (level >= 51)
        return QStringLiteral("神豪%1降临直播间").arg(name);
    if (level >= 11)
        return QStringLiteral("%1 进入直播间").arg(name);
    return QStringLiteral("%1进入直播间").arg(name);
}

void Entrances::show(const RoomAudienceMember& member) {
    if (member.nickname.isEmpty())
        return;
    level_ = std::max(member.level, 1);
    text_ = textFor(member.nickname, member.ytypename, level_);
    tint_ = tintFor(member.ytypename, level_);
    showing_ = true;
    // A pending signal is not postponed by later entrants. They only replace the fields it will
    // show.
    if (!tell_.isValid())
        tell_.startOnce(kTellAfter, [this] { emit changed(); });
    timer_.startOnce(kShowTime, [this] {
        showing_ = false;
        tell_.invalidate();
        emit changed();
    });
}
