#pragma once

#include "account/SmsCodeScreen.h"

#include <functional>

/// Binds a first phone number ("绑定手机") or replaces the bound one ("更换手机号"); a binding also lets the account
/// go live.
class ZRBindIngPhoneViewController : public SmsCodeScreen {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Pushed by the screens that need a phone")
    Q_PROPERTY(bool rebind READ isRebind CONSTANT)
    Q_PROPERTY(bool showsRebindHint READ showsRebindHint CONSTANT)

public:
    /// "0": back to the opener; "1": on to the withdrawal; none: stay.
    explicit ZRBindIngPhoneViewController(QString type = {}, QString totalCash = {});

    bool isRebind() const { return rebind_; }
    bool showsRebindHint() const;
    /// Told after a binding that returns to the opener.
    void setUpdated(std::function<void()> updated) { updated_ = std::move(updated); }
    /// Where a binding for a withdrawal goes on to, with the cash text.
    void setWithdrawal(std::function<CKBaseViewController*(const QString& totalCash)> next) {
        withdrawal_ = std::move(next);
    }
    void registerAction() override;

protected:
    ZRBindIngPhoneViewController(bool rebind, QString type, QString totalCash);

private:
    void updateConfirm();
    void bound();

    const bool rebind_;
    const QString type_;
    const QString totalCash_;
    std::function<void()> updated_;
    std::function<CKBaseViewController*(const QString&)> withdrawal_;
};

class ZRReBindPhoneViewController : public ZRBindIngPhoneViewController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Pushed by the settings")

public:
    ZRReBindPhoneViewController() : ZRBindIngPhoneViewController(true, "0", {}) {}
};
