#pragma once

#include <QImage>
#include <QObject>
#include <QQmlEngine>

/// A picture already decoded, as views receive it: the crop area's photo, the camera's last picture, a sticker
/// layer's background, an effect's result. Views show it with a `PictureItem`, without decoding it again.
struct DecodedPicture {
    Q_GADGET
    QML_VALUE_TYPE(decodedPicture)
    Q_PROPERTY(bool isNull READ isNull CONSTANT)

public:
    QImage image;

    bool isNull() const { return image.isNull(); }
    bool operator==(const DecodedPicture& other) const { return image.cacheKey() == other.image.cacheKey(); }
};
