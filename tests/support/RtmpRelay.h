#pragma once

#include "backend/streams/NginxRelay.h"

#include <QString>
#include <QTemporaryDir>

/// An RTMP relay of the test's own: nginx with its RTMP module on free loopback ports, in a temporary folder.
/// Publish to rtmpUrl("name") and play the same address; HLS of each stream lands below hlsFolder().
class RtmpRelay {
public:
    struct Options {
        bool hls = false;    ///< Also write HLS, served at hlsUrl().
        bool record = false; ///< Also record every stream as FLV below recordFolder().
    };

    RtmpRelay() : RtmpRelay(Options{}) {}
    explicit RtmpRelay(Options options);
    ~RtmpRelay();
    RtmpRelay(const RtmpRelay&) = delete;
    RtmpRelay& operator=(const RtmpRelay&) = delete;

    /// Starts nginx; false (with the reason in error()) when it did not come up. Again after stop() it takes the
    /// same ports, as a relay that was restarted would.
    [[nodiscard]] bool start();
    /// Kills nginx at once, cutting every connection.
    void stop();
    bool isRunning() const { return nginx_.isRunning(); }

    quint16 rtmpPort() const { return rtmpPort_; }
    quint16 httpPort() const { return httpPort_; }
    QString rtmpUrl(const QString& stream) const;
    QString hlsUrl(const QString& stream) const;
    QString hlsFolder() const { return folder_.path() + "/hls"; }
    QString recordFolder() const { return folder_.path() + "/record"; }
    QString error() const { return error_; }

private:
    const Options options_;
    QTemporaryDir folder_;
    quint16 rtmpPort_ = 0;
    quint16 httpPort_ = 0;
    backend::NginxRelay nginx_;
    QString error_;
};

using backend::freeTcpPort;
