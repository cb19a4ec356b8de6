/*
 * Keeps the phone number and code being typed, requests an SMS code and runs the resend countdown.
 * Sending starts the countdown before the server answers; a failure cancels it so that the user
 * can retry at once, while a success lets it run. Going to the background replaces the running
 * timer with a timestamp, from which the return works out the seconds left.
 */
#include "account/SmsCodeRequest.h"

#include "account/AccountTips.h"
#include "api/ZRLiveHttpClient.h"

SmsCodeRequest::SmsCodeRequest(Purpose purpose, QObject* parent) : QObject(parent), purpose_(purpose) {}

bool SmsCodeRequest::setPhone(const QString& phone) {
    if (phone.size() > kPhoneLength)
        return false;
    phone_ = phone;
    // A phone edit during a countdown enables the button until the next tick.
    sendEnabled_ = !phone_.isEmpty();
    emit changed();
    return true;
}

bool SmsCodeRequest::setCode(const QString& code) {
    if (code.size() > kCodeLength)
        return false;
    code_ = code;
    emit changed();
    return true;
}

void SmsCodeRequest::setArea(const QString& code, const QString& country) {
    countryCode_ = code;
    country_ = country;
    emit changed();
}

void SmsCodeRequest::send() {
    if (phone_.isEmpty()) {
        account::tip(QStringLiteral("手机号不能为空"));
        return;
    }
    // Refuses a second request during the countdown while the button is disabled.
    if (secondsLeft_ > 0 && !sendEnabled_)
        return;
    emit busyChanged(true);
    timerCountWithBeginIndex(kResendDelay);
    ZRLiveHttpClient::sharedInstance().sendSMS(phone_, static_cast<int>(purpose_), countryCode_,
                                               {.context = this,
                                                .success =
                                                    [this](const QString& msg) {
                                                        emit busyChanged(false);
                                                        if (!msg.isEmpty())
                                                            account::tip(msg, std::chrono::seconds(2));
                                                    },
                                                .failure =
                                                    [this](const ApiError& error) {
                                                        cancelTimer();
                                                        emit busyChanged(false);
                                                        account::tipForFailure(error);
                                                    }});
}

void SmsCodeRequest::timerCountWithBeginIndex(int seconds) {
    countdown_ = seconds;
    // The first tick runs at once, so 60 is shown without a second's delay. With 0 that tick
    // already resets the button, secondsLeft_ is 0 and no timer starts.
    tick();
    if (secondsLeft_ > 0)
        timer_.startRepeating(std::chrono::seconds(1), [this] { tick(); });
}

void SmsCodeRequest::tick() {
    sendEnabled_ = false;
    // The shown value is taken before the decrement: from 60 the button shows 60 down to 1, and
    // the tick that finds 0 resets it.
    secondsLeft_ = countdown_;
    title_ = QStringLiteral("%1秒后重发").arg(countdown_);
    if (countdown_ <= 0) {
        cancelTimer();
        return;
    }
    --countdown_;
    emit changed();
}

void SmsCodeRequest::cancelTimer() {
    timer_.invalidate();
    countdown_ = 0;
    secondsLeft_ = 0;
    // Dropping the timestamp matters when a request fails in the background: didActive() then
    // finds nothing to resume.
    beginTime_ = 0;
    title_ = QStringLiteral("重新发送");
    sendEnabled_ = true;
    emit changed();
}

void SmsCodeRequest::didBackground() {
    // Without a running countdown no timestamp is taken, and didActive() returns early.
    if (!timer_.isValid())
        return;
    beginTime_ = Clock::sharedInstance().secondsSince1970();
    timer_.invalidate();
}

void SmsCodeRequest::didActive() {
    if (beginTime_ <= 0 || secondsLeft_ < 1)
        return;
    // From what the button showed when the application left: 50 shown and 20 s away leave 30.
    const int remaining = static_cast<int>(secondsLeft_ - (Clock::sharedInstance().secondsSince1970() - beginTime_));
    beginTime_ = 0;
    if (remaining >= 1)
        timerCountWithBeginIndex(remaining);
    else
        cancelTimer();
}
