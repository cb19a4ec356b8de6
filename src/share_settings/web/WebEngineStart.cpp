#include "share_settings/web/WebEngineStart.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QLoggingCategory>
#include <QOpenGLContext>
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

QT_BEGIN_NAMESPACE
// Qt's own, exported for the web engine, which reads the context through the first and sets it through the second.
Q_GUI_EXPORT QOpenGLContext* qt_gl_global_share_context();
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);
QT_END_NAMESPACE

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

void forgetSharedContext() {
    QOpenGLContext* shared = qt_gl_global_share_context();
    qt_gl_set_global_share_context(nullptr);
    delete shared;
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
    // The engine itself (the largest library of all, with a hundred of its own) loads with the first web page's
    // view, not at every start.
}

void prepareForPage() {
    // The engine finds the desktop's GL through the context that Qt shares out, which it looks for as it loads. Qt
    // makes one as the application starts when asked to share the window's contexts, but pages are drawn without a
    // GPU and handed over as pictures, so nothing of the window's is shared with the engine: the context is made
    // here, before the first page's view, rather than at every launch. It is let go as the application ends, after
    // the engine has ended and before the window system goes.
    if (qt_gl_global_share_context())
        return;
    auto* shared = new QOpenGLContext;
    shared->setFormat(QSurfaceFormat::defaultFormat());
    if (!shared->create()) {
        delete shared;
        return;
    }
    qt_gl_set_global_share_context(shared);
    qAddPostRoutine(forgetSharedContext);
}

} // namespace web_engine
