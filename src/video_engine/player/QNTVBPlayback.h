#pragma once

#include "video_engine/effects/QNTVBParser.h"
#include "video_engine/sources/QNTVBMovie.h"

#include <QJsonArray>

#include <atomic>
#include <mutex>

class QNTVBPlayer;

/// What a player tells whoever shows its progress. Every call is optional.
class QNTVBPlayerDelegate {
public:
    virtual ~QNTVBPlayerDelegate() = default;
    /// 0 to 1 on every master frame, and 1 at the end of a pass; on the player queue.
    virtual void playingProgress(double /*progress*/) {}
    /// The frame's time, with every progress report and after a seek; on the player queue.
    virtual void playingTime(FrameTime /*time*/) {}
    /// Once per play, when the first frame has been drawn; on the main thread.
    virtual void playingCallback() {}
};

/// The playing of a master movie through an effect description: the graph built with the parser, frames driven on
/// the player queue (each frame waits for its deadline against the audio clock, and a pause cuts the wait short),
/// the audio engine as clock and sound, and the reports. Every operation runs on the player queue.
class QNTVBPlayback : public QNTMovieDelegate, public std::enable_shared_from_this<QNTVBPlayback> {
public:
    explicit QNTVBPlayback(QNTVBPlayer& player) : player_(player) {}

    void setSourceVideo(const std::shared_ptr<QNTVBMovie>& movie);
    const std::shared_ptr<QNTVBMovie>& sourceVideo() const { return sourceVideo_; }
    void setConfiguration(const QJsonArray& configuration);
    QJsonArray configuration() const;
    /// Views are held weakly: the screen that owns one may go first.
    void setTarget(const std::weak_ptr<QNTVBGPUInput>& target) { target_ = target; }
    void setDelegate(const std::weak_ptr<QNTVBPlayerDelegate>& delegate) { delegate_ = delegate; }
    void setDelegate2(const std::weak_ptr<QNTVBPlayerDelegate>& delegate) { delegate2_ = delegate; }
    const std::vector<QNTVBParser::Filter>& filters() const { return filters_; }

    void prepareForPlay();
    void resume();
    void suspend();
    void cleanUp();
    void seekToTime(FrameTime time);
    void removeAllFilters();
    void reloadAllFilters();
    bool isPlaying() const { return playing_.load(); }
    /// Frames pushed since playing began; passes that ended.
    int passes() const { return passes_; }

    /// Cuts a master's wait short from any thread; the queued pause then finds it free.
    void interruptWait();

    // The master's reports.
    void movieCurrentFrameTime(QNTVBOutputBase& movie, FrameTime time) override;
    void movieHadProcessedToEnd(QNTVBOutputBase& movie) override;

private:
    void scheduleFrame();
    void step(std::uint64_t generation);
    void armFirstFrame();
    void report(double progress, FrameTime time);

    QNTVBPlayer& player_;
    std::shared_ptr<QNTVBMovie> sourceVideo_;
    /// Guards the master's replacement on the player's queue against interruptWait() on any other thread.
    std::mutex sourceMutex_;
    double sourceVideoDuration_ = 0;
    mutable std::mutex configurationMutex_;
    QJsonArray configuration_;
    std::vector<QNTVBParser::Filter> filters_;
    std::weak_ptr<QNTVBGPUInput> target_;
    std::weak_ptr<QNTVBPlayerDelegate> delegate_;
    std::weak_ptr<QNTVBPlayerDelegate> delegate2_;
    std::atomic<bool> playing_ = false;
    /// Moves on with every pause, seek and clean-up, so that a frame step or a first-frame resume queued before
    /// one of them does nothing after it.
    std::atomic<std::uint64_t> generation_ = 0;
    bool ended_ = false;
    /// The first frame is drawn and playing waits for the screens to hear of it; a play meanwhile changes nothing.
    bool heldForFirstFrame_ = false;
    /// Counted on the player's queue, read on any thread.
    std::atomic<int> passes_ = 0;
};
