#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlEngine>

/// Who may take the room's lock and close buttons out of reach. While a bottom overlay covers the room (the follow
/// prompt, a user card, a red envelope) it keeps a hold: the lock button then lies beneath the overlay and the close
/// button is disabled, so nothing in front can be closed away together with the room. The buttons come back when the
/// last hold goes. The stack belongs to one live visit: paging away drops every hold with it.
class OverlayStack : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a live visit")
    Q_PROPERTY(bool held READ held NOTIFY changed)

public:
    /// One overlay's claim on the buttons; releasing it, or destroying it, gives them back once no other is held.
    class Hold {
    public:
        Hold() = default;
        Hold(Hold&& other) noexcept : stack_(std::exchange(other.stack_, nullptr)) {}
        Hold& operator=(Hold&& other) noexcept;
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
        ~Hold() { release(); }

        bool isHeld() const { return !stack_.isNull(); }
        void release();

    private:
        friend class OverlayStack;
        explicit Hold(OverlayStack* stack) : stack_(stack) {}
        QPointer<OverlayStack> stack_;
    };

    using QObject::QObject;

    [[nodiscard]] Hold hold();
    /// True while any overlay holds the buttons: the lock button lies beneath, the close button is disabled.
    bool held() const { return holds_ > 0; }

signals:
    void changed();

private:
    void released();

    int holds_ = 0;
};
