#pragma once

#include "video_engine/sources/QNTVBMovie.h"
#include "video_engine/sources/QNTVBPicture.h"

/// Puts a private chain of filters in front of one source: to the filter that uses it, an ordinary source whose
/// frames arrive already processed. Inside a forced window of master seconds a still source is made to push on every
/// pull, so that a chain whose output changes with time draws on every frame.
class QNTVBOutputPreprocessor : public QNTVBOutputBase {
public:
    static std::shared_ptr<QNTVBOutputPreprocessor> create(QNTVBSourceRegistry& graph);

    /// Chains the filters in order.
    void setFilters(std::vector<std::shared_ptr<QNTVBGPUOutput>> filters);
    const std::vector<std::shared_ptr<QNTVBGPUOutput>>& filters() const { return filters_; }
    /// Links the source to the first filter and, for a plain movie, starts it.
    void setSource(const std::shared_ptr<QNTVBOutputBase>& source);
    const std::shared_ptr<QNTVBOutputBase>& source() const { return source_; }
    std::shared_ptr<QNTVBGPUOutput> initialOutput();
    std::shared_ptr<QNTVBGPUOutput> terminalOutput();

    double forceUpdateStart() const { return forceUpdateStart_; }
    double forceUpdateEnd() const { return forceUpdateEnd_; }
    void setForceUpdateRange(double start, double end) {
        forceUpdateStart_ = start;
        forceUpdateEnd_ = end;
    }
    bool shouldForceUpdate() const;

    using QNTVBGPUOutput::addTarget;
    /// The target is linked behind the last filter, and the chain runs once for it.
    void addTarget(const std::shared_ptr<QNTVBGPUInput>& target, int slot) override;
    void removeAllTargets() override;
    std::vector<std::shared_ptr<QNTVBGPUInput>> targets() const override;
    GLuint textureForOutput() const override;
    QSizeF outputTextureSize() const override;
    void setCurrentCMTime(FrameTime time) override;
    void update() override;
    void reload() override;

private:
    std::shared_ptr<QNTVBOutputBase> source_;
    std::vector<std::shared_ptr<QNTVBGPUOutput>> filters_;
    std::shared_ptr<QNTVBGPUOutput> initialOutput_;
    std::shared_ptr<QNTVBGPUOutput> terminalOutput_;
    double forceUpdateStart_ = 0;
    double forceUpdateEnd_ = 0;
};

/// One frame of a movie asset at a time, as a still picture.
class QNTVBVideoFrameSnapshot : public QNTVBPicture {
public:
    /// None when the frame cannot be had (beyond the asset, unreadable).
    static std::shared_ptr<QNTVBVideoFrameSnapshot>
    create(const std::shared_ptr<const media_edit::Asset>& asset,
           const std::optional<media_edit::VideoComposition>& composition, media_edit::MediaTime time,
           QNTVBSourceRegistry& graph);
    /// The picture at exactly the time, and the time it shows.
    static QImage captureVideoFrameAtTime(const std::shared_ptr<const media_edit::Asset>& asset,
                                          const std::optional<media_edit::VideoComposition>& composition,
                                          media_edit::MediaTime time, media_edit::MediaTime* actual = nullptr);

    using QNTVBPicture::QNTVBPicture;
};
