#pragma once

#include "creation/photo/DecodedPicture.h"
#include "creation/picture/ResourceViewContainer.h"
#include "creation/picture/ZRImageEffectModel.h"
#include "creation/picture/ZRImageTool.h"

#include <QImage>
#include <QMatrix4x4>
#include <QObject>
#include <QQmlEngine>
#include <QSizeF>
#include <QTransform>

#include <functional>
#include <memory>
#include <optional>

/// What renders a picture through an effect configuration: the process's picture engine (`EnginePictureRenderer`).
class PictureRenderer {
public:
    virtual ~PictureRenderer() = default;
    /// Drops what was loaded, then loads the picture and the configuration (none: the picture as it is).
    virtual void load(const QImage& picture, const std::optional<QJsonObject>& configuration) = 0;
    virtual bool hasConfiguration() const = 0;
    /// The rendered picture; null when nothing was rendered.
    virtual QImage capture() = 0;
    /// The effect's strength, 1 after every load.
    virtual void setToneCurveIntensity(double intensity) = 0;
};

/// The facade a screen holds to put a still picture through a picture effect, lay stickers over it, turn or mirror
/// it, and save the result as PNG. The host view's size is given in points; the stickers' layer covers it.
class ZRImageKitEngine : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a picture's screen")
    Q_PROPERTY(DecodedPicture shownPicture READ shownPicture NOTIFY shownChanged)
    Q_PROPERTY(QMatrix4x4 displayMatrix READ displayMatrix NOTIFY shownChanged)
    Q_PROPERTY(ResourceViewContainer* resourceContainer READ resourceContainer CONSTANT)

public:
    using Completion = std::function<void(bool success)>;

    /// With `useResource`, a stickers' layer over the picture. The renderer is the process's picture engine
    /// unless another is given.
    ZRImageKitEngine(QSizeF hostSize, bool useResource, std::shared_ptr<PictureRenderer> renderer = {},
                     QObject* parent = nullptr);

    /// Decoration of stickers added afterwards.
    void decorateResourceWithBorderColor(const QColor& colour, const QString& ctrlImage, const QString& closeImage);
    /// The one sticker: every other goes. Nothing without a stickers' layer.
    void appendSoloResource(const QVariantMap& record);
    /// The completion hears at once.
    void applyEffect(const ZRImageEffectModel& model, const QImage& image, const Completion& completion);
    void setFilterRatio(double ratio);
    /// A quarter turn clockwise, and a left-right mirror, of the shown picture; both add up.
    Q_INVOKABLE void applyRotateM_PI_2();
    Q_INVOKABLE void applyFlip();
    /// The shown picture with its turns and the stickers, written aside and renamed over the path: a failed save
    /// leaves the old file, and the path may be the source's own. Nothing happens without a path.
    void saveToPath(const QString& path, const Completion& completion);
    /// The composed picture that a save writes; null without a picture.
    QImage composedImage();

    /// The turns and mirrors of the shown picture as the host view applies them, about its centre.
    QMatrix4x4 displayMatrix() const;
    QImage currentMainImage() const { return currentMainImage_; }
    QImage shownImage() const { return shown_; }
    DecodedPicture shownPicture() const { return {shown_}; }
    QTransform displayTransform() const { return transform_; }
    ResourceViewContainer* resourceContainer() const { return container_.get(); }

signals:
    void shownChanged();

private:
    const QSizeF hostSize_;
    std::shared_ptr<PictureRenderer> renderer_;
    std::unique_ptr<ResourceViewContainer> container_;
    QImage currentMainImage_;
    QImage rendered_;
    QImage shown_;
    QTransform transform_;
};
