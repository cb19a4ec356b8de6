#include "ui_kit/theme/Theme.h"

#include "platform/DeviceFacts.h"
#include "ui_kit/theme/SharedFontFiles.h"

#include <QFontDatabase>
#include <QGuiApplication>

namespace {

constexpr auto textFamily = "Noto Sans CJK SC";
constexpr auto emojiFamily = "Noto Color Emoji";

} // namespace

QString Theme::fontFamily() {
    return textFamily;
}

QFont Theme::font(int points, bool bold) {
    QFont font(textFamily);
    font.setPixelSize(points);
    font.setWeight(bold ? QFont::DemiBold : QFont::Normal);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

double Theme::widthWith6Width(double width) {
    const int screen = DeviceFacts::hasSharedInstance() ? DeviceFacts::sharedInstance().screenSize.width() : 375;
    return width * screen / screenWidth;
}

double Theme::heightWith6Height(double height) {
    const int screen = DeviceFacts::hasSharedInstance() ? DeviceFacts::sharedInstance().screenSize.height() : 667;
    return height * screen / screenHeight;
}

void Theme::installFonts() {
    SharedFontFiles::share(textFamily);
    // A family's substitutes are asked before the system's fallbacks, and the CJK fonts carry monochrome emoji of
    // their own; without this an emoji would come out as a grey outline.
    for (const QString& family : {QString(textFamily), QFontDatabase::systemFont(QFontDatabase::GeneralFont).family()})
        if (!QFont::substitutes(family).contains(emojiFamily, Qt::CaseInsensitive))
            QFont::insertSubstitution(family, emojiFamily);
    QFont standard = font(15);
    QGuiApplication::setFont(standard);
}
