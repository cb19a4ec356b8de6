#pragma once

#include "media_edit/AssetReader.h"
#include "media_edit/Composition.h"
#include "video_engine/gl/PixelTransfer.h"
#include "video_engine/sources/QNTVBOutputBase.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>

/// Frame times in the engine's terms.
FrameTime frameTimeOf(media_edit::MediaTime time);
media_edit::MediaTime mediaTimeOf(FrameTime time);

/// Cuts a paced wait short: the player's pause and clean-up wake a master that waits for its next frame.
class QNTVBPacer {
public:
    /// Waits for the time or until interrupted; false when interrupted.
    bool waitFor(std::chrono::microseconds time);
    void interrupt();
    void rearm();

private:
    std::mutex mutex_;
    std::condition_variable wake_;
    bool interrupted_ = false;
};

/// A movie source: reads an asset's composed pictures into its texture and pushes them to its targets. As a
/// player's master it paces itself against the audio engine's clock; as a filter's source it delivers, at each
/// pull, the first frame that is not behind the master's time.
class QNTVBMovie : public QNTVBOutputBase {
public:
    using Asset = std::shared_ptr<const media_edit::Asset>;

    /// None without an asset.
    static std::shared_ptr<QNTVBMovie> create(const Asset& asset, QNTVBSourceRegistry& graph);

    QNTVBMovie() = default;
    ~QNTVBMovie() override;

    const Asset& asset() const { return asset_; }
    void setAsset(const Asset& asset);
    const std::optional<media_edit::VideoComposition>& videoComposition() const { return videoComposition_; }
    /// Keeps a copy without the instructions whose range is empty or invalid.
    void setVideoComposition(const std::optional<media_edit::VideoComposition>& composition);
    const std::optional<media_edit::AudioMix>& audioMix() const { return audioMix_; }
    void setAudioMix(std::optional<media_edit::AudioMix> mix) { audioMix_ = std::move(mix); }
    const Asset& originalSoundAsset() const { return originalSoundAsset_; }
    void setOriginalSoundAsset(const Asset& asset) { originalSoundAsset_ = asset; }
    const Asset& mixedSoundAsset() const { return mixedSoundAsset_; }
    void setMixedSoundAsset(const Asset& asset) { mixedSoundAsset_ = asset; }
    /// The part of the asset read; the whole asset while unset.
    media_edit::TimeRange timeRange();
    void setTimeRange(const media_edit::TimeRange& range) { timeRange_ = range; }
    bool isStandard() const { return isStandard_; }
    void setIsStandard(bool standard) { isStandard_ = standard; }
    /// Frames are delivered strictly in order, none dropped for lateness.
    bool timeStampCheckDisabled() const { return timeStampCheckDisabled_; }
    void setTimeStampCheckDisabled(bool disabled) { timeStampCheckDisabled_ = disabled; }
    /// Runs once after the first frame a standard movie pushed.
    void setRenderingReadyHandler(std::function<void()> handler);
    bool shouldReadAudioTrack() const { return shouldReadAudioTrack_; }
    /// Multiplies the frame spacing; takes effect with the next reader.
    void setRate(double rate);
    double rate() const { return rate_; }
    double duration() const;
    QSizeF outputTextureSize() const override;

    bool isMovie() const override { return true; }
    bool startReading() override;
    void cancelReading();
    void reload() override;
    void setDelegate(const std::weak_ptr<QNTMovieDelegate>& delegate) override { delegate_ = delegate; }
    /// The pull of a filter: the next frame when the movie is active at its time.
    void update() override;
    /// The master's read: waits until the audio clock reaches the frame, never longer than the frame's spacing.
    virtual bool readNextVideoFrameAsNormalSpeed();
    /// The next frame at once.
    virtual bool readNextVideoFrame();
    /// Uploads the picture and pushes it at the time. On the context queue (it moves there itself).
    virtual void processMovieFrame(const QImage& picture, FrameTime time);
    /// Moves to the time and shows the frame there; a plain movie cannot and answers false.
    virtual bool seek(FrameTime) { return false; }
    /// Frames pushed since the last start of reading.
    int framesThisPass() const { return framesThisPass_; }
    QNTVBPacer& pacer() { return pacer_; }

protected:
    /// The next sample that is due (late ones dropped unless in order is asked for); none at the end.
    std::optional<media_edit::VideoFrame> nextSample();
    void reportEnd();
    void reportFrame(FrameTime time);
    void runRenderingReadyHandler();
    /// Seconds to wait before showing a frame `gap` after the last, given the audio clock.
    double pacingWait(FrameTime time) const;

    Asset asset_;
    std::optional<media_edit::VideoComposition> videoComposition_;
    std::optional<media_edit::AudioMix> audioMix_;
    Asset originalSoundAsset_;
    Asset mixedSoundAsset_;
    media_edit::TimeRange timeRange_;
    bool isStandard_ = false;
    bool timeStampCheckDisabled_ = false;
    bool shouldReadAudioTrack_ = false;
    double rate_ = 1;
    std::unique_ptr<media_edit::AssetReader> reader_;
    FrameTime previousFrameTime_;
    std::weak_ptr<QNTMovieDelegate> delegate_;
    std::mutex handlerMutex_;
    std::function<void()> renderingReadyHandler_;
    PixelUploader uploader_;
    int framesThisPass_ = 0;
    QNTVBPacer pacer_;
};

/// A master that the preview can move about in: a seek shows the exact frame at the time (without a frame report)
/// and reading goes on from there. Only new frames are pushed, one per read.
class QNTVBSeekableMovie : public QNTVBMovie {
public:
    static std::shared_ptr<QNTVBSeekableMovie> create(const Asset& asset, QNTVBSourceRegistry& graph);
    bool seek(FrameTime time) override;
};

/// A movie for an overlay clip: active from its start for ever, every frame taken in order.
class QNTVBFrontMovie : public QNTVBMovie {
public:
    static std::shared_ptr<QNTVBFrontMovie> create(const Asset& asset, QNTVBSourceRegistry& graph);
    QNTVBFrontMovie();
    /// The end stays open whatever is given.
    void setEnd(FrameTime) override;
};

/// A clock only: reads its asset like a movie but pushes no picture; each frame tells the targets a new time at
/// slot 0, so that the filters draw their other sources in step with the asset's timeline and sound.
class QNTVBTimeStampMovie : public QNTVBMovie {
public:
    static constexpr auto kBlackResource = "blackWithAudioTrack.mp4";

    /// Over the asset; also without one.
    static std::shared_ptr<QNTVBTimeStampMovie> create(const Asset& asset, QNTVBSourceRegistry& graph);
    /// Over the black movie with sound tiled to the duration.
    static std::shared_ptr<QNTVBTimeStampMovie> create(media_edit::MediaTime duration, QNTVBSourceRegistry& graph);
    /// The black movie's pieces back to back up to the duration; none when the resource is missing.
    static std::shared_ptr<media_edit::Composition> buildEmptyAssetWithDuration(media_edit::MediaTime duration);
    /// Where the resource is looked for: the application's resource folder unless set.
    static void setResourceFolder(const QString& folder);

    void processMovieFrame(const QImage& picture, FrameTime time) override;
    void setInputTextureForTarget(const std::shared_ptr<QNTVBGPUInput>&, int) override {}
};
