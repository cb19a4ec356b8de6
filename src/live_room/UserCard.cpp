/*
 * Keeps one member record and derives from it what the card shows and what the viewer may do.
 * open() fills it with what the caller knows, then merges in the server's record when that
 * arrives. Moderation requests change the record only once confirmed, through the callbacks
 * forMember() builds. Those that need a question first are parked in pending_ until answer(). An
 * empty member id means a closed card, and replies compare ids to find out whether they still
 * apply.
 */
#include "live_room/UserCard.h"

#include "api/ZRLiveHttpClient.h"
#include "live_room/Moderation.h"
#include "shell/ZRLiveAppEnvironment.h"
#include "shell/ZRLiveTool.h"
#include "ui_kit/prompts/ZRActionSheet.h"

UserCard::UserCard(ZRLiveHttpClient& http, Moderation& moderation, QString anchorId, QString selfId,
                   bool selfIsController, QObject* parent)
    : QObject(parent), http_(http), moderation_(moderation), anchorId_(std::move(anchorId)), selfId_(std::move(selfId)),
      selfIsController_(selfIsController) {}

void UserCard::open(const LiveMember& member) {
    // An empty id is how a closed card is recognised, so such a member cannot be shown.
    if (member.memberid.isEmpty())
        return;
    member_ = member;
    question_.clear();
    pending_ = Pending::None;
    confirmed_ = {};
    follow_.updateWithUser(member.memberid, member.isfocus);
    emit changed();
    // The reply compares against this copy, since member_ may hold someone else, or nobody after
    // close(), by then.
    const QString id = member.memberid;
    http_.getLiveMemberInfo(id, anchorId_, {.context = this, .success = [this, id](const LiveMember& record) {
                                                if (member_.memberid != id)
                                                    return;
                                                member_ = record;
                                                // The record replaces the whole member, so the id
                                                // asked for is put back: isOpen() and each later
                                                // reply check depend on it.
                                                member_.memberid = id;
                                                // A change the server confirmed since the card opened is newer
                                                // than a record that may have been read before it.
                                                if (confirmed_.black)
                                                    member_.isBlack = *confirmed_.black;
                                                if (confirmed_.controller)
                                                    member_.isControl = *confirmed_.controller;
                                                // While a follow of his is on its way, the button keeps what it shows.
                                                if (!follow_.isLoading())
                                                    follow_.updateWithUser(id, record.isfocus);
                                                emit changed();
                                            }});
}

void UserCard::openMember(const QString& memberId, const QString& nickname, const QString& avatar) {
    open({.memberid = memberId, .nickname = nickname, .avatar = avatar});
}

void UserCard::close() {
    member_ = {};
    question_.clear();
    pending_ = Pending::None;
    confirmed_ = {};
    follow_.updateWithUser({}, 0);
    emit changed();
}

void UserCard::openHomePage() {
    if (!offersHomePage())
        return;
    // Copied first, because close() empties member_.
    const QString id = member_.memberid;
    close();
    ZRLiveAppEnvironment::sharedInstance().open(route::UserPage{.memberid = id});
}

// The card writes its counts in full up to 99999, where the room's audience count already shortens to 万.
QString UserCard::receivedCoins() const {
    // The check for an empty id keeps a closed card from matching an empty anchor id. For the
    // anchor the larger figure wins: a record of 1200 under a badge of 1500 shows 1500.
    const bool anchor = !member_.memberid.isEmpty() && member_.memberid == anchorId_;
    return ZRLiveTool::getZanNumWith(anchor ? std::max(member_.receivedCoins, anchorIncome_) : member_.receivedCoins);
}
QString UserCard::sentCoins() const {
    return ZRLiveTool::getZanNumWith(member_.sentCoins);
}
QString UserCard::follows() const {
    return ZRLiveTool::getZanNumWith(member_.follows);
}
QString UserCard::fans() const {
    return ZRLiveTool::getZanNumWith(member_.fans);
}

bool UserCard::canBlacklist() const {
    // The anchor and controllers may moderate, but neither the anchor nor the viewer himself can
    // be the target. A controller may therefore blacklist another controller.
    const bool mayModerate = selfId_ == anchorId_ || selfIsController_;
    return isOpen() && mayModerate && member_.memberid != anchorId_ && member_.memberid != selfId_;
}

bool UserCard::canSetController() const {
    return isOpen() && selfId_ == anchorId_ && member_.memberid != selfId_;
}

// The id is taken when the request is made, not when it is answered. An unconfirmed answer, or one
// for a member no longer on the card, changes nothing and emits nothing.
std::function<void(bool)> UserCard::forMember(std::function<void()> change) {
    return [this, id = member_.memberid, change = std::move(change)](bool confirmed) {
        if (confirmed && member_.memberid == id) {
            change();
            emit changed();
        }
    };
}

void UserCard::toggleBlacklist() {
    if (!canBlacklist())
        return;
    if (member_.isBlack) {
        // Both values are set: member_ for what the card shows now, confirmed_ so that a record
        // still on its way cannot bring the old state back.
        moderation_.liftBlacklist(member_.memberid, forMember([this] { confirmed_.black = member_.isBlack = false; }));
        return;
    }
    // Only the anchor is asked first, and only about a controller; any other blacklisting goes out
    // at once.
    if (selfId_ == anchorId_ && member_.isControl) {
        question_ = QStringLiteral("确定拉黑该场控吗?");
        pending_ = Pending::BlacklistController;
        emit changed();
        return;
    }
    blacklistNow();
}

void UserCard::blacklistNow() {
    moderation_.blacklist(member_.memberid, forMember([this] { confirmed_.black = member_.isBlack = true; }));
}

void UserCard::toggleController() {
    if (!canSetController())
        return;
    // Revoking waits for answer(), while appointing below is sent without a question.
    if (member_.isControl) {
        question_ = QStringLiteral("是否取消他的场控权限");
        pending_ = Pending::RevokeController;
        emit changed();
        return;
    }
    moderation_.makeController(member_.memberid,
                               forMember([this] { confirmed_.controller = member_.isControl = true; }));
}

void UserCard::openControllerSheet() {
    if (!canSetController())
        return;
    const QString subtitle = QStringLiteral("管理员可以帮助主播对其它用户禁言");
    auto* sheet = new ZRActionSheet(
        {member_.isControl
             ? ZRActionSheetModel{.title = QStringLiteral("取消场控权限"), .subTitle = subtitle, .type = 7}
             : ZRActionSheetModel{.title = QStringLiteral("设为场控"), .subTitle = subtitle, .type = 6},
         {.title = QStringLiteral("取消"), .type = 5}},
        53, this);
    connect(sheet, &ZRActionSheet::didSelectIndex, this,
            [this, sheet, id = member_.memberid](int, const ZRActionSheetModel& row) {
                // The sheet is still emitting this signal, so it is deleted later from the event
                // loop rather than here.
                sheet->deleteLater();
                // The choice is for the member the sheet was opened on, and only while the card shows him.
                if (row.type != 5 && member_.memberid == id)
                    toggleController();
            });
    sheet->showInView();
}

void UserCard::revokeNow() {
    moderation_.revokeController(member_.memberid,
                                 forMember([this] { confirmed_.controller = member_.isControl = false; }));
}

void UserCard::answer(bool confirmed) {
    // Taking the action out first means a question is acted on once: a second answer finds None.
    // open() and close() reset pending_ too, so the answer cannot reach a member other than the
    // one asked about.
    const Pending pending = std::exchange(pending_, Pending::None);
    question_.clear();
    emit changed();
    if (!confirmed)
        return;
    if (pending == Pending::BlacklistController)
        blacklistNow();
    else if (pending == Pending::RevokeController)
        revokeNow();
}
