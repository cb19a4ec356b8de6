#pragma once

#include <QFont>
#include <QSizeF>
#include <QString>
#include <QVariant>

#include <chrono>

/// Switches, stored values, text measuring and dates that every screen uses.
class BaseTool {
public:
    /// On/off switches stored as "on" and "off"; a key never set is off.
    static bool IsKeyOn(const QString& key);
    static void SetKeyOn(const QString& key, bool on);
    static QVariant getUserDefault(const QString& key);
    static void saveUserDefault(const QString& key, const QVariant& value);

    /// The size of the text on one line.
    static QSizeF sizeWithFont(const QFont& font, const QString& text);
    /// The one-line size with 4 points between lines.
    static QSizeF sizeWithFontAndLineSpace(const QFont& font, const QString& text);
    /// The width of the text in a box of unlimited width and the given height.
    static double widthWithFont(const QFont& font, int lineHeight, const QString& text);
    /// The height of the text wrapped (by character where needed) at the width.
    static double heightWithFont(const QFont& font, int lineWidth, const QString& text);
    /// The same with 4 points added between lines.
    static double heightWithFontAndLineBreak(const QFont& font, int lineWidth, const QString& text);

    /// The device's network address, or "unknown".
    static QString getIp();
    /// The platform clock's time as seconds since 1970, "%f".
    static QString currentDataString();
    /// Today as "yyyy-MM-dd".
    static QString currentShortFormatedDate();
};

/// Count and time texts, and tips.
class ZRLiveTool : public BaseTool {
public:
    /// A passing text over the window.
    static void showTips(const QString& text, std::chrono::milliseconds duration = std::chrono::seconds(1));

    /// Up to 9999 the number; then one decimal in 万, and above 99999999 in 亿. Negative counts as 0.
    static QString getNumWith(qint64 count);
    /// Like-counts: up to 99999 the number; one decimal in 万 below a million, none up to 99999999; then 亿.
    static QString getZanNumWith(qint64 count);
    /// A short text for a moment relative to the clock's now: "刚刚", minutes ago, the time, "昨天", dates.
    /// 0 gives the empty text.
    static QString convertTime(double secondsSince1970);
};

/// Random numbers and identities.
class QNTMath {
public:
    /// Uniform over from..to, both included.
    static int getRandomNumberFrom(int from, int to);
    /// A text that differs on every call: the local date and time, then the uptime in seconds.
    static QString buildIdentity();
};
