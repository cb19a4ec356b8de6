#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

/// A read-only view of a reply's JSON that never fails: null and missing values are absent, a number asked for as
/// text gives its digits, and a text asked for as a number gives its value. Only the api module sees JSON.
class JsonView {
public:
    JsonView() = default;
    explicit JsonView(QJsonValue value) : value_(std::move(value)) {}

    JsonView operator[](const QString& key) const { return JsonView(value_.toObject().value(key)); }
    JsonView operator[](qsizetype index) const { return JsonView(value_.toArray().at(index)); }

    bool isAbsent() const { return value_.isNull() || value_.isUndefined(); }
    bool isObject() const { return value_.isObject(); }
    bool isList() const { return value_.isArray(); }
    /// A non-empty object.
    bool isDictionary() const { return isObject() && !value_.toObject().isEmpty(); }

    /// Texts as they are, numbers in their shortest exact form, flags as "1" or "0"; empty otherwise.
    QString text() const;
    /// Numbers, and texts that hold one; nothing otherwise.
    std::optional<double> optionalNumber() const;
    double number(double fallback = 0) const { return optionalNumber().value_or(fallback); }
    qint64 integer(qint64 fallback = 0) const;
    /// true, a non-zero number, or a text "1" or "true".
    bool flag() const;

    qsizetype size() const { return value_.toArray().size(); }
    QStringList keys() const { return value_.toObject().keys(); }
    QJsonValue raw() const { return value_; }

    /// The rows of a list, each mapped by `T::fromJson`; an absent or non-list value gives no rows.
    template <typename T>
    QList<T> listOf() const {
        QList<T> rows;
        for (const auto& row : value_.toArray())
            rows << T::fromJson(JsonView(row));
        return rows;
    }

private:
    QJsonValue value_;
};
