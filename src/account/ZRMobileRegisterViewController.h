/*
 * Declares one screen for two jobs: the `Type` given at construction decides the texts, the
 * purpose of the SMS code and the request that `registerAction` sends.
 */
#pragma once

#include "account/SmsCodeScreen.h"

/// Registration by phone (type 1) and password reset (type 2): area code, phone, SMS code and password.
class ZRMobileRegisterViewController : public SmsCodeScreen {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Pushed by the sign-in screen")
    Q_PROPERTY(int type READ type CONSTANT)
    Q_PROPERTY(QString password READ password NOTIFY confirmChanged)
    Q_PROPERTY(QString confirmTitle READ confirmTitle CONSTANT)
    Q_PROPERTY(QString passwordPlaceholder READ passwordPlaceholder CONSTANT)

public:
    enum Type { Register = 1, ResetPassword = 2 };
    Q_ENUM(Type)

    explicit ZRMobileRegisterViewController(Type type);

    int type() const { return type_; }
    QString password() const { return password_; }
    QString confirmTitle() const;
    QString passwordPlaceholder() const;
    Q_INVOKABLE void setPassword(const QString& password);
    void registerAction() override;

private:
    void updateConfirm();
    void succeeded(const struct SignInReply& reply);

    // Never changes after construction, which is why `type`, `confirmTitle` and
    // `passwordPlaceholder` can be CONSTANT properties without a change signal.
    const Type type_;
    QString password_;
};
