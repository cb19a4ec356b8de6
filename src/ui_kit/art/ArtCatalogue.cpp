/*
 * Finds the application's pictures in its resources by name and draws them at a requested size.
 * One lookup decides which file a name means; drawing goes through it, and the QML provider goes
 * through drawing. The badge, band, grade and medal functions only put names together and do not
 * check that a picture exists.
 */
#include "ui_kit/art/ArtCatalogue.h"

#include <QFile>
#include <QLoggingCategory>
#include <QPainter>
#include <QSvgRenderer>

Q_LOGGING_CATEGORY(lcArt, "chengyutai.art")

namespace art {

QString path(const QString& name) {
    // A slash is refused so that a name cannot reach into another resource folder.
    if (name.isEmpty() || name.contains(u'/'))
        return {};
    // The SVG is tried first and wins when both files exist.
    for (const auto* suffix : {".svg", ".png"}) {
        QString candidate = QStringLiteral(":/art/") + name + QLatin1String(suffix);
        if (QFile::exists(candidate))
            return candidate;
    }
    return {};
}

QImage image(const QString& name, QSize size) {
    const QString file = path(name);
    if (file.isEmpty()) {
        qCWarning(lcArt) << "No picture is named" << name;
        return {};
    }
    if (file.endsWith(u".png")) {
        QImage picture(file);
        // A size with a side of 0 or less counts as not given. Otherwise the picture fits inside
        // it: 100x50 asked for at 40x40 comes back as 40x20.
        return size.isValid() && !size.isEmpty() ? picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                                                 : picture;
    }
    QSvgRenderer renderer(file);
    QSize target = renderer.defaultSize();
    // The size is settled before painting, so the vectors are drawn at their final resolution
    // rather than scaled afterwards.
    if (size.isValid() && !size.isEmpty())
        target = target.scaled(size, Qt::KeepAspectRatio);
    QImage picture(target, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, which would show through wherever the SVG paints
    // nothing.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    renderer.render(&painter);
    return picture;
}

QUrl url(const QString& name) {
    return QUrl(QStringLiteral("image://art/") + name);
}

QString verificationBadge(int type, bool big, bool whiteBorder) {
    if (type != 1 && type != 2)
        return {};
    // Type 1, big, with a border gives "ZRLiveYellowVBigWhiteBorder"; type 2, small, without one
    // gives "ZRLiveRedVSmall".
    return QStringLiteral("ZRLive%1V%2%3")
        .arg(type == 1 ? u"Yellow" : u"Red", big ? u"Big" : u"Small", whiteBorder ? u"WhiteBorder" : u"");
}

QString levelBand(int level) {
    // Levels 1 to 10 give band 1 and 11 gives band 2; 0 is lifted to 1, and everything from 51 up
    // stays in band 6.
    const int band = std::clamp((std::max(level, 1) - 1) / 10 + 1, 1, 6);
    return QStringLiteral("ZRLivelv%1").arg(band);
}

QString gradeBadge(int level) {
    return QStringLiteral("v%1").arg(std::clamp(level, 1, 100));
}

QString rankMedal(int place) {
    return place >= 1 && place <= 3 ? QStringLiteral("ZRRank%1").arg(place) : QString();
}

QImage Provider::requestImage(const QString& id, QSize* size, const QSize& requestedSize) {
    QImage picture = image(id, requestedSize);
    // The size reported is that of the picture drawn, which can differ from the one requested.
    if (size)
        *size = picture.size();
    return picture;
}

} // namespace art
