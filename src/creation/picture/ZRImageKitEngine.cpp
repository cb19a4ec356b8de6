/*
 * Holds a source picture, its rendering and the picture on show, and composes them with turns and
 * stickers for saving. applyEffect comes first: it sets the source, and until then there is
 * nothing to compose. The turns live only in transform_, which the screen applies through
 * displayMatrix and composedImage replays on the bitmap, so both must use it about the centre.
 */
#include "creation/picture/ZRImageKitEngine.h"

#include "creation/picture/EnginePictureRenderer.h"

#include "platform/Files.h"
#include "ui_kit/art/ArtCatalogue.h"

#include <numbers>

ZRImageKitEngine::ZRImageKitEngine(QSizeF hostSize, bool useResource, std::shared_ptr<PictureRenderer> renderer,
                                   QObject* parent)
    : QObject(parent), hostSize_(hostSize),
      renderer_(renderer ? std::move(renderer) : std::make_shared<EnginePictureRenderer>()),
      container_(useResource ? std::make_unique<ResourceViewContainer>() : nullptr) {}

void ZRImageKitEngine::decorateResourceWithBorderColor(const QColor& colour, const QString& ctrlImage,
                                                       const QString& closeImage) {
    if (!container_)
        return;
    container_->setResourceBorderColor(colour);
    container_->setResourceCtrlImage(ctrlImage);
    container_->setResourceCloseImage(closeImage);
}

void ZRImageKitEngine::appendSoloResource(const QVariantMap& record) {
    if (!container_)
        return;
    container_->removeAllResource();
    container_->addResourceByData(record);
}

void ZRImageKitEngine::applyEffect(const ZRImageEffectModel& model, const QImage& image, const Completion& completion) {
    currentMainImage_ = image;
    const std::optional<QJsonObject> configuration = model.buildEffectConfig();
    // Loaded even without a configuration, so that the renderer drops the previous effect.
    if (renderer_)
        renderer_->load(image, configuration);
    // A rendering is read back once, and kept for the view and the save.
    rendered_ = renderer_ && renderer_->hasConfiguration() ? renderer_->capture() : QImage();
    // Without a configuration, or when capturing gives nothing, the source is shown instead, and
    // the completion still hears success.
    shown_ = rendered_.isNull() ? image : rendered_;
    emit shownChanged();
    if (completion)
        completion(true);
}

void ZRImageKitEngine::setFilterRatio(double ratio) {
    if (!renderer_)
        return;
    // Every load resets the strength to 1, so a ratio has to be set again after applyEffect.
    renderer_->setToneCurveIntensity(ratio);
    if (renderer_->hasConfiguration())
        if (QImage rendered = renderer_->capture(); !rendered.isNull()) {
            rendered_ = shown_ = std::move(rendered);
            emit shownChanged();
        }
}

void ZRImageKitEngine::applyRotateM_PI_2() {
    // Multiplying on the right adds the turn after the earlier steps; with y pointing down, the
    // point (1, 0) goes to (0, 1), right to bottom.
    transform_ = transform_ * QTransform().rotateRadians(std::numbers::pi / 2);
    emit shownChanged();
}

void ZRImageKitEngine::applyFlip() {
    // Added last, so it mirrors left and right as the viewer sees them, even after a quarter turn.
    transform_ = transform_ * QTransform::fromScale(-1, 1);
    emit shownChanged();
}

QMatrix4x4 ZRImageKitEngine::displayMatrix() const {
    const QPointF centre(hostSize_.width() / 2, hostSize_.height() / 2);
    // Applied left to right: a 400 by 300 host moves its centre (200, 150) to the origin, turns,
    // and moves back.
    return QMatrix4x4(QTransform::fromTranslate(-centre.x(), -centre.y()) * transform_ *
                      QTransform::fromTranslate(centre.x(), centre.y()));
}

QImage ZRImageKitEngine::composedImage() {
    const bool configured = renderer_ && renderer_->hasConfiguration();
    const QImage base = configured ? rendered_ : currentMainImage_;
    // A loaded configuration whose rendering is null ends here too, and the save then reports
    // failure.
    if (base.isNull())
        return {};
    const QSizeF size = QSizeF(base.size()) / base.devicePixelRatio();
    // The turns of the shown picture turn the saved one about its centre.
    ZRImageTool::View canvas{.frame = QRectF(QPointF(0, 0), size)};
    canvas.children.push_back({.frame = canvas.frame, .image = base, .transform = transform_});
    if (container_ && hostSize_.width() > 0) {
        // Stickers are recorded in host points: with a 1200-wide picture on a 400-wide host the
        // ratio is 3, and centerX 100 lands at 300.
        const double ratio = size.width() / hostSize_.width();
        for (const QVariant& value : container_->resourceDic()) {
            const QVariantMap record = value.toMap();
            const QString name = record.value("image").toString();
            const QImage sticker = name.startsWith('/') ? QImage(name) : art::image(name, QSize(256, 256));
            if (sticker.isNull())
                continue;
            // Left unscaled, because the ratio already goes into the scale below: width 80 at
            // scale 1.5 and ratio 3 is drawn 360 wide.
            const QSizeF stickerSize(record.value("width").toFloat(), record.value("height").toFloat());
            const QPointF centre(record.value("centerX").toFloat() * ratio, record.value("centerY").toFloat() * ratio);
            const double scale = record.value("scale").toFloat() * ratio;
            canvas.children.push_back(
                {.frame = QRectF(centre - QPointF(stickerSize.width(), stickerSize.height()) / 2, stickerSize),
                 .image = sticker,
                 .transform = QTransform().rotate(record.value("rotate").toFloat()).scale(scale, scale)});
        }
    }
    return ZRImageTool::imageFromView(canvas);
}

void ZRImageKitEngine::saveToPath(const QString& path, const Completion& completion) {
    if (path.isEmpty())
        return;
    const QImage composed = composedImage();
    // Written aside and renamed: the old file, or the source at the same path, survives until the new one is whole.
    const bool saved = !composed.isNull() && files::writeImage(path, composed, "PNG");
    if (completion)
        completion(saved);
}
