#pragma once

#include "video_engine/gl/QNTVBGPUOutput.h"

class QNTVBOutputBase;
class QNTVBSourceRegistry;

/// What a movie source tells the filters and players that use it. Every call is optional.
class QNTMovieDelegate {
public:
    virtual ~QNTMovieDelegate() = default;
    virtual void movieCurrentFrameTime(QNTVBOutputBase& /*movie*/, FrameTime /*time*/) {}
    virtual void movieHadProcessedToEnd(QNTVBOutputBase& /*movie*/) {}
};

/// The base of every time-ranged source: a window on the master timeline in which it is active, the master time it
/// was last told, and the pull by which the filters that use it ask for the frame of the current time.
class QNTVBOutputBase : public QNTVBGPUOutput {
public:
    QNTVBOutputBase();
    /// For a source that shares another's texture rather than owning one.
    struct SharedTexture {};
    explicit QNTVBOutputBase(SharedTexture) {}

    /// Joins the graph that owns it: the registry keeps it until that graph is torn down.
    void contactToContext(QNTVBSourceRegistry& graph);

    /// Whether the source is active at the time: from `start` to `end`, both ends included.
    bool shouldActiveAtTime(FrameTime time) const;
    /// Prepares the frame of the current time; a still source pushes its picture once.
    virtual void update();
    /// Pushes the texture to every target at the indefinite time.
    void updateCoerces();
    void updateCoercesOnce();
    void reload() override;
    virtual void informTargetsAboutOutputTexture() {}

    FrameTime start() const { return start_; }
    virtual void setStart(FrameTime start) { start_ = start; }
    FrameTime end() const { return end_; }
    virtual void setEnd(FrameTime end) { end_ = end; }
    FrameTime currentCMTime() const { return currentCMTime_; }
    virtual void setCurrentCMTime(FrameTime time) { currentCMTime_ = time; }
    virtual QSizeF outputTextureSize() const { return outputTextureSize_; }
    void setOutputTextureSize(QSizeF size) { outputTextureSize_ = size; }
    bool hasUpdated() const { return hasUpdated_; }

    /// Movie sources start reading and tell their delegate how far they got; stills answer false.
    virtual bool isMovie() const { return false; }
    virtual bool startReading() { return false; }
    virtual void setDelegate(const std::weak_ptr<QNTMovieDelegate>& /*delegate*/) {}

protected:
    FrameTime start_ = FrameTime::zero();
    FrameTime end_ = FrameTime::invalid(); ///< open-ended
    FrameTime currentCMTime_;
    QSizeF outputTextureSize_{0, 0};
    bool hasUpdated_ = false;
    bool updatedOnceCompleted_ = false;
};
