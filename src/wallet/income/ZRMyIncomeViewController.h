#pragma once

#include "api/WalletRecords.h"
#include "ui_kit/navigation/CKBaseViewController.h"

class ZRLiveHttpClient;

/// 我的收益: this month's diamonds and the diamond balance, and once the cash account is open its balance and the
/// cash earned in all. It leads to the exchange, to withdrawal (or first to the WeChat binding that opens the
/// account) and to the withdrawal records; it reloads on every appearance.
///
/// The lower area and the header follow a successful load only while WeChat is installed, as the binding needs it:
/// closed, the header is 168 high with no cash section, no rows and "微信授权"; open, 265.5 high with the cash
/// section, the row "提现记录" and "提现".
class ZRMyIncomeViewController : public CKBaseViewController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened by its route")
    Q_PROPERTY(QString diamondMonth READ diamondMonth NOTIFY figuresChanged)
    Q_PROPERTY(QString diamond READ diamond NOTIFY figuresChanged)
    Q_PROPERTY(QString cash READ cash NOTIFY figuresChanged)
    Q_PROPERTY(QString cumulativeCash READ cumulativeCash NOTIFY figuresChanged)
    Q_PROPERTY(bool cashSmall READ isCashSmall NOTIFY figuresChanged)
    Q_PROPERTY(bool cumulativeCashSmall READ isCumulativeCashSmall NOTIFY figuresChanged)
    Q_PROPERTY(bool headerOpen READ isHeaderOpen NOTIFY layoutChanged)
    Q_PROPERTY(double headerHeight READ headerHeight NOTIFY layoutChanged)
    Q_PROPERTY(QStringList rows READ rows NOTIFY layoutChanged)
    Q_PROPERTY(bool footerBuilt READ isFooterBuilt NOTIFY layoutChanged)
    Q_PROPERTY(bool drawShown READ isDrawShown NOTIFY layoutChanged)
    Q_PROPERTY(QString drawTitle READ drawTitle NOTIFY layoutChanged)

public:
    static constexpr double kClosedHeader = 168;
    static constexpr double kOpenHeader = 265.5;

    explicit ZRMyIncomeViewController(ZRLiveHttpClient* api = nullptr, QObject* parent = nullptr);

    QString diamondMonth() const { return diamondMonth_; }
    QString diamond() const { return diamond_; }
    QString cash() const { return cash_; }
    QString cumulativeCash() const { return cumulativeCash_; }
    bool isCashSmall() const { return cashSmall_; }
    bool isCumulativeCashSmall() const { return cumulativeCashSmall_; }
    bool isHeaderOpen() const { return headerOpen_; }
    double headerHeight() const { return headerOpen_ ? kOpenHeader : kClosedHeader; }
    QStringList rows() const { return rows_; }
    bool isFooterBuilt() const { return footerBuilt_; }
    bool isDrawShown() const { return drawShown_; }
    QString drawTitle() const { return drawTitle_; }
    QString isopen() const { return isopen_; }
    QString exchangeday() const { return exchangeday_; }

    Q_INVOKABLE void getData();
    /// "提现" or "微信授权".
    Q_INVOKABLE void drawBth();
    /// "兑换金币".
    Q_INVOKABLE void exchangeBth();
    /// A row: the withdrawal records.
    Q_INVOKABLE void didSelectRow(int row);

signals:
    void figuresChanged();
    void layoutChanged();

protected:
    void viewWillAppear() override { getData(); }

private:
    void parseData(const WalletSummary& wallet);
    void grtBottomView();
    void updateTbHeadView();

    ZRLiveHttpClient& api_;
    QString diamondMonth_ = QStringLiteral("0");
    QString diamond_ = QStringLiteral("0");
    QString cash_ = QStringLiteral("0");
    QString cumulativeCash_ = QStringLiteral("0");
    bool cashSmall_ = false;
    bool cumulativeCashSmall_ = false;
    QString isopen_;
    QString exchangeday_;
    QString payHttpLabel_;
    bool headerOpen_ = false;
    QStringList rows_;
    bool footerBuilt_ = false;
    bool drawShown_ = false;
    QString drawTitle_;
};
