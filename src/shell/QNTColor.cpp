/*
 * Builds colours from hexadecimal texts or numeric components, and a one-pixel picture from a
 * colour.
 */
#include "shell/QNTColor.h"

#include <QRegularExpression>

QColor QNTColor::ZRColorWithHexCode(const QString& code) {
    QString digits = code.trimmed();
    if (digits.startsWith('#'))
        digits.remove(0, 1);
    static const QRegularExpression hex("^[0-9a-fA-F]+$");
    // After this test the conversions below cannot fail; signs and "0x" are refused.
    if (!hex.match(digits).hasMatch())
        return {};
    if (digits.size() == 3) {
        const QString short3 = digits;
        digits.clear();
        // Each digit is doubled: "f80" becomes "ff8800".
        for (const QChar digit : short3)
            digits += QString(2, digit);
    }
    if (digits.size() == 6)
        return QColor::fromRgb(digits.toUInt(nullptr, 16));
    if (digits.size() == 8) {
        const uint value = digits.toUInt(nullptr, 16);
        // Alpha comes last in the text: "ff000080" is red with alpha 128.
        return QColor(value >> 24, (value >> 16) & 0xff, (value >> 8) & 0xff, value & 0xff);
    }
    return {};
}

QColor QNTColor::ZRRGBAColor(int r, int g, int b, double a) {
    const auto level = [](int value) { return std::clamp(value, 0, 255); };
    // Components outside the range are clamped, and an alpha of 0.5 becomes 128.
    return QColor(level(r), level(g), level(b), qRound(std::clamp(a, 0.0, 1.0) * 255));
}

QImage QNTImage::imageWithColor(const QColor& color) {
    QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}
