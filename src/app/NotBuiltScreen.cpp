/*
 * Gives the shared view its title and its fixed message.
 */
#include "app/NotBuiltScreen.h"

NotBuiltScreen::NotBuiltScreen(const QString& title, QString message)
    : CKBaseViewController(viewIn("Chengyutai.App", "NotBuiltView.qml")), message_(std::move(message)) {
    setTitle(title);
}
