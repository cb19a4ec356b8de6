#pragma once

#include "ui_kit/navigation/CKBaseViewController.h"

/// 提现: the choice between withdrawing to WeChat (binding the WeChat account, after the camera check) and to
/// Alipay (the form, or first the phone binding that then opens it), with the official account's hint.
class ZRLiveCashModelViewController : public CKBaseViewController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened by the income page")
    Q_PROPERTY(QString officialAccount READ officialAccount CONSTANT)

public:
    /// The official account's name as the hint shows it, and the text that finds it in WeChat's search.
    static constexpr auto kOfficialAccount = "澄屿台";
    static constexpr auto kOfficialAccountSearch = "chengyutai";

    /// `totalCash` is what may be withdrawn today, in yuan, as the income page has it.
    explicit ZRLiveCashModelViewController(QString totalCash, QString payHttpLabel = {}, QObject* parent = nullptr);

    QString totalCash() const { return totalCash_; }
    static QString officialAccount() { return QString::fromUtf8(kOfficialAccount); }

    Q_INVOKABLE void cashWeiXinBtnTag();
    Q_INVOKABLE void cashAlipayBtnTag();
    Q_INVOKABLE void tapView();

private:
    void cameOkCashWeiXinBtnTag();

    const QString totalCash_;
    const QString payHttpLabel_;
};
