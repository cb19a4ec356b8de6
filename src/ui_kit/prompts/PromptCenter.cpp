#include "ui_kit/prompts/PromptCenter.h"

PromptCenter::~PromptCenter() {
    qDeleteAll(queue_);
}

void PromptCenter::enqueue(Prompt* prompt) {
    if (!prompt || queue_.contains(prompt))
        return;
    prompt->setParent(this);
    QJSEngine::setObjectOwnership(prompt, QJSEngine::CppOwnership);
    connect(prompt, &Prompt::finished, this, [this, prompt] { finished(prompt); });
    queue_.append(prompt);
    if (queue_.size() == 1)
        emit currentChanged();
}

void PromptCenter::finished(Prompt* prompt) {
    const bool wasCurrent = current() == prompt;
    queue_.removeOne(prompt);
    prompt->deleteLater();
    if (wasCurrent)
        emit currentChanged();
}

namespace Alerts {

void showAlertWithMessage(const QString& message, std::function<void(int)> block, const QStringList& buttons) {
    showAlertWithTitle({}, message, std::move(block), buttons);
}

void showAlertWithTitle(const QString& title, const QString& message, std::function<void(int)> block,
                        const QStringList& buttons) {
    (new Prompt({.kind = Prompt::Kind::Alert,
                 .title = title,
                 .message = message,
                 .buttons = buttons.isEmpty() ? QStringList{QStringLiteral("确定")} : buttons,
                 .pressed = std::move(block)}))
        ->show();
}

Prompt* actionSheetWithBlock(std::function<void(int)> block, const QStringList& buttons) {
    const QString cancel = QStringLiteral("取消");
    QStringList rows;
    for (const QString& button : buttons)
        if (button != cancel)
            rows << button;
    rows << cancel;
    return new Prompt({.kind = Prompt::Kind::ActionSheet,
                       .title = QStringLiteral("操作"),
                       .buttons = rows,
                       .cancelIndex = static_cast<int>(rows.size()) - 1,
                       .pressed = std::move(block)});
}

} // namespace Alerts
