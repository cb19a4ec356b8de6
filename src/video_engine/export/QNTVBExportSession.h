#pragma once

#include "media_edit/ExportJob.h"
#include "video_engine/effects/QNTVBParser.h"
#include "video_engine/export/QNTVBTransverters.h"
#include "video_engine/player/QNTVBSourceRegistry.h"

#include <QJsonArray>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>

class QNTVBExportSession;

/// What an export tells whoever shows its progress, on the main thread.
class QNTVideoBlendExportSessionDelegate {
public:
    virtual ~QNTVideoBlendExportSessionDelegate() = default;
    virtual void exportSessionExportingProgress(QNTVBExportSession& session, double progress) = 0;
};

/// Renders a movie source's asset, with an effect description applied, into a new H.264 and AAC movie file: the
/// composition layer's export job reads, mixes and writes, and each composed picture passes through the engine's
/// chain (uploader, filters, downloader) on its way to the writer. One export per session, and exactly one
/// completion call: after a normal end, a failure or a cancel, whichever comes first.
class QNTVBExportSession : public QObject {

public:
    /// How the handler finds the export: done, failed (with an error) or cancelled.
    enum Status { Completed = 0, Failed = 1, Cancelled = 2 };
    static constexpr quint64 kDefaultBitRate = 1'500'000;

    explicit QNTVBExportSession(const std::shared_ptr<QNTVBMovie>& movie, QObject* parent = nullptr);
    ~QNTVBExportSession() override;

    void setAsset(const std::shared_ptr<const media_edit::Asset>& asset);
    const std::shared_ptr<const media_edit::Asset>& asset() const { return asset_; }
    /// Built from the asset when unset.
    media_edit::VideoComposition videoComposition();
    void setVideoComposition(std::optional<media_edit::VideoComposition> composition) {
        videoComposition_ = std::move(composition);
    }
    void setAudioMix(std::optional<media_edit::AudioMix> mix) { audioMix_ = std::move(mix); }
    QString outputURL;
    media_edit::FileType fileType = media_edit::FileType::Mpeg4;
    /// 0 reads as the default.
    quint64 bitRate();
    void setBitRate(quint64 rate) { bitRate_ = rate; }
    /// 480 x 480 while either side is 0.
    QSize videoSize();
    void setVideoSize(QSize size) { videoSize_ = size; }
    /// The writer's picture settings: H.264 Main 3.0 at `videoSize` and `bitRate` unless set, built and kept on
    /// first read.
    media_edit::VideoSettings videoOutputSettings();
    void setVideoOutputSettings(std::optional<media_edit::VideoSettings> settings) {
        videoOutputSettings_ = std::move(settings);
    }
    /// The writer's sound settings: AAC, two channels at 44.1 kHz and 64 kb/s unless set, built and kept on first
    /// read.
    media_edit::AudioSettings audioOutputSettings();
    void setAudioOutputSettings(std::optional<media_edit::AudioSettings> settings) { audioOutputSettings_ = settings; }
    /// The effect; none exports the pictures as decoded, an empty one passes them through the chain unchanged.
    std::optional<QJsonArray> videoEffect;
    /// Invalid for the whole asset.
    media_edit::TimeRange timeRange;
    std::weak_ptr<QNTVideoBlendExportSessionDelegate> delegate;
    bool shouldRecordAudio() const { return shouldRecordAudio_; }

    /// Starts the export and returns at once; the handler runs once, on this object's thread.
    void exportAsynchronouslyWithCompletionHandler(std::function<void()> handler);
    /// Stops a running export; the handler runs (once) unless the export already ended.
    void cancelExport();
    /// 0 completed, 2 cancelled, 1 anything else (not started, exporting, failed).
    int status() const;
    QString error() const { return error_; }
    /// The effect's filters, once built (the export builds them on the player's queue as it starts).
    const std::vector<QNTVBParser::Filter>& filters() const;

private:
    struct Chain;
    void complete(int status, const QString& error);
    void unlinkChain();
    media_edit::WriterSettings writerSettings();

    std::shared_ptr<QNTVBMovie> sourceVideo_;
    std::shared_ptr<const media_edit::Asset> asset_;
    std::optional<media_edit::VideoComposition> videoComposition_;
    std::optional<media_edit::AudioMix> audioMix_;
    std::optional<media_edit::VideoSettings> videoOutputSettings_;
    std::optional<media_edit::AudioSettings> audioOutputSettings_;
    quint64 bitRate_ = 0;
    QSize videoSize_;
    bool shouldRecordAudio_ = false;
    std::function<void()> completionHandler_;
    bool completed_ = false;
    int status_ = Failed;
    QString error_;
    std::shared_ptr<Chain> chain_;
    std::unique_ptr<media_edit::ExportJob> job_;
};
