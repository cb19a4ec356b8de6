#pragma once

#include "platform/Service.h"
#include "ui_kit/prompts/Prompt.h"

#include <QList>
#include <QObject>
#include <QQmlEngine>

/// Shows the prompts of the whole application one after the other, each with its own answer.
class PromptCenter : public QObject, public Service<PromptCenter> {
    Q_OBJECT
    Q_PROPERTY(Prompt* current READ current NOTIFY currentChanged)

public:
    PromptCenter() = default;
    ~PromptCenter() override;

    Prompt* current() const { return queue_.isEmpty() ? nullptr : queue_.first(); }
    int pending() const { return static_cast<int>(queue_.size()); }
    /// Takes the prompt; it is shown once those before it are answered.
    void enqueue(Prompt* prompt);

signals:
    void currentChanged();

private:
    void finished(Prompt* prompt);

    QList<Prompt*> queue_;
};

/// The application's alerts and its short action sheet.
namespace Alerts {

/// An alert without a title; the callback gets the pressed button's index, 0 for the first.
void showAlertWithMessage(const QString& message, std::function<void(int)> block, const QStringList& buttons);
void showAlertWithTitle(const QString& title, const QString& message, std::function<void(int)> block,
                        const QStringList& buttons);
/// An action sheet titled "操作" with the buttons and "取消" last (a given "取消" is left out); the callback gets
/// the index in display order, the cancel button last. Shown with show().
Prompt* actionSheetWithBlock(std::function<void(int)> block, const QStringList& buttons);

} // namespace Alerts
