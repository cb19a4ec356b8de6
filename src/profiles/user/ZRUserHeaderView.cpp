/*
 * Turns a member's record into the ready texts, picture names and flags that the page header binds
 * to. updateWithUser rebuilds them and announces them with one signal, while the guard strip has
 * its own update and signal because its list comes separately. What the strip shows depends on
 * whether a list has come before.
 */
#include "profiles/user/ZRUserHeaderView.h"

#include "shell/ZRLiveTool.h"
#include "ui_kit/art/ArtCatalogue.h"

namespace {

constexpr int kSeats = 3;
// From left to right the three seats wait 100, 50 and 0 ms.
constexpr int kSpringStepMs = 50;

QVariantMap seat(const ZRDetailUserModel* guard, int leftToRight) {
    // The seat nearest the arrow springs first.
    return {{"avatar", guard ? guard->avatar : QString()},
            {"ytypevt", guard ? guard->ytypevt : 0},
            {"present", guard != nullptr},
            {"delay", (kSeats - 1 - leftToRight) * kSpringStepMs}};
}

} // namespace

ZRUserHeaderView::ZRUserHeaderView(bool isMySelf, const ZRMemberProfile& first, QObject* parent)
    : QObject(parent), isMySelf_(isMySelf) {
    // Three empty seats are laid out first, so guards_ has an entry for each index before a list
    // comes.
    for (int i = 0; i < kSeats; ++i)
        guards_ << seat(nullptr, i);
    updateWithUser(first);
}

void ZRUserHeaderView::updateWithUser(const ZRMemberProfile& user) {
    user_ = user;
    // The own page gives the follow button an empty id, as there is nobody to follow.
    if (isMySelf_)
        follow_.updateWithUser({}, 0);
    else
        follow_.updateWithUser(user.user.memberid, user.user.isfocus);
    attentionText_ = QStringLiteral("关注 %1").arg(ZRLiveTool::getNumWith(user.followCount));
    fanText_ = QStringLiteral("粉丝 %1").arg(ZRLiveTool::getNumWith(user.fansCount));
    sendText_ = QStringLiteral("送出 %1").arg(ZRLiveTool::getNumWith(user.givegoldcoin));
    memberIdText_ = QStringLiteral("ID:%1").arg(user.user.memberid);
    // Values of 1 and below, an unset 0 among them, show the male picture.
    genderImage_ = user.user.sex > 1 ? QStringLiteral("ZRGenderGirl") : QStringLiteral("ZRGenderMan");
    nickname_ = user.user.nickname;
    descText_ = user.user.desc.isEmpty() ? kDefaultSignature : user.user.desc;
    // A level without a picture of its own shows no badge.
    const QString grade = QStringLiteral("v%1").arg(user.user.level);
    gradeImage_ = art::has(grade) ? grade : QString();
    if (!user.user.avatar.isEmpty()) {
        if (isMySelf_) {
            switch (user.master_progress) {
            case -1:
                applyImage_ = QStringLiteral("ZRApplay");
                break;
            case 1:
                applyImage_ = QStringLiteral("ZRInApplay");
                break;
            case 2:
                applyImage_ = QStringLiteral("ZRApplayFaile");
                break;
            default:
                applyImage_.clear(); // approved
            }
        }
        // A type other than 0, 1 or 2 leaves the certification line as it was, though ytypevt_
        // below still takes the new value.
        if (user.user.ytypevt == 0) {
            certificationShown_ = false;
        } else if (user.user.ytypevt == 1 || user.user.ytypevt == 2) {
            certificationShown_ = true;
            certificationText_ = QStringLiteral("认证：%1").arg(user.ytypename);
        }
        ytypevt_ = user.user.ytypevt;
        avatar_ = user.user.avatar;
    }
    emit changed();
}

// Guards past the third are ignored, and a shorter list leaves empty seats on the right: one guard
// fills the seat at index 0.
void ZRUserHeaderView::updateGuardViewWithArray(const QList<ZRDetailUserModel>& guards) {
    QVariantList seats;
    for (int i = 0; i < kSeats; ++i) {
        const ZRDetailUserModel* guard = i < guards.size() ? &guards.at(i) : nullptr;
        QVariantMap shown = seat(guard, i);
        if (hadUserView_) {
            // Borders and badges stay as the first list drew them.
            const QVariantMap before = guards_.at(i).toMap();
            shown["present"] = before.value("present");
            shown["ytypevt"] = before.value("ytypevt");
        }
        seats << shown;
    }
    // Set after the loop, which reads it to tell the first list from later ones. An empty list
    // counts as the first too.
    hadUserView_ = true;
    guards_ = seats;
    emit guardsChanged();
}

// Changes the picture without touching user_, so the next record with an avatar sets it again from
// master_progress.
void ZRUserHeaderView::ApplyTalentShowSuccess() {
    if (!isMySelf_)
        return;
    applyImage_ = QStringLiteral("ZRInApplay");
    emit changed();
}
