#include "tests/support/TestMain.h"

#include "tests/support/VirtualDisplay.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <gmock/gmock.h>

#include <csignal>
#include <optional>

namespace {

QtMessageHandler previousHandler = nullptr;

bool comesFromQml(const QMessageLogContext& context, const QString& message) {
    const QLatin1String category(context.category);
    return category == u"qml" || category == u"js" || category.startsWith(u"qt.qml") ||
           QLatin1String(context.file).endsWith(u".qml") || message.contains(u".qml:") || message.contains(u"QML ");
}

void failOnQmlWarning(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if ((type == QtWarningMsg || type == QtCriticalMsg) && comesFromQml(context, message))
        ADD_FAILURE() << "QML warning: " << message.toStdString();
    else
        previousHandler(type, context, message);
}

} // namespace

int runTests(int argc, char** argv, bool needDisplay) {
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
    if (needDisplay)
        display.emplace();
    else
        qputenv("QT_QPA_PLATFORM", "offscreen");

    const QGuiApplication application(argc, argv);
    previousHandler = qInstallMessageHandler(failOnQmlWarning);
    return RUN_ALL_TESTS();
}
