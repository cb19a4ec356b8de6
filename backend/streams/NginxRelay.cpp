/*
 * Turns relay settings into an nginx configuration, runs nginx on it as an owned child and waits
 * for its ports. start() writes the file into the work folder, launches the program and polls by
 * connecting; on failure it leaves a reason in error_ and no child running. It blocks its caller
 * meanwhile.
 */
#include "backend/streams/NginxRelay.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

namespace backend {

namespace {

// nginx loads the RTMP module from this fixed path, and it will not come up where the file is
// absent.
const char* const kModule = "/usr/lib/nginx/modules/ngx_rtmp_module.so";

// Builds one RTMP application, adding the optional directives only for settings that are set.
// Names, paths and the hook base go in unquoted, so they must hold no spaces, semicolons or
// braces.
QString applicationBlock(const RelaySettings::Application& application) {
    QString block = QStringLiteral("    application %1 {\n      live on;\n").arg(application.name);
    if (application.dropIdlePlayers)
        block += "      idle_streams off;\n";
    if (application.startAtKeyFrames)
        block += "      wait_key on; wait_video on;\n";
    if (!application.hlsFolder.isEmpty())
        block +=
            QStringLiteral("      hls on; hls_path %1; hls_fragment 1s; hls_playlist_length %2s; hls_cleanup %3;\n")
                .arg(application.hlsFolder)
                .arg(application.hlsPlaylistSeconds)
                .arg(application.hlsCleanup ? "on" : "off");
    if (!application.recordFolder.isEmpty()) {
        block += QStringLiteral("      record all; record_path %1; record_unique off; record_append on;\n")
                     .arg(application.recordFolder);
        // The limit is written in whole kilobytes, rounded down: 1500000 bytes become 1464K. A
        // limit of 500 bytes would round to 0K, so it is raised to 1K.
        if (application.recordLimitBytes > 0)
            block += QStringLiteral("      record_max_size %1K;\n")
                         .arg(std::max<qint64>(1, application.recordLimitBytes / 1024));
    }
    if (!application.hookBase.isEmpty())
        block += QStringLiteral("      on_publish %1/publish; on_publish_done %1/publish_done;"
                                " on_record_done %1/record_done;\n")
                     .arg(application.hookBase);
    return block + "    }\n";
}

// Tries a loopback connection for at most 100 ms; the probe closes it again when it goes out of
// scope.
bool listens(quint16 port) {
    QTcpSocket probe;
    probe.connectToHost(QHostAddress::LocalHost, port);
    return probe.waitForConnected(100);
}

} // namespace

QString nginxConfiguration(const RelaySettings& settings) {
    const QString work = settings.workFolder;
    QString rtmp;
    // All ports go into the one server block, which is how every application answers on each of
    // them.
    for (const quint16 port : settings.rtmpPorts)
        rtmp += QStringLiteral("    listen 127.0.0.1:%1;\n").arg(port);
    rtmp += "    chunk_size 4096;\n";
    for (const auto& application : settings.applications)
        rtmp += applicationBlock(application);

    QString locations;
    // The slash added after the path pairs with the one ending the location: with "/hls/" and
    // "/data/hls", a request for "/hls/a.ts" reads "/data/hls/a.ts".
    for (const auto& folder : settings.served)
        locations += QStringLiteral("    location %1 { alias %2/; add_header Cache-Control no-cache; }\n")
                         .arg(folder.location, folder.path);

    // The first arg() call fills %1 to %3 in one pass, every %2 included; the later calls each
    // take the lowest marker left, %4 and then %5. Inserted text must therefore contain no such
    // markers itself. Running without daemon or master keeps nginx in the very process that was
    // started, so killing that child ends all of it.
    return QStringLiteral("load_module %1;\n"
                          "daemon off;\nmaster_process off;\nworker_processes 1;\n"
                          "pid %2/nginx.pid;\nerror_log %2/error.log warn;\n"
                          "events { worker_connections 512; }\n"
                          // Both logs are off, or nginx opens its built-in paths, which only root may write.
                          "rtmp {\n  access_log off;\n  server {\n%3  }\n}\n"
                          "http {\n  access_log off;\n"
                          "  client_body_temp_path %2/body; proxy_temp_path %2/proxy;\n"
                          "  fastcgi_temp_path %2/fastcgi; uwsgi_temp_path %2/uwsgi; scgi_temp_path %2/scgi;\n"
                          "  types { application/vnd.apple.mpegurl m3u8; video/mp2t ts; video/mp4 mp4; image/png png; "
                          "image/jpeg jpg;\n"
                          "          application/zip zip; application/json json; }\n"
                          "  server {\n    listen 127.0.0.1:%4;\n%5  }\n}\n")
        .arg(QLatin1String(kModule), work, rtmp)
        .arg(settings.httpPort)
        .arg(locations);
}

bool NginxRelay::start(const RelaySettings& settings) {
    // A second start replaces the running nginx, freeing its ports before the new one needs them.
    stop();
    error_.clear();
    QDir().mkpath(settings.workFolder);
    for (const auto& application : settings.applications) {
        for (const QString& folder : {application.hlsFolder, application.recordFolder})
            if (!folder.isEmpty())
                QDir().mkpath(folder);
    }
    const QString path = settings.workFolder + "/nginx.conf";
    const QString log = settings.workFolder + "/error.log";
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(nginxConfiguration(settings).toUtf8()) <= 0) {
        error_ = "cannot write " + path;
        return false;
    }
    // Closing writes out what is still buffered, so nginx reads a complete file.
    file.close();
    // An old log would otherwise be reported as the reason if this run fails.
    QFile::remove(log);

    const QString program = nginxProgram();
    if (program.isEmpty()) {
        error_ = "nginx is not installed";
        return false;
    }
    // The -e option sends even messages from before the configuration is read to the log that is
    // quoted below.
    if (!nginx_.start(program, {"-p", settings.workFolder, "-c", path, "-e", log})) {
        error_ = "nginx did not start";
        return false;
    }
    QList<quint16> ports = settings.rtmpPorts;
    ports << settings.httpPort;
    const QDeadlineTimer deadline(10000);
    // One pass succeeds only if every port, HTTP included, accepts a connection; otherwise all are
    // tried again after 20 ms, up to the 10 s deadline.
    while (nginx_.isRunning() && !deadline.hasExpired() &&
           !std::all_of(ports.begin(), ports.end(), [](quint16 port) { return listens(port); }))
        QThread::msleep(20);
    if (!nginx_.isRunning() || deadline.hasExpired()) {
        QFile reason(log);
        // nginx's own log is the best reason; the fixed text stands in when the log cannot be
        // opened or is empty.
        error_ = reason.open(QIODevice::ReadOnly) ? QString::fromUtf8(reason.readAll()) : "nginx did not listen";
        if (error_.isEmpty())
            error_ = "nginx did not listen";
        stop();
        return false;
    }
    return true;
}

void NginxRelay::stop() {
    nginx_.stop();
}

QString nginxProgram() {
    // Debian installs it among the administrator's programs, which a user's PATH leaves out.
    const QString found = QStandardPaths::findExecutable("nginx");
    return found.isEmpty() ? QStandardPaths::findExecutable("nginx", {"/usr/sbin", "/usr/local/sbin", "/sbin"}) : found;
}

// Port 0 lets the system choose. The server closes on return, so the port is not reserved and
// another program may take it first; 0 means none could be had.
quint16 freeTcpPort() {
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, 0))
        return 0;
    return server.serverPort();
}

} // namespace backend
