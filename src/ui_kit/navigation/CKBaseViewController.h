#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QUrl>

#include <functional>

class NavigationStack;
Q_MOC_INCLUDE("ui_kit/navigation/NavigationStack.h")

/// Base of every screen's controller. It holds the screen's state and rules; its view (a QML file named by view())
/// only binds to it, so a test can drive the screen without a window. A navigation stack owns it while it is shown.
class CKBaseViewController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are made in C++")
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(QUrl view READ view CONSTANT)
    Q_PROPERTY(NavigationStack* navigationStack READ navigationStack NOTIFY placeChanged)
    Q_PROPERTY(bool showsBackButton READ showsBackButton NOTIFY placeChanged)
    Q_PROPERTY(bool navigationBarHidden READ isNavigationBarHidden WRITE setNavigationBarHidden NOTIFY
                   navigationBarHiddenChanged)
    Q_PROPERTY(bool statusBarHidden READ isStatusBarHidden NOTIFY statusBarHiddenChanged)
    Q_PROPERTY(bool swipeBackEnabled READ isSwipeBackEnabled WRITE setSwipeBackEnabled NOTIFY swipeBackEnabledChanged)
    Q_PROPERTY(Appearance appearance READ appearance NOTIFY appearanceChanged)
    Q_PROPERTY(bool userInteractionEnabled READ isUserInteractionEnabled WRITE setUserInteractionEnabled NOTIFY
                   userInteractionEnabledChanged)

public:
    enum class Appearance { Disappeared, Appearing, Appeared, Disappearing };
    Q_ENUM(Appearance)

    /// The view is a QML file of a module, such as viewIn("Chengyutai.Home", "HotView.qml").
    explicit CKBaseViewController(QUrl view, QObject* parent = nullptr);
    ~CKBaseViewController() override;

    static QUrl viewIn(const QString& moduleUri, const QString& fileName);

    QString title() const { return title_; }
    void setTitle(const QString& title);
    QUrl view() const { return view_; }
    NavigationStack* navigationStack() const { return stack_; }
    /// True below the first screen of a stack, and for the first screen of a presented stack.
    bool showsBackButton() const;
    bool isNavigationBarHidden() const { return navigationBarHidden_; }
    void setNavigationBarHidden(bool hidden);
    bool isStatusBarHidden() const { return statusBarHidden_; }
    /// A tab's first screen may hide the tab bar for a while, as when its search is active.
    bool isTabBarHidden() const { return tabBarHidden_; }
    void setTabBarHidden(bool hidden);
    bool isSwipeBackEnabled() const { return swipeBackEnabled_; }
    void setSwipeBackEnabled(bool enabled);
    /// Off while the screen must take no touches, as while a room it opened gets ready.
    bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
    void setUserInteractionEnabled(bool enabled);
    Appearance appearance() const { return appearance_; }
    bool isVisible() const { return appearance_ == Appearance::Appeared; }

    /// A screen that is the only one of its stack, or has none, closes its presented stack; any other is popped.
    /// Both animated.
    Q_INVOKABLE void dismiss();
    /// What the back button, a swipe from the edge and Esc do. Screens that must ask first override it.
    Q_INVOKABLE virtual void back();
    /// Hides or shows the status bar while this screen is on top.
    Q_INVOKABLE void hideStatusBar(bool hidden);
    /// Runs the call at once on the main thread, else queues it there; dropped if this screen has gone by then.
    void doSomethingInMainThread(std::function<void()> call);
    /// Called by the view once it is built. A screen that its stack lets go lives on until its view has gone,
    /// so that the view never binds to a screen that is no more.
    Q_INVOKABLE void viewLoaded(QObject* item);

signals:
    void titleChanged();
    void placeChanged();
    void navigationBarHiddenChanged();
    void statusBarHiddenChanged();
    void tabBarHiddenChanged();
    void swipeBackEnabledChanged();
    void userInteractionEnabledChanged();
    void appearanceChanged();
    void willAppear();
    void didAppear();
    void willDisappear();
    void didDisappear();

protected:
    /// Hooks for screens; the signals of the same names follow them.
    virtual void viewWillAppear() {}
    virtual void viewDidAppear() {}
    virtual void viewWillDisappear() {}
    virtual void viewDidDisappear() {}

private:
    friend class NavigationStack;
    void setStack(NavigationStack* stack);
    /// The stack drives the appearance; each step is idempotent, so an interrupted transition can be finished.
    void beginAppearance(bool appearing);
    void endAppearance();
    /// Deletes this screen once its view has gone, or soon when it has none.
    void release();

    const QUrl view_;
    QPointer<QObject> viewItem_;
    QString title_;
    NavigationStack* stack_ = nullptr;
    bool tabBarHidden_ = false;
    bool navigationBarHidden_ = false;
    bool statusBarHidden_ = false;
    bool swipeBackEnabled_ = true;
    bool userInteractionEnabled_ = true;
    Appearance appearance_ = Appearance::Disappeared;
};
