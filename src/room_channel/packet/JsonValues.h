#pragma once

#include <QJsonValue>
#include <QString>

#include <cmath>
#include <optional>

/// Reading the values of the room server's JSON, which is loose about types.
namespace json_values {

/// A JSON number as a whole number; nothing when it is beyond the range.
inline std::optional<qint64> wholeNumber(double value) {
    if (!std::isfinite(value) || std::abs(value) >= 9.2e18)
        return std::nullopt;
    return static_cast<qint64>(value);
}

/// Servers write numbers as numbers or as their text; both are read.
inline std::optional<qint64> number(const QJsonValue& value) {
    if (value.isDouble())
        return wholeNumber(value.toDouble());
    if (value.isString()) {
        bool ok = false;
        const qint64 parsed = value.toString().trimmed().toLongLong(&ok);
        if (ok)
            return parsed;
    }
    if (value.isBool())
        return value.toBool() ? 1 : 0;
    return std::nullopt;
}

inline int integer(const QJsonValue& value) {
    return static_cast<int>(number(value).value_or(0));
}

/// The text form of a value that is an id: an integer prints without a fraction.
inline QString idText(const QJsonValue& value) {
    if (value.isDouble()) {
        const auto whole = wholeNumber(value.toDouble());
        return whole ? QString::number(*whole) : QString();
    }
    return value.toString();
}

inline bool truth(const QJsonValue& value) {
    return value.isBool() ? value.toBool() : number(value).value_or(0) != 0;
}

} // namespace json_values
