#pragma once

#include "ui_kit/navigation/CKBaseViewController.h"

#include <QList>
#include <QPointer>

#include <optional>

/// The screens of one navigation: it owns them, decides which one is on top and tells each when it appears and
/// disappears. A NavigationView mirrors it on screen and reports when its transitions end; without one (in tests,
/// or unanimated) every change completes at once.
class NavigationStack : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made in C++")
    Q_PROPERTY(int depth READ depth NOTIFY changed)
    Q_PROPERTY(CKBaseViewController* top READ top NOTIFY changed)
    Q_PROPERTY(QList<CKBaseViewController*> controllers READ controllers NOTIFY changed)
    Q_PROPERTY(bool shown READ isShown NOTIFY shownChanged)
    Q_PROPERTY(bool presented READ isPresented CONSTANT)
    Q_PROPERTY(bool mirrored READ isMirrored WRITE setMirrored NOTIFY mirroredChanged)

public:
    explicit NavigationStack(QObject* parent = nullptr) : NavigationStack(nullptr, parent) {}
    /// A stack that starts with its root screen, which it takes.
    explicit NavigationStack(CKBaseViewController* root, QObject* parent = nullptr, bool presented = false);
    ~NavigationStack() override;

    int depth() const { return static_cast<int>(controllers_.size()); }
    CKBaseViewController* top() const { return controllers_.isEmpty() ? nullptr : controllers_.last(); }
    CKBaseViewController* root() const { return controllers_.isEmpty() ? nullptr : controllers_.first(); }
    QList<CKBaseViewController*> controllers() const { return controllers_; }
    /// Shown stacks let their top screen appear: the current tab's, or the top presented one.
    bool isShown() const { return shown_; }
    void setShown(bool shown);
    bool isPresented() const { return presented_; }
    bool isMirrored() const { return mirrored_; }
    void setMirrored(bool mirrored);

    /// Takes the screen and puts it on top. A screen already on a stack is left where it is.
    void push(CKBaseViewController* controller, bool animated = true);
    /// Removes the top screen unless it is the root; false when there was nothing to pop.
    Q_INVOKABLE bool pop(bool animated = true);
    /// Pops every screen above the given one, which must be on this stack.
    void popTo(CKBaseViewController* controller, bool animated = true);
    Q_INVOKABLE void popToRoot(bool animated = true);
    /// Replaces all screens, as a root switch does; those that are not kept are released.
    void setControllers(const QList<CKBaseViewController*>& controllers, bool animated = false);
    /// Asks whoever presented this stack to close it.
    void requestDismiss(bool animated = true) { emit dismissRequested(animated); }

    /// Called by the mirror when its current transition has ended.
    Q_INVOKABLE void transitionFinished();

signals:
    void changed();
    void shownChanged();
    void mirroredChanged();
    void dismissRequested(bool animated);
    /// For the mirror: one screen was put on top.
    void pushed(CKBaseViewController* controller, bool animated);
    /// For the mirror: screens were taken off until the given depth remains.
    void popped(int depth, bool animated);
    /// For the mirror: all screens were replaced.
    void reset(bool animated);

private:
    struct Transition {
        QPointer<CKBaseViewController> from;
        QPointer<CKBaseViewController> to;
        QList<QPointer<CKBaseViewController>> released;
    };

    void adopt(CKBaseViewController* controller);
    void begin(CKBaseViewController* from, const QList<CKBaseViewController*>& released, bool animated);

    QList<CKBaseViewController*> controllers_;
    std::optional<Transition> transition_;
    bool shown_ = false;
    bool presented_ = false;
    bool mirrored_ = false;
};
