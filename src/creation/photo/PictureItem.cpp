/*
 * Draws the held image as one scene graph texture node. setImage marks the image changed and asks
 * for a repaint, and updatePaintNode then uploads a new texture; a mere resize only restretches
 * the node.
 */
#include "creation/photo/PictureItem.h"

#include <QQuickWindow>
#include <QSGImageNode>

PictureItem::PictureItem(QQuickItem* parent) : QQuickItem(parent) {
    setFlag(ItemHasContents);
}

void PictureItem::setImage(const QImage& image) {
    if (image.cacheKey() == image_.cacheKey())
        return;
    image_ = image;
    changed_ = true;
    update();
    emit imageChanged();
}

QSGNode* PictureItem::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    auto* node = static_cast<QSGImageNode*>(old);
    if (image_.isNull() || width() <= 0 || height() <= 0) {
        delete node;
        return nullptr;
    }
    if (!node) {
        node = window()->createImageNode();
        node->setOwnsTexture(true);
        node->setFiltering(QSGTexture::Linear);
        // A new node has no texture yet, so even an unchanged image must be uploaded again.
        changed_ = true;
    }
    if (std::exchange(changed_, false))
        node->setTexture(window()->createTextureFromImage(image_));
    node->setRect(boundingRect());
    return node;
}
