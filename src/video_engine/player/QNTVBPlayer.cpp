#include "video_engine/player/QNTVBPlayer.h"

#include "video_engine/gl/QNTVBGPUContext.h"

QNTVBPlayer& QNTVBPlayer::sharedPlayer() {
    static QNTVBPlayer player;
    return player;
}

QNTVBPlayer::QNTVBPlayer() : queue_(kQueueLabel) {
    // The context is made first so that it outlives the player, whose graph it tears down at the end.
    QNTVBGPUContext::sharedImageProcessingContext();
}

void QNTVBPlayer::removeAllSource() {
    runAsyncOnQNTVBPlayerQueue([this] { graph_.removeAllSource(); });
}

void QNTVBPlayer::reloadAllSource() {
    runAsyncOnQNTVBPlayerQueue([this] { graph_.reloadAllSource(); });
}

QSizeF QNTVBPlayer::inputSize() const {
    const std::lock_guard lock(mutex_);
    return inputSize_;
}

void QNTVBPlayer::setInputSize(QSizeF size) {
    const std::lock_guard lock(mutex_);
    inputSize_ = size;
}
