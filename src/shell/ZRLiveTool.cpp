#include "shell/ZRLiveTool.h"

#include "platform/Clock.h"
#include "platform/DeviceFacts.h"
#include "platform/ZRUserDefaultTool.h"
#include "shell/QNTString.h"
#include "shell/ZRLiveNotificationCenter.h"

#include <QFontMetricsF>
#include <QRandomGenerator>

namespace {

constexpr double kLineSpace = 4;

QRectF wrapped(const QFont& font, int lineWidth, const QString& text) {
    const QFontMetricsF metrics(font);
    return metrics.boundingRect(QRectF(0, 0, lineWidth, 1e7), Qt::TextWrapAnywhere, text);
}

QString units(double value, double unit, const char* format, const char* name) {
    return QString::asprintf(format, value / unit) + QString::fromUtf8(name);
}

} // namespace

bool BaseTool::IsKeyOn(const QString& key) {
    return ZRUserDefaultTool::isKeyOn(key);
}

void BaseTool::SetKeyOn(const QString& key, bool on) {
    ZRUserDefaultTool::setKeyOn(key, on);
}

QVariant BaseTool::getUserDefault(const QString& key) {
    return ZRUserDefaultTool::getObjectFor(key);
}

void BaseTool::saveUserDefault(const QString& key, const QVariant& value) {
    ZRUserDefaultTool::addObject(value, key);
}

QSizeF BaseTool::sizeWithFont(const QFont& font, const QString& text) {
    const QFontMetricsF metrics(font);
    return {metrics.horizontalAdvance(text), metrics.height()};
}

QSizeF BaseTool::sizeWithFontAndLineSpace(const QFont& font, const QString& text) {
    const QSizeF size = sizeWithFont(font, text);
    return {size.width(), size.height() + kLineSpace};
}

double BaseTool::widthWithFont(const QFont& font, int /*lineHeight*/, const QString& text) {
    return QFontMetricsF(font).horizontalAdvance(text);
}

double BaseTool::heightWithFont(const QFont& font, int lineWidth, const QString& text) {
    return wrapped(font, lineWidth, text).height();
}

double BaseTool::heightWithFontAndLineBreak(const QFont& font, int lineWidth, const QString& text) {
    const QRectF box = wrapped(font, lineWidth, text);
    const double lineHeight = QFontMetricsF(font).lineSpacing();
    const int lines = lineHeight > 0 ? qRound(box.height() / lineHeight) : 1;
    return box.height() + kLineSpace * std::max(0, lines - 1);
}

QString BaseTool::getIp() {
    return DeviceFacts::ipAddress();
}

QString BaseTool::currentDataString() {
    return QString::asprintf("%f", Clock::sharedInstance().secondsSince1970());
}

QString BaseTool::currentShortFormatedDate() {
    return Clock::sharedInstance().now().toString("yyyy-MM-dd");
}

void ZRLiveTool::showTips(const QString& text, std::chrono::milliseconds duration) {
    if (!text.isEmpty() && ZRLiveNotificationCenter::hasSharedInstance())
        emit ZRLiveNotificationCenter::sharedInstance().tipRequested(text, duration);
}

QString ZRLiveTool::getNumWith(qint64 count) {
    count = std::max<qint64>(count, 0);
    if (count > 99999999)
        return units(count, 1e8, "%.1f", "亿");
    if (count > 9999)
        return units(count, 1e4, "%.1f", "万");
    return QString::number(count);
}

QString ZRLiveTool::getZanNumWith(qint64 count) {
    count = std::max<qint64>(count, 0);
    if (count > 99999999)
        return units(count, 1e8, "%.1f", "亿");
    if (count >= 1000000)
        return units(count, 1e4, "%.0f", "万");
    if (count >= 100000)
        return units(count, 1e4, "%.1f", "万");
    return QString::number(count);
}

QString ZRLiveTool::convertTime(double secondsSince1970) {
    if (secondsSince1970 == 0)
        return {};
    const QDateTime now = Clock::sharedInstance().now().toLocalTime();
    const QDateTime then = QDateTime::fromMSecsSinceEpoch(qint64(secondsSince1970 * 1000)).toLocalTime();
    const qint64 minutes = std::max<qint64>(then.secsTo(now) / 60, 0);
    const int hourNow = now.time().hour();
    const int hourThen = then.time().hour();
    const QString yesterday = localizedText("昨天");

    if (minutes <= 0)
        return localizedText("刚刚");
    if (minutes < 60)
        return QString::number(minutes) + localizedText("分钟前");
    if (minutes < 1440)
        return hourThen < hourNow ? then.toString("HH:mm") : yesterday;
    if (minutes < 2880)
        return minutes >= 1500 && hourNow < hourThen ? then.toString("MM-dd") : yesterday;
    if (minutes < 43200)
        return then.toString("MM-dd");
    if (minutes < 518400)
        return then.toString("MM-dd HH:mm");
    return then.toString("yyyy-MM-dd HH:mm");
}

int QNTMath::getRandomNumberFrom(int from, int to) {
    if (from > to)
        std::swap(from, to);
    return static_cast<int>(QRandomGenerator::global()->bounded(qint64(from), qint64(to) + 1));
}

QString QNTMath::buildIdentity() {
    // The uptime grows between any two calls that the clock can tell apart, and a serial covers the rest.
    static quint64 serial = 0;
    const auto& clock = Clock::sharedInstance();
    return clock.now().toLocalTime().toString("yyyy'-'MM'-'dd'-'HH'-'mm'-'ss'-'") +
           QString::asprintf("%f", std::chrono::duration<double>(clock.uptime()).count()) +
           (serial++ ? QString::asprintf("-%llu", serial) : QString());
}
