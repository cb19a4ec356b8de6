/*
 * Backs four withdrawal screens: a form, a page of rules, a result and a list of records. The
 * rules screen does the most: its constructor picks the title, gathers hosts and session
 * parameter, and has pageAddress() build the address once, which openPage() later opens. The other
 * three set a title and pass a button on, or fill a list with fixed rows.
 */
#include "wallet/withdrawal/DrawScreens.h"

#include "account/ZRAdapter.h"
#include "api/ZRLiveHttpClient.h"
#include "api/ZRLiveLoginUser.h"
#include "shell/ZRLiveAppEnvironment.h"
#include "ui_kit/navigation/NavigationStack.h"

#include <QUrlQuery>

ZRPayDrawViewController::ZRPayDrawViewController(QObject* parent)
    : CKBaseViewController(viewIn("Chengyutai.Wallet", "PayDrawView.qml"), parent) {
    setTitle(QStringLiteral("提现"));
}

void ZRPayDrawViewController::drawBth() {
    ZRAdapter::sharedInstance().drawFromWithWeiXin();
}

ZRDrawRuleViewController::ZRDrawRuleViewController(quint64 type, const QString& webHttp, QStringList productHosts,
                                                   QObject* parent)
    : CKBaseViewController(viewIn("Chengyutai.Wallet", "DrawRuleView.qml"), parent) {
    // A type other than these two leaves the title unset.
    if (type == static_cast<quint64>(Type::TreasureBox))
        setTitle(QStringLiteral("宝箱规则说明"));
    else if (type == static_cast<quint64>(Type::Questions))
        setTitle(QStringLiteral("常见问题"));
    // Hosts given by the caller win; the API and payment servers' hosts are used only for an empty
    // list.
    if (productHosts.isEmpty() && ZRLiveAppEnvironment::hasSharedInstance()) {
        const auto& environment = ZRLiveAppEnvironment::sharedInstance();
        productHosts = {environment.getAPIBaseUrl().host(), environment.getPayBaseUrl().host()};
    }
    // Stays empty without a login or a client, and pageAddress() then leaves the query as it is.
    QString secdata;
    const auto user = ZRLiveLoginUser::loginUser();
    if (user && ZRLiveHttpClient::hasSharedInstance())
        secdata = ZRLiveHttpClient::sharedInstance().secdataFor(user->memberid.toLongLong());
    address_ = pageAddress(webHttp, productHosts, secdata);
}

QUrl ZRDrawRuleViewController::pageAddress(const QString& webHttp, const QStringList& productHosts,
                                           const QString& secdata) {
    // Strict parsing refuses a malformed address instead of repairing it. A relative address, one
    // without a host or one with another scheme, such as "file:", also gives an empty URL.
    QUrl url(webHttp, QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != u"http" && url.scheme() != u"https") || url.host().isEmpty())
        return {};
    const QString host = url.host().toLower();
    // Matches the host itself or a subdomain: for "example.com", "m.example.com" passes and
    // "myexample.com" does not, because the dot is part of the suffix. Empty entries are skipped,
    // since their suffix would be a bare dot, which a host written "example.org." ends with.
    const bool ours = std::any_of(productHosts.cbegin(), productHosts.cend(), [&](const QString& product) {
        return !product.isEmpty() && (host == product.toLower() || host.endsWith('.' + product.toLower()));
    });
    if (ours && !secdata.isEmpty()) {
        // Already percent-encoded: a "+" stays "%2B", which no server reads as a space.
        QUrlQuery query(url);
        // The address's own items are kept: "?a=1" still has a, with secdata after it.
        query.addQueryItem(QStringLiteral("secdata"), secdata);
        url.setQuery(query.query(QUrl::FullyEncoded), QUrl::StrictMode);
    }
    return url;
}

void ZRDrawRuleViewController::openPage() {
    // An address that pageAddress() refused is empty, so the call does nothing.
    if (address_.isValid() && !address_.isEmpty())
        ZRLiveAppEnvironment::sharedInstance().open(route::WebPage{address_});
}

ZRDrawSuccessOrFailViewController::ZRDrawSuccessOrFailViewController(bool isSuccess, QObject* parent)
    : CKBaseViewController(viewIn("Chengyutai.Wallet", "DrawResultView.qml"), parent), success_(isSuccess) {
    setTitle(isSuccess ? QStringLiteral("成功") : QStringLiteral("失败"));
}

void ZRDrawSuccessOrFailViewController::finishBth() {
    if (navigationStack())
        navigationStack()->pop();
}

ZRDrawRecordViewController::ZRDrawRecordViewController(QObject* parent)
    : CKBaseViewController(viewIn("Chengyutai.Wallet", "DrawRecordView.qml"), parent),
      records_({.basePageIndex = 1, .pullToRefresh = true, .loadMore = true, .emptyText = QString()}, this) {
    setTitle(QStringLiteral("提现记录"));
    // The model was given this screen as its delegate and gets its rows from
    // pagedTableLoadDataAt().
    records_.loadInitialData();
}

void ZRDrawRecordViewController::pagedTableLoadDataAt(const PageRequest& request) {
    // The loader asks for nothing; the rows are the design's samples.
    QVariantList rows;
    // Goes with basePageIndex = 1 in the constructor: page 1 gets the six rows of kSampleRows,
    // page 2 an empty list with a count of 0.
    if (request.page() == 1)
        for (int i = 0; i < kSampleRows; ++i)
            rows << QVariantMap{{"coins", QStringLiteral("2000金币")},
                                {"time", QStringLiteral("2016年1月1日 14：39")},
                                {"money", QStringLiteral("2000元")}};
    request.deliver(rows, static_cast<int>(rows.size()));
}
