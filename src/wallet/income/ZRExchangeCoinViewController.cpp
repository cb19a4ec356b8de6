/*
 * Shows the diamond balance with a list of coin offers and carries out an exchange. A tapped row
 * opens a confirming panel; its answer leads to selectCellIndexRow, which sends the request, and
 * the reply ends in showResult, whose retry button goes back to selectCellIndexRow. The flags
 * tableEnabled_ and busy_, together with the open panels, keep a second exchange from starting
 * meanwhile.
 */
#include "wallet/income/ZRExchangeCoinViewController.h"

#include "api/ZRLiveHttpClient.h"
#include "api/ZRLiveLoginUser.h"
#include "shell/ZRLiveTool.h"

namespace {

// Empty when nobody is logged in.
QString memberid() {
    const auto user = ZRLiveLoginUser::loginUser();
    return user ? user->memberid : QString();
}

} // namespace

ZRExchangeCoinViewController::ZRExchangeCoinViewController(ZRLiveHttpClient* api, QObject* parent)
    : CKBaseViewController(viewIn("Chengyutai.Wallet", "ExchangeView.qml"), parent),
      api_(api ? *api : ZRLiveHttpClient::sharedInstance()),
      items_({.pullToRefresh = false, .loadMore = false, .emptyText = QString()}, [this](const PageRequest& request) {
          api_.getExchangeList(
              memberid(),
              {.context = this,
               .success =
                   [this, request](const ExchangeList& reply) {
                       balance_ = reply.diamondsum;
                       emit balanceChanged();
                       // The rows are built from records_ in the same order, so the number of a
                       // tapped row finds its offer there.
                       records_ = reply.list;
                       QVariantList rows;
                       for (const ZRPayProductModel& item : records_)
                           rows << QVariantMap{{"coins", QStringLiteral("%1金币").arg(walletNumberText(item.goldcoin))},
                                               {"diamonds", walletNumberText(item.diamond)}};
                       request.deliver(rows, static_cast<int>(rows.size()));
                   },
               // Nothing is shown: the balance and the list stay empty.
               .failure = [request](const ApiError&) { request.fail(QString()); }});
      }) {
    setTitle(QStringLiteral("兑换"));
    items_.loadInitialData();
}

void ZRExchangeCoinViewController::didSelectRow(int row) {
    if (row < 0 || row >= records_.size() || !tableEnabled_ || busy_ || confirm_ || result_)
        return;
    auto* panel = new ZRSystemWarnView(this);
    panel->setDismissMoreBlock([this, row](int value) {
        // The cancel tag 1001 arrives as 1 and frees the list again. Confirming arrives as 2 and
        // leaves the list locked until showResult.
        if (value == 1) {
            tableEnabled_ = true;
            emit busyChanged();
        } else {
            selectCellIndexRow(row);
        }
    });
    connect(panel, &WalletPanel::closed, this, [this, panel] {
        // The panel is still emitting its signal here, so it must not be deleted at once.
        panel->deleteLater();
        emit panelsChanged();
    });
    confirm_ = panel;
    tableEnabled_ = false;
    emit busyChanged();
    panel->showAtView();
    emit panelsChanged();
}

void ZRExchangeCoinViewController::selectCellIndexRow(int row) {
    // One exchange in flight: a second would spend the diamonds twice.
    if (busy_ || row < 0 || row >= records_.size())
        return;
    // Both replies clear the flag before they show the result, so that a retry gets past the check
    // above.
    setBusy(true);
    api_.getExchangeGoldcoin(memberid(), records_.at(row).id, ZRLiveTool::getIp(),
                             {.context = this,
                              .success =
                                  [this, row](const ExchangeReply& reply) {
                                      setBusy(false);
                                      balance_ = reply.diamond;
                                      emit balanceChanged();
                                      // Only a status of -1 counts as a failure; the balance is
                                      // taken from the reply in either case.
                                      showResult(reply.notes, reply.msg, reply.status != -1, row);
                                  },
                              .failure =
                                  [this, row](const ApiError&) {
                                      // Without a reply the balance stays as it was, and the texts
                                      // are fixed ones.
                                      setBusy(false);
                                      showResult(QStringLiteral("兑换失败"), QStringLiteral("网络不好,请重新兑换"),
                                                 false, row);
                                  }});
}

void ZRExchangeCoinViewController::doOperationAt(int value, int row) {
    // The retry tag 1001 arrives as 1. In success mode the panel closes silently and this is not
    // called.
    if (value == 1)
        selectCellIndexRow(row);
}

void ZRExchangeCoinViewController::showResult(const QString& notes, const QString& msg, bool success, int row) {
    tableEnabled_ = true;
    emit busyChanged();
    auto* panel = new ZRPaySuccessOrFailView(notes, msg, success, this);
    // The row is kept for a retry, which asks for the same offer without a second confirmation.
    panel->setDismissMoreBlock([this, row](int value) { doOperationAt(value, row); });
    connect(panel, &WalletPanel::closed, this, [this, panel] {
        panel->deleteLater();
        emit panelsChanged();
    });
    result_ = panel;
    panel->showAtView();
    emit panelsChanged();
}

void ZRExchangeCoinViewController::setBusy(bool busy) {
    // The same signal is also sent where tableEnabled_ changes, so listeners should read both
    // flags anew.
    busy_ = busy;
    emit busyChanged();
}
