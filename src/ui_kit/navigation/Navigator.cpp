/*
 * Keeps the presented stacks in order over a base stack that it does not own, and shows just the
 * topmost. Presenting or dismissing changes the list, tells the host, then lets updateShown move
 * the shown state. A dismissed stack waits in closing_ until releasePresentation deletes it, which
 * the host calls after its animation, or dismiss itself when there is no host.
 */
#include "ui_kit/navigation/Navigator.h"

Navigator::Navigator() = default;

Navigator::~Navigator() {
    // The topmost first, as a dismissal would go.
    std::for_each(presented_.rbegin(), presented_.rend(), [](NavigationStack* stack) { delete stack; });
    // Stacks dismissed but not yet released by the host are still owned here.
    qDeleteAll(closing_);
}

void Navigator::setBase(NavigationStack* stack) {
    if (stack == base_)
        return;
    if (base_) {
        // Drops just this connection, so that the old base no longer reports status bar changes.
        disconnect(baseWatch_);
        base_->setShown(false);
    }
    base_ = stack;
    if (stack)
        baseWatch_ = connect(stack, &NavigationStack::changed, this, [this] { emit statusBarHiddenChanged(); });
    updateShown();
    emit baseChanged();
    emit topChanged();
    emit statusBarHiddenChanged();
}

NavigationStack* Navigator::topStack() const {
    return presented_.empty() ? base_.data() : presented_.last();
}

bool Navigator::isStatusBarHidden() const {
    const NavigationStack* stack = topStack();
    return stack && stack->top() && stack->top()->isStatusBarHidden();
}

void Navigator::watch(NavigationStack* stack) {
    connect(stack, &NavigationStack::dismissRequested, this,
            [this, stack](bool animated) { dismiss(stack, animated); });
    connect(stack, &NavigationStack::changed, this, [this] { emit statusBarHiddenChanged(); });
}

NavigationStack* Navigator::present(CKBaseViewController* root, bool animated) {
    if (!root || root->navigationStack())
        return nullptr;
    auto* stack = new NavigationStack(root, nullptr, true);
    watch(stack);
    connect(root, &CKBaseViewController::statusBarHiddenChanged, this, &Navigator::statusBarHiddenChanged);
    presented_.append(stack);
    emit stackPresented(stack, animated && hosted_);
    updateShown();
    emit presentedChanged();
    emit topChanged();
    emit statusBarHiddenChanged();
    return stack;
}

void Navigator::dismiss(NavigationStack* stack, bool animated) {
    const auto index = presented_.indexOf(stack);
    if (index < 0)
        return;
    // Stacks above go with it, the topmost first, and only the one on top slides away.
    const QList<NavigationStack*> closing = presented_.mid(index);
    presented_.resize(index);
    for (auto it = closing.rbegin(); it != closing.rend(); ++it) {
        NavigationStack* gone = *it;
        gone->setShown(false);
        gone->disconnect(this);
        closing_.append(gone);
        // With P1, P2, P3 presented, dismissing P2 sends P3 (animated) and then P2 (not animated);
        // P1 stays.
        emit stackDismissed(gone, animated && hosted_ && it == closing.rbegin());
        if (!hosted_)
            releasePresentation(gone);
    }
    updateShown();
    emit presentedChanged();
    emit topChanged();
    emit statusBarHiddenChanged();
}

void Navigator::dismissAll(bool animated) {
    if (!presented_.empty())
        dismiss(presented_.first(), animated);
}

bool Navigator::back() {
    NavigationStack* stack = topStack();
    // A lone screen can go back only in a presented stack, which then closes; the base stack's
    // root has nowhere to go.
    if (!stack || !stack->top() || (stack->depth() < 2 && !stack->isPresented()))
        return false;
    // Screens may override back(), so true means that the screen was asked, not that it has left.
    stack->top()->back();
    return true;
}

void Navigator::releasePresentation(NavigationStack* stack) {
    // A stack that is not closing, or is released twice, is ignored. Deletion is deferred because
    // dismiss can run inside the stack's own dismissRequested signal.
    if (closing_.removeOne(stack))
        stack->deleteLater();
}

void Navigator::updateShown() {
    NavigationStack* top = topStack();
    // Hide first, so that the screen going away hears of it before the one coming back.
    if (base_ && base_ != top)
        base_->setShown(false);
    for (NavigationStack* stack : std::as_const(presented_))
        if (stack != top)
            stack->setShown(false);
    if (top)
        top->setShown(true);
}
