/*
 * Passes the catalogue's naming rules on to QML, so that views and C++ share one set of them, and
 * builds the addresses that lead a view's picture through the image cache.
 */
#include "ui_kit/art/ArtNames.h"

#include "ui_kit/art/ArtCatalogue.h"

#include <QUrl>

bool ArtNames::has(const QString& name) {
    return art::has(name);
}

QString ArtNames::verificationBadge(int type, bool big, bool whiteBorder) {
    return art::verificationBadge(type, big, whiteBorder);
}

QString ArtNames::levelBand(int level) {
    return art::levelBand(level);
}

QString ArtNames::gradeBadge(int level) {
    return art::gradeBadge(level);
}

QString ArtNames::rankMedal(int place) {
    return art::rankMedal(place);
}

QString ArtNames::cached(const QString& address, bool round) {
    if (address.trimmed().isEmpty())
        return {};
    return QStringLiteral("image://cache/") + (round ? QStringLiteral("round/") : QString()) +
           QString::fromLatin1(QUrl::toPercentEncoding(address.trimmed()));
}
