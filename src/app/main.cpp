#include "app/AppDelegate.h"
#include "app/AutomationPort.h"
#include "app/LinkInbox.h"
#include "app/Options.h"
#include "share_settings/web/WebEngineStart.h"

#include <QGuiApplication>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTimer>

#include <csignal>
#include <cstdio>

int main(int argc, char** argv) {
    std::signal(SIGPIPE, SIG_IGN);

    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const LaunchOptions options = LaunchOptions::parse(arguments, CHENGYUTAI_VERSION);
    if (!options.output.isEmpty())
        std::fputs(qPrintable(options.output + '\n'), options.exitCode == 0 ? stdout : stderr);
    if (options.exitCode)
        return *options.exitCode;

    // The web engine must be ready before the application object exists.
    web_engine::prepare();
    // Qt's GLX integration makes a GL context of its own at start only to ask the driver whether the render thread
    // may use GL, some 15 ms of the main thread before the first screen with the software driver; it says no only
    // to VirtualBox's old renderer and to Mesa releases years older than the ones this system is built against. One
    // who turns the render thread's GL off, or the check on, keeps that choice.
    if (!qEnvironmentVariableIsSet("QT_OPENGL_NO_SANITY_CHECK") &&
        !qEnvironmentVariableIsSet("QT_XCB_NO_THREADED_OPENGL"))
        qputenv("QT_OPENGL_NO_SANITY_CHECK", "1");
    QGuiApplication application(argc, argv);
    QGuiApplication::setApplicationName("chengyutai");
    QGuiApplication::setApplicationVersion(CHENGYUTAI_VERSION);
    QQuickStyle::setStyle("Basic");

    // Opened with an address while this profile's window is open already: that window follows it, and this run ends.
    const QString inbox = LinkInbox::nameFor(options.profile);
    if (!options.link.isEmpty() && LinkInbox::handOver(inbox, options.link))
        return 0;

    Platform platform(Platform::Options::forProfile(options.profile));
    AppDelegate delegate(options.settings, CHENGYUTAI_VERSION);
    if (!delegate.applicationDidFinishLaunching())
        return 1;
    LinkInbox links(inbox);
    if (QString error; !links.listen(&error))
        std::fprintf(stderr, "chengyutai: addresses from other programs will not reach this window: %s\n",
                     qPrintable(error));
    QObject::connect(&links, &LinkInbox::linkArrived, &platform.events,
                     [&platform](const QUrl& link) { emit platform.events.urlOpened(link, {}); });
    // The address the program was started with, once the launch has run, as a phone hands it over.
    if (!options.link.isEmpty())
        QTimer::singleShot(0, &platform.events,
                           [&platform, link = options.link] { emit platform.events.urlOpened(link, {}); });
    QObject::connect(&application, &QGuiApplication::aboutToQuit, &platform.events, &SystemEvents::willTerminate);
    // For measuring a start: with the variable set, the program says when its first frame is on the screen and ends.
    if (qEnvironmentVariableIsSet("CHENGYUTAI_FIRST_FRAME"))
        QObject::connect(
            delegate.window(), &QQuickWindow::frameSwapped, &application,
            [] {
                std::puts("first-frame");
                std::fflush(stdout);
                QCoreApplication::quit();
            },
            Qt::SingleShotConnection);
    // After the first frame, and after whatever else waits for it.
    QObject::connect(delegate.window(), &QQuickWindow::frameSwapped, &platform.events, &SystemEvents::followNetwork,
                     Qt::SingleShotConnection);

    // Scenario tests drive the program from outside; without the variable nothing listens.
    AutomationPort automation([&delegate] { return delegate.window(); }, &platform.captureDevices);
    if (const QString socket = qEnvironmentVariable(AutomationPort::kVariable); !socket.isEmpty()) {
        QString error;
        if (!automation.listen(socket, &error)) {
            std::fprintf(stderr, "chengyutai: %s: %s\n", AutomationPort::kVariable, qPrintable(error));
            return 1;
        }
    }
    return QGuiApplication::exec();
}
