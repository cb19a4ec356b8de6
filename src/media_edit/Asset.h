#pragma once

#include "media_edit/AffineTransform.h"
#include "media_edit/MediaTime.h"

#include <QSize>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace media_edit {

enum class TrackKind { Video, Audio };

/// What an asset says of one of its tracks.
struct AssetTrack {
    int trackId = 0;
    TrackKind kind = TrackKind::Video;
    /// Where the track lies on the asset's timeline, which starts at 0.
    TimeRange timeRange;
    /// Pictures as stored, before the preferred transform.
    QSize naturalSize;
    /// The display matrix that turns stored pictures upright. Nothing applies it unless asked to.
    AffineTransform preferredTransform;
    double nominalFrameRate = 0;
    int sampleRate = 0;
    int channels = 0;
};

/// Timed media with tracks: a file, or a composition of pieces of files. Times start at 0.
class Asset {
public:
    virtual ~Asset() = default;

    /// The end of the longest track.
    virtual MediaTime duration() const = 0;
    virtual std::vector<AssetTrack> tracks() const = 0;
    /// Names this asset's tracks for audio-mix parameters. Copies of a composition share it.
    virtual std::uint64_t identity() const = 0;

    std::vector<AssetTrack> tracks(TrackKind kind) const;
    std::optional<AssetTrack> track(int trackId) const;
    /// The natural size of the first video track, turned by its preferred transform; empty without video.
    QSize presentationSize() const;
};

/// A movie or sound file, probed once when opened. Track ids are the file's stream numbers plus one. Durations are
/// exact: they come from the packets, and the priming samples of AAC and MP3 are not counted (nor played).
class FileAsset final : public Asset, public std::enable_shared_from_this<FileAsset> {
public:
    /// Nothing for a file that is missing, unreadable, cut short or holds no video or sound; `error` says why.
    static std::shared_ptr<const FileAsset> open(const QString& path, QString* error = nullptr);

    MediaTime duration() const override { return duration_; }
    std::vector<AssetTrack> tracks() const override { return tracks_; }
    using Asset::tracks;
    std::uint64_t identity() const override { return identity_; }

    const QString& path() const { return path_; }
    /// The stream of the file that a track id names; -1 for none.
    static int streamIndex(int trackId) { return trackId - 1; }
    /// Where the file's time 0 lies in its own stream timestamps, in seconds: subtracted from what is demuxed.
    MediaTime origin() const { return origin_; }

    FileAsset(QString path, std::vector<AssetTrack> tracks, MediaTime duration, MediaTime origin);

private:
    QString path_;
    std::vector<AssetTrack> tracks_;
    MediaTime duration_;
    MediaTime origin_;
    std::uint64_t identity_;
};

/// A fresh identity for an asset.
std::uint64_t nextAssetIdentity();

} // namespace media_edit
