/*
 * Connects the SMS form to its screen: the form's requests drive the busy overlay, and the area
 * picker's choice goes back into the form.
 */
#include "account/SmsCodeScreen.h"

#include "account/ZRLiveSelectMobileAreaViewController.h"
#include "ui_kit/navigation/Navigator.h"

SmsCodeScreen::SmsCodeScreen(QUrl view, SmsCodeRequest::Purpose purpose)
    : CKBaseViewController(std::move(view)), sms_(purpose) {
    connect(&sms_, &SmsCodeRequest::busyChanged, this, &SmsCodeScreen::setBusy);
}

void SmsCodeScreen::selectAreButTag() {
    // The picker's callback holds the screen weakly, so a choice made after the screen is gone is
    // ignored.
    QPointer<SmsCodeScreen> screen(this);
    Navigator::sharedInstance().present(new ZRLiveSelectMobileAreaViewController([screen](const AreaCodeRow& row) {
        if (screen)
            screen->sms_.setArea(row.code, row.country);
    }));
}

void SmsCodeScreen::setBusy(bool busy) {
    if (busy == busy_)
        return;
    busy_ = busy;
    emit busyChanged();
}

void SmsCodeScreen::setConfirmEnabled(bool enabled) {
    // Signals only a real change, so callers may set the same value repeatedly.
    if (enabled == confirmEnabled_)
        return;
    confirmEnabled_ = enabled;
    emit confirmChanged();
}
