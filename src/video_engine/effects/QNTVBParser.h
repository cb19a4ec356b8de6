#pragma once

#include "video_engine/effects/QNTVBEffectDescription.h"
#include "video_engine/filters/QNTFilterBase.h"
#include "video_engine/sources/QNTVBMovie.h"

#include <QJsonArray>

class QNTVBSourceRegistry;

/// Builds an effect description into configured filters with their sources: JSON is read into typed entries first
/// (effect_description), then each entry becomes its filter. Sources join the graph given, which owns them; the
/// callers chain the filters themselves (QNTVBEffectChain), the parser adds only the links the description names.
class QNTVBParser {
public:
    using Filter = std::shared_ptr<QNTVBGPUOutput>;

    /// `master` may be null (a photo, the camera): the master duration is then 0. Filters without an output size
    /// of their own take `defaultOutputSize`.
    QNTVBParser(QNTVBSourceRegistry& graph, std::shared_ptr<QNTVBMovie> master, QSizeF defaultOutputSize);

    /// The filters in entry order; entries that build nothing leave no gap.
    std::vector<Filter> filtersByParseConfiguration(const QJsonArray& description);
    std::vector<Filter> build(const effect_description::Description& description);

    /// The looped composition of a file for a length: the file once, then its loop range repeated on alternating
    /// tracks. None when the file has no video or the loop range is empty or lies past the file's end.
    struct Looped {
        std::shared_ptr<media_edit::Composition> composition;
        media_edit::VideoComposition videoComposition;
    };
    static std::optional<Looped> loopedComposition(const media_edit::FileAsset& asset, double length, double loopStart,
                                                   double loopEnd);

private:
    Filter filter(const effect_description::FilterEntry& entry);
    Filter group(const effect_description::FilterEntry& entry);
    std::vector<std::shared_ptr<QNTVBOutputBase>> sources(const effect_description::FilterEntry& entry);
    std::shared_ptr<QNTVBOutputBase> source(const effect_description::SourceEntry& entry);
    std::shared_ptr<QNTVBOutputBase> video(const effect_description::SourceEntry& entry);
    std::vector<std::shared_ptr<QNTVBGLProgram>> programs(const effect_description::FilterEntry& entry);

    QNTVBSourceRegistry& graph_;
    std::shared_ptr<QNTVBMovie> master_;
    QSizeF defaultOutputSize_;
};

/// The one way every player of effects links its chain: head to the first filter, each filter to the next, the last
/// to the tail (all at slot 0); head straight to tail without filters. Head or tail may be missing. Every filter
/// starts at full strength ("intensity" 1).
struct QNTVBEffectChain {
    static void link(const std::shared_ptr<QNTVBGPUOutput>& head, const std::vector<QNTVBParser::Filter>& filters,
                     const std::shared_ptr<QNTVBGPUInput>& tail);
    /// Unlinks every filter from its targets.
    static void unlink(const std::vector<QNTVBParser::Filter>& filters);
    /// Tells every filter the frame's time before the frame is pushed.
    static void setCurrentTime(const std::vector<QNTVBParser::Filter>& filters, FrameTime time);
    /// Sets a float uniform on every filter that answers it.
    static void setFloat(const std::vector<QNTVBParser::Filter>& filters, float value, const char* name);
};
