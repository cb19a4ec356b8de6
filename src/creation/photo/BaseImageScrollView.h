#pragma once

#include "creation/photo/DecodedPicture.h"

#include <QImage>
#include <QObject>
#include <QQmlEngine>
#include <QSizeF>

/// The square crop area: the chosen photo filling the square by its shorter side, panned and zoomed (1 to 3) by
/// the user; `capture` is exactly what the square shows. The view mirrors the offset and zoom kept here.
class BaseImageScrollView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a picker")
    Q_PROPERTY(DecodedPicture picture READ picture NOTIFY imageChanged)
    Q_PROPERTY(bool hasImage READ hasImage NOTIFY imageChanged)
    /// The photo's size at zoom 1, in points.
    Q_PROPERTY(QSizeF imageSize READ imageSize NOTIFY imageChanged)
    Q_PROPERTY(double side READ side WRITE setSide NOTIFY sideChanged)
    Q_PROPERTY(double contentX READ contentX NOTIFY placed)
    Q_PROPERTY(double contentY READ contentY NOTIFY placed)
    Q_PROPERTY(double zoomScale READ zoomScale NOTIFY placed)

public:
    static constexpr double kMinimumZoom = 1;
    static constexpr double kMaximumZoom = 3;

    explicit BaseImageScrollView(QObject* parent = nullptr);

    /// Shows a photo at zoom 1, centred; nothing for a null one or one with a zero side.
    void displayImage(const QImage& image);
    void clear();
    QImage image() const { return image_; }
    DecodedPicture picture() const { return {image_}; }
    bool hasImage() const { return !image_.isNull(); }
    QSizeF imageSize() const { return imageSize_; }
    double side() const { return side_; }
    void setSide(double side);
    double contentX() const { return contentX_; }
    double contentY() const { return contentY_; }
    double zoomScale() const { return zoom_; }
    QSizeF contentSize() const { return imageSize_ * zoom_; }

    /// A pan, kept within the photo.
    Q_INVOKABLE void scrollTo(double x, double y);
    /// A zoom about a point of the square, kept within 1 to 3.
    Q_INVOKABLE void zoomTo(double scale, double aroundX, double aroundY);

    /// What the square shows, `side` × `pixelRatio` pixels wide; null without a photo.
    QImage capture(double pixelRatio) const;

signals:
    void imageChanged();
    void sideChanged();
    void placed();

private:
    void configureForImageSize(QSizeF size);
    void clamp();

    QImage image_;
    QSizeF imageSize_;
    double side_ = 375;
    double contentX_ = 0;
    double contentY_ = 0;
    double zoom_ = 1;
};
