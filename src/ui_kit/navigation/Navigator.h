#pragma once

#include "platform/Service.h"
#include "ui_kit/navigation/NavigationStack.h"

#include <QQmlEngine>

/// The window's navigation: the base stack that the window shows (the current tab's, or the sign-in stack) and the
/// stacks presented over it, the last on top. Only the topmost stack is shown.
class Navigator : public QObject, public Service<Navigator> {
    Q_OBJECT
    Q_PROPERTY(NavigationStack* base READ base WRITE setBase NOTIFY baseChanged)
    Q_PROPERTY(QList<NavigationStack*> presented READ presented NOTIFY presentedChanged)
    Q_PROPERTY(NavigationStack* topStack READ topStack NOTIFY topChanged)
    Q_PROPERTY(bool statusBarHidden READ isStatusBarHidden NOTIFY statusBarHiddenChanged)

public:
    Navigator();
    ~Navigator() override;

    /// The stack is not taken: its owner (a tab bar, the application) keeps it.
    NavigationStack* base() const { return base_; }
    void setBase(NavigationStack* stack);
    QList<NavigationStack*> presented() const { return presented_; }
    NavigationStack* topStack() const;
    bool isStatusBarHidden() const;

    /// Shows the screen in a stack of its own over everything else, and returns that stack (owned here).
    NavigationStack* present(CKBaseViewController* root, bool animated = true);
    /// Closes the presented stack and every stack presented over it.
    void dismiss(NavigationStack* stack, bool animated = true);
    Q_INVOKABLE void dismissAll(bool animated = true);
    /// Goes back from the top screen, as the back button would; false when there is nowhere to go back to.
    Q_INVOKABLE bool back();

    /// Called by the window's presentation host once it has taken a closed stack off the screen.
    Q_INVOKABLE void releasePresentation(NavigationStack* stack);
    /// Whether a presentation host animates the stacks; without one they are released at once.
    Q_INVOKABLE void setHosted(bool hosted) { hosted_ = hosted; }

signals:
    void baseChanged();
    void presentedChanged();
    void topChanged();
    void statusBarHiddenChanged();
    /// For the presentation host.
    void stackPresented(NavigationStack* stack, bool animated);
    void stackDismissed(NavigationStack* stack, bool animated);

private:
    void updateShown();
    void watch(NavigationStack* stack);

    QPointer<NavigationStack> base_;
    QList<NavigationStack*> presented_; ///< Owned.
    QList<NavigationStack*> closing_;
    QMetaObject::Connection baseWatch_;
    bool hosted_ = false;
};
