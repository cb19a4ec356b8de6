#pragma once

#include "video_engine/sources/QNTVBOutputBase.h"

#include <QColor>
#include <QFont>
#include <QRectF>

#include <optional>

class QPainter;

/// A still source: an image uploaded into its texture once and offered to its targets at every time (frames at the
/// indefinite time). Copies share the texture, which lives until the last picture that shows it is gone.
class QNTVBPicture : public QNTVBOutputBase {
public:
    /// Loads the file; none when it cannot be read.
    static std::shared_ptr<QNTVBPicture> create(const QString& path, QNTVBSourceRegistry& graph,
                                                bool insurance = false);
    /// None for a null image. In insurance mode every image is converted before upload.
    static std::shared_ptr<QNTVBPicture> create(const QImage& image, QNTVBSourceRegistry& graph,
                                                bool insurance = false);
    /// The size in pixels for an image, fitted to the maximum texture side (unrounded); one-pixel-high images
    /// become three rows high.
    static QSizeF outputSizeFor(QSize image, int maximumTextureSize);

    /// Shares the texture and size; inactive until the filter that uses it gives it a start.
    std::shared_ptr<QNTVBPicture> copy(QNTVBSourceRegistry& graph) const;

    void processImage();
    using QNTVBGPUOutput::addTarget;
    void addTarget(const std::shared_ptr<QNTVBGPUInput>& target, int slot) override;
    bool shouldOutputAtTime(FrameTime) const { return true; }
    bool insurance() const { return insurance_; }
    unsigned pictureIndex() const { return pictureIndex_; }
    void setPictureIndex(unsigned index) { pictureIndex_ = index; }
    /// Whether the last upload used the image's bytes as they were, without converting them.
    bool uploadedDirectly() const { return uploadedDirectly_; }

    QNTVBPicture(const QImage& image, bool insurance);
    explicit QNTVBPicture(const QNTVBPicture& other, SharedTexture);

private:
    void processImage(const QImage& image);

    bool insurance_ = false;
    bool uploadedDirectly_ = false;
    unsigned pictureIndex_ = 0;
};

/// A still source drawn once from a layer: a painter routine over a size in points, at a contents scale. The layer is
/// painted on the thread that makes the element; the texture holds its pixels, and targets are told the size in
/// points.
class QNTVBUIElement : public QNTVBOutputBase {
public:
    using Layer = std::function<void(QPainter&)>;

    static std::shared_ptr<QNTVBUIElement> create(const Layer& layer, QSizeF pointSize, qreal contentsScale,
                                                  QNTVBSourceRegistry& graph);
    /// The layer's pixels, top row first.
    static QImage paint(const Layer& layer, QSizeF pointSize, qreal contentsScale);

    void update() override;
    using QNTVBGPUOutput::addTarget;
    void addTarget(const std::shared_ptr<QNTVBGPUInput>& target, int slot) override;
    void informTargetsAboutOutputTexture() override;
    QSizeF outputTextureSize() const override { return inputTextureSize_; }
    const QImage& renderedLayer() const { return rendered_; }

    QNTVBUIElement(QImage rendered, QSizeF pointSize);

private:
    void upload();

    QImage rendered_;
};

/// A UI element that shows one styled text in a transparent container.
class QNTVBLabel : public QNTVBUIElement {
public:
    struct Style {
        std::optional<QFont> font;
        Qt::Alignment textAlignment = Qt::AlignHCenter;
        std::optional<QColor> textColor;
        std::optional<QColor> textBackgroundColor;
        std::optional<QColor> backgroundColor;
        QRectF backgroundFrame;
        QRectF textLabelFrame;
        std::optional<QColor> textShadowColor;
        QSizeF textShadowOffset{0, 0};
    };
    static constexpr QRectF kDefaultContainer{0, 0, 480, 480};
    static constexpr QRectF kDefaultTextFrame{140, 260, 200, 60};
    static constexpr qreal kDefaultFontSize = 18;

    static std::shared_ptr<QNTVBLabel> create(const QString& text, const Style& style, qreal contentsScale,
                                              QNTVBSourceRegistry& graph);
    /// The font in a font file at a size in points; the default font when the file holds none.
    static QFont customFont(const QString& path, qreal size);

    using QNTVBUIElement::QNTVBUIElement;
};
