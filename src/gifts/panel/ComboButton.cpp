/*
 * Runs the combo button on three timers that share its state: a countdown in 100 ms steps, a ring
 * that ends the combo, and a fold that hides the button afterwards. For a combo purchase the panel
 * calls show(), startTimer() and startRing(); finished() tells it that the fade is over.
 */
#include "gifts/panel/ComboButton.h"

ComboButton::ComboButton(QObject* parent) : QObject(parent) {}

void ComboButton::show() {
    fold_.invalidate();
    folding_ = false;
    shown_ = true;
    emit changed();
}

void ComboButton::dismiss() {
    shown_ = false;
    emit changed();
}

void ComboButton::startTimer() {
    fullCount_ = kFullCount;
    ++tapSerial_;
    emit changed();
    countdown_.startRepeating(kCountStep, [this] {
        // From 50, the fiftieth step finds 1, leaves 0 and stops the countdown, 5 s after the
        // start.
        const int before = fullCount_--;
        if (before <= 1)
            countdown_.invalidate();
        emit changed();
    });
}

void ComboButton::startRing() {
    // Only the end of the latest ring ends the combo.
    ++ringSerial_;
    fold_.invalidate();
    folding_ = false;
    emit changed();
    ring_.startOnce(kRing, [this] { ringEnded(); });
}

void ComboButton::ringEnded() {
    folding_ = true;
    emit changed();
    // The button folds for 350 ms, then fades for 300 ms; show() or startRing() in between
    // invalidates this timer, so an old combo can't hide a new one.
    fold_.startOnce(kFoldToFade, [this] {
        fold_.startOnce(kFade, [this] {
            folding_ = false;
            shown_ = false;
            emit changed();
            emit finished();
        });
    });
}

void ComboButton::updatePathItems(const QString& number) {
    if (number.isEmpty())
        return;
    const QStringList parts = number.split(',');
    if (parts.size() != 4)
        return;
    presets_ = parts;
    emit changed();
}

std::optional<qint64> ComboButton::presetAmount(int index) const {
    if (index < 0 || index >= presets_.size())
        return std::nullopt;
    bool ok = false;
    const qint64 amount = presets_.at(index).trimmed().toLongLong(&ok);
    if (!ok || amount < 1)
        return std::nullopt;
    return amount;
}

void ComboButton::showCountLabel(qint64 amount) {
    emit countFloated(QStringLiteral("+ %1").arg(amount));
}
