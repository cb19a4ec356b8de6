/*
 * Decides which label keys get a computed text and writes that text into a copy of the label. A
 * caller asks fills() first and then fill(), and both test keys by the same names and endings, so
 * a new label kind has to be added to the two together. Date, month and weekday texts take their
 * moment from today(), so setting `now` pins them all. An empty result from fill() tells the
 * caller to keep the label it already has.
 */
#include "creation/effects/ZREffectLabelTexts.h"

#include "platform/Clock.h"

#include <QLocale>

namespace {

const QString kText = QStringLiteral("text");

// Replaces one occurrence only: a placeholder written twice in a preset keeps its second copy as
// plain text.
QString replaceFirst(QString text, const QString& placeholder, const QString& value) {
    const qsizetype at = text.indexOf(placeholder);
    if (at >= 0)
        text.replace(at, placeholder.size(), value);
    return text;
}

// A missing, non-string or empty "dateFormat" gives the fallback, so the caller always has a
// usable pattern.
QString dateFormat(const QJsonObject& label, const char* fallback) {
    const QString format = label.value(QLatin1String("dateFormat")).toString();
    return format.isEmpty() ? QString::fromLatin1(fallback) : format;
}

/// Fills "[group/field]" terms from the location dictionary. A term that cannot be filled is taken out whole, so
/// that the search always moves on and ends.
QString fillLocationTerms(QString text, const QJsonObject& info) {
    for (;;) {
        const qsizetype open = text.indexOf('[');
        if (open < 0)
            return text;
        const qsizetype close = text.indexOf(']', open);
        if (close < 0)
            return text;
        // For "Max [weather/high]", open is 4 and close is 17, so inside is "weather/high", the
        // group is "weather" and the field is "high".
        const QString inside = text.mid(open + 1, close - open - 1);
        const qsizetype slash = inside.indexOf('/');
        QString value;
        if (slash >= 0) {
            // A missing group turns into an empty object and a missing field into an undefined
            // value, so neither needs a check of its own. Numbers are not converted: only a text
            // field fills the term.
            const QJsonValue field = info.value(inside.left(slash)).toObject().value(inside.mid(slash + 1));
            if (field.isString())
                value = field.toString();
        }
        text.replace(open, close - open + 1, value);
    }
}

} // namespace

bool ZREffectLabelTexts::fills(const QString& key) {
    return key == QLatin1String("userNameLabel") || key.endsWith(QLatin1String("customContentLabel")) ||
           key == QLatin1String("OnTheRoad_DateLabel") || key.endsWith(QLatin1String("ateLabel")) ||
           key == QLatin1String("OnTheRoad_MonthLabel") || key == QLatin1String("OnTheRoad_WeekLabel") ||
           key == QLatin1String("OnTheRoad_LocationLabel") || key == QLatin1String("OnTheRoad_TemperatureLabel") ||
           key == QLatin1String("sprintfInfoLabel");
}

QDateTime ZREffectLabelTexts::today() const {
    if (now)
        return *now;
    return Clock::hasSharedInstance() ? Clock::sharedInstance().now() : QDateTime::currentDateTime();
}

// The label comes by value, so the caller's own copy stays untouched whichever branch is taken.
std::optional<QJsonObject> ZREffectLabelTexts::fill(const QString& key, QJsonObject label) const {
    const QLocale c = QLocale::c();
    if (key == QLatin1String("userNameLabel")) {
        label.insert(kText, QStringLiteral("%1 作品").arg(nickName));
    } else if (key.endsWith(QLatin1String("customContentLabel"))) {
        QString text = label.value(QLatin1String("presetContent")).toString();
        // The test is isNull(), not isEmpty(): an empty name is a deliberate choice and leaves a
        // gap instead of the default name.
        text = replaceFirst(text, QStringLiteral("[userName]"), nickName.isNull() ? QStringLiteral("Dozuv") : nickName);
        text =
            replaceFirst(text, QStringLiteral("[currentDate]"), c.toString(today(), dateFormat(label, "yyyy.MM.dd")));
        text = replaceFirst(text, QStringLiteral("[currentDateTemperature]"), QString::number(temperature));
        label.insert(kText, text);
    } else if (key == QLatin1String("OnTheRoad_DateLabel") || key.endsWith(QLatin1String("ateLabel"))) {
        label.insert(kText, c.toString(today(), dateFormat(label, "MM/dd")));
    } else if (key == QLatin1String("OnTheRoad_MonthLabel")) {
        static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
        // An invalid date has month 0, which the range check turns into an empty text instead of
        // reading before the table.
        const int month = today().date().month();
        label.insert(kText, month >= 1 && month <= 12 ? QStringLiteral("@ %1").arg(QLatin1String(months[month - 1]))
                                                      : QString());
    } else if (key == QLatin1String("OnTheRoad_WeekLabel")) {
        static const char* const days[] = {"MONDAY", "TUESDAY",  "WEDNESDAY", "THURSDAY",
                                           "FRIDAY", "SATURDAY", "SUNDAY"};
        const int day = today().date().dayOfWeek(); // 1 is Monday here
        label.insert(kText, day >= 1 && day <= 7 ? QString::fromLatin1(days[day - 1]) : QString());
    } else if (key == QLatin1String("OnTheRoad_LocationLabel")) {
        // Without a city the text key is removed altogether, unlike the month and weekday labels,
        // which get an empty text.
        if (cityPinyin.isEmpty())
            label.remove(kText);
        else
            label.insert(kText, cityPinyin.toUpper());
    } else if (key == QLatin1String("OnTheRoad_TemperatureLabel")) {
        label.insert(kText, QStringLiteral("%1℃").arg(temperature));
    } else if (key == QLatin1String("sprintfInfoLabel")) {
        const QJsonValue preset = label.value(QLatin1String("presetContent"));
        // Without a dictionary or a text preset the label is handed back as "not filled", rather
        // than with its terms cut out.
        if (userLocationInfo.isEmpty() || !preset.isString())
            return std::nullopt;
        label.insert(kText, fillLocationTerms(preset.toString(), userLocationInfo));
    } else {
        return std::nullopt;
    }
    return label;
}
