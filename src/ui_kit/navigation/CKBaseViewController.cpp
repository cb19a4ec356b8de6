/*
 * Keeps the state of one screen and tells its view of changes through signals, which the setters
 * send only when a value really changes. A navigation stack gives the controller its place, and
 * back navigation is handed to that stack. Appearance runs in two steps, beginAppearance() and
 * then endAppearance(), each calling a virtual hook before its signal. release() ties the
 * controller's end to that of its view.
 */
#include "ui_kit/navigation/CKBaseViewController.h"

#include "ui_kit/navigation/NavigationStack.h"

#include <QThread>

CKBaseViewController::CKBaseViewController(QUrl view, QObject* parent) : QObject(parent), view_(std::move(view)) {}

CKBaseViewController::~CKBaseViewController() = default;

// The dots of the module become folders: "App.Home" with "Main.qml" gives
// "qrc:/qt/qml/App/Home/Main.qml".
QUrl CKBaseViewController::viewIn(const QString& moduleUri, const QString& fileName) {
    return QUrl("qrc:/qt/qml/" + QString(moduleUri).replace('.', '/') + '/' + fileName);
}

void CKBaseViewController::setTitle(const QString& title) {
    if (title == title_)
        return;
    title_ = title;
    emit titleChanged();
}

// The root has nothing below it to go back to, so it shows the button only when its whole stack is
// presented.
bool CKBaseViewController::showsBackButton() const {
    if (!stack_)
        return false;
    return stack_->root() != this || stack_->isPresented();
}

void CKBaseViewController::setTabBarHidden(bool hidden) {
    if (hidden == tabBarHidden_)
        return;
    tabBarHidden_ = hidden;
    emit tabBarHiddenChanged();
}

void CKBaseViewController::setNavigationBarHidden(bool hidden) {
    if (hidden == navigationBarHidden_)
        return;
    navigationBarHidden_ = hidden;
    emit navigationBarHiddenChanged();
}

void CKBaseViewController::setSwipeBackEnabled(bool enabled) {
    if (enabled == swipeBackEnabled_)
        return;
    swipeBackEnabled_ = enabled;
    emit swipeBackEnabledChanged();
}

void CKBaseViewController::setUserInteractionEnabled(bool enabled) {
    if (enabled == userInteractionEnabled_)
        return;
    userInteractionEnabled_ = enabled;
    emit userInteractionEnabledChanged();
}

void CKBaseViewController::dismiss() {
    if (!stack_)
        return;
    const auto index = stack_->controllers().indexOf(this);
    if (index > 0)
        stack_->popTo(stack_->controllers().at(index - 1));
    else
        stack_->requestDismiss(); // the root closes the whole presentation, with what is above it
}

void CKBaseViewController::back() {
    dismiss();
}

void CKBaseViewController::hideStatusBar(bool hidden) {
    if (hidden == statusBarHidden_)
        return;
    statusBarHidden_ = hidden;
    emit statusBarHiddenChanged();
}

void CKBaseViewController::doSomethingInMainThread(std::function<void()> call) {
    // On the object's own thread the call runs before this returns; from another it is queued, and
    // dropped if the controller is destroyed first.
    if (QThread::currentThread() == thread())
        call();
    else
        QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
}

void CKBaseViewController::setStack(NavigationStack* stack) {
    if (stack == stack_)
        return;
    stack_ = stack;
    emit placeChanged();
}

void CKBaseViewController::beginAppearance(bool appearing) {
    const Appearance target = appearing ? Appearance::Appearing : Appearance::Disappearing;
    // Already there or on the way, so the hooks do not run twice. A change of direction passes: a
    // screen still appearing can begin to disappear without having appeared.
    if (appearance_ == target || appearance_ == (appearing ? Appearance::Appeared : Appearance::Disappeared))
        return;
    // Set before the hooks and signals, so that code they call reads the new state.
    appearance_ = target;
    emit appearanceChanged();
    if (appearing) {
        viewWillAppear();
        emit willAppear();
    } else {
        viewWillDisappear();
        emit willDisappear();
    }
}

// Finishes whichever change was begun; with none under way it does nothing, so a repeated call is
// harmless.
void CKBaseViewController::endAppearance() {
    if (appearance_ == Appearance::Appearing) {
        appearance_ = Appearance::Appeared;
        emit appearanceChanged();
        viewDidAppear();
        emit didAppear();
    } else if (appearance_ == Appearance::Disappearing) {
        appearance_ = Appearance::Disappeared;
        emit appearanceChanged();
        viewDidDisappear();
        emit didDisappear();
    }
}

void CKBaseViewController::viewLoaded(QObject* item) {
    viewItem_ = item;
}

void CKBaseViewController::release() {
    // Detached first, so that a parent destroyed in the meantime does not delete the controller
    // while its view still stands.
    setParent(nullptr);
    // The view may use the controller until it is gone itself, so deletion waits for its destroyed
    // signal; with no view, the event loop deletes it.
    if (viewItem_)
        connect(viewItem_, &QObject::destroyed, this, &QObject::deleteLater);
    else
        deleteLater();
}
