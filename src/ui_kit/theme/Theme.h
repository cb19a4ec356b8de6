/*
 * Gathers the look of the interface as shared constants and small functions, which C++ reads
 * straight from the class and QML through the properties of a singleton. The colours and measures
 * are static constexpr members, so an instance adds no state of its own, and QML sees a value only
 * through its Q_PROPERTY line. The ready text styles all go through font(), which sets the one
 * application family. Lengths drawn for the layout size pass through two scaling functions that
 * ask DeviceFacts for the real screen. installFonts() shares the font files and adds the emoji
 * substitutes before it makes the 15-pixel font the application's default.
 */
#pragma once

#include <QColor>
#include <QFont>
#include <QObject>
#include <QQmlEngine>

/// The application's colours, fonts and measures. Views take every colour and font from here.
class Theme : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    Q_PROPERTY(QColor accent MEMBER accent CONSTANT)
    Q_PROPERTY(QColor accentPressed MEMBER accentPressed CONSTANT)
    Q_PROPERTY(QColor accentSoft MEMBER accentSoft CONSTANT)
    Q_PROPERTY(QColor accentWarm MEMBER accentWarm CONSTANT)
    Q_PROPERTY(QColor gold MEMBER gold CONSTANT)
    Q_PROPERTY(QColor danger MEMBER danger CONSTANT)
    Q_PROPERTY(QColor success MEMBER success CONSTANT)
    Q_PROPERTY(QColor background MEMBER background CONSTANT)
    Q_PROPERTY(QColor surface MEMBER surface CONSTANT)
    Q_PROPERTY(QColor surfacePressed MEMBER surfacePressed CONSTANT)
    Q_PROPERTY(QColor text MEMBER text CONSTANT)
    Q_PROPERTY(QColor textSecondary MEMBER textSecondary CONSTANT)
    Q_PROPERTY(QColor textTertiary MEMBER textTertiary CONSTANT)
    Q_PROPERTY(QColor textOnAccent MEMBER textOnAccent CONSTANT)
    Q_PROPERTY(QColor link MEMBER link CONSTANT)
    Q_PROPERTY(QColor separator MEMBER separator CONSTANT)
    Q_PROPERTY(QColor scrim MEMBER scrim CONSTANT)
    Q_PROPERTY(QColor toast MEMBER toast CONSTANT)
    Q_PROPERTY(QColor letterbox MEMBER letterbox CONSTANT)
    Q_PROPERTY(QColor progressTrack MEMBER progressTrack CONSTANT)
    Q_PROPERTY(QColor ringEdge MEMBER ringEdge CONSTANT)
    Q_PROPERTY(QColor walletHeader MEMBER walletHeader CONSTANT)
    Q_PROPERTY(QColor walletCaption MEMBER walletCaption CONSTANT)
    Q_PROPERTY(QColor walletAccent MEMBER walletAccent CONSTANT)
    Q_PROPERTY(QColor walletSale MEMBER walletSale CONSTANT)
    Q_PROPERTY(QColor walletText MEMBER walletText CONSTANT)
    Q_PROPERTY(QColor walletGrey MEMBER walletGrey CONSTANT)
    Q_PROPERTY(QColor walletHint MEMBER walletHint CONSTANT)
    Q_PROPERTY(QColor walletLine MEMBER walletLine CONSTANT)
    Q_PROPERTY(QColor walletDisabled MEMBER walletDisabled CONSTANT)

    Q_PROPERTY(QString fontFamily READ fontFamily CONSTANT)
    Q_PROPERTY(QFont title READ title CONSTANT)
    Q_PROPERTY(QFont headline READ headline CONSTANT)
    Q_PROPERTY(QFont body READ body CONSTANT)
    Q_PROPERTY(QFont caption READ caption CONSTANT)

    Q_PROPERTY(int screenWidth MEMBER screenWidth CONSTANT)
    Q_PROPERTY(int screenHeight MEMBER screenHeight CONSTANT)
    Q_PROPERTY(int statusBarHeight MEMBER statusBarHeight CONSTANT)
    Q_PROPERTY(int navigationBarHeight MEMBER navigationBarHeight CONSTANT)
    Q_PROPERTY(int tabBarHeight MEMBER tabBarHeight CONSTANT)
    Q_PROPERTY(int sheetRowHeight MEMBER sheetRowHeight CONSTANT)
    Q_PROPERTY(int margin MEMBER margin CONSTANT)
    Q_PROPERTY(int radius MEMBER radius CONSTANT)

public:
    using QObject::QObject;

    // Three bytes give an opaque red, green and blue; a fourth, where present, is the alpha. The
    // matching properties are CONSTANT, so a QML binding is never told of a change: a colour that
    // varied at run time would need a notify signal.
    static constexpr QColor accent{0xFF, 0x4D, 0x6A};
    static constexpr QColor accentPressed{0xE0, 0x3A, 0x58};
    static constexpr QColor accentSoft{0xFF, 0xEB, 0xEF};
    static constexpr QColor accentWarm{0xFF, 0x8A, 0x4C};
    static constexpr QColor gold{0xFF, 0xB8, 0x1C};
    static constexpr QColor danger{0xF0, 0x3B, 0x3B};
    static constexpr QColor success{0x1F, 0xB8, 0x7A};
    static constexpr QColor background{0xF5, 0xF5, 0xF8};
    static constexpr QColor surface{0xFF, 0xFF, 0xFF};
    // Darker than both the background and the surface, so it stands out on either.
    static constexpr QColor surfacePressed{0xF0, 0xF0, 0xF4};
    static constexpr QColor text{0x1E, 0x1E, 0x26};
    static constexpr QColor textSecondary{0x6B, 0x6B, 0x78};
    static constexpr QColor textTertiary{0xA6, 0xA6, 0xB2};
    static constexpr QColor textOnAccent{0xFF, 0xFF, 0xFF};
    static constexpr QColor link{0x3D, 0x7B, 0xF5};
    static constexpr QColor separator{0xEB, 0xEB, 0xF0};
    // Alpha 0x80 is 128 of 255, so about half of what lies beneath shows through.
    static constexpr QColor scrim{0x10, 0x10, 0x18, 0x80};
    // Alpha 0xE6 is 230 of 255, about 90 per cent opaque.
    static constexpr QColor toast{0x22, 0x22, 0x2A, 0xE6};
    static constexpr QColor letterbox{0x16, 0x16, 0x1C};
    /// The unfilled part of a progress ring drawn over a picture.
    static constexpr QColor progressTrack{0xBE, 0xBE, 0xBE};
    /// The faint shadow around such a ring.
    static constexpr QColor ringEdge{0x10, 0x10, 0x18, 0x40};
    /// The wallet's dark header band, its captions on it, its orange and sale colours, and its greys.
    static constexpr QColor walletHeader{0x3D, 0x3D, 0x44};
    static constexpr QColor walletCaption{0x8D, 0x8D, 0x94};
    static constexpr QColor walletAccent{0xFF, 0x68, 0x26};
    static constexpr QColor walletSale{0xF9, 0x74, 0x3A};
    static constexpr QColor walletText{0x3A, 0x3A, 0x3F};
    static constexpr QColor walletGrey{0x88, 0x88, 0x88};
    static constexpr QColor walletHint{0xA5, 0xA5, 0xA5};
    static constexpr QColor walletLine{0xDD, 0xDD, 0xDD};
    static constexpr QColor walletDisabled{0xE3, 0xE3, 0xE3};

    // The divisors of the scaling functions. Theme.cpp repeats 375 and 667 as plain numbers for
    // the case without a shared DeviceFacts; change them together, or lengths would no longer come
    // back unscaled in that case.
    static constexpr int screenWidth = 375;
    static constexpr int screenHeight = 667;
    // The measures from here on are layout points that nothing in this class scales. The three
    // bars take 20 + 44 + 49 = 113 of the 667 points, which leaves 554.
    static constexpr int statusBarHeight = 20;
    static constexpr int navigationBarHeight = 44;
    static constexpr int tabBarHeight = 49;
    static constexpr int sheetRowHeight = 53;
    static constexpr int margin = 15;
    static constexpr int radius = 8;

    static QString fontFamily();
    /// The application font at a size in points (the window's logical pixels).
    Q_INVOKABLE static QFont font(int points, bool bold = false);
    // Bold comes out as DemiBold, the weight font() picks for it.
    static QFont title() { return font(19, true); }
    static QFont headline() { return font(17); }
    static QFont body() { return font(15); }
    static QFont caption() { return font(12); }

    /// Scale a length laid out for a 375 x 667 point screen to the device's screen.
    Q_INVOKABLE static double widthWith6Width(double width);
    // Scales by the height alone, so shapes can stretch: on a 414 x 896 screen a 100 x 100 square
    // becomes about 110.4 wide and 134.3 high. The result is not rounded.
    Q_INVOKABLE static double heightWith6Height(double height);

    /// Makes colour emoji win over the text fonts' monochrome ones. Call once the application exists.
    static void installFonts();
};
