#include "ui_kit/prompts/Prompt.h"

#include "ui_kit/prompts/PromptCenter.h"

Prompt::Prompt(Options options, QObject* parent) : QObject(parent), options_(std::move(options)) {}

void Prompt::show() {
    if (PromptCenter::hasSharedInstance())
        PromptCenter::sharedInstance().enqueue(this);
    else
        deleteLater();
}

void Prompt::choose(int index) {
    if (done_ || index < 0 || index >= options_.buttons.size())
        return;
    // The prompt goes first, so that the answer may ask again.
    const auto pressed = options_.pressed;
    close();
    if (pressed)
        pressed(index);
}

void Prompt::pickRow(int row) {
    if (done_ || options_.kind != Kind::ListPicker)
        return;
    const QString title = options_.buttons.value(std::clamp(row, 0, std::max<int>(options_.buttons.size() - 1, 0)));
    const auto picked = options_.picked;
    close();
    if (picked)
        picked(title);
}

void Prompt::pickDate(const QDateTime& date) {
    if (done_ || options_.kind != Kind::DatePicker)
        return;
    const auto picked = options_.picked;
    close();
    if (picked)
        picked(QString::asprintf("%f", static_cast<double>(date.toMSecsSinceEpoch()) / 1000));
}

void Prompt::cancel() {
    if (done_)
        return;
    if (options_.cancelIndex >= 0)
        choose(options_.cancelIndex);
    else
        close();
}

void Prompt::close() {
    done_ = true;
    emit finished();
}
