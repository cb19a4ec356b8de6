/*
 * Posts answers to the context's event queue instead of calling back inside the request, or parks
 * them in held_ until deliverHeld() posts them.
 */
#include "platform/Location.h"

void Location::answer(QObject* context, std::function<void()> call) {
    if (holdAnswers) {
        held_.append({context, std::move(call)});
        return;
    }
    QMetaObject::invokeMethod(context, std::move(call), Qt::QueuedConnection);
}

void Location::requestFix(QObject* context, std::function<void(const Fix&)> answerFix) {
    if (!fix)
        return;
    // The position is copied now, so a held answer keeps it even if `fix` changes later.
    answer(context, [answerFix = std::move(answerFix), fix = *fix] { answerFix(fix); });
}

void Location::reverseGeocode(const Fix&, QObject* context,
                              std::function<void(const std::optional<QList<Place>>&)> answerPlaces) {
    answer(context, [answerPlaces = std::move(answerPlaces), places = places] { answerPlaces(places); });
}

void Location::deliverHeld() {
    const auto held = std::exchange(held_, {});
    // A call whose context died while it was held is dropped.
    for (const auto& [context, call] : held)
        if (context)
            QMetaObject::invokeMethod(context.data(), call, Qt::QueuedConnection);
}
