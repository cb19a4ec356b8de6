/*
 * Loads the member's wallet, turns it into the texts and flags that the view binds to, and routes
 * the page's taps to other screens. A successful reply goes through parseData, which publishes the
 * figures first and then, with WeChat installed, the row, the footer and the header. A failed
 * reply shows a tip and rebuilds the footer alone from the state already held. Whether isopen_
 * equals "1" decides the header, the row, the button title and where drawBth leads.
 */
#include "wallet/income/ZRMyIncomeViewController.h"

#include "account/ZRAdapter.h"
#include "api/ZRLiveHttpClient.h"
#include "api/ZRLiveLoginUser.h"
#include "platform/OutsideServices.h"
#include "shell/ZRLiveTool.h"
#include "ui_kit/navigation/NavigationStack.h"
#include "wallet/WalletText.h"
#include "wallet/income/ZRExchangeCoinViewController.h"
#include "wallet/withdrawal/ZRLiveCashModelViewController.h"
#include "wallet/withdrawal/ZRLiveTopupViewController.h"

namespace {

bool weChatInstalled() {
    return OutsideServices::sharedInstance().isInstalled(OutsideServices::Kind::WeChat);
}

/// A figure of seven or more whole digits takes the smaller font.
bool needsSmallFont(const std::optional<double>& yuan) {
    // Rounded before it is counted: 999999.4 prints as six digits and keeps the large font,
    // 999999.6 prints as "1000000" and takes the small one. A missing or negative figure counts as
    // 0, so a minus sign adds no length.
    return QString::asprintf("%.0f", std::max(0.0, yuan.value_or(0))).size() >= 7;
}

} // namespace

ZRMyIncomeViewController::ZRMyIncomeViewController(ZRLiveHttpClient* api, QObject* parent)
    : CKBaseViewController(viewIn("Chengyutai.Wallet", "IncomeView.qml"), parent),
      api_(api ? *api : ZRLiveHttpClient::sharedInstance()) {
    setTitle(QStringLiteral("我的收益"));
}

void ZRMyIncomeViewController::getData() {
    const auto user = ZRLiveLoginUser::loginUser();
    api_.getMyWallet(user ? user->memberid : QString(),
                     {.context = this,
                      .success = [this](const WalletSummary& wallet) { parseData(wallet); },
                      .failure =
                          [this](const ApiError&) {
                              ZRLiveTool::showTips(QStringLiteral("网络不给力稍后再试"));
                              // After a first load that fails, isopen_ is still empty, so the
                              // button reads "微信授权".
                              grtBottomView();
                          }});
}

void ZRMyIncomeViewController::parseData(const WalletSummary& wallet) {
    payHttpLabel_ = wallet.payurl;
    exchangeday_ = wallet.exchangeday;
    isopen_ = wallet.isopen;
    diamond_ = wallet_text::countText(wallet.diamond);
    diamondMonth_ = wallet_text::countText(wallet.diamondmonth);
    cash_ = wallet_text::cashText(wallet.totalcash);
    cashSmall_ = needsSmallFont(wallet.totalcash);
    cumulativeCash_ = wallet_text::cashText(wallet.overallcash);
    cumulativeCashSmall_ = needsSmallFont(wallet.overallcash);
    emit figuresChanged();
    // The figures are already out here; the row, the footer and the header keep what they had.
    if (!weChatInstalled())
        return;
    // Set before grtBottomView, whose layoutChanged is what tells the view about the new rows.
    rows_ = isopen_ == u"1" ? QStringList{QStringLiteral("提现记录")} : QStringList{};
    grtBottomView();
    updateTbHeadView();
}

void ZRMyIncomeViewController::grtBottomView() {
    footerBuilt_ = true;
    drawShown_ = weChatInstalled();
    drawTitle_ = isopen_ == u"1" ? QStringLiteral("提现") : QStringLiteral("微信授权");
    emit layoutChanged();
}

void ZRMyIncomeViewController::updateTbHeadView() {
    headerOpen_ = isopen_ == u"1";
    emit layoutChanged();
}

void ZRMyIncomeViewController::drawBth() {
    if (isopen_ == u"1") {
        if (navigationStack())
            navigationStack()->push(new ZRLiveCashModelViewController(exchangeday_, payHttpLabel_));
        return;
    }
    // The binding answers with its own tips; the opened account shows on the next appearance.
    ZRAdapter::sharedInstance().drawFromWithWeiXin();
}

void ZRMyIncomeViewController::exchangeBth() {
    if (navigationStack())
        navigationStack()->push(new ZRExchangeCoinViewController(&api_));
}

void ZRMyIncomeViewController::didSelectRow(int row) {
    if (row >= 0 && row < rows_.size() && navigationStack())
        navigationStack()->push(new ZRLiveTopupViewController(&api_));
}
