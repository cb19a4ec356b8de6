/*
 * Loads the ranking page by page: the list model asks for a page through load(), which turns the
 * server's answer into row maps and hands them back through the same request. The header text is
 * refreshed from each page accepted.
 */
#include "live_room/ZRGuardListViewController.h"

#include "api/ZRLiveHttpClient.h"
#include "ui_kit/art/ArtCatalogue.h"

ZRGuardListViewController::ZRGuardListViewController(QString memberId)
    : CKBaseViewController(viewIn("Chengyutai.LiveRoom", "GuardListView.qml")), memberId_(std::move(memberId)),
      list_({.emptyText = QStringLiteral("还没有收到礼物啊"), .emptyImage = QStringLiteral("ZREmptyList")},
            [this](const PageRequest& request) { load(request); }) {
    setTitle(QStringLiteral("主播守护榜"));
    // Started in the body, when all members exist, because load() reads memberId_ and its reply
    // writes header_.
    list_.loadInitialData();
}

void ZRGuardListViewController::load(const PageRequest& request) {
    ZRLiveHttpClient::sharedInstance().getGuardListWithPage(
        request.page(), memberId_,
        {.context = this,
         .success =
             [this, request](const GuardPage& guards) {
                 // Checked before the header is touched, so an outdated answer changes neither the
                 // total nor the rows.
                 if (!request.isCurrent())
                     return;
                 header_ = QStringLiteral(" 金币：%1").arg(guards.allgoldcoin);
                 emit headerChanged();
                 QVariantList rows;
                 // Ranks run on across pages, counting 20 rows to a page: page 1 starts at rank 1,
                 // and page 3 starts from (3 - 1) * 20 = 40, so its first row is 41.
                 int rank = (request.page() - 1) * 20;
                 for (const GuardPage::Guard& guard : guards.list) {
                     ++rank;
                     rows.append(QVariantMap{{"rank", rank},
                                             {"medal", art::rankMedal(rank)},
                                             {"memberid", guard.memberid},
                                             {"nickname", guard.nickname},
                                             {"avatar", guard.avatar},
                                             {"level", guard.level},
                                             {"levelBadge", art::gradeBadge(guard.level)},
                                             {"goldcoin", guard.goldcoin},
                                             {"contribution", QStringLiteral("贡献：%1").arg(guard.goldcoin)}});
                 }
                 request.deliver(rows, guards.total);
             },
         .failure =
             [this, request](const ApiError& error) {
                 // An empty list arrives as an error code but is a valid result, so it is
                 // delivered as a page without rows instead of a failure.
                 if (error.code == ApiError::EmptyList) {
                     header_.clear();
                     emit headerChanged();
                     request.deliver({}, 0);
                 } else {
                     request.fail(error.text());
                 }
             }});
}
