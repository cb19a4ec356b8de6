#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

/// Writes the final text into the labels of an effect configuration: the user's name, today's date, month or
/// weekday, the city, the temperature, or texts from a location dictionary. Texts are fixed when the configuration
/// is built.
struct ZREffectLabelTexts {
    /// Null for "no name" (custom content then says "Dozuv"); the live camera sets the empty text.
    QString nickName;
    QString cityPinyin;
    int temperature = 0;
    /// Group name to a dictionary of texts.
    QJsonObject userLocationInfo;
    /// The moment the texts are for; the platform clock's now when unset.
    std::optional<QDateTime> now;

    /// The filled label for the key, or nothing when the label stays as the theme gives it.
    std::optional<QJsonObject> fill(const QString& key, QJsonObject label) const;
    /// Whether the label under this key is filled (and so resolved) at all.
    static bool fills(const QString& key);

private:
    QDateTime today() const;
};
