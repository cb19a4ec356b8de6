/*
 * Hooks Qt's process-wide message handler, a plain function, so a file-level pointer leads it to
 * the collecting object.
 */
#include "tests/support/ObjectWarnings.h"

namespace {

ObjectWarnings* listening = nullptr;

} // namespace

ObjectWarnings::ObjectWarnings() : previous_(qInstallMessageHandler(listen)), outer_(listening) {
    listening = this;
}

ObjectWarnings::~ObjectWarnings() {
    listening = outer_;
    qInstallMessageHandler(previous_);
}

void ObjectWarnings::listen(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    // The prefix also takes in subcategories such as qt.core.qobject.connect.
    if (type == QtWarningMsg && QLatin1String(context.category).startsWith(u"qt.core.qobject"))
        listening->heard_ << message;
    listening->previous_(type, context, message);
}
