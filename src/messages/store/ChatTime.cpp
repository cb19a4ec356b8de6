/*
 * Chooses between a short and a dated pattern by comparing calendar numbers, then writes the time
 * in the Shanghai zone.
 */
#include "messages/store/ChatTime.h"

#include "platform/Clock.h"

#include <QTimeZone>

namespace chat_time {

namespace {

const QTimeZone& shanghai() {
    static const QTimeZone zone("Asia/Shanghai");
    return zone;
}

constexpr qint64 kDay = 86400;

} // namespace

qint64 calendarNumber(const QDateTime& date) {
    const QDateTime local = date.toLocalTime();
    const QDate day = local.date();
    const QTime time = local.time();
    // Widened first, since a year times 31536000 does not fit 32 bits.
    return qint64(day.year()) * 31536000 + qint64(day.month()) * 2592000 + qint64(day.day()) * kDay +
           qint64(time.hour()) * 3600 + qint64(time.minute()) * 60 + time.second();
}

QString formatFor(const QDateTime& date, const QDateTime& now) {
    // Exactly one day still gives "HH:mm", one second more gives the date; a future date gives a
    // negative difference and "HH:mm".
    return calendarNumber(now) - calendarNumber(date) <= kDay ? QStringLiteral("HH:mm") : QStringLiteral("MM-dd HH:mm");
}

QString timeByDate(const QDateTime& date, const QString& pattern) {
    if (!date.isValid())
        return {};
    return date.toTimeZone(shanghai()).toString(pattern);
}

QString timeText(const QDateTime& date) {
    return timeByDate(date, formatFor(date, Clock::sharedInstance().now()));
}

} // namespace chat_time
