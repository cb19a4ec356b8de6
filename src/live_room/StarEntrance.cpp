/*
 * Holds one entrance at a time: showStarInWithModel() fills the fields and starts the timer, and
 * either the timer's callback or clear() lowers showing_. The texts stay as they were until the
 * next entrance.
 */
#include "live_room/StarEntrance.h"

#include "comments/TextCut.h"
#include "gifts/display/GiftScheduler.h"

QString StarEntrance::nickText(const QString& nickname) {
    if (text_cut::characters(nickname) <= kNicknameLength)
        return nickname;
    return text_cut::first(nickname, kNicknameLength) + QStringLiteral("...");
}

QString StarEntrance::line() const {
    return QStringLiteral("<font color='#ffffff'>%1</font> <font color='#ffb72e'>降临直播间</font>")
        .arg(nickname_.toHtmlEscaped());
}

void StarEntrance::showStarInWithModel(const ZRGiftModel& model) {
    if (model.subName != GiftScheduler::kStarSubName && model.subName != GiftScheduler::kRichSubName) {
        emit ended();
        return;
    }
    isStar_ = model.subName == GiftScheduler::kStarSubName;
    nickname_ = nickText(model.nickname);
    avatar_ = model.avatar;
    // The level is held to 1–100 before it names the badge: 0 gives "v1" and 250 gives "v100".
    levelBadge_ = isStar_ ? QString() : QStringLiteral("v%1").arg(std::clamp(model.level, 1, 100));
    showing_ = true;
    ++serial_;
    // Emitted after serial_ and all fields are set, so the view reads one whole entrance.
    emit changed();
    timer_.startOnce(kLife, [this] {
        showing_ = false;
        emit changed();
        emit ended();
    });
}

void StarEntrance::clear() {
    timer_.invalidate();
    if (!showing_)
        return;
    showing_ = false;
    emit changed();
}
