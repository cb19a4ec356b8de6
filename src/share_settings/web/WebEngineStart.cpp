#include "share_settings/web/WebEngineStart.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QLoggingCategory>
#include <QString>

#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
// The web engine frees some objects of its own through a base whose size differs from theirs, wholly inside its
// library (a page's contents are torn down so when a view closes). AddressSanitizer cannot suppress that report by
// place, so a program that shows web pages leaves that one check out; every other check stands.
extern "C" const char* __asan_default_options() {
    return "new_delete_type_mismatch=0";
}
#endif

namespace web_engine {
namespace {

QtMessageHandler next = nullptr;

void filter(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (isKnownMessage(type, message))
        return;
    if (next)
        next(type, context, message);
    else
        qt_message_output(type, context, message);
}

} // namespace

bool isKnownMessage(QtMsgType type, const QString& message) {
    // Qt 6.4's web engine module registers three value types that QML cannot hold, and says so on every start.
    return type == QtWarningMsg && message.startsWith(u"QWebEngine") &&
           message.endsWith(u"is neither a QObject, nor default- and copy-constructible. You should not use it as a "
                            u"QML type.");
}

void prepare() {
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (!flags.contains("--disable-gpu"))
        flags += flags.isEmpty() ? "--disable-gpu" : " --disable-gpu";
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
    QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
    next = qInstallMessageHandler(filter);
    // The contexts that web pages share with the window's, which is all that the web engine needs before the
    // application object exists. The engine itself (the largest library of all, with a hundred of its own) loads
    // with the first web page's view, not at every start.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

} // namespace web_engine
