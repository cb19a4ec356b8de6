#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>

#include <chrono>
#include <functional>

/// A modal panel of the coin exchange: a box over a dimmed window that only its buttons close. It answers at most
/// once: the first tap closes it and its buttons take no more, and the answer comes once it has faded out.
class WalletPanel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the exchange")
    Q_PROPERTY(bool shown READ isShown NOTIFY changed)
    Q_PROPERTY(bool answered READ isAnswered NOTIFY changed)

public:
    static constexpr std::chrono::milliseconds kFade{300};
    /// The button tags; a callback gets the tag less 1000.
    static constexpr int kTagBase = 1000;

    using QObject::QObject;

    bool isShown() const { return shown_; }
    bool isAnswered() const { return answered_; }
    /// Called with the pressed button's value after the panel has closed; may be empty.
    void setDismissMoreBlock(std::function<void(int)> block) { dismissMoreBlock_ = std::move(block); }
    void showAtView();
    /// Closes without an answer.
    Q_INVOKABLE void dismiss();

signals:
    void changed();
    /// The panel has faded out and may go.
    void closed();

protected:
    /// Closes, and answers the value once it has faded out unless `silent`.
    void answer(int tag, bool silent);

private:
    std::function<void(int)> dismissMoreBlock_;
    bool shown_ = false;
    bool answered_ = false;
};

/// "确定用钻石兑换金币？" with "取消" (1) and "确定" (2).
class ZRSystemWarnView : public WalletPanel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the exchange")

public:
    static constexpr int kCancel = 1001;
    static constexpr int kConfirm = 1002;

    using WalletPanel::WalletPanel;
    Q_INVOKABLE void finishButtonTag(int tag) { answer(tag, false); }
};

/// The outcome of an exchange: in success mode "完成" only closes it; in failure mode "取消" closes it and
/// "再试一次" answers 1.
class ZRPaySuccessOrFailView : public WalletPanel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the exchange")
    Q_PROPERTY(bool success READ isSuccess CONSTANT)
    Q_PROPERTY(QString notes READ notes CONSTANT)
    Q_PROPERTY(QString msg READ msg CONSTANT)

public:
    static constexpr int kRetry = 1001;

    ZRPaySuccessOrFailView(QString notes, QString msg, bool success, QObject* parent = nullptr)
        : WalletPanel(parent), notes_(std::move(notes)), msg_(std::move(msg)), success_(success) {}

    bool isSuccess() const { return success_; }
    QString notes() const { return notes_; }
    QString msg() const { return msg_; }
    /// "完成", or "再试一次" in failure mode.
    Q_INVOKABLE void finishButtonTag(int tag) { answer(tag, success_); }
    Q_INVOKABLE void cancelButtonTag() { answer(0, true); }

private:
    const QString notes_;
    const QString msg_;
    const bool success_;
};
