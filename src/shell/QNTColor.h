#pragma once

#include <QColor>
#include <QImage>
#include <QString>

/// Colours from the forms that servers and designs give them in.
struct QNTColor {
    /// "#rgb", "#rrggbb" or "#rrggbbaa", the "#" optional; an invalid colour for anything else.
    static QColor ZRColorWithHexCode(const QString& code);
    /// 0-255 components; the alpha from 0 to 1.
    static QColor ZRRGBAColor(int r, int g, int b, double a);
    static QColor ZRRGBColor(int r, int g, int b) { return ZRRGBAColor(r, g, b, 1); }
    /// One 0-255 level for red, green and blue.
    static QColor ZRRGBAColorWithSameNum(int level, double a) { return ZRRGBAColor(level, level, level, a); }
    static QColor ZRRGBColorWithSameNum(int level) { return ZRRGBAColorWithSameNum(level, 1); }
};

struct QNTImage {
    /// A one-point picture of the colour, as a button's background.
    static QImage imageWithColor(const QColor& color);
};
