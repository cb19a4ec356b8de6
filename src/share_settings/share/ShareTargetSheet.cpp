#include "share_settings/share/ShareTargetSheet.h"

#include "platform/ShareClients.h"

#include <QPainter>

ShareTargetSheet::ShareTargetSheet() {
    connect(&ShareClients::sharedInstance(), &ShareClients::askingChanged, this, &ShareTargetSheet::changed);
}

bool ShareTargetSheet::isAsking() const {
    return ShareClients::sharedInstance().isAsking();
}

QString ShareTargetSheet::targetName() const {
    switch (static_cast<ShareClients::Target>(ShareClients::sharedInstance().pendingTarget())) {
    case ShareClients::Target::Weibo:
        return QStringLiteral("微博");
    case ShareClients::Target::WeChat:
        return QStringLiteral("微信");
    case ShareClients::Target::WeChatMoments:
        return QStringLiteral("朋友圈");
    case ShareClients::Target::QQ:
        return QStringLiteral("QQ");
    case ShareClients::Target::QZone:
        return QStringLiteral("QQ空间");
    }
    return {};
}

QString ShareTargetSheet::title() const {
    return ShareClients::sharedInstance().pendingTitle();
}

QString ShareTargetSheet::text() const {
    return ShareClients::sharedInstance().pendingText();
}

QString ShareTargetSheet::address() const {
    return ShareClients::sharedInstance().pendingAddress();
}

QImage ShareTargetSheet::picture() const {
    return ShareClients::sharedInstance().pendingPicture();
}

void ShareTargetSheet::send() {
    ShareClients::sharedInstance().sendPending();
}

void ShareTargetSheet::cancel() {
    ShareClients::sharedInstance().cancelPending();
}

PictureItem::PictureItem(QQuickItem* parent) : QQuickPaintedItem(parent) {}

void PictureItem::setPicture(const QImage& picture) {
    picture_ = picture;
    emit pictureChanged();
    update();
}

void PictureItem::paint(QPainter* painter) {
    if (picture_.isNull())
        return;
    const QSizeF shown = QSizeF(picture_.size()).scaled(size(), Qt::KeepAspectRatio);
    const QRectF target(QPointF((width() - shown.width()) / 2, (height() - shown.height()) / 2), shown);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(target, picture_);
}
