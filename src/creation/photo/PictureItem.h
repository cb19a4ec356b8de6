#pragma once

#include "creation/photo/DecodedPicture.h"

#include <QImage>
#include <QQuickItem>

/// Shows a picture that is already decoded, as it is, stretched to the item: the crop area shows the one full-size
/// decode of the chosen photo without decoding it again.
class PictureItem : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(DecodedPicture picture READ picture WRITE setPicture NOTIFY imageChanged)

public:
    explicit PictureItem(QQuickItem* parent = nullptr);

    QImage image() const { return image_; }
    void setImage(const QImage& image);
    DecodedPicture picture() const { return {image_}; }
    void setPicture(const DecodedPicture& picture) { setImage(picture.image); }

signals:
    void imageChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override;

private:
    QImage image_;
    bool changed_ = false;
};
