#pragma once

#include <QObject>
#include <QQmlEngine>

/// The picture-name rules of the art catalogue, for views.
class ArtNames : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Art)
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE static bool has(const QString& name);
    Q_INVOKABLE static QString verificationBadge(int type, bool big, bool whiteBorder);
    Q_INVOKABLE static QString levelBand(int level);
    Q_INVOKABLE static QString gradeBadge(int level);
    Q_INVOKABLE static QString rankMedal(int place);
    /// The address that shows a picture from an address through the image cache, cut round when asked.
    Q_INVOKABLE static QString cached(const QString& address, bool round = false);
};
