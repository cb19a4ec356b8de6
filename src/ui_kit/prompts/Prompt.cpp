#include "ui_kit/prompts/Prompt.h"

#include "ui_kit/prompts/PromptCenter.h"

Prompt::Prompt(Options options, QObject* parent) : QObject(parent), options_(std::move(options)) {}

namespace {

constexpr int firstYear = 1920;
constexpr int years = 131;

QVariantMap wheel(QStringList labels, int current, bool wide = false) {
    current = std::clamp(current, 0, std::max<int>(labels.size() - 1, 0));
    return {{"labels", labels}, {"current", current}, {"wide", wide}};
}

QStringList numbered(int first, int count, const QString& unit, int digits = 0) {
    QStringList labels;
    labels.reserve(count);
    for (int value = first; value < first + count; ++value)
        labels << QStringLiteral("%1").arg(value, digits, 10, QLatin1Char('0')) + unit;
    return labels;
}

} // namespace

QString Prompt::view() const {
    switch (options_.kind) {
    case Kind::Alert:
        return QStringLiteral("PromptAlert.qml");
    case Kind::ActionSheet:
        return QStringLiteral("PromptSheet.qml");
    case Kind::ListPicker:
    case Kind::DatePicker:
        break;
    }
    return QStringLiteral("PromptPicker.qml");
}

QVariantList Prompt::wheels() const {
    if (options_.kind == Kind::ListPicker)
        return {wheel(options_.buttons, 0, true)};
    if (options_.kind != Kind::DatePicker)
        return {};
    const QDateTime start = options_.date.toLocalTime();
    if (options_.dateMode == DateMode::Time)
        return {wheel(numbered(0, 24, tr("时"), 2), start.time().hour()),
                wheel(numbered(0, 60, tr("分"), 2), start.time().minute())};
    const QDate day = start.date();
    return {wheel(numbered(firstYear, years, tr("年")), day.year() - firstYear),
            wheel(numbered(1, 12, tr("月")), day.month() - 1), wheel(numbered(1, 31, tr("日")), day.day() - 1)};
}

QDateTime Prompt::dateAt(const QList<int>& rows) const {
    QDateTime result = options_.date.toLocalTime();
    if (options_.dateMode == DateMode::Time) {
        result.setTime(QTime(std::clamp(rows.value(0), 0, 23), std::clamp(rows.value(1), 0, 59)));
        return result;
    }
    const QDate month(firstYear + std::clamp(rows.value(0), 0, years - 1), std::clamp(rows.value(1), 0, 11) + 1, 1);
    result.setDate(month.addDays(std::clamp(rows.value(2), 0, month.daysInMonth() - 1)));
    return result;
}

void Prompt::show() {
    if (PromptCenter::hasSharedInstance())
        PromptCenter::sharedInstance().enqueue(this);
    else
        deleteLater();
}

void Prompt::choose(int index) {
    if (done_ || index < 0 || index >= options_.buttons.size())
        return;
    // The prompt goes first, so that the answer may ask again.
    const auto pressed = options_.pressed;
    close();
    if (pressed)
        pressed(index);
}

void Prompt::pickRow(int row) {
    if (done_ || options_.kind != Kind::ListPicker)
        return;
    const QString title = options_.buttons.value(std::clamp(row, 0, std::max<int>(options_.buttons.size() - 1, 0)));
    const auto picked = options_.picked;
    close();
    if (picked)
        picked(title);
}

void Prompt::pickDate(const QDateTime& date) {
    if (done_ || options_.kind != Kind::DatePicker)
        return;
    const auto picked = options_.picked;
    close();
    if (picked)
        picked(QString::asprintf("%f", static_cast<double>(date.toMSecsSinceEpoch()) / 1000));
}

void Prompt::pickWheels(const QList<int>& rows) {
    if (options_.kind == Kind::ListPicker)
        pickRow(rows.value(0));
    else
        pickDate(dateAt(rows));
}

void Prompt::cancel() {
    if (done_)
        return;
    if (options_.cancelIndex >= 0)
        choose(options_.cancelIndex);
    else
        close();
}

void Prompt::close() {
    done_ = true;
    emit finished();
}
