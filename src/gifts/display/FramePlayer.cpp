/*
 * Draws the scheduler's current animation frame as a textured scene graph node. Each framesChanged
 * leads to follow(), which takes the decoded image and requests a repaint; updatePaintNode() then
 * uploads it. `fresh_` links the two, so a repaint without a new frame reuses the texture.
 */
#include "gifts/display/FramePlayer.h"

#include <QQuickWindow>
#include <QSGImageNode>

FramePlayer::FramePlayer(QQuickItem* parent) : QQuickItem(parent) {
    setFlag(ItemHasContents);
}

void FramePlayer::setScheduler(GiftScheduler* scheduler) {
    if (scheduler == scheduler_)
        return;
    if (scheduler_)
        disconnect(scheduler_, nullptr, this, nullptr);
    scheduler_ = scheduler;
    if (scheduler_)
        connect(scheduler_, &GiftScheduler::framesChanged, this, &FramePlayer::follow);
    emit schedulerChanged();
    follow();
}

void FramePlayer::follow() {
    if (!scheduler_ || !scheduler_->isShowingFrameAnimation()) {
        shownIndex_ = -1;
        if (!frame_.isNull()) {
            frame_ = {};
            fresh_ = true;
            update();
            emit frameShown();
        }
        return;
    }
    const int index = scheduler_->frameIndex();
    if (index == shownIndex_)
        return;
    QImage frame = scheduler_->frameDecoder()->take(index);
    // `shownIndex_` stays as it was, so the next signal tries the decoder again.
    if (frame.isNull())
        return;
    shownIndex_ = index;
    frame_ = std::move(frame);
    fresh_ = true;
    update();
    emit frameShown();
}

// Called on the render thread while the main thread is blocked, which is why it can read `frame_`
// and `fresh_` without a lock.
QSGNode* FramePlayer::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    auto* node = static_cast<QSGImageNode*>(old);
    if (frame_.isNull()) {
        delete node;
        return nullptr;
    }
    if (!node) {
        node = window()->createImageNode();
        // The node frees its texture when another is set or the node is deleted; without this each
        // frame would leak one.
        node->setOwnsTexture(true);
        node->setFiltering(QSGTexture::Linear);
    }
    if (fresh_) {
        node->setTexture(window()->createTextureFromImage(frame_));
        fresh_ = false;
    }
    // The frame fills the item, keeping its shape and cutting what overflows.
    const QSizeF size = frame_.size().scaled(boundingRect().size().toSize(), Qt::KeepAspectRatioByExpanding);
    // A 200x400 frame in a 400x600 item scales to 400x800, so `target` starts at y -100. The
    // visible part is 400x600; with a scale of 0.5 the source is 200x300 starting at y 50.
    const QRectF target((width() - size.width()) / 2, (height() - size.height()) / 2, size.width(), size.height());
    node->setRect(target.intersected(boundingRect()));
    const QRectF visible = target.intersected(boundingRect());
    const double scale = frame_.width() / size.width();
    node->setSourceRect(QRectF((visible.x() - target.x()) * scale, (visible.y() - target.y()) * scale,
                               visible.width() * scale, visible.height() * scale));
    return node;
}
