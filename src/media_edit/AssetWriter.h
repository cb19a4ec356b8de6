#pragma once

#include "media_edit/AssetReader.h"

#include <QImage>
#include <QString>

#include <memory>
#include <optional>

namespace media_edit {

enum class FileType { Mpeg4, QuickTime };

/// H.264 settings. Sizes are made even (rounded down) before the encoder sees them.
struct VideoSettings {
    QSize size;
    int bitRate = 2'000'000;
    /// "baseline", "main" or "high".
    QString profile = QStringLiteral("high");
    /// "3.1", "4.0"...; empty for the encoder's choice.
    QString level;
    /// The timestamps' scale: the frame rate that frames are written at, or a finer one.
    int timeScale = 600;
    /// The rate the bit rate is shared out at; the timestamps still say when each picture shows.
    double framesPerSecond = 30;
    int keyFrameInterval = 60;
    /// The encoder's speed against size trade.
    QString preset = QStringLiteral("veryfast");
};

/// AAC-LC settings.
struct AudioSettings {
    int sampleRate = 44100;
    int channels = 2;
    int bitRate = 128'000;
};

/// A file's settings as data, so each caller names its own.
struct WriterSettings {
    FileType fileType = FileType::Mpeg4;
    std::optional<VideoSettings> video;
    std::optional<AudioSettings> audio;
    /// The index goes first, so the file plays while it downloads.
    bool fastStart = true;
    /// The sound is encoded on a thread of the writer's own: appendAudio() queues it (waiting while a second or so
    /// is queued) and returns, and a failure to encode it fails the next append or finish(). The file is the same.
    bool encodesSoundOnItsOwnThread = false;
};

class WriterEngine;

/// Writes pictures and sound into an MPEG-4 or QuickTime file at the caller's timestamps. Appending encodes on the
/// caller's thread (the sound on one of the writer's own, if asked), so a busy writer blocks its caller rather than
/// dropping anything. One thread calls it; the file interleaves the two streams by time whatever order they come in.
/// The file is written aside and takes the path's place only when finish() succeeds, so a failed or cancelled write
/// never replaces what was there.
class AssetWriter {
public:
    enum class Status { Unknown, Writing, Completed, Failed, Cancelled };

    AssetWriter(QString path, WriterSettings settings);
    ~AssetWriter();
    AssetWriter(const AssetWriter&) = delete;
    AssetWriter& operator=(const AssetWriter&) = delete;

    /// Opens the file aside and the encoders; false (Failed) when any cannot be.
    bool start();
    /// A picture of any size (it is scaled to the settings' size) shown from its time on.
    bool appendVideo(const QImage& picture, MediaTime time);
    /// Sound in the settings' rate and channels; the sample timestamps follow from the first buffer's time.
    bool appendAudio(const AudioBuffer& buffer);
    /// Ends the file at the time (the last picture lasts until then) and moves it into place.
    bool finish(MediaTime endTime = MediaTime::invalid());
    /// Drops the file written aside.
    void cancel();

    Status status() const { return status_; }
    QString error() const { return error_; }
    const QString& path() const { return path_; }
    const WriterSettings& settings() const { return settings_; }

private:
    bool fail(const QString& error);
    /// False (Failed) once the sound's own thread has failed.
    bool soundStillWrites();

    QString path_;
    WriterSettings settings_;
    Status status_ = Status::Unknown;
    QString error_;
    std::unique_ptr<WriterEngine> engine_;
};

} // namespace media_edit
