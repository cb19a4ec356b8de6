#pragma once

#include "platform/Service.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

/// Where the device is, and the place names of a position. The stand-in answers a fixed position and its city;
/// a test sets both and may hold the answers back to deliver them when it chooses.
class Location : public Service<Location> {
public:
    struct Fix {
        double longitude = 0;
        double latitude = 0;
    };
    struct Place {
        QString locality;
        QString administrativeArea;
    };

    Location() = default;

    /// One position fix, from the event loop, unless the context has died; none without a fix to give.
    void requestFix(QObject* context, std::function<void(const Fix&)> answer);
    /// The places at a position, best first; nothing on a failure.
    void reverseGeocode(const Fix& fix, QObject* context,
                        std::function<void(const std::optional<QList<Place>>&)> answer);

    // The stand-in's answers.
    std::optional<Fix> fix = Fix{120.155, 30.274};
    std::optional<QList<Place>> places = QList<Place>{{QStringLiteral("杭州市"), QStringLiteral("浙江省")}};
    /// Held answers wait for deliverHeld().
    bool holdAnswers = false;
    void deliverHeld();

private:
    void answer(QObject* context, std::function<void()> call);
    QList<std::pair<QPointer<QObject>, std::function<void()>>> held_;
};
