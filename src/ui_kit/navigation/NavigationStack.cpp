/*
 * Each change of screens edits the list first, then signals the mirror, then calls begin, which
 * starts the appearance steps of the old and the new top screen. transitionFinished ends those
 * steps and releases the removed screens; begin calls it itself when the change is unanimated or
 * has no mirror, else the mirror does so later. At most one transition is open, as begin finishes
 * an earlier one first.
 */
#include "ui_kit/navigation/NavigationStack.h"

NavigationStack::NavigationStack(CKBaseViewController* root, QObject* parent, bool presented)
    : QObject(parent), presented_(presented) {
    if (root) {
        adopt(root);
        controllers_.append(root);
    }
}

NavigationStack::~NavigationStack() {
    // Popped screens still waiting in an open transition are no longer in controllers_, so the
    // loop below would not reach them.
    transitionFinished();
    // Screens leave before the stack goes, so that none of them sees a dangling stack.
    for (CKBaseViewController* controller : std::as_const(controllers_)) {
        controller->setStack(nullptr);
        controller->release();
    }
}

void NavigationStack::adopt(CKBaseViewController* controller) {
    controller->setParent(this);
    controller->setStack(this);
}

void NavigationStack::setShown(bool shown) {
    if (shown == shown_)
        return;
    transitionFinished();
    shown_ = shown;
    if (CKBaseViewController* current = top()) {
        current->beginAppearance(shown);
        current->endAppearance();
    }
    emit shownChanged();
}

void NavigationStack::setMirrored(bool mirrored) {
    if (mirrored == mirrored_)
        return;
    mirrored_ = mirrored;
    // With the mirror gone nobody reports the end, so an open transition would keep its released
    // screens waiting.
    if (!mirrored)
        transitionFinished();
    emit mirroredChanged();
}

void NavigationStack::push(CKBaseViewController* controller, bool animated) {
    if (!controller || controller->navigationStack())
        return;
    CKBaseViewController* from = top();
    adopt(controller);
    controllers_.append(controller);
    for (CKBaseViewController* below : std::as_const(controllers_))
        emit below->placeChanged();
    emit changed();
    // Sent before begin opens the transition: a transitionFinished called from a slot here ends
    // the previous one, not this one.
    emit pushed(controller, animated && mirrored_);
    begin(from, {}, animated);
}

bool NavigationStack::pop(bool animated) {
    if (depth() < 2)
        return false;
    popTo(controllers_.at(depth() - 2), animated);
    return true;
}

void NavigationStack::popToRoot(bool animated) {
    if (depth() > 1)
        popTo(root(), animated);
}

void NavigationStack::popTo(CKBaseViewController* controller, bool animated) {
    const auto index = controllers_.indexOf(controller);
    if (index < 0 || index == depth() - 1)
        return;
    CKBaseViewController* from = top();
    // With A, B, C, D and B as the target, index is 1: C and D are released and two screens stay.
    const QList<CKBaseViewController*> released = controllers_.mid(index + 1);
    controllers_.resize(index + 1);
    emit changed();
    emit popped(depth(), animated && mirrored_);
    begin(from, released, animated);
}

void NavigationStack::setControllers(const QList<CKBaseViewController*>& controllers, bool animated) {
    CKBaseViewController* from = top();
    QList<CKBaseViewController*> released;
    for (CKBaseViewController* old : std::as_const(controllers_))
        if (!controllers.contains(old))
            released.append(old);
    controllers_.clear();
    for (CKBaseViewController* controller : controllers) {
        // Skips nulls and repeats: going from A, B to B, C, C releases A, keeps B and adopts C
        // once.
        if (!controller || controllers_.contains(controller))
            continue;
        if (controller->navigationStack() != this) {
            if (controller->navigationStack())
                continue;
            adopt(controller);
        }
        controllers_.append(controller);
    }
    for (CKBaseViewController* kept : std::as_const(controllers_))
        emit kept->placeChanged();
    emit changed();
    emit reset(animated && mirrored_);
    begin(from, released, animated);
}

void NavigationStack::begin(CKBaseViewController* from, const QList<CKBaseViewController*>& released, bool animated) {
    // A screen popped while it is still appearing gets its end step here before its disappearance
    // begins.
    transitionFinished();
    CKBaseViewController* to = top();
    if (shown_ && from != to) {
        if (from)
            from->beginAppearance(false);
        if (to)
            to->beginAppearance(true);
    }
    transition_ = Transition{from, to, {}};
    for (CKBaseViewController* controller : released)
        transition_->released.append(controller);
    if (!animated || !mirrored_)
        transitionFinished();
}

void NavigationStack::transitionFinished() {
    if (!transition_)
        return;
    // Emptied before any hook runs, so a hook that changes the stack can open a new transition
    // without this call clearing it.
    const Transition done = *std::exchange(transition_, std::nullopt);
    if (done.from)
        done.from->endAppearance();
    if (done.to)
        done.to->endAppearance();
    for (const QPointer<CKBaseViewController>& controller : done.released) {
        // A removed screen may be gone already, or be back on the stack through setControllers;
        // neither is released.
        if (!controller || controllers_.contains(controller.data()))
            continue;
        controller->setStack(nullptr);
        controller->release();
    }
}
