#pragma once

#include "platform/ZRLiveTimer.h"

#include <QHash>
#include <QStringList>
#include <QTimer>

#include <chrono>

namespace backend {

/// Deletes the HLS fragments that have left their stream's playlist. The relay runs as a single process, and its
/// own clean-up runs only in a helper process it then lacks, so without this a stream that never ends (a demo
/// looping all day) leaves every fragment it ever wrote.
///
/// A fragment goes once it has stood outside every playlist of its folder for the grace time, so a player that
/// read the playlist just before may still fetch it, and the fragment being written (listed only once it is done)
/// stays. Playlists themselves, and files that are not fragments, are left alone.
///
/// Time comes from the platform clock when the process has one.
class HlsSweeper {
public:
    static constexpr std::chrono::milliseconds kInterval = std::chrono::seconds(10);

    HlsSweeper(QStringList folders, std::chrono::milliseconds grace);

    /// Sweeps every interval from now on, until stopped or destroyed.
    void start();
    void stop();
    /// One pass over the folders; the number of fragments deleted.
    int sweep();

private:
    std::chrono::milliseconds now() const;

    const QStringList folders_;
    const std::chrono::milliseconds grace_;
    /// Fragments seen outside their playlists, and since when.
    QHash<QString, std::chrono::milliseconds> unlistedSince_;
    ZRLiveTimer timer_;
    QTimer wallTimer_;
};

} // namespace backend
