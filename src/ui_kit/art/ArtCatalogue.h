#pragma once

#include <QImage>
#include <QQuickImageProvider>
#include <QSize>
#include <QString>
#include <QUrl>

/// The application's own pictures by name. Every module's pictures live at ":/art/<name>.svg" or ".png"; a name
/// with no picture is a fault, so lookups of one say so, and views show nothing rather than a stand-in.
namespace art {

/// The resource path of the named picture, or empty when there is none.
QString path(const QString& name);
inline bool has(const QString& name) {
    return !path(name).isEmpty();
}
/// The picture drawn at the given size in device pixels (an SVG sharp at any size); null when the name has none.
QImage image(const QString& name, QSize size);
/// The address a QML Image shows the picture from.
QUrl url(const QString& name);

/// The verification badge for a member's type: 1 yellow, 2 red, else none (empty).
QString verificationBadge(int type, bool big, bool whiteBorder);
/// The room's level picture: one per band of ten levels, "ZRLivelv1" to "ZRLivelv6".
QString levelBand(int level);
/// The grade badge of a level; a level of 0 or less shows the first grade.
QString gradeBadge(int level);
/// The medal of places 1 to 3; empty for any other place.
QString rankMedal(int place);

/// Serves "image://art/<name>" to QML, at the size the view asks for.
class Provider : public QQuickImageProvider {
public:
    Provider() : QQuickImageProvider(QQuickImageProvider::Image) {}
    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;
};

} // namespace art
