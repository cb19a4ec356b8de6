#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QUrl>

/// How far the picture of one address has come, for a view that shows a ring while it downloads. Busy from the
/// first bytes the cache reports for the address until the cache has handed the picture out; a picture that comes
/// from memory or the folder never makes it busy. A new address starts idle, whatever the last one was doing.
class ImageLoading : public QObject {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QString url READ url WRITE setUrl NOTIFY urlChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(qint64 received READ received NOTIFY changed)
    /// 0 while the length is unknown.
    Q_PROPERTY(qint64 expected READ expected NOTIFY changed)
    /// From 0 to 1; 0 while the length is unknown.
    Q_PROPERTY(double progress READ progress NOTIFY changed)

public:
    explicit ImageLoading(QObject* parent = nullptr);

    QString url() const { return address_; }
    void setUrl(const QString& address);
    bool loading() const { return loading_; }
    qint64 received() const { return received_; }
    qint64 expected() const { return expected_; }
    double progress() const;

signals:
    void urlChanged();
    void changed();

private:
    void reported(const QUrl& url, qint64 received, qint64 expected);
    void finished(const QUrl& url);
    void reset();

    QString address_;
    QUrl url_;
    bool loading_ = false;
    qint64 received_ = 0;
    qint64 expected_ = 0;
};
