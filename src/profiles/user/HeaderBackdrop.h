#pragma once

#include <QImage>
#include <QObject>
#include <QQmlEngine>
#include <QUrl>

#include <memory>
#include <thread>

/// The blurred picture behind a member's page and the strip of it that becomes the bar's background. Each is made
/// once per picture, on a worker, and kept as a file beside the image cache; the views only show the files and fade
/// them by opacity, so nothing is blurred again while the page scrolls.
class HeaderBackdrop : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Part of a member's page")
    Q_PROPERTY(QUrl picture READ picture NOTIFY changed)
    Q_PROPERTY(QUrl barStrip READ barStrip NOTIFY changed)

public:
    static constexpr int kBarHeight = 64;

    /// `height` is the header's, in points; the picture is made 375 points wide at twice that in pixels.
    HeaderBackdrop(int height, QString folder, QObject* parent = nullptr);
    ~HeaderBackdrop() override;

    QUrl picture() const { return picture_; }
    QUrl barStrip() const { return barStrip_; }

    /// Shows the address's picture blurred, or the default backdrop when it has none or it cannot be had.
    void setSource(const QString& address);

    /// The bar's strip: the bottom `barHeight` points of the blurred picture, darkened so that white text reads.
    static QImage barStripOf(const QImage& blurredPicture, int barHeight);

signals:
    void changed();

private:
    void made(const QString& key, const QUrl& picture, const QUrl& strip);
    void make(const QString& key, QImage source);

    const int height_;
    const QString folder_;
    QString key_;
    QUrl picture_;
    QUrl barStrip_;
    std::jthread worker_;
};
