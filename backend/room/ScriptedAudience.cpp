/*
 * Plays scripted viewers in a live's room and, apart from that, generates a steady load of room
 * events for measurement. A viewer runs on a chain of one-shot timers: add() admits it and arms
 * the first, which enters it into the room, and act() then arms the next after every turn. A load
 * is a repeating timer for one live that turns elapsed time into a number of events due and pushes
 * them itself, borrowing the viewers' identities but not their turns. Both reach the room only
 * through the Stage, and they share the table of played members without a lock, so calls and
 * timers belong on one thread.
 */
#include "backend/room/ScriptedAudience.h"

#include "platform/ZRLiveTimer.h"
#include "room_channel/frame/RoomFrame.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>

#include <algorithm>

using room_frame::Command;
using std::chrono::milliseconds;

namespace {

const char* const kScriptedLines[] = {
    "主播晚上好 👋", "来了来了",   "666",          "这首歌好听",           "点赞支持一下", "第一次来，已关注",
    "哈哈哈哈",     "画面好清楚", "主播今天好看", "从广州来的，打个招呼", "再来一首吧",   "❤️❤️❤️",
};

// The upper bound is excluded: 1s to 15s gives 1000 to 14999 ms.
milliseconds randomDelay(milliseconds from, milliseconds to) {
    return milliseconds(QRandomGenerator::global()->bounded(qint64(from.count()), qint64(to.count())));
}

QByteArray compact(const QJsonObject& object) {
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QByteArray compact(const QJsonArray& array) {
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

} // namespace

// Held by unique_ptr, so its address stays the same while the list around it grows; the timer
// callbacks keep that address.
struct ScriptedAudience::Viewer {
    qint64 memberId = 0;
    QString scid;
    Stage::Place place = 0;
    ZRLiveTimer timer;
};

struct ScriptedAudience::Load {
    QString scid;
    int perSecond = 0;
    QJsonObject gift;
    ZRLiveTimer timer;
    milliseconds last{0};
    double owed = 0; ///< events due and not yet pushed
    // Picks the kind of event, the member and the comment line. It carries on when the rate of a
    // running load is changed.
    quint64 turn = 0;
};

ScriptedAudience::ScriptedAudience(Stage& stage) : stage_(stage) {}

// Defaulted here because destroying the owned Viewer and Load objects needs their complete types.
ScriptedAudience::~ScriptedAudience() = default;

// Null for an id that is not played. The pointer leads into the table, so use it before the next
// add() or remove().
const RoomMember* ScriptedAudience::played(qint64 memberId) const {
    const auto found = as_.find(memberId);
    return found == as_.end() ? nullptr : &*found;
}

void ScriptedAudience::add(const QString& scid, const std::vector<RoomMember>& viewers) {
    for (const RoomMember& member : viewers) {
        auto viewer = std::make_unique<Viewer>();
        viewer->memberId = member.memberId;
        viewer->scid = scid;
        viewer->place = stage_.admit(scid, member.memberId);
        as_.insert(member.memberId, member);
        Viewer* const playing = viewer.get();
        // Not all at once: people drift in.
        playing->timer.startOnce(randomDelay(1s, 15s), [this, playing] {
            stage_.enter(playing->place);
            act(*playing);
        });
        viewers_[scid].push_back(std::move(viewer));
    }
}

// Plays one turn after 6 to 20 seconds, then arms the next. Of twelve equally likely rolls, 0 buys
// a gift, 1 to 3 praise and 4 to 11 comment. Where gifts are not sold, a 0 falls through to
// praise; where the purchase yields nothing, the viewer stays silent for that turn.
void ScriptedAudience::act(Viewer& viewer) {
    viewer.timer.startOnce(randomDelay(6s, 20s), [this, &viewer] {
        auto& random = *QRandomGenerator::global();
        const int roll = random.bounded(12);
        if (roll == 0 && stage_.sellsGifts()) {
            if (const auto gift = stage_.buyGift(viewer.memberId, viewer.scid)) {
                QJsonObject record = gift->first;
                record["memberid"] = viewer.memberId;
                stage_.pushGift(viewer.scid, record, gift->second);
            }
        } else if (roll < 4) {
            stage_.act(viewer.place, Command::Praise, {{"scid", viewer.scid}, {"praises", random.bounded(1, 6)}});
        } else {
            const auto* const line = kScriptedLines[random.bounded(int(std::size(kScriptedLines)))];
            stage_.act(viewer.place, Command::Comment, {{"scid", viewer.scid}, {"content", QString::fromUtf8(line)}});
        }
        act(viewer);
    });
}

void ScriptedAudience::remove(const QString& scid) {
    const auto found = viewers_.find(scid);
    if (found == viewers_.end())
        return;
    stage_.dismissAll(scid);
    // The ids are read from the viewers, so this has to come before the erase that destroys them.
    for (const auto& viewer : found->second)
        as_.remove(viewer->memberId);
    viewers_.erase(found);
}

void ScriptedAudience::setLoad(const QString& scid, int perSecond, const QJsonObject& gift) {
    if (perSecond <= 0) {
        loads_.erase(scid);
        return;
    }
    // A second call for the same live reuses its Load, so there is one timer per live.
    auto& load = loads_[scid];
    if (!load)
        load = std::make_unique<Load>();
    load->scid = scid;
    load->perSecond = perSecond;
    load->gift = gift;
    // Time counts from this call; otherwise the first tick would take all the uptime so far as
    // owed.
    load->last = Clock::sharedInstance().uptime();
    load->owed = 0;
    constexpr milliseconds kTick{10};
    Load* const running = load.get();
    load->timer.startRepeating(kTick, [this, running] { pushLoad(*running); });
}

void ScriptedAudience::pushLoad(Load& load) {
    const milliseconds now = Clock::sharedInstance().uptime();
    // What a late tick owes is pushed at once, but never more than a second's worth.
    load.owed = std::min<double>(load.owed + double(load.perSecond) * double((now - load.last).count()) / 1000.0,
                                 load.perSecond);
    load.last = now;
    std::vector<qint64> members;
    if (const auto found = viewers_.find(load.scid); found != viewers_.end())
        for (const auto& viewer : found->second)
            members.push_back(viewer->memberId);
    // A live without scripted viewers of its own borrows those of every other live. With none
    // anywhere, nothing is pushed, but what is owed stays, up to the one-second cap.
    if (members.empty())
        members = std::vector<qint64>(as_.keyBegin(), as_.keyEnd());
    if (members.empty())
        return;
    // A tick's pushes leave in one write to each member rather than a write each: at ten thousand a second the
    // writes, not the pushes, were what the server spent its time on.
    stage_.together(load.scid, [&] {
        // Asked of the store once a tick, not once a praise: nothing else runs meanwhile to change it.
        const qint64 storedPraises = stage_.praisesBefore(load.scid);
        // The fraction left over carries to the next tick. At 250 a second, a 10 ms tick owes 2.5:
        // two go out and 0.5 stays, so the next tick owes 3.
        for (; load.owed >= 1; load.owed -= 1) {
            const quint64 turn = load.turn++;
            // With four members, turn 7 falls to the member at index 3 and, as 7 % 6 is 1, is a
            // praise.
            const qint64 member = members[turn % members.size()];
            switch (turn % 6) {
            case 0:
            case 2: {
                QJsonObject push = stage_.memberJson(member, load.scid);
                push["content"] = QString::fromUtf8(kScriptedLines[turn % std::size(kScriptedLines)]);
                push["isDanmaku"] = false;
                stage_.fanOut(load.scid, Command::Comment, compact(push));
                break;
            }
            case 1:
            case 3: {
                const qint64 total = stage_.countPraise(load.scid) + storedPraises;
                stage_.fanOut(load.scid, Command::Praise,
                              compact(QJsonObject{{"scid", load.scid}, {"memberid", member}, {"praises", total}}));
                break;
            }
            case 4: {
                // The entrance is only announced: nobody is admitted here, so the counts are sent
                // as they stand.
                const RoomCounts counts = stage_.counts(load.scid);
                QJsonObject json = stage_.memberJson(member, load.scid);
                json["online"] = counts.online;
                json["hits"] = counts.hits;
                stage_.fanOut(load.scid, Command::EnterRoom, compact(QJsonArray{json}));
                break;
            }
            default: {
                QJsonObject gift = load.gift;
                gift["memberid"] = member;
                gift["nickname"] = as_.value(member).nickname;
                gift["avatar"] = as_.value(member).avatar;
                stage_.pushGift(load.scid, gift, stage_.income(load.scid));
            }
            }
        }
    });
}
