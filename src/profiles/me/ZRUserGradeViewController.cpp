/*
 * Shows placeholders until the one request made in the constructor is answered, then replaces all
 * the figures together.
 */
#include "profiles/me/ZRUserGradeViewController.h"

#include "api/ZRLiveHttpClient.h"
#include "api/ZRLiveLoginUser.h"
#include "shell/ZRLiveTool.h"

ZRUserGradeViewController::ZRUserGradeViewController(ZRLiveHttpClient& api, QObject* parent)
    : CKBaseViewController(viewIn("Chengyutai.Profiles", "UserGradeView.qml"), parent) {
    setTitle(QStringLiteral("等级"));
    const auto user = ZRLiveLoginUser::loginUser();
    if (!user)
        return;
    // The property is CONSTANT, so the avatar is set here and not in apply.
    avatar_ = user->avatar;
    api.getSetGrandInfo(
        user->memberid,
        {.context = this,
         .success = [this](const ZRGradeInfo& info) { apply(info); },
         .failure = [](const ApiError&) { ZRLiveTool::showTips(QStringLiteral("操作未能完成，请检查网络")); }});
}

// The texts and the bar share one signal, so it goes out only after the last of them is set.
void ZRUserGradeViewController::apply(const ZRGradeInfo& info) {
    gradeText_ = QStringLiteral("lv.%1").arg(info.cur_level);
    // getNumWith shows a negative figure as 0.
    accumulativeText_ = QStringLiteral("累计经验值：%1").arg(ZRLiveTool::getNumWith(info.cur_level_exp));
    distanceText_ = QStringLiteral("距离升级还差：%1").arg(ZRLiveTool::getNumWith(info.next_level_exp));
    progress_ = info.progress;
    emit changed();
}
