#pragma once

#include "account/SmsCodeRequest.h"
#include "ui_kit/navigation/CKBaseViewController.h"

/// What the screens with the SMS-code form share: the form, the busy overlay and the area-code picker.
class SmsCodeScreen : public CKBaseViewController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A base of screens")
    Q_PROPERTY(SmsCodeRequest* sms READ sms CONSTANT)
    Q_PROPERTY(bool busy READ isBusy NOTIFY busyChanged)
    Q_PROPERTY(bool confirmEnabled READ isConfirmEnabled NOTIFY confirmChanged)

public:
    SmsCodeScreen(QUrl view, SmsCodeRequest::Purpose purpose);

    SmsCodeRequest* sms() { return &sms_; }
    bool isBusy() const { return busy_; }
    bool isConfirmEnabled() const { return confirmEnabled_; }

    /// Presents the area-code picker; the chosen row fills the form.
    Q_INVOKABLE void selectAreButTag();
    /// The confirm button.
    Q_INVOKABLE virtual void registerAction() = 0;

signals:
    void busyChanged();
    void confirmChanged();

protected:
    void setBusy(bool busy);
    void setConfirmEnabled(bool enabled);

    SmsCodeRequest sms_;

private:
    bool busy_ = false;
    bool confirmEnabled_ = false;
};
