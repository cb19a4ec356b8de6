/*
 * Deletes .ts files that no playlist in their folder has named for the grace time. Whichever timer
 * start() picks calls sweep(), which compares each folder's fragments with its playlists and
 * carries the time each was first seen unlisted over to the next pass.
 */
#include "backend/streams/HlsSweeper.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace backend {

namespace {

/// The fragments the folder's playlists list, by file name.
QSet<QString> listedFragments(const QDir& folder) {
    QSet<QString> listed;
    for (const QString& name : folder.entryList({"*.m3u8"}, QDir::Files)) {
        QFile playlist(folder.filePath(name));
        if (!playlist.open(QIODevice::ReadOnly))
            continue;
        while (!playlist.atEnd()) {
            const QByteArray line = playlist.readLine().trimmed();
            // Lines starting with # are playlist tags or comments, the rest are addresses. Only
            // the last part is kept, so "live/a-3.ts" matches the folder entry "a-3.ts".
            if (!line.isEmpty() && !line.startsWith('#'))
                listed.insert(QFileInfo(QString::fromUtf8(line)).fileName());
        }
    }
    return listed;
}

} // namespace

HlsSweeper::HlsSweeper(QStringList folders, std::chrono::milliseconds grace)
    : folders_(std::move(folders)), grace_(grace) {
    wallTimer_.setInterval(kInterval);
    QObject::connect(&wallTimer_, &QTimer::timeout, [this] { sweep(); });
}

void HlsSweeper::start() {
    if (Clock::hasSharedInstance())
        timer_.startRepeating(kInterval, [this] { sweep(); });
    else
        wallTimer_.start();
}

void HlsSweeper::stop() {
    // Both are stopped, since nothing records which one start() chose.
    timer_.invalidate();
    wallTimer_.stop();
}

// Only differences between these values matter, so any steady starting point will do.
std::chrono::milliseconds HlsSweeper::now() const {
    return Clock::hasSharedInstance() ? Clock::sharedInstance().uptime()
                                      : std::chrono::duration_cast<std::chrono::milliseconds>(
                                            std::chrono::steady_clock::now().time_since_epoch());
}

int HlsSweeper::sweep() {
    const std::chrono::milliseconds at = now();
    // Rebuilt on each pass from the fragments still waiting, so the stored map cannot pile up
    // names of deleted files.
    QHash<QString, std::chrono::milliseconds> unlisted;
    int deleted = 0;
    for (const QString& path : folders_) {
        const QDir folder(path);
        // Listed after the fragments are, so that one finished meanwhile is found in its playlist.
        const QStringList fragments = folder.entryList({"*.ts"}, QDir::Files);
        const QSet<QString> listed = listedFragments(folder);
        for (const QString& name : fragments) {
            if (listed.contains(name))
                continue;
            const QString file = folder.filePath(name);
            // With a grace of 30 s, a fragment first seen unlisted at 100 s is kept at 110 s and
            // 120 s and deleted at 130 s, as 130 - 100 >= 30.
            const std::chrono::milliseconds since = unlistedSince_.value(file, at);
            // A file that cannot be removed falls to the else branch with its old time, so the
            // next pass tries again.
            if (at - since >= grace_ && QFile::remove(file))
                ++deleted;
            else
                unlisted.insert(file, since);
        }
    }
    // What went by itself, or came back into a playlist, is forgotten.
    unlistedSince_ = std::move(unlisted);
    return deleted;
}

} // namespace backend
