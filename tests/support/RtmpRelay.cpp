#include "tests/support/RtmpRelay.h"

#include "tests/support/Waiting.h"

#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>

using namespace std::chrono_literals;

quint16 freeTcpPort() {
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, 0))
        return 0;
    return server.serverPort();
}

RtmpRelay::RtmpRelay(Options options) : options_(options) {}

RtmpRelay::~RtmpRelay() {
    stop();
}

QString RtmpRelay::rtmpUrl(const QString& stream) const {
    return QStringLiteral("rtmp://127.0.0.1:%1/live/%2").arg(rtmpPort_).arg(stream);
}

QString RtmpRelay::hlsUrl(const QString& stream) const {
    return QStringLiteral("http://127.0.0.1:%1/hls/%2.m3u8").arg(httpPort_).arg(stream);
}

bool RtmpRelay::writeConfiguration() const {
    QString live = "live on;";
    if (options_.hls)
        live += QStringLiteral(" hls on; hls_path %1; hls_fragment 1s; hls_playlist_length 600s; hls_cleanup off;")
                    .arg(hlsFolder());
    if (options_.record)
        live += QStringLiteral(" record all; record_path %1; record_unique off;").arg(recordFolder());
    const QString configuration =
        QStringLiteral(
            "load_module /usr/lib/nginx/modules/ngx_rtmp_module.so;\n"
            "daemon off;\nmaster_process off;\nworker_processes 1;\n"
            "pid %1/nginx.pid;\nerror_log %1/error.log warn;\n"
            "events { worker_connections 256; }\n"
            "rtmp { server { listen 127.0.0.1:%2; chunk_size 4096;\n"
            "  application live { %3 } } }\n"
            "http { access_log off; client_body_temp_path %1/body; proxy_temp_path %1/proxy;\n"
            "  fastcgi_temp_path %1/fastcgi; uwsgi_temp_path %1/uwsgi; scgi_temp_path %1/scgi;\n"
            "  types { application/vnd.apple.mpegurl m3u8; video/mp2t ts; }\n"
            "  server { listen 127.0.0.1:%4; location /hls/ { alias %5/; add_header Cache-Control no-cache; } } }\n")
            .arg(folder_.path())
            .arg(rtmpPort_)
            .arg(live)
            .arg(httpPort_)
            .arg(hlsFolder());
    QDir().mkpath(hlsFolder());
    QDir().mkpath(recordFolder());
    QFile file(folder_.path() + "/nginx.conf");
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(configuration.toUtf8()) > 0;
}

bool RtmpRelay::start() {
    stop();
    if (rtmpPort_ == 0) {
        rtmpPort_ = freeTcpPort();
        httpPort_ = freeTcpPort();
    }
    if (!folder_.isValid() || rtmpPort_ == 0 || httpPort_ == 0 || !writeConfiguration()) {
        error_ = "cannot prepare the relay's folder or ports";
        return false;
    }
    nginx_ = std::make_unique<QProcess>();
    nginx_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    nginx_->start("nginx",
                  {"-p", folder_.path(), "-c", folder_.path() + "/nginx.conf", "-e", folder_.path() + "/error.log"});
    const bool listening = waitUntil(
        [this] {
            if (nginx_->state() == QProcess::NotRunning)
                return true;
            QTcpSocket probe;
            probe.connectToHost(QHostAddress::LocalHost, rtmpPort_);
            return probe.waitForConnected(100);
        },
        10s);
    if (!listening || nginx_->state() == QProcess::NotRunning) {
        QFile log(folder_.path() + "/error.log");
        error_ = log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : "nginx did not start";
        stop();
        return false;
    }
    return true;
}

void RtmpRelay::stop() {
    if (!nginx_)
        return;
    nginx_->kill();
    nginx_->waitForFinished(5000);
    nginx_.reset();
}

bool RtmpRelay::isRunning() const {
    return nginx_ && nginx_->state() == QProcess::Running;
}
