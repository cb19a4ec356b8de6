#pragma once

#include "backend/streams/OwnedProcess.h"

#include <QList>
#include <QString>

namespace backend {

/// What nginx is to do: where it keeps its own files, which loopback ports it listens on, what each RTMP
/// application does with a stream, and which folders its HTTP side serves.
struct RelaySettings {
    struct Application {
        QString name;
        QString hlsFolder; ///< Writes HLS of each stream here when set.
        int hlsPlaylistSeconds = 20;
        bool hlsCleanup = true; ///< Deletes fragments that left the playlist.
        QString recordFolder;   ///< Records each stream as "<stream>.flv" here when set, appending on a re-publish.
        qint64 recordLimitBytes = 0; ///< A recording stops growing here; 0 for no limit.
        /// Players of a stream without a publisher are refused, and dropped when the publisher goes.
        bool dropIdlePlayers = false;
        /// A new player's video starts at a key frame, and its sound with the video.
        bool startAtKeyFrames = false;
        /// Base of the HTTP hooks nginx calls when a stream starts and ends and when a recording is closed:
        /// "<base>/publish", "<base>/publish_done" and "<base>/record_done". Publishing is refused unless the
        /// first answers with a 2xx status. None when empty.
        QString hookBase;
    };
    struct Folder {
        QString location; ///< "/hls/", with both slashes
        QString path;
    };

    QString workFolder;       ///< configuration, log and temporary files
    QList<quint16> rtmpPorts; ///< every application listens on each of them
    quint16 httpPort = 0;
    QList<Application> applications;
    QList<Folder> served;
};

/// The configuration nginx with its RTMP module runs from: a single process in the foreground, loopback only.
QString nginxConfiguration(const RelaySettings& settings);

/// nginx with its RTMP module, started from the configuration above and owned like any OwnedProcess.
class NginxRelay {
public:
    NginxRelay() = default;
    ~NginxRelay() { stop(); }
    NginxRelay(const NginxRelay&) = delete;
    NginxRelay& operator=(const NginxRelay&) = delete;

    /// Writes the configuration, starts nginx and waits until it listens on every port. False, with the reason in
    /// error(), when it did not come up.
    [[nodiscard]] bool start(const RelaySettings& settings);
    /// Kills nginx at once, cutting every connection.
    void stop();
    bool isRunning() const { return nginx_.isRunning(); }
    qint64 processId() const { return nginx_.processId(); }
    /// The running nginx, whose `finished` says that it went.
    QProcess& process() { return nginx_.process(); }
    QString error() const { return error_; }

private:
    OwnedProcess nginx_;
    QString error_;
};

/// The nginx program: the one on the PATH, else the one in the system's own program folders; empty when none.
QString nginxProgram();

/// A loopback TCP port that was free a moment ago.
quint16 freeTcpPort();

} // namespace backend
