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
    return !time.isValid();
}

void QNTVBOutputBase::update() {
    if (!hasUpdated_)
        updateCoerces();
}

void QNTVBOutputBase::updateCoerces() {
    runSynchronouslyOnContextQueue([&] {
        if (targets_.empty())
            return;
        const auto targets = targets_;
        const auto indices = targetTextureIndices_;
        for (std::size_t i = 0; i < targets.size(); ++i) {
            targets[i]->setInputTexture(textureForOutput(), indices[i]);
            targets[i]->setInputSize(outputTextureSize(), indices[i]);
            targets[i]->newFrameReadyAtTime(FrameTime::indefinite(), indices[i]);
        }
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
