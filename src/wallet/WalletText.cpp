/*
 * Formats amounts and counts for display and reads whole yuan from typed text. cashText rounds to
 * one decimal and leaves the separators to rmbStringWith, which works on the text itself.
 */
#include "wallet/WalletText.h"

#include <QRegularExpression>

#include <cmath>

namespace wallet_text {

QString rmbStringWith(const QString& amount) {
    bool isNumber = false;
    const double value = amount.toDouble(&isNumber);
    if (amount.isEmpty() || !isNumber || value == 0)
        return QStringLiteral("0");
    // The groups come from the whole part's own digits, never from a rounded copy of the value.
    const qsizetype point = amount.indexOf('.');
    QString whole = point < 0 ? amount : amount.left(point);
    const QString rest = point < 0 ? QString() : amount.mid(point);
    QString sign;
    // The sign comes off before grouping, or "-123" would become "-,123".
    if (whole.startsWith('-') || whole.startsWith('+')) {
        sign = whole.left(1);
        whole.remove(0, 1);
    }
    // Going from the right keeps the remaining positions valid: "1234567" gets commas at 4 and
    // then at 1.
    for (qsizetype at = whole.size() - 3; at > 0; at -= 3)
        whole.insert(at, ',');
    return sign + whole + rest;
}

QString cashText(const std::optional<double>& yuan) {
    const double value = yuan.value_or(0);
    // Written this way, the test also catches NaN.
    if (!(value > 0))
        return QStringLiteral("0");
    // A value such as 0.04 becomes "0.0" here and comes back as "0".
    return rmbStringWith(QString::asprintf("%.1f", value));
}

QString countText(const std::optional<double>& count) {
    const double value = count.value_or(0);
    if (!(value > 0))
        return QStringLiteral("0");
    return QString::asprintf("%.0f", value);
}

std::optional<qint64> wholeYuan(const QString& typed) {
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,9}$"));
    if (!digits.match(typed).hasMatch())
        return std::nullopt;
    const qint64 yuan = typed.toLongLong();
    // "000" passes the pattern but is no amount.
    if (yuan <= 0)
        return std::nullopt;
    return yuan;
}

} // namespace wallet_text
