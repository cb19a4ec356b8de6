#include "ui_kit/prompts/Tips.h"

#include "shell/ZRLiveNotificationCenter.h"

Tips::Tips() {
    connect(&ZRLiveNotificationCenter::sharedInstance(), &ZRLiveNotificationCenter::tipRequested, this, &Tips::show);
}

void Tips::show(const QString& text, std::chrono::milliseconds duration) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return;
    text_ = trimmed;
    timer_.startOnce(std::max(duration, std::chrono::milliseconds(500)), [this] { hide(); });
    emit changed();
}

void Tips::hide() {
    timer_.invalidate();
    if (text_.isEmpty())
        return;
    text_.clear();
    emit changed();
}
