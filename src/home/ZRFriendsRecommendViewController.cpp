/*
 * Offers recommended members to follow and sends the ticked ones in a single request. The choice
 * is held twice, as the ticked flag in each row for the view and as the ids in followed_ for the
 * request, so a load and toggle change both together. btnDoneClick closes the page whether the
 * request succeeds or fails, and closes it without a request when nothing is ticked.
 */
#include "home/ZRFriendsRecommendViewController.h"

#include "api/ZRLiveHttpClient.h"
#include "shell/ZRLiveNotificationCenter.h"
#include "shell/ZRLiveTool.h"

ZRFriendsRecommendViewController::ZRFriendsRecommendViewController(ZRLiveHttpClient& api, QObject* parent)
    : CKBaseViewController(viewIn("Chengyutai.Home", "FriendsRecommendView.qml"), parent), api_(api),
      members_({.pullToRefresh = false, .loadMore = false}, [this](const PageRequest& request) {
          api_.getFriendsRecommendList(
              {.context = this,
               .success =
                   [this, request](const ZRUserPage& reply) {
                       QVariantList rows;
                       // A load ticks every row afresh, so ids left from an earlier list must go,
                       // or they would be followed unseen.
                       followed_.clear();
                       for (const ZRLiveUser& member : reply.list) {
                           rows << QVariantMap{
                               {"memberid", member.memberid},
                               {"nickname", member.nickname},
                               {"avatar", member.avatar},
                               {"ytypevt", member.ytypevt},
                               {"level", member.level},
                               {"desc", QStringLiteral("%1粉丝  %2赞").arg(member.fanstotal).arg(member.praises)},
                               {"ticked", true}};
                           followed_ << member.memberid;
                       }
                       // The total equals the rows delivered, which makes this one page the whole
                       // list.
                       request.deliver(rows, static_cast<int>(rows.size()));
                   },
               // Without a list there is nothing to offer.
               .failure = [this](const ApiError&) { dismiss(); }});
      }) {
    setTitle(QStringLiteral("推荐达人"));
    members_.loadInitialData();
}

ZRFriendsRecommendViewController::~ZRFriendsRecommendViewController() = default;

// Works on a copy of the row, so the new flag shows only once replaceAt puts it back.
void ZRFriendsRecommendViewController::toggle(int row) {
    QVariantMap member = members_.getDataAt(row).toMap();
    if (member.isEmpty())
        return;
    const QString id = member.value("memberid").toString();
    const bool ticked = !member.value("ticked").toBool();
    member.insert("ticked", ticked);
    members_.replaceAt(row, member);
    if (ticked) {
        // A member ticked again joins at the end: from A, B, C, unticking and ticking A leaves B,
        // C, A.
        followed_ << id;
    } else if (const qsizetype at = followed_.lastIndexOf(id); at >= 0) {
        followed_.removeAt(at);
    }
}

void ZRFriendsRecommendViewController::btnDoneClick() {
    // Keeps a second tap from sending the request twice. The flag is not lowered again, since both
    // outcomes close the page.
    if (sending_)
        return;
    if (followed_.isEmpty()) {
        dismiss();
        return;
    }
    sending_ = true;
    emit sendingChanged();
    // The answer belongs to the notification centre: the followed feed reloads even if this screen went meanwhile.
    auto& centre = ZRLiveNotificationCenter::sharedInstance();
    // Turns null when the screen is destroyed, so the handlers can outlive it.
    const QPointer<ZRFriendsRecommendViewController> screen(this);
    // The ids travel as one comma-separated string, such as "12,15".
    api_.attentionUserWithId(followed_.join(','),
                             {.context = &centre,
                              .success =
                                  [screen](const Done&) {
                                      emit ZRLiveNotificationCenter::sharedInstance().followedRecommendFriendDone();
                                      if (screen)
                                          screen->dismiss();
                                  },
                              .failure =
                                  [screen](const ApiError&) {
                                      if (screen)
                                          screen->dismiss();
                                      ZRLiveTool::showTips(QStringLiteral("关注失败"));
                                  }});
}
