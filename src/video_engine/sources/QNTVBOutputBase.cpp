/*
 * Pushes a source's texture to its targets and tests whether a time falls within the source's
 * window. A plain pull pushes until one push has reached a target; updateCoerces() repeats it
 * regardless.
 */
#include "video_engine/sources/QNTVBOutputBase.h"

#include "video_engine/player/QNTVBSourceRegistry.h"

QNTVBOutputBase::QNTVBOutputBase() {
    initializeOutputTextureIfNeeded();
}

void QNTVBOutputBase::contactToContext(QNTVBSourceRegistry& graph) {
    graph.addSource(self<QNTVBOutputBase>());
}

bool QNTVBOutputBase::shouldActiveAtTime(FrameTime time) const {
    if (FrameTime::compare(time, start_) < 0)
        return false;
    if (FrameTime::compare(time, end_) <= 0)
        return true;
    // Reached when the time sorts after the end, where just an invalid time still counts as
    // active.
    return !time.isValid();
}

void QNTVBOutputBase::update() {
    if (!hasUpdated_)
        updateCoerces();
}

void QNTVBOutputBase::updateCoerces() {
    runSynchronouslyOnContextQueue([&] {
        // Leaves hasUpdated_ false, so a later update() still pushes.
        if (targets_.empty())
            return;
        pushToTargets(textureForOutput(), outputTextureSize(), FrameTime::indefinite());
        hasUpdated_ = true;
    });
}

void QNTVBOutputBase::updateCoercesOnce() {
    if (updatedOnceCompleted_)
        return;
    updateCoerces();
    updatedOnceCompleted_ = true;
}

void QNTVBOutputBase::reload() {
    updateCoerces();
    updatedOnceCompleted_ = false;
}
