#include "api/Json.h"

#include <cmath>

QString JsonView::text() const {
    switch (value_.type()) {
    case QJsonValue::String:
        return value_.toString();
    case QJsonValue::Double: {
        const double value = value_.toDouble();
        if (std::trunc(value) == value && std::abs(value) < 9.0e15)
            return QString::number(static_cast<qint64>(value));
        return QString::number(value, 'g', 17);
    }
    case QJsonValue::Bool:
        return value_.toBool() ? "1" : "0";
    default:
        return {};
    }
}

std::optional<double> JsonView::optionalNumber() const {
    if (value_.isDouble())
        return value_.toDouble();
    if (value_.isBool())
        return value_.toBool() ? 1 : 0;
    if (value_.isString()) {
        bool ok = false;
        const double value = value_.toString().trimmed().toDouble(&ok);
        if (ok && std::isfinite(value))
            return value;
    }
    return std::nullopt;
}

qint64 JsonView::integer(qint64 fallback) const {
    if (value_.isString()) {
        bool ok = false;
        const qint64 exact = value_.toString().trimmed().toLongLong(&ok);
        if (ok)
            return exact;
    }
    const auto value = optionalNumber();
    if (!value || std::abs(*value) >= 9.2e18)
        return fallback;
    return static_cast<qint64>(*value);
}

bool JsonView::flag() const {
    if (value_.isString()) {
        const QString text = value_.toString().trimmed();
        return text == u"1" || text.compare(u"true", Qt::CaseInsensitive) == 0;
    }
    return number() != 0;
}
