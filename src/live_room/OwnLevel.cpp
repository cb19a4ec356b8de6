/*
 * Tracks the highest level the feed reports for the viewer and writes a rise back to his stored
 * record. Entries, comments and gifts all end in seen(), and store() compares the result with the
 * level at load.
 */
#include "live_room/OwnLevel.h"

#include "api/ZRLiveLoginUser.h"
#include "live_room/RoomFeed.h"

OwnLevel::OwnLevel(RoomFeed& feed, QString selfId, QObject* parent) : QObject(parent), selfId_(std::move(selfId)) {
    if (const auto user = ZRLiveLoginUser::loginUser())
        atLoad_ = level_ = user->level;
    connect(&feed, &RoomFeed::membersEntered, this, [this](const RoomEntry& entry, bool) {
        for (const RoomAudienceMember& member : entry.members)
            seen(member.memberId, member.level);
    });
    connect(&feed, &RoomFeed::commentArrived, this,
            [this](const RoomComment& comment) { seen(comment.memberId, comment.level); });
    connect(&feed, &RoomFeed::giftArrived, this, [this](const RoomGift& gift) { seen(gift.memberId, gift.level); });
}

void OwnLevel::seen(const QString& memberId, qint64 level) {
    if (!selfId_.isEmpty() && memberId == selfId_ && level > level_)
        level_ = level;
}

void OwnLevel::store() {
    if (level_ <= atLoad_)
        return;
    auto user = ZRLiveLoginUser::loginUser();
    // A record of another member, or one already at this level, stays untouched.
    if (!user || user->memberid != selfId_ || user->level >= level_)
        return;
    user->level = level_;
    // Only a successful write moves the baseline; after a failed one the level still counts as
    // risen.
    if (user->archiver())
        atLoad_ = level_;
}
