#pragma once

#include <QImage>
#include <QQuickItem>

/// Shows a picture that is already decoded, as it is, stretched to the item: the crop area shows the one full-size
/// decode of the chosen photo without decoding it again.
class PictureItem : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QImage image READ image WRITE setImage NOTIFY imageChanged)

public:
    explicit PictureItem(QQuickItem* parent = nullptr);

    QImage image() const { return image_; }
    void setImage(const QImage& image);

signals:
    void imageChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* node, UpdatePaintNodeData*) override;

private:
    QImage image_;
    bool changed_ = false;
};
