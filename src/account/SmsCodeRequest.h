#pragma once

#include "platform/ZRLiveTimer.h"

#include <QObject>
#include <QQmlEngine>

class ZRLiveHttpClient;

/// The one SMS-code form of registration, reset and both phone bindings: area code, phone number, the code, and the
/// get-code button that counts down before another code may be asked for.
class SmsCodeRequest : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a screen")
    Q_PROPERTY(QString phone READ phone NOTIFY changed)
    Q_PROPERTY(QString code READ code NOTIFY changed)
    Q_PROPERTY(QString countryCode READ countryCode NOTIFY changed)
    Q_PROPERTY(QString areaText READ areaText NOTIFY changed)
    Q_PROPERTY(int secondsLeft READ secondsLeft NOTIFY changed)
    Q_PROPERTY(bool sendEnabled READ isSendEnabled NOTIFY changed)
    Q_PROPERTY(QString sendTitle READ sendTitle NOTIFY changed)

public:
    enum class Purpose { Register = 1, ResetPassword = 2 };
    static constexpr int kResendDelay = 60;
    static constexpr int kPhoneLength = 11;
    /// As many digits as the server's codes have.
    static constexpr int kCodeLength = 6;

    explicit SmsCodeRequest(Purpose purpose, QObject* parent = nullptr);

    QString phone() const { return phone_; }
    QString code() const { return code_; }
    QString countryCode() const { return countryCode_; }
    QString areaText() const { return QStringLiteral("+%1   %2").arg(countryCode_, country_); }
    int secondsLeft() const { return secondsLeft_; }
    bool isSendEnabled() const { return sendEnabled_; }
    QString sendTitle() const { return title_; }
    bool isCodeComplete() const { return code_.size() == kCodeLength; }

    /// Edits; false when refused (a twelfth digit, a seventh code character), which leaves everything as it was.
    Q_INVOKABLE bool setPhone(const QString& phone);
    Q_INVOKABLE bool setCode(const QString& code);
    void setArea(const QString& code, const QString& country);

    /// Asks for a code and counts down from 60; with an empty phone field only the tip.
    Q_INVOKABLE void send();
    /// Stops the countdown and offers "重新发送".
    void cancelTimer();
    /// Starts the countdown from `seconds`.
    void timerCountWithBeginIndex(int seconds);

    /// The screen went to the background or came back; the countdown goes on by the wall clock.
    void didBackground();
    void didActive();

signals:
    void changed();
    void busyChanged(bool busy);

private:
    void tick();

    const Purpose purpose_;
    QString phone_;
    QString code_;
    QString countryCode_ = QStringLiteral("86");
    QString country_ = QStringLiteral("中国");
    int secondsLeft_ = 0;
    int countdown_ = 0;
    bool sendEnabled_ = false;
    QString title_ = QStringLiteral("获取验证码");
    double beginTime_ = 0;
    ZRLiveTimer timer_;
};
