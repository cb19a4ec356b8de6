#include "tests/support/TestMain.h"

#include "tests/support/VirtualDisplay.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <gmock/gmock.h>

#include <csignal>
#include <optional>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#include <dlfcn.h>
#endif
#if defined(__SANITIZE_THREAD__)
#include <cstdarg>
#include <sched.h>
#include <sys/types.h>

/// QProcess starts a child with clone(CLONE_VM | CLONE_VFORK), and ThreadSanitizer's clone() handles only children
/// with memory of their own: run in the parent's memory, its child half leaves the starting thread blind to every
/// later lock and release, and each such lock shows as a race. A child that shares memory and only execs needs no
/// watching, so it bypasses the sanitizer here; every other clone still goes through it.
extern "C" int clone(int (*function)(void*), void* stack, int flags, void* argument, ...) {
    va_list rest;
    va_start(rest, argument);
    auto* const parentTid = va_arg(rest, pid_t*);
    void* const tls = va_arg(rest, void*);
    auto* const childTid = va_arg(rest, pid_t*);
    va_end(rest);
    using Clone = int (*)(int (*)(void*), void*, int, void*, ...);
    static const auto watched = reinterpret_cast<Clone>(dlsym(RTLD_NEXT, "clone"));
    static const auto plain = reinterpret_cast<Clone>(dlsym(dlopen("libc.so.6", RTLD_NOW | RTLD_NOLOAD), "clone"));
    return (flags & CLONE_VM ? plain : watched)(function, stack, flags, argument, parentTid, tls, childTid);
}
#endif

namespace {

QtMessageHandler previousHandler = nullptr;
KnownMessage knownMessage;

bool comesFromQml(const QMessageLogContext& context, const QString& message) {
    const QLatin1String category(context.category);
    return category == u"qml" || category == u"js" || category.startsWith(u"qt.qml") ||
           QLatin1String(context.file).endsWith(u".qml") || message.contains(u".qml:") || message.contains(u"QML ") ||
           // A view's part (a list's header, say) that could not be made, with no file named.
           message.startsWith(u"QQmlComponent: ");
}

void failOnQmlWarning(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (knownMessage && knownMessage(type, message))
        return;
    if ((type == QtWarningMsg || type == QtCriticalMsg) && comesFromQml(context, message))
        ADD_FAILURE() << "QML warning: " << message.toStdString();
    else
        previousHandler(type, context, message);
}

/// Mesa unloads its software driver, and LLVM with it, when a window's display closes; the leak checker then cannot
/// name the frames of what they leaked. Loaded here first and for good, they keep their names, which the
/// suppressions of the sanitizer run match.
void keepGraphicsDriverLoaded() {
#if defined(__SANITIZE_ADDRESS__)
    dlopen(CHENGYUTAI_SOFTWARE_GL_DRIVER, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
#endif
}

} // namespace

int runTests(int argc, char** argv, bool needDisplay, KnownMessage known) {
    knownMessage = std::move(known);
    std::signal(SIGPIPE, SIG_IGN);
    testing::InitGoogleMock(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();

    // Nothing that a test or a library writes may reach the developer's own folders.
    const QTemporaryDir home;
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"})
        qputenv(variable, home.path().toUtf8());
    qputenv("LC_ALL", "C.UTF-8");

    std::optional<VirtualDisplay> display;
    if (needDisplay) {
        keepGraphicsDriverLoaded();
        display.emplace();
    } else
        qputenv("QT_QPA_PLATFORM", "offscreen");

    const QGuiApplication application(argc, argv);
    previousHandler = qInstallMessageHandler(failOnQmlWarning);
    return RUN_ALL_TESTS();
}
