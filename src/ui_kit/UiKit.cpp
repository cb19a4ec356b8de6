/*
 * Gives a QML engine the module path, fonts and image providers, so it has to run before a view
 * that uses them is loaded.
 */
#include "ui_kit/UiKit.h"

#include "ui_kit/art/ArtCatalogue.h"
#include "ui_kit/images/ImageProvider.h"
#include "ui_kit/theme/Theme.h"

#include <QQmlEngine>

namespace ui_kit {

void install(QQmlEngine& engine) {
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    Theme::installFonts();
    // The engine takes ownership of both providers.
    engine.addImageProvider(QStringLiteral("art"), new art::Provider);
    engine.addImageProvider(QStringLiteral("cache"), new ImageProvider);
}

} // namespace ui_kit
