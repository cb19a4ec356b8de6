/*
 * Turns the command line into options, starts the backend with its stream host, and runs the event
 * loop until a signal ends it. Bad options end the program with 2 before anything is started, and
 * a failed start or settings file ends it with 1. On success it prints the addresses and then
 * "ready", which tells a waiting parent process that everything before it is done.
 */
#include "backend/api/Wallet.h"
#include "backend/process/Backend.h"
#include "backend/process/ClientSettings.h"
#include "platform/Clock.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QSocketNotifier>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

// Global because a signal handler is given nothing but the signal's number. The handler writes to
// [1], the event loop watches [0].
int signalPipe[2] = {-1, -1};

// Does no more than write a byte: write() may be called in a signal handler, while
// QCoreApplication::quit() may not. The result is dropped, as a handler could do nothing about it.
void onSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
}

/// Ends the event loop on SIGTERM, SIGINT and SIGHUP, so that the stream relay goes down with the process.
void quitOnSignals(QCoreApplication& application) {
    // Without a pipe the handlers are not installed, and the signals keep their default action of
    // ending the process.
    if (::pipe(signalPipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &application);
    // The byte is not read from the pipe. A signal that arrives during startup is therefore still
    // seen when exec() begins, and the program quits then.
    QObject::connect(notifier, &QSocketNotifier::activated, &application, [] { QCoreApplication::quit(); });
    // Installed only after the pipe exists, so the handler never writes to descriptor -1.
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        std::signal(signal, onSignal);
    // Writing to a connection the other side has closed then returns an error instead of killing
    // the process.
    std::signal(SIGPIPE, SIG_IGN);
}

quint16 port(const QCommandLineParser& parser, const QCommandLineOption& option, bool* ok) {
    // Text that is no number clears `ok`. The range is checked before the cast, which would
    // otherwise wrap: 65536 would turn into 0 and quietly ask for a free port.
    const uint value = parser.value(option).toUInt(ok);
    *ok = *ok && value <= 65535;
    return static_cast<quint16>(value);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName("chengyutai-backend");

    QCommandLineParser parser;
    parser.setApplicationDescription("The local servers of the application: HTTP API, room server and streams.");
    parser.addHelpOption();
    const QCommandLineOption data("data", "Folder of the stores, uploads and keys (required).", "DIR");
    const QCommandLineOption apiPort("api-port", "Port of the HTTP API; 0 for a free one.", "PORT", "0");
    const QCommandLineOption roomPort("room-port", "Port of the room server; 0 for a free one.", "PORT", "0");
    const QCommandLineOption rtmpPort("rtmp-port", "Port of the RTMP relay; 0 for a free one.", "PORT", "0");
    const QCommandLineOption hlsPort("hls-port", "Port of the HLS and file server; 0 for a free one.", "PORT", "0");
    const QCommandLineOption flvPort("flv-port", "Port of the HTTP-FLV server; 0 for a free one.", "PORT", "0");
    const QCommandLineOption keys("keys", "INI file of the shared keys (default DIR/keys.ini).", "FILE");
    const QCommandLineOption faults("faults", "JSON file of faults in force from the start.", "FILE");
    const QCommandLineOption noDemo("no-demo", "Leave empty stores empty.");
    const QCommandLineOption testHooks("test-hooks", "Serve the hooks of tests: faults and room load.");
    const QCommandLineOption demoMedia("demo-media",
                                       "Folder of demo media made beforehand, copied instead of made again.", "DIR");
    const QCommandLineOption readMessage("read-message-seconds",
                                         "Seconds between clients' reads of their message counters (1 to 3600).",
                                         "SECONDS", QString::number(backend::Common::kReadMessageInterval.count()));
    const QCommandLineOption clientSettings(
        "client-settings", "Write the application's settings file (release.ini) for this backend when ready.", "FILE");
    parser.addOptions({data, apiPort, roomPort, rtmpPort, hlsPort, flvPort, keys, faults, noDemo, clientSettings,
                       testHooks, demoMedia, readMessage});
    // Answers --help and unknown options itself by ending the program, so the code below sees only
    // options it knows.
    parser.process(application);

    // Folders and files are held as absolute paths: the relay runs from a folder of its own and reads them there.
    const auto path = [&](const QCommandLineOption& option) {
        const QString value = parser.value(option);
        // Empty means "not given" and must stay so: the check for the data folder and the default
        // keys file depend on it.
        return value.isEmpty() ? value : QFileInfo(value).absoluteFilePath();
    };
    backend::Backend::Options options;
    options.dataFolder = path(data);
    options.keysFile = path(keys);
    options.faultsFile = path(faults);
    options.demo = !parser.isSet(noDemo);
    options.testHooks = parser.isSet(testHooks);
    // One flag for each number read: five ports and the interval. They are judged together below,
    // so another numeric option needs another place here.
    bool ok[6] = {};
    options.apiPort = port(parser, apiPort, &ok[0]);
    options.roomPort = port(parser, roomPort, &ok[1]);
    const backend::StreamHost::Options streamOptions{.dataFolder = options.dataFolder,
                                                     .rtmpPort = port(parser, rtmpPort, &ok[2]),
                                                     .hlsPort = port(parser, hlsPort, &ok[3]),
                                                     .flvPort = port(parser, flvPort, &ok[4]),
                                                     .demoMedia = path(demoMedia)};
    const uint readMessageSeconds = parser.value(readMessage).toUInt(&ok[5]);
    // Both 0 and 3601 are refused. The interval is still set from such a value on the next line,
    // but the program ends before using it.
    ok[5] = ok[5] && readMessageSeconds >= 1 && readMessageSeconds <= 3600;
    options.readMessageInterval = std::chrono::seconds(readMessageSeconds);
    // The parser has no notion of a required option, so a missing --data is caught here.
    if (options.dataFolder.isEmpty() || !std::all_of(std::begin(ok), std::end(ok), [](bool valid) { return valid; })) {
        std::fprintf(stderr, "%s\n", qPrintable(parser.helpText()));
        return 2;
    }

    quitOnSignals(application);
    // Must be declared before the server, which needs a Clock for its whole life. Locals are
    // destroyed in reverse, so the clock goes last.
    Clock clock(Clock::Mode::RealTime);
    backend::Backend server(options, backend::makeStreamHost(streamOptions));
    QString error;
    if (!server.start(&error)) {
        std::fprintf(stderr, "chengyutai-backend: %s\n", qPrintable(error));
        return 1;
    }
    // Has to follow start(), because a port requested as 0 has its real number only then, and the
    // settings carry the API's address.
    if (parser.isSet(clientSettings) &&
        !backend::writeClientSettings(path(clientSettings), server.api().base(), server.keys(), &error,
                                      backend::Wallet::orderKeyIn(options.dataFolder))) {
        std::fprintf(stderr, "chengyutai-backend: %s\n", qPrintable(error));
        return 1;
    }
    for (const QString& line : server.addresses())
        std::printf("%s\n", qPrintable(line));
    std::printf("ready\n");
    // Output to a pipe is buffered in blocks, so without the flush a parent waiting for "ready"
    // would see nothing while the event loop runs.
    std::fflush(stdout);
    return QCoreApplication::exec();
}
