#include "wallet/withdrawal/ZRLiveTopupViewController.h"

#include "api/ZRLiveHttpClient.h"
#include "api/ZRLiveLoginUser.h"
#include "shell/ZRLiveTool.h"

ZRLiveTopupViewController::ZRLiveTopupViewController(ZRLiveHttpClient* api, QObject* parent)
    : CKBaseViewController(viewIn("Chengyutai.Wallet", "TopupView.qml"), parent),
      api_(api ? *api : ZRLiveHttpClient::sharedInstance()),
      records_({.basePageIndex = 0,
                .baseCountPerPage = kPageSize,
                .pullToRefresh = false,
                .loadMore = false,
                .emptyText = QStringLiteral("还没有任何提现记录"),
                .emptyImage = QStringLiteral("ZRLiveTopupDefault")},
               [this](const PageRequest& request) {
                   const auto user = ZRLiveLoginUser::loginUser();
                   api_.getTopupHistory(user ? user->memberid : QString(), request.page(), kPageSize,
                                        {.context = this,
                                         .success =
                                             [this, request](const QList<ZRLiveTopupModel>& list) {
                                                 QVariantList rows;
                                                 for (const ZRLiveTopupModel& record : list)
                                                     rows << QVariantMap{
                                                         {"amount", QStringLiteral("提现%1元").arg(record.money)},
                                                         {"date", record.date},
                                                         {"state", record.msg}};
                                                 request.deliver(rows, static_cast<int>(rows.size()));
                                                 answered_ = true;
                                                 emit stateChanged();
                                             },
                                         .failure =
                                             [request](const ApiError&) {
                                                 ZRLiveTool::showTips(QStringLiteral("网络不给力稍后再试"));
                                                 request.fail(QString());
                                             }});
               }) {
    setTitle(QStringLiteral("提现记录"));
    records_.loadInitialData();
}
