#pragma once

#include <QImage>
#include <QObject>
#include <QQmlEngine>
#include <QUrl>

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
    /// The picture that would be sent, as a file the view can load; empty without one.
    Q_PROPERTY(QUrl picture READ picture NOTIFY changed)
    Q_PROPERTY(bool hasPicture READ hasPicture NOTIFY changed)

public:
    ShareTargetSheet();
    ~ShareTargetSheet() override;
    bool isAsking() const;
    QString targetName() const;
    QString title() const;
    QString text() const;
    QString address() const;
    QUrl picture() const { return picture_; }
    bool hasPicture() const { return !picture_.isEmpty(); }
    Q_INVOKABLE void send();
    Q_INVOKABLE void cancel();

signals:
    void changed();

private:
    void showPicture();

    QUrl picture_;
    int shown_ = 0;
};
