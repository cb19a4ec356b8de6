#pragma once

#include <QImage>
#include <QObject>
#include <QQmlEngine>
#include <QQuickPaintedItem>

/// The sheet that an outside application shows for a share it was handed, for the views: what it would send, with
/// 发送 and 取消.
class ShareTargetSheet : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool asking READ isAsking NOTIFY changed)
    Q_PROPERTY(QString targetName READ targetName NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(QString address READ address NOTIFY changed)
    Q_PROPERTY(QImage picture READ picture NOTIFY changed)
    Q_PROPERTY(bool hasPicture READ hasPicture NOTIFY changed)

public:
    ShareTargetSheet();
    bool isAsking() const;
    QString targetName() const;
    QString title() const;
    QString text() const;
    QString address() const;
    QImage picture() const;
    bool hasPicture() const { return !picture().isNull(); }
    Q_INVOKABLE void send();
    Q_INVOKABLE void cancel();

signals:
    void changed();
};

/// Draws a picture held in memory, scaled to fit and centred.
class PictureItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QImage picture READ picture WRITE setPicture NOTIFY pictureChanged)

public:
    explicit PictureItem(QQuickItem* parent = nullptr);
    QImage picture() const { return picture_; }
    void setPicture(const QImage& picture);
    void paint(QPainter* painter) override;

signals:
    void pictureChanged();

private:
    QImage picture_;
};
