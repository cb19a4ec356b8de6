/*
 * Turns the options into settings for an nginx relay with one application, "live", whose name the
 * RTMP addresses carry. The ports and the folder belong to this object and outlast each run of
 * nginx.
 */
#include "tests/support/RtmpRelay.h"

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

bool RtmpRelay::start() {
    stop();
    // Ports are picked only once, so addresses handed out earlier stay good after a restart.
    if (rtmpPort_ == 0) {
        rtmpPort_ = freeTcpPort();
        httpPort_ = freeTcpPort();
    }
    if (!folder_.isValid() || rtmpPort_ == 0 || httpPort_ == 0) {
        error_ = "cannot prepare the relay's folder or ports";
        return false;
    }
    backend::RelaySettings::Application live{.name = "live"};
    if (options_.hls) {
        // A 600-second playlist without cleanup keeps early segments there for a test that reads
        // them late.
        live.hlsFolder = hlsFolder();
        live.hlsPlaylistSeconds = 600;
        live.hlsCleanup = false;
    }
    if (options_.record)
        live.recordFolder = recordFolder();
    // The served location matches the path in hlsUrl().
    const backend::RelaySettings settings{.workFolder = folder_.path(),
                                          .rtmpPorts = {rtmpPort_},
                                          .httpPort = httpPort_,
                                          .applications = {live},
                                          .served = {{.location = "/hls/", .path = hlsFolder()}}};
    if (!nginx_.start(settings)) {
        error_ = nginx_.error();
        return false;
    }
    return true;
}

void RtmpRelay::stop() {
    nginx_.stop();
}
