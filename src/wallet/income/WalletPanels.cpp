/*
 * Closes a panel at its first answer and reports it after the fade.
 */
#include "wallet/income/WalletPanels.h"

#include "platform/ZRLiveTimer.h"

void WalletPanel::showAtView() {
    shown_ = true;
    emit changed();
}

void WalletPanel::dismiss() {
    answer(0, true);
}

void WalletPanel::answer(int tag, bool silent) {
    if (answered_)
        return;
    answered_ = true;
    shown_ = false;
    emit changed();
    // The block runs before closed(), where a listener may drop the panel. Tag 1002 answers 2.
    ZRLiveTimer::after(kFade, this, [this, tag, silent] {
        if (!silent && dismissMoreBlock_)
            dismissMoreBlock_(tag - kTagBase);
        emit closed();
    });
}
