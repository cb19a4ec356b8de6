#pragma once

#include "api/WalletRecords.h"
#include "ui_kit/lists/PagedListModel.h"
#include "ui_kit/navigation/CKBaseViewController.h"
#include "wallet/income/WalletPanels.h"

#include <QPointer>

class ZRLiveHttpClient;

/// 兑换: the diamond balance and the server's exchange items (so many coins for so many diamonds). A tap asks on
/// the confirm panel, then sends the exchange and shows its outcome on the result panel, whose "再试一次" sends the
/// same exchange again. One exchange is in flight at a time, and one panel is up at a time.
///
/// | state      | entered by                     | left by                                         |
/// |------------|--------------------------------|-------------------------------------------------|
/// | idle       | opening; a panel closed        | a tap on an item: confirming                    |
/// | confirming | the tap (list off)             | "取消": idle; "确定": exchanging                 |
/// | exchanging | "确定" or "再试一次" (overlay)   | the reply: result                               |
/// | result     | the reply                      | "完成" or "取消": idle; "再试一次": exchanging    |
class ZRExchangeCoinViewController : public CKBaseViewController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened by the income page")
    Q_PROPERTY(QString balance READ balance NOTIFY balanceChanged)
    Q_PROPERTY(PagedListModel* items READ items CONSTANT)
    Q_PROPERTY(bool busy READ isBusy NOTIFY busyChanged)
    Q_PROPERTY(bool tableEnabled READ isTableEnabled NOTIFY busyChanged)
    Q_PROPERTY(ZRSystemWarnView* confirmPanel READ confirmPanel NOTIFY panelsChanged)
    Q_PROPERTY(ZRPaySuccessOrFailView* resultPanel READ resultPanel NOTIFY panelsChanged)

public:
    explicit ZRExchangeCoinViewController(ZRLiveHttpClient* api = nullptr, QObject* parent = nullptr);

    QString balance() const { return balance_; }
    PagedListModel* items() { return &items_; }
    bool isBusy() const { return busy_; }
    bool isTableEnabled() const { return tableEnabled_; }
    ZRSystemWarnView* confirmPanel() const { return confirm_; }
    ZRPaySuccessOrFailView* resultPanel() const { return result_; }

    /// A tap on an item.
    Q_INVOKABLE void didSelectRow(int row);

signals:
    void balanceChanged();
    void busyChanged();
    void panelsChanged();

private:
    void selectCellIndexRow(int row);
    void doOperationAt(int value, int row);
    void showResult(const QString& notes, const QString& msg, bool success, int row);
    void setBusy(bool busy);

    ZRLiveHttpClient& api_;
    PagedListModel items_;
    QList<ZRPayProductModel> records_;
    QString balance_;
    bool busy_ = false;
    bool tableEnabled_ = true;
    QPointer<ZRSystemWarnView> confirm_;
    QPointer<ZRPaySuccessOrFailView> result_;
};
