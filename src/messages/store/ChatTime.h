#pragma once

#include <QDateTime>
#include <QString>

/// The time texts of chat rows. Whether a time is "today" follows a calendar number that counts every month as
/// 30 days and every year as 365, in the device's own time zone; the text itself is written in Shanghai time.
namespace chat_time {

/// year × 31536000 + month × 2592000 + day × 86400 + hour × 3600 + minute × 60 + second, in the device's zone.
qint64 calendarNumber(const QDateTime& date);
/// "HH:mm" when the date is at most 86400 calendar seconds before now, else "MM-dd HH:mm".
QString formatFor(const QDateTime& date, const QDateTime& now);
/// The date written with the pattern in the "Asia/Shanghai" zone; empty for no date.
QString timeByDate(const QDateTime& date, const QString& pattern);
/// The row's time text: timeByDate with formatFor, against the platform clock's now.
QString timeText(const QDateTime& date);

} // namespace chat_time
