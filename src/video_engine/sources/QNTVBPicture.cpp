/*
 * Turns images, painted layers and text into textures that are pushed to targets as still sources.
 * Image files are decoded, fitted to the device's largest texture size and uploaded in the
 * constructor; layers and labels are painted into an image first and then uploaded in the same
 * way. The create functions join each node to the graph, and pixels and pushes go through the
 * context queue. Adding a target triggers a push, so a still picture needs no clock to appear.
 */
#include "video_engine/sources/QNTVBPicture.h"

#include "video_engine/player/QNTVBSourceRegistry.h"

#include <QFile>
#include <QFontDatabase>
#include <QImageReader>
#include <QPainter>

#include <cmath>

namespace {

/// The GL byte order of a layout that uploads as it is, or none.
std::optional<GLenum> directFormat(QImage::Format format) {
    // The layouts accepted here have four bytes a pixel, which the row length in processImage()
    // relies on. A 24-bit image, for example, gets none and is converted there.
    switch (format) {
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
    case QImage::Format_RGB32:
        return GL_BGRA_EXT; // little-endian words: B, G, R, A in memory
    case QImage::Format_RGBA8888:
    case QImage::Format_RGBA8888_Premultiplied:
    case QImage::Format_RGBX8888:
        return GL_RGBA;
    default:
        return std::nullopt;
    }
}

/// The picture a file holds, read as QImage reads it. A PNG or BMP file, known by its first bytes whatever its name
/// says, goes to Qt's own reader for it alone: asked by the file's name, Qt first loads every image plugin with its
/// libraries to ask whether it reads the file. Other formats, and a file that reader turns down, go the usual way.
QImage readPicture(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Peeking leaves the read position at the start, so the reader below still sees the whole
    // file.
    const QByteArray head = file.peek(8);
    const char* format = head.startsWith("\x89PNG\r\n\x1a\n") ? "png" : head.startsWith("BM") ? "bmp" : nullptr;
    if (format) {
        QImageReader reader(&file, format);
        // Without this the reader could try other formats when the given one does not fit.
        reader.setAutoDetectImageFormat(false);
        QImage image = reader.read();
        if (!image.isNull())
            return image;
    }
    file.close();
    return QImage(path);
}

// One side of zero or less discards the whole frame, position included, in favour of the fallback.
QRectF orDefault(const QRectF& frame, const QRectF& fallback) {
    return frame.width() <= 0 || frame.height() <= 0 ? fallback : frame;
}

} // namespace

QSizeF QNTVBPicture::outputSizeFor(QSize image, int maximum) {
    // An image one pixel high is given three rows: 100 x 1 becomes 100 x 3.
    QSizeF size(image.width(), image.height() == 1 ? 3 : image.height());
    if (size.width() > maximum || size.height() > maximum) {
        const QSizeF original = size;
        size = QSizeF(maximum, maximum);
        // The longer side takes the maximum and the other follows in proportion. With a maximum of
        // 4096, 8000 x 2000 becomes 4096 x 1024; a square too large becomes 4096 x 4096.
        if (original.width() > original.height())
            size.setHeight(maximum * original.height() / original.width());
        else
            size.setWidth(maximum * original.width() / original.height());
    }
    return size;
}

std::shared_ptr<QNTVBPicture> QNTVBPicture::create(const QString& path, QNTVBSourceRegistry& graph, bool insurance) {
    // A file that cannot be read gives a null image, which the other create() answers with null.
    return create(readPicture(path), graph, insurance);
}

std::shared_ptr<QNTVBPicture> QNTVBPicture::create(const QImage& image, QNTVBSourceRegistry& graph, bool insurance) {
    if (image.isNull())
        return nullptr;
    auto picture = makeNode<QNTVBPicture>(image, insurance);
    picture->contactToContext(graph);
    return picture;
}

QNTVBPicture::QNTVBPicture(const QImage& image, bool insurance) : insurance_(insurance) {
    processImage(image);
}

// Passing the tag to the base skips making a texture, as this node uses the other's. The time
// range is not taken over, and hasUpdated_ starts false, so the copy does its own first push.
QNTVBPicture::QNTVBPicture(const QNTVBPicture& other, SharedTexture) : QNTVBOutputBase(SharedTexture{}) {
    outputTexture_ = other.outputTexture_;
    outputTextureSize_ = other.outputTextureSize_;
    outputTextureOptions_ = other.outputTextureOptions_;
    start_ = FrameTime::invalid();
    end_ = FrameTime::invalid();
}

std::shared_ptr<QNTVBPicture> QNTVBPicture::copy(QNTVBSourceRegistry& graph) const {
    auto copied = makeNode<QNTVBPicture>(*this, SharedTexture{});
    copied->contactToContext(graph);
    return copied;
}

void QNTVBPicture::processImage(const QImage& image) {
    const int maximum = QNTVBGPUContext::maximumTextureSizeForThisDevice();
    outputTextureSize_ = outputSizeFor(image.size(), maximum);
    // The fraction is cut off for the pixels but stays in the reported size: 5000 x 3001 under a
    // maximum of 4096 reports a height of about 2458.4 and uploads 2458 rows.
    const QSize pixels(static_cast<int>(outputTextureSize_.width()), static_cast<int>(outputTextureSize_.height()));
    // The image's own bytes go up only in a layout GL reads as it is, at the size it has; everything else (other
    // depths, one-pixel-high images, images too large) is converted first. Row padding is told to GL.
    std::optional<GLenum> format = insurance_ ? std::nullopt : directFormat(image.format());
    QImage upload = image;
    // With insurance_ set there is no direct format, so the image takes the conversion path
    // whatever its layout.
    if (!format || image.size() != pixels) {
        upload = image.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                     .scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        format = GL_BGRA_EXT;
    }
    // Equal pointers mean that no new pixels were made. Qt shares the data when neither format nor
    // size changes, so this can be true even after the conversion path. constBits() matters here,
    // as bits() could detach the image and change its address.
    uploadedDirectly_ = upload.constBits() == image.constBits();
    runSynchronouslyOnContextQueue([&] {
        initializeOutputTextureIfNeeded();
        glBindTexture(GL_TEXTURE_2D, outputTexture());
        QNTVBGPUTextureOptions options = outputTextureOptions_;
        options.format = *format;
        // The last argument is the row length in pixels, not bytes: a row of 512 bytes gives 128,
        // even if the image is just 100 pixels wide.
        allocateBoundTexture(options, upload.width(), upload.height(), upload.constBits(),
                             static_cast<int>(upload.bytesPerLine() / 4));
        glBindTexture(GL_TEXTURE_2D, 0);
    });
}

void QNTVBPicture::processImage() {
    // Unlike updateCoerces(), this leaves hasUpdated_ as it was, so the next update() may push
    // again.
    runSynchronouslyOnContextQueue(
        [&] { pushToTargets(outputTexture(), outputTextureSize_, FrameTime::indefinite()); });
}

void QNTVBPicture::addTarget(const std::shared_ptr<QNTVBGPUInput>& target, int slot) {
    QNTVBOutputBase::addTarget(target, slot);
    // The forced push is needed for a target added after the first one, when update() would
    // already count as done. It reaches the earlier targets again too.
    updateCoerces();
}

std::shared_ptr<QNTVBUIElement> QNTVBUIElement::create(const Layer& layer, QSizeF pointSize, qreal contentsScale,
                                                       QNTVBSourceRegistry& graph) {
    auto element = makeNode<QNTVBUIElement>(paint(layer, pointSize, contentsScale), pointSize);
    element->contactToContext(graph);
    return element;
}

QImage QNTVBUIElement::paint(const Layer& layer, QSizeF pointSize, qreal contentsScale) {
    // The layer is painted at pixel size but drawn in points: 100 x 50 points at scale 2 give an
    // image of 200 x 100, and the painter's scale lets the layer go on using 100 x 50.
    const QSizeF pixels = pointSize * contentsScale;
    QImage rendered(static_cast<int>(pixels.width()), static_cast<int>(pixels.height()),
                    QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so whatever the layer leaves unpainted must be cleared
    // first.
    rendered.fill(Qt::transparent);
    QPainter painter(&rendered);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.scale(contentsScale, contentsScale);
    if (layer)
        layer(painter);
    return rendered;
}

QNTVBUIElement::QNTVBUIElement(QImage rendered, QSizeF pointSize) : rendered_(std::move(rendered)) {
    // Targets are told the size in points, while the texture has the scaled number of pixels.
    inputTextureSize_ = pointSize;
    upload();
}

void QNTVBUIElement::upload() {
    runSynchronouslyOnContextQueue([&] {
        initializeOutputTextureIfNeeded();
        glBindTexture(GL_TEXTURE_2D, outputTexture());
        allocateBoundTexture(outputTextureOptions_, rendered_.width(), rendered_.height(), rendered_.constBits(),
                             static_cast<int>(rendered_.bytesPerLine() / 4));
        glBindTexture(GL_TEXTURE_2D, 0);
    });
}

void QNTVBUIElement::update() {
    // The layer was drawn once; the first update with a target announces it, later ones do nothing.
    if (hasUpdated_ || targets_.empty())
        return;
    // The painted image is kept in rendered_, so the texture can be filled again without running
    // the layer.
    if (!outputTexture())
        upload();
    informTargetsAboutOutputTexture();
    hasUpdated_ = true;
}

void QNTVBUIElement::addTarget(const std::shared_ptr<QNTVBGPUInput>& target, int slot) {
    QNTVBOutputBase::addTarget(target, slot);
    update();
}

void QNTVBUIElement::informTargetsAboutOutputTexture() {
    runSynchronouslyOnContextQueue(
        [&] { pushToTargets(textureForOutput(), inputTextureSize_, FrameTime::indefinite()); });
}

std::shared_ptr<QNTVBLabel> QNTVBLabel::create(const QString& text, const Style& style, qreal contentsScale,
                                               QNTVBSourceRegistry& graph) {
    const QRectF container = orDefault(style.backgroundFrame, kDefaultContainer);
    // Capturing by reference works because paint() runs the layer before create() returns; a layer
    // kept for later would need copies.
    const Layer layer = [&](QPainter& painter) {
        // Only the size of the background frame matters, as the fill starts at the image's origin.
        painter.fillRect(QRectF(QPointF(0, 0), container.size()), style.backgroundColor.value_or(Qt::transparent));
        const QRectF frame = orDefault(style.textLabelFrame, kDefaultTextFrame);
        painter.fillRect(frame, style.textBackgroundColor.value_or(Qt::transparent));
        QFont font = style.font.value_or(QFont());
        // The default size is for a missing font; a font from the style keeps its own.
        if (!style.font)
            font.setPointSizeF(kDefaultFontSize);
        painter.setFont(font);
        const int flags = static_cast<int>(style.textAlignment | Qt::AlignVCenter) | Qt::TextSingleLine;
        // The shadow is drawn before the text so that the text covers it. Without an offset it
        // would lie wholly behind the text and is skipped.
        if (style.textShadowColor && !style.textShadowOffset.isNull()) {
            painter.setPen(*style.textShadowColor);
            painter.drawText(frame.translated(style.textShadowOffset.width(), style.textShadowOffset.height()), flags,
                             text);
        }
        painter.setPen(style.textColor.value_or(Qt::white));
        painter.drawText(frame, flags, text);
    };
    auto label = makeNode<QNTVBLabel>(paint(layer, container.size(), contentsScale), container.size());
    label->contactToContext(graph);
    return label;
}

QFont QNTVBLabel::customFont(const QString& path, qreal size) {
    const int id = QFontDatabase::addApplicationFont(path);
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    // If the file cannot be loaded, Qt returns no families, and the default font is used at the
    // requested size.
    QFont font = families.isEmpty() ? QFont() : QFont(families.first());
    font.setPointSizeF(size);
    return font;
}
