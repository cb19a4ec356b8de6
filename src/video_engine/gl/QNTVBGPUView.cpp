/*
 * Draws the end of a frame graph into an offscreen framebuffer, carries the pixels to a Qt Quick
 * item, and feeds still images into a graph. On the context queue a view is given a texture and a
 * size; a new frame then draws a quad, reads it back and posts it to the mailbox. The post
 * schedules an item update, whose paint step takes the latest image and makes a scene graph
 * texture of it. Posted images stay bottom row first and are flipped when painted. The mailbox is
 * touched from both sides, so a mutex guards its fields.
 */
#include "video_engine/gl/QNTVBGPUView.h"

#include "video_engine/gl/QNTVBGPUFilter.h"

#include <QQuickWindow>
#include <QSGSimpleTextureNode>

#include <cmath>

namespace {

// Each row holds four texture coordinate pairs in the corner order of imageVertices_: bottom left,
// bottom right, top left, top right. Row 0 starts with (0, 1), so the bottom left corner samples v
// = 1 and the input's v = 0 edge lands at the top of the framebuffer.
constexpr GLfloat kViewRotations[8][8] = {
    {0, 1, 1, 1, 0, 0, 1, 0}, {0, 0, 0, 1, 1, 0, 1, 1}, {1, 1, 1, 0, 0, 1, 0, 0}, {0, 0, 1, 0, 0, 1, 1, 1},
    {1, 1, 0, 1, 1, 0, 0, 0}, {1, 0, 1, 1, 0, 0, 0, 1}, {1, 1, 1, 0, 0, 1, 0, 0}, {1, 0, 0, 0, 1, 1, 0, 1},
};

} // namespace

// The notifier is copied under the lock but called after it, because std::mutex is not recursive
// and a notifier that called take() would deadlock. A frame not yet taken is replaced: three posts
// before one take leave posted_ at 3 and hand over only the third.
void QNTVBFrameMailbox::post(QImage frame) {
    std::function<void()> notify;
    {
        const std::lock_guard lock(mutex_);
        frame_ = std::move(frame);
        ++posted_;
        notify = notifier_;
    }
    if (notify)
        notify();
}

QImage QNTVBFrameMailbox::take() {
    const std::lock_guard lock(mutex_);
    return std::exchange(frame_, QImage());
}

void QNTVBFrameMailbox::setNotifier(std::function<void()> notifier) {
    const std::lock_guard lock(mutex_);
    notifier_ = std::move(notifier);
}

int QNTVBFrameMailbox::posted() const {
    const std::lock_guard lock(mutex_);
    return posted_;
}

QNTVBGPUView::QNTVBGPUView() {
    runSynchronouslyOnContextQueue([&] {
        displayProgram_ = QNTVBGPUContext::sharedImageProcessingContext().programForVertexShaderString(
            QNTVBGPUFilter::kDefaultVertexShader, QNTVBGPUFilter::kDefaultFragmentShader);
    });
}

QNTVBGPUView::~QNTVBGPUView() {
    destroyDisplayFramebuffer();
}

const GLfloat* QNTVBGPUView::textureCoordinatesForRotation(int rotation) {
    return kViewRotations[rotation >= 0 && rotation < 8 ? rotation : 0];
}

// An extent of 1 reaches the view's edge. A 1920x1080 input in 400x400 bounds is fitted to
// 400x225: preserving gives {1, 0.5625}, with bars above and below, while filling gives {400/225,
// 400/400}, about {1.78, 1}, so the sides fall outside and are clipped.
std::array<float, 2> QNTVBGPUView::quadScale(int fillMode, QSizeF input, QSizeF bounds) {
    if (fillMode != PreserveAspectRatio && fillMode != PreserveAspectRatioAndFill)
        return {1, 1};
    if (input.width() <= 0 || input.height() <= 0 || bounds.width() <= 0 || bounds.height() <= 0)
        return {1, 1};
    const QSizeF fitted = input.scaled(bounds, Qt::KeepAspectRatio);
    if (fillMode == PreserveAspectRatioAndFill)
        return {static_cast<float>(bounds.height() / fitted.height()),
                static_cast<float>(bounds.width() / fitted.width())};
    return {static_cast<float>(fitted.width() / bounds.width()), static_cast<float>(fitted.height() / bounds.height())};
}

void QNTVBGPUView::setInputSize(QSizeF size, int) {
    runSynchronouslyOnContextQueue([&] {
        const QSizeF turned = QNTVBGPUFilter::swapsSides(inputRotation_) ? size.transposed() : size;
        if (turned != inputImageSize_) {
            inputImageSize_ = turned;
            recalculateViewGeometry();
        }
    });
}

void QNTVBGPUView::setFrame(QSizeF bounds, qreal contentsScale) {
    if (bounds.width() <= 0 || bounds.height() <= 0)
        return;
    runSynchronouslyOnContextQueue([&] {
        bounds_ = bounds;
        contentsScale_ = contentsScale;
        // The old framebuffer goes first because createDisplayFramebuffer overwrites both names.
        // The bounds are stored before either step because the new pixel size and the quad are
        // derived from them.
        destroyDisplayFramebuffer();
        createDisplayFramebuffer();
        recalculateViewGeometry();
    });
}

void QNTVBGPUView::setFillMode(int mode) {
    runSynchronouslyOnContextQueue([&] {
        fillMode_ = mode;
        recalculateViewGeometry();
    });
}

void QNTVBGPUView::setBackgroundColor(float red, float green, float blue, float alpha) {
    runSynchronouslyOnContextQueue([&] { backgroundColor_ = {red, green, blue, alpha}; });
}

QSizeF QNTVBGPUView::sizeInPixels() const {
    return sizeInPixels_.isEmpty() ? bounds_ * contentsScale_ : sizeInPixels_;
}

void QNTVBGPUView::recalculateViewGeometry() {
    const auto [sx, sy] = quadScale(fillMode_, inputImageSize_, bounds_);
    imageVertices_ = {-sx, -sy, sx, -sy, -sx, sy, sx, sy};
}

void QNTVBGPUView::createDisplayFramebuffer() {
    const int width = static_cast<int>(bounds_.width() * contentsScale_);
    const int height = static_cast<int>(bounds_.height() * contentsScale_);
    if (width <= 0 || height <= 0)
        return;
    displayFramebuffer_ = gl_objects::newFramebuffer();
    glBindFramebuffer(GL_FRAMEBUFFER, displayFramebuffer_);
    glActiveTexture(GL_TEXTURE1);
    displayTexture_ = gl_objects::newSampledTexture(GL_NEAREST);
    allocateBoundTexture(QNTVBGPUTextureOptions{.format = GL_RGBA}, width, height, nullptr);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, displayTexture_, 0);
    glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindTexture(GL_TEXTURE_2D, 0);
    sizeInPixels_ = QSizeF(width, height);
}

void QNTVBGPUView::destroyDisplayFramebuffer() {
    runSynchronouslyOnContextQueue([&] {
        gl_objects::deleteFramebuffer(displayFramebuffer_);
        gl_objects::deleteTexture(displayTexture_);
    });
}

// Binds the render target, making it on first use. With bounds still zero nothing is made and the
// name stays 0, so newFrameReadyAtTime checks it again before drawing.
void QNTVBGPUView::setDisplayFramebuffer() {
    if (!displayFramebuffer_)
        createDisplayFramebuffer();
    glBindFramebuffer(GL_FRAMEBUFFER, displayFramebuffer_);
    glViewport(0, 0, static_cast<int>(sizeInPixels_.width()), static_cast<int>(sizeInPixels_.height()));
}

void QNTVBGPUView::clearColorBufferBit() {
    runSynchronouslyOnContextQueue([&] {
        if (!displayFramebuffer_)
            return;
        glBindFramebuffer(GL_FRAMEBUFFER, displayFramebuffer_);
        glViewport(0, 0, static_cast<int>(sizeInPixels_.width()), static_cast<int>(sizeInPixels_.height()));
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        presentFramebuffer();
    });
}

void QNTVBGPUView::newFrameReadyAtTime(FrameTime, int) {
    runSynchronouslyOnContextQueue([&] {
        if (!displayProgram_)
            return;
        QNTVBGPUContext::setActiveShaderProgram(displayProgram_);
        setDisplayFramebuffer();
        if (!displayFramebuffer_)
            return;
        glClearColor(backgroundColor_[0], backgroundColor_[1], backgroundColor_[2], backgroundColor_[3]);
        glClear(GL_COLOR_BUFFER_BIT);
        // The sampler uniform holds a texture unit number, so the 4 below must match GL_TEXTURE4.
        // glUniform1i acts on the program in use, which is why the program is made active first.
        glActiveTexture(GL_TEXTURE4);
        glBindTexture(GL_TEXTURE_2D, inputTextureForDisplay_);
        glUniform1i(displayProgram_->uniform().texture[0], 4);
        QNTVBGPUFilter::drawQuad(displayProgram_, imageVertices_.data(), textureCoordinatesForRotation(inputRotation_));
        presentFramebuffer();
    });
}

// Pixels are read back only when the context agrees to present; otherwise the drawing stays in the
// framebuffer, where lastDrawnFrame can still read it.
void QNTVBGPUView::presentFramebuffer() {
    // The framebuffer's rows come bottom first; the screen's top is its last row.
    if (QNTVBGPUContext::sharedImageProcessingContext().presentBufferForDisplay())
        mailbox_->post(readFramebuffer());
}

QImage QNTVBGPUView::readFramebuffer() {
    const int width = static_cast<int>(sizeInPixels_.width()), height = static_cast<int>(sizeInPixels_.height());
    QImage frame(width, height, QImage::Format_RGBA8888_Premultiplied);
    glBindFramebuffer(GL_FRAMEBUFFER, displayFramebuffer_);
    reader_.read(width, height, frame.bits(), static_cast<int>(frame.bytesPerLine()));
    return frame;
}

QImage QNTVBGPUView::lastDrawnFrame() {
    QImage frame;
    runSynchronouslyOnContextQueue([&] {
        if (displayFramebuffer_)
            frame = readFramebuffer().mirrored(false, true);
    });
    return frame;
}

QNTVBDisplayView::QNTVBDisplayView(QQuickItem* parent) : QQuickItem(parent), view_(makeNode<QNTVBGPUView>()) {
    setFlag(ItemHasContents);
    view_->setBackgroundColor(0, 0, 0, 1);
    // The notifier runs on the context queue, while update() belongs to the item's thread, so the
    // call is posted to the item's event loop.
    view_->mailbox()->setNotifier(
        [this] { QMetaObject::invokeMethod(this, &QQuickItem::update, Qt::QueuedConnection); });
}

QNTVBDisplayView::~QNTVBDisplayView() {
    // The notifier holds a bare pointer to this item, and the mailbox lives on for as long as a
    // graph keeps the view.
    view_->mailbox()->setNotifier({});
}

void QNTVBDisplayView::setFillMode(int mode) {
    if (mode == fillMode_)
        return;
    fillMode_ = mode;
    runAsynchronouslyOnContextQueue([view = view_, mode] { view->setFillMode(mode); });
    emit fillModeChanged();
}

void QNTVBDisplayView::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        sendFrame();
}

void QNTVBDisplayView::itemChange(ItemChange change, const ItemChangeData& value) {
    QQuickItem::itemChange(change, value);
    // Either change can alter the pixel ratio: a 200x100 item going from ratio 1 to 2 needs a
    // 400x200 framebuffer.
    if (change == ItemSceneChange || change == ItemDevicePixelRatioHasChanged)
        sendFrame();
}

void QNTVBDisplayView::sendFrame() {
    const QSizeF bounds = size();
    const qreal scale = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    // Queued, so that the screen never waits for a frame being drawn.
    runAsynchronouslyOnContextQueue([view = view_, bounds, scale] { view->setFrame(bounds, scale); });
}

// Qt Quick calls this while the GUI thread is blocked and passes back the node returned last time,
// null at first. Without a new frame the old texture stays and only the rectangle is refreshed.
QSGNode* QNTVBDisplayView::updatePaintNode(QSGNode* node, UpdatePaintNodeData*) {
    auto* textureNode = static_cast<QSGSimpleTextureNode*>(node);
    const QImage frame = view_->mailbox()->take();
    if (!frame.isNull() && window()) {
        if (!textureNode) {
            textureNode = new QSGSimpleTextureNode;
            // Ownership makes each setTexture below delete the texture it replaces; otherwise
            // every new frame would leak one.
            textureNode->setOwnsTexture(true);
            textureNode->setTextureCoordinatesTransform(QSGSimpleTextureNode::MirrorVertically);
        }
        textureNode->setTexture(window()->createTextureFromImage(frame));
        ++shownFrames_;
        QMetaObject::invokeMethod(this, &QNTVBDisplayView::shownFramesChanged, Qt::QueuedConnection);
    }
    if (textureNode)
        textureNode->setRect(boundingRect());
    return textureNode;
}

QNTVBGPUPicture::QNTVBGPUPicture(const QImage& image, bool smoothlyScaleOutput) {
    shouldSmoothlyScaleOutput_ = smoothlyScaleOutput;
    pixelSizeOfImage_ = QNTVBGPUContext::sizeThatFitsWithinATextureForSize(QSizeF(image.size()));
    textureSize_ = QSize(static_cast<int>(pixelSizeOfImage_.width()), static_cast<int>(pixelSizeOfImage_.height()));
    if (smoothlyScaleOutput) {
        // Rounds a side up to a power of two: 300x200 becomes 512x256, since log2(300) is about
        // 8.2 and log2(200) about 7.6. The floor of 1 keeps log2 away from zero. pixelSizeOfImage_
        // keeps the unstretched size, which is what targets are told.
        const auto power = [](double side) { return 1 << static_cast<int>(std::ceil(std::log2(std::max(side, 1.0)))); };
        textureSize_ = QSize(power(pixelSizeOfImage_.width()), power(pixelSizeOfImage_.height()));
    }
    const QImage upload = image.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                              .scaled(textureSize_, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    runSynchronouslyOnContextQueue([&] {
        initializeOutputTextureIfNeeded();
        glBindTexture(GL_TEXTURE_2D, outputTexture());
        // This filter samples mipmap levels, so the texture is incomplete until glGenerateMipmap
        // has run on the uploaded level 0.
        if (smoothlyScaleOutput)
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        allocateBoundTexture(outputTextureOptions_, upload.width(), upload.height(), upload.constBits(),
                             static_cast<int>(upload.bytesPerLine() / 4));
        if (smoothlyScaleOutput)
            glGenerateMipmap(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, 0);
    });
}

bool QNTVBGPUPicture::processImage(std::function<void()> completion) {
    hasProcessedImage_ = true;
    // The exchange sets the flag and reads its old value in one step, so of two callers racing
    // here only one queues a push. The refused caller's completion is dropped.
    if (pushInFlight_.exchange(true))
        return false;
    // A weak pointer keeps a queued push from extending the picture's life; if the picture has
    // gone, completion is not called either.
    runAsynchronouslyOnContextQueue([weak = weak_from_this(), completion = std::move(completion)] {
        const auto alive = std::dynamic_pointer_cast<QNTVBGPUPicture>(weak.lock());
        if (!alive)
            return;
        const auto targets = alive->targets_;
        const auto indices = alive->targetTextureIndices_;
        for (std::size_t i = 0; i < targets.size(); ++i) {
            targets[i]->setInputSize(alive->pixelSizeOfImage_, indices[i]);
            targets[i]->newFrameReadyAtTime(FrameTime::indefinite(), indices[i]);
        }
        // Cleared before completion, so that completion itself can ask for the next push.
        alive->pushInFlight_ = false;
        if (completion)
            completion();
    });
    return true;
}

void QNTVBGPUPicture::addTarget(const std::shared_ptr<QNTVBGPUInput>& target, int slot) {
    QNTVBGPUOutput::addTarget(target, slot);
    // A still image sends no further frames by itself, so a target linked after processImage is
    // given its size and frame here, without notifying the others again.
    if (!hasProcessedImage_ || !target)
        return;
    runAsynchronouslyOnContextQueue([target, slot, size = pixelSizeOfImage_] {
        target->setInputSize(size, slot);
        target->newFrameReadyAtTime(FrameTime::indefinite(), slot);
    });
}

void QNTVBGPUPicture::removeAllTargets() {
    QNTVBGPUOutput::removeAllTargets();
    // A target linked from now on waits for the next processImage.
    hasProcessedImage_ = false;
}
