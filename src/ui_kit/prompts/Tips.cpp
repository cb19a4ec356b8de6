#include "ui_kit/prompts/Tips.h"

Tips* Tips::create(QQmlEngine*, QJSEngine*) {
    QJSEngine::setObjectOwnership(&sharedInstance(), QJSEngine::CppOwnership);
    return &sharedInstance();
}

void Tips::showTips(const QString& text, std::chrono::milliseconds duration) {
    if (hasSharedInstance())
        sharedInstance().show(text, duration);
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
