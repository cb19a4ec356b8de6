#pragma once

#include "account/SmsCodeRequest.h"
#include "ui_kit/navigation/CKBaseViewController.h"

class ZRLiveHttpClient;

/// 提现到支付宝: whole yuan up to today's withdrawable amount, the Alipay account, the holder's name and the SMS
/// code sent to the bound phone. The amount must be digits alone and above 0; the order carries it in fen. One order
/// is out at a time, and the server has the last word on the minimum and the limits.
class ZRLiveCashAlipayViewController : public CKBaseViewController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened by the withdrawal choice")
    Q_PROPERTY(QString totalCashString READ totalCashString CONSTANT)
    Q_PROPERTY(QString mobile READ mobile CONSTANT)
    Q_PROPERTY(QString amount READ amount NOTIFY changed)
    Q_PROPERTY(bool codeEnabled READ isCodeEnabled NOTIFY changed)
    Q_PROPERTY(QString codeTitle READ codeTitle NOTIFY changed)
    Q_PROPERTY(bool submitEnabled READ isSubmitEnabled NOTIFY changed)
    Q_PROPERTY(int contentOffset READ contentOffset NOTIFY changed)

public:
    enum class Field { Amount = 0, Account = 1, Name = 2, Code = 3 };
    Q_ENUM(Field)

    explicit ZRLiveCashAlipayViewController(QString totalCashString, ZRLiveHttpClient* api = nullptr,
                                            QObject* parent = nullptr);

    QString totalCashString() const { return totalCashString_; }
    QString mobile() const;
    QString amount() const { return texts_[0]; }
    QString text(Field field) const { return texts_[static_cast<int>(field)]; }
    bool isCodeEnabled() const { return codeRuleMet_ && sms_.isSendEnabled(); }
    QString codeTitle() const { return sms_.sendTitle(); }
    bool isSubmitEnabled() const { return submitEnabled_ && !submitting_; }
    int contentOffset() const { return contentOffset_; }
    SmsCodeRequest& sms() { return sms_; }

    /// A field's text changes to `text`; the rules read the texts before the change.
    Q_INVOKABLE void textChanging(Field field, const QString& text);
    Q_INVOKABLE void textFieldDidBeginEditing(Field field);
    Q_INVOKABLE void verificationBtnTag();
    Q_INVOKABLE void cashAlipayBtnTag();

signals:
    void changed();

private:
    void refuseAmount(const QString& tip);

    ZRLiveHttpClient& api_;
    const QString totalCashString_;
    SmsCodeRequest sms_;
    QString texts_[4];
    bool codeRuleMet_ = false;
    bool submitEnabled_ = false;
    bool submitting_ = false;
    int contentOffset_ = 0;
};
