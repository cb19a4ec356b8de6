#pragma once

#include "video_engine/gl/PixelTransfer.h"
#include "video_engine/gl/QNTVBGPUOutput.h"

#include <QQuickItem>

#include <mutex>

/// Where finished frames wait for the screen. The GL side leaves a frame and moves on; the screen takes the latest
/// when it draws. Neither waits for the other beyond the hand-over itself.
class QNTVBFrameMailbox {
public:
    void post(QImage frame);
    /// The latest frame, or a null image when none came since the last take.
    QImage take();
    /// Told, on the GL side, that a frame is waiting; cleared when the screen goes.
    void setNotifier(std::function<void()> notifier);
    int posted() const;

private:
    mutable std::mutex mutex_;
    QImage frame_;
    std::function<void()> notifier_;
    int posted_ = 0;
};

/// The end of a graph on screen: draws its input into a framebuffer of the view's size in pixels, fitted by the fill
/// mode, and presents it, unless the context is disabled (in the background), when it draws but shows nothing.
class QNTVBGPUView : public QNTVBGPUInput {
public:
    enum FillMode { Stretch = 0, PreserveAspectRatio = 1, PreserveAspectRatioAndFill = 2 };

    QNTVBGPUView();
    ~QNTVBGPUView() override;

    static const GLfloat* textureCoordinatesForRotation(int rotation);
    /// The quad's half extents for a frame of `input` in a view of `bounds` (points).
    static std::array<float, 2> quadScale(int fillMode, QSizeF input, QSizeF bounds);

    void setInputTexture(GLuint texture, int) override { inputTextureForDisplay_ = texture; }
    void setInputSize(QSizeF size, int index) override;
    void newFrameReadyAtTime(FrameTime time, int index) override;
    bool enabled() const override { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }

    /// The view's size in points and its pixels to a point; a zero size leaves the framebuffer as it is.
    void setFrame(QSizeF bounds, qreal contentsScale);
    int fillMode() const { return fillMode_; }
    void setFillMode(int mode);
    void setBackgroundColor(float red, float green, float blue, float alpha);
    QSizeF sizeInPixels() const;
    void clearColorBufferBit();
    std::array<float, 8> imageVertices() const { return imageVertices_; }
    const std::shared_ptr<QNTVBFrameMailbox>& mailbox() const { return mailbox_; }
    /// The frame last drawn, top row first, whether or not it was shown.
    QImage lastDrawnFrame();

private:
    void createDisplayFramebuffer();
    void destroyDisplayFramebuffer();
    void setDisplayFramebuffer();
    void presentFramebuffer();
    void recalculateViewGeometry();
    /// The framebuffer's pixels, bottom row first.
    QImage readFramebuffer();

    std::shared_ptr<QNTVBGLProgram> displayProgram_;
    GLuint inputTextureForDisplay_ = 0;
    QSizeF inputImageSize_{0, 0};
    GLuint displayFramebuffer_ = 0;
    GLuint displayTexture_ = 0;
    QSizeF sizeInPixels_{0, 0};
    QSizeF bounds_{0, 0};
    qreal contentsScale_ = 1;
    std::array<float, 8> imageVertices_{};
    std::array<float, 4> backgroundColor_{0, 0, 0, 1};
    int fillMode_ = PreserveAspectRatio;
    int inputRotation_ = 0;
    bool enabled_ = true;
    PixelReader reader_;
    std::shared_ptr<QNTVBFrameMailbox> mailbox_ = std::make_shared<QNTVBFrameMailbox>();
};

/// The engine's display view in a Qt Quick scene: a black view whose frames come from a graph. Link a graph to
/// `view()`; the item shows the latest finished frame.
class QNTVBDisplayView : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int fillMode READ fillMode WRITE setFillMode NOTIFY fillModeChanged)
    Q_PROPERTY(int shownFrames READ shownFrames NOTIFY shownFramesChanged)

public:
    explicit QNTVBDisplayView(QQuickItem* parent = nullptr);
    ~QNTVBDisplayView() override;

    const std::shared_ptr<QNTVBGPUView>& view() const { return view_; }
    int fillMode() const { return fillMode_; }
    void setFillMode(int mode);
    int shownFrames() const { return shownFrames_; }

signals:
    void fillModeChanged();
    void shownFramesChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* node, UpdatePaintNodeData* data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    void sendFrame();

    std::shared_ptr<QNTVBGPUView> view_;
    int fillMode_ = QNTVBGPUView::PreserveAspectRatio;
    int shownFrames_ = 0;
};

/// A still image run through a graph: uploaded once (mipmapped when smooth scaling is asked for) and pushed to its
/// targets on request, at most one push in flight.
class QNTVBGPUPicture : public QNTVBGPUOutput {
public:
    QNTVBGPUPicture(const QImage& image, bool smoothlyScaleOutput = false);

    /// Queues a push; false (and no push) while the previous one has not run.
    bool processImage(std::function<void()> completion = {});
    using QNTVBGPUOutput::addTarget;
    void addTarget(const std::shared_ptr<QNTVBGPUInput>& target, int slot) override;
    void removeAllTargets() override;
    QSizeF outputImageSize() const { return pixelSizeOfImage_; }
    /// The texture's own size: powers of two when mipmapped.
    QSize textureSize() const { return textureSize_; }

private:
    QSizeF pixelSizeOfImage_{0, 0};
    QSize textureSize_;
    std::atomic<bool> hasProcessedImage_{false};
    std::atomic<bool> pushInFlight_{false};
};
