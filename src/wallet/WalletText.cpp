#include "wallet/WalletText.h"

#include "shell/QNTString.h"

#include <QRegularExpression>

namespace wallet_text {

QString cashText(const std::optional<double>& yuan) {
    const double value = yuan.value_or(0);
    if (!(value > 0))
        return QStringLiteral("0");
    return QNTString::rmbStringWith(QString::asprintf("%.1f", value));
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
    if (yuan <= 0)
        return std::nullopt;
    return yuan;
}

} // namespace wallet_text
