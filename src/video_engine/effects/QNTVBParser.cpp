/*
 * Turns typed effect entries into configured filter nodes with their sources, and wires finished
 * lists of filters into chains. A JSON description is read against the master's duration, then
 * build sends each entry through filter, which makes the entry's sources before the filter itself.
 * Groups and preprocessed sources call build again, so descriptions nest to whatever depth the
 * entries do. The steps share the source graph, whose texture cache lets pictures and tone curves
 * be reused by path, and the master movie, which sub-movies and snapshots draw on. The chain
 * functions at the end work on the resulting list: link it, tell it the time before a frame is
 * pushed, unlink it when done.
 */
#include "video_engine/effects/QNTVBParser.h"

#include "video_engine/effects/QNTVBDecoder.h"
#include "video_engine/filters/QNTFilterGroup.h"
#include "video_engine/filters/QNTGaussianBlurFilter.h"
#include "video_engine/filters/QNTMultipleSourceFilters.h"
#include "video_engine/filters/QNTTransformFilter.h"
#include "video_engine/filters/QNTTwoInputFilters.h"
#include "video_engine/filters/QNTTwoPassFilters.h"
#include "video_engine/player/QNTVBSourceRegistry.h"
#include "video_engine/sources/QNTVBOutputPreprocessor.h"
#include "video_engine/sources/QNTVBPicture.h"
#include "video_engine/sources/QNTVBToneCurveGenerator.h"

#include <QFontDatabase>

#include <cmath>

using effect_description::FilterEntry;
using effect_description::FilterKind;
using effect_description::SourceEntry;
using media_edit::MediaTime;

namespace {

// Ticks per second for source windows, clips and loop ranges. At this scale half a second is 22050
// ticks.
constexpr std::int32_t kSourceScale = 44100;

// A path that does not decode ends as an empty text, just like no path at all, so the caller
// cannot tell the two apart. programs() asks the decoder directly because it has to know.
QString shaderText(const QString& path) {
    if (path.isEmpty())
        return {};
    return QNTVBDecoder::decodeShaderStringAtPath(path).value_or(QString());
}

// Rounds to the nearest tick instead of cutting off: 1.5 s becomes 66150 over 44100.
FrameTime sourceTime(double seconds) {
    return FrameTime::make(static_cast<std::int64_t>(std::llround(seconds * kSourceScale)), kSourceScale);
}

/// Makes a filter of the class with the entry's shaders: both given, the fragment alone, or the class's own.
template <typename T>
std::shared_ptr<T> shaded(const FilterEntry& entry, const QString& ownVertex) {
    // A vertex path without a fragment path counts for nothing: the entry then gets the class's
    // own shaders, as if neither had been given.
    const bool vertex = !entry.vertexPath.isEmpty(), fragment = !entry.fragmentPath.isEmpty();
    if (vertex && fragment)
        return makeNode<T>(shaderText(entry.vertexPath), shaderText(entry.fragmentPath));
    if (fragment)
        return makeNode<T>(ownVertex, shaderText(entry.fragmentPath));
    return makeNode<T>();
}

// Does not go through shaded() because this constructor takes four texts: the entry's one pair is
// passed twice. As there, a vertex path alone is ignored.
std::shared_ptr<QNTGaussianBlurFilter> blur(const FilterEntry& entry) {
    const bool vertex = !entry.vertexPath.isEmpty(), fragment = !entry.fragmentPath.isEmpty();
    if (!fragment)
        return makeNode<QNTGaussianBlurFilter>();
    const QString vertexText = vertex ? shaderText(entry.vertexPath) : QNTFilterBase::kDefaultVertexShader;
    const QString fragmentText = shaderText(entry.fragmentPath);
    return makeNode<QNTGaussianBlurFilter>(vertexText, fragmentText, vertexText, fragmentText);
}

// Passes both texts in each case, filling in the base class's defaults for what is absent. The
// entry's vertex shader is used only together with its fragment shader.
std::shared_ptr<QNTTwoPassFilterBase> twoPass(const FilterEntry& entry) {
    const bool vertex = !entry.vertexPath.isEmpty(), fragment = !entry.fragmentPath.isEmpty();
    const QString vertexText = vertex && fragment ? shaderText(entry.vertexPath) : QNTFilterBase::kDefaultVertexShader;
    const QString fragmentText = fragment ? shaderText(entry.fragmentPath) : QNTFilterBase::kDefaultFragmentShader;
    return makeNode<QNTTwoPassFilterBase>(vertexText, fragmentText);
}

// A font file wins over a font name. A family that the font database does not have is replaced by
// the system's general font, so a label still gets a usable font at the asked size.
QFont labelFont(const effect_description::LabelEntry& label) {
    if (!label.fontPath.isEmpty())
        return QNTVBLabel::customFont(label.fontPath, label.fontSize);
    const QString family = label.fontName.isEmpty() ? QStringLiteral("FZLTXHK--GBK1-0") : label.fontName;
    QFont font(QFontDatabase::hasFamily(family) ? family
                                                : QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
    font.setPointSizeF(label.fontSize);
    return font;
}

} // namespace

// The graph is kept by reference and must outlive the parser; the master is shared and may be
// null.
QNTVBParser::QNTVBParser(QNTVBSourceRegistry& graph, std::shared_ptr<QNTVBMovie> master, QSizeF defaultOutputSize)
    : graph_(graph), master_(std::move(master)), defaultOutputSize_(defaultOutputSize) {}

std::vector<QNTVBParser::Filter> QNTVBParser::filtersByParseConfiguration(const QJsonArray& description) {
    // Without a master, or with one that has no asset, times are resolved against a duration of 0.
    const double duration = master_ && master_->asset() ? master_->duration() : 0;
    return build(effect_description::read(description, duration));
}

// Entries that yield null are dropped before the links are applied, so linkMembers sees the
// closed-up list: from a blur, a None and a transform it gets two filters, at positions 0 and 1.
// The list returned holds no null, which the chain functions rely on.
std::vector<QNTVBParser::Filter> QNTVBParser::build(const effect_description::Description& description) {
    std::vector<Filter> filters;
    for (const FilterEntry& entry : description.filters) {
        if (Filter made = filter(entry))
            filters.push_back(std::move(made));
    }
    QNTFilterGroup::linkMembers(filters, description.links);
    return filters;
}

// Works in two switches. The first picks the class, and None, groups and multiple primitives leave
// from there; the second adds what is particular to a kind, after the size and sampling that the
// remaining kinds share. A new kind that does not return early must set built in the first switch,
// as the code between the two dereferences it.
QNTVBParser::Filter QNTVBParser::filter(const FilterEntry& entry) {
    // Sources are made first, whatever the kind: they join the graph even when the kind takes none.
    auto made = sources(entry);
    std::shared_ptr<QNTFilterBase> built;
    switch (entry.kind) {
    case FilterKind::None:
        return nullptr;
    case FilterKind::FilterGroup:
        return group(entry);
    case FilterKind::OneSource:
        built = shaded<QNTFilterBase>(entry, QNTFilterBase::kDefaultVertexShader);
        break;
    case FilterKind::TwoSource:
        built = shaded<QNTTwoSourceFilter>(entry, QNTFilterBase::kDefaultVertexShader);
        break;
    case FilterKind::ThreeSource:
        built = shaded<QNTThreeSourceFilter>(entry, QNTFilterBase::kDefaultVertexShader);
        break;
    case FilterKind::MultipleSource:
        built = shaded<QNTMultipleSourceFilter>(entry, QNTFilterBase::kDefaultVertexShader);
        break;
    case FilterKind::MultipleStaticSource:
        built = shaded<QNTMultipleStaticSourceFilter>(entry, QNTFilterBase::kDefaultVertexShader);
        break;
    case FilterKind::TwoPass:
        built = twoPass(entry);
        break;
    case FilterKind::GaussianBlur:
        built = blur(entry);
        break;
    case FilterKind::Transform:
        // An entry with only a fragment shader is paired here with the transform's own vertex
        // shader, not with the base default that the other kinds use.
        built = shaded<QNTTransformFilter>(entry, QNTTransformFilter::kVertexShader);
        break;
    // Configured in full and returned here, so nothing after this switch applies to it. Its output
    // size is set even when a side is zero, which the shared path below leaves out.
    case FilterKind::MultiplePrimitive: {
        auto primitive = makeNode<QNTMultiplePrimitiveFilter>();
        primitive->setPrograms(programs(entry));
        primitive->setSources(std::move(made));
        primitive->setStartTime(entry.start);
        primitive->setEndTime(entry.end);
        primitive->setOutputSize(entry.outputSize.value_or(defaultOutputSize_));
        primitive->setEnabled4xMSAA(entry.enable4xMSAA);
        return primitive;
    }
    }
    // The entry's own size comes first, then the parser's default. If either side is zero, as in 0
    // by 480, no size is set and the filter stays as it was constructed.
    const QSizeF size = entry.outputSize.value_or(defaultOutputSize_);
    if (size.width() != 0 && size.height() != 0)
        built->setOutputSize(size);
    built->setEnabled4xMSAA(entry.enable4xMSAA);
    switch (entry.kind) {
    case FilterKind::TwoSource:
    case FilterKind::ThreeSource:
    case FilterKind::MultipleSource:
        built->setSources(std::move(made));
        break;
    case FilterKind::MultipleStaticSource: {
        // The unchecked cast holds because the first switch made exactly this class for this kind;
        // the blur and transform casts below rest on the same pairing. Changing a class above
        // means changing its cast here.
        auto statics = std::static_pointer_cast<QNTMultipleStaticSourceFilter>(built);
        statics->setPrograms(programs(entry));
        statics->setSources(std::move(made));
        break;
    }
    case FilterKind::GaussianBlur: {
        auto blurred = std::static_pointer_cast<QNTGaussianBlurFilter>(built);
        // A radius of 0 means not given and leaves the filter's own radius in place. The number of
        // passes is handed over whatever it is, 0 included.
        if (entry.blurRadius != 0)
            blurred->setBlurRadiusInPixels(entry.blurRadius);
        blurred->setBlurPasses(entry.blurPasses);
        break;
    }
    case FilterKind::Transform:
        std::static_pointer_cast<QNTTransformFilter>(built)->setInstructions(entry.instructions);
        break;
    default:
        break;
    }
    built->setStartTime(entry.start);
    built->setEndTime(entry.end);
    return built;
}

// Builds each part through build, so members get their own sources, sizes and inner links, and a
// member may itself be a group. Only the time window is taken from the group's entry for the group
// as a whole.
QNTVBParser::Filter QNTVBParser::group(const FilterEntry& entry) {
    auto made = makeNode<QNTFilterGroup>();
    const auto part = [&](const std::vector<FilterEntry>& entries, const QStringList& links) {
        return build({entries, links});
    };
    if (!entry.initial.empty())
        made->setInitialFilters(part(entry.initial, entry.initialLinks));
    if (!entry.middle.empty()) {
        // The list that part returns is a temporary; the range loop keeps it alive until the last
        // member is added.
        for (const Filter& member : part(entry.middle, entry.middleLinks))
            made->addFilter(member);
    }
    if (!entry.terminal.empty()) {
        // Only the first filter that was really built becomes the terminal one: from a None
        // followed by a blur it is the blur. The list can be empty although the entry's was not,
        // hence the second check.
        const auto terminal = part(entry.terminal, entry.terminalLinks);
        if (!terminal.empty())
            made->setTerminalFilter(terminal.front());
    }
    // Comes after all three parts have been handed over. A list that is present but empty enters
    // neither branch.
    if (!entry.groupLinks)
        made->buildFiltersIfNeeded();
    else if (!entry.groupLinks->isEmpty())
        made->applyLinks(*entry.groupLinks);
    made->setStartTime(entry.start);
    made->setEndTime(entry.end);
    return made;
}

// A pair is skipped when either text fails to decode or no program comes back, so the result can
// be shorter than the entry's list; the order of the rest is kept.
std::vector<std::shared_ptr<QNTVBGLProgram>> QNTVBParser::programs(const FilterEntry& entry) {
    std::vector<std::shared_ptr<QNTVBGLProgram>> made;
    for (const auto& program : entry.programs) {
        const auto vertex = QNTVBDecoder::decodeShaderStringAtPath(program.vertexPath);
        const auto fragment = QNTVBDecoder::decodeShaderStringAtPath(program.fragmentPath);
        if (!vertex || !fragment)
            continue;
        std::shared_ptr<QNTVBGLProgram> linked;
        // The program is made on the context queue. The call waits for the block, so the captured
        // locals stay valid and linked is settled before it is tested.
        runSynchronouslyOnContextQueue([&] {
            linked = QNTVBGPUContext::sharedImageProcessingContext().programForVertexShaderString(*vertex, *fragment);
        });
        if (linked)
            made.push_back(std::move(linked));
    }
    return made;
}

// A source that cannot be made leaves no gap: if a video fails to open and a picture follows it,
// the picture moves to index 0.
std::vector<std::shared_ptr<QNTVBOutputBase>> QNTVBParser::sources(const FilterEntry& entry) {
    std::vector<std::shared_ptr<QNTVBOutputBase>> made;
    for (const SourceEntry& given : entry.sources) {
        if (auto one = source(given))
            made.push_back(std::move(one));
    }
    return made;
}

// Makes one source, or returns null when its file or the master cannot supply it. The still flag
// marks pictures and snapshots, which a preprocessing wrapper times differently at the end.
std::shared_ptr<QNTVBOutputBase> QNTVBParser::source(const SourceEntry& entry) {
    std::shared_ptr<QNTVBOutputBase> made;
    bool still = false;
    switch (entry.kind) {
    case SourceEntry::Kind::Video:
    case SourceEntry::Kind::FrontVideo:
        made = video(entry);
        break;
    case SourceEntry::Kind::Picture: {
        still = true;
        // The first use of a path puts the picture itself into the cache; later uses get a copy
        // that joins this graph. A cached output of another type under the same path counts as a
        // miss.
        if (auto cached = std::dynamic_pointer_cast<QNTVBPicture>(graph_.textureCache().outputForKey(entry.path))) {
            made = cached->copy(graph_);
        } else if (auto picture = QNTVBPicture::create(entry.path, graph_)) {
            graph_.textureCache().setOutput(picture, entry.path);
            made = picture;
        }
        break;
    }
    case SourceEntry::Kind::ToneCurve: {
        // Unlike a picture, a cached curve is handed out itself, not as a copy. Both returns in
        // this case leave before the preprocessing step, so that step does not apply to curves.
        if (auto cached = std::dynamic_pointer_cast<QNTVBOutputBase>(graph_.textureCache().outputForKey(entry.path)))
            return cached;
        auto curve = QNTVBToneCurveGenerator::create(entry.path, graph_);
        graph_.textureCache().setOutput(curve, entry.path);
        return curve;
    }
    // Plays a stretch of the master through a movie of its own over the same asset and
    // composition. The clip times choose what is played; start and end set the source's window on
    // the master's timeline.
    case SourceEntry::Kind::SubMovie: {
        if (!master_ || !master_->asset() || master_->asset()->tracks(media_edit::TrackKind::Video).empty())
            return nullptr;
        const MediaTime duration = master_->asset()->duration();
        MediaTime start = MediaTime::fromSeconds(entry.clipStart, kSourceScale);
        MediaTime length = MediaTime::fromSeconds(entry.clipDuration, kSourceScale);
        // Cuts the stretch off at the master's end: a clip of 5 s from second 8 of a 10 s master
        // keeps 2 s.
        if (start + length > duration)
            length = duration - start;
        auto movie = QNTVBMovie::create(master_->asset(), graph_);
        movie->setVideoComposition(master_->videoComposition());
        movie->setTimeRange({start, length});
        movie->setTimeStampCheckDisabled(true);
        movie->setStart(sourceTime(entry.start));
        movie->setEnd(sourceTime(entry.end));
        made = movie;
        break;
    }
    case SourceEntry::Kind::Label: {
        QNTVBLabel::Style style;
        style.font = labelFont(entry.label);
        style.textAlignment = entry.label.alignment;
        style.textColor = entry.label.textColor;
        style.textBackgroundColor = entry.label.textBackgroundColor;
        style.backgroundColor = entry.label.backgroundColor;
        style.backgroundFrame = entry.label.backgroundFrame;
        style.textLabelFrame = entry.label.textLabelFrame;
        style.textShadowColor = entry.label.textShadowColor;
        style.textShadowOffset = entry.label.textShadowOffset;
        made = QNTVBLabel::create(entry.label.text, style, 1, graph_);
        break;
    }
    case SourceEntry::Kind::FrameSnapshot:
        still = true;
        // The time is value over scale, so 90 over 30 is second 3. A scale of 0, the entry's
        // default, gives no time and therefore no snapshot.
        if (master_ && master_->asset() && entry.snapshotScale > 0)
            made = QNTVBVideoFrameSnapshot::create(master_->asset(), master_->videoComposition(),
                                                   {entry.snapshotValue, entry.snapshotScale}, graph_);
        break;
    }
    if (!made || !entry.preprocess)
        return made;
    // The wrapper takes the source's place in the filter, with the preprocess filters built as a
    // description of their own. A still gets the entry's update range; other sources pass their
    // own window on, so the wrapper covers the same time as what it wraps.
    auto wrapper = QNTVBOutputPreprocessor::create(graph_);
    wrapper->setFilters(build({*entry.preprocess, entry.preprocessLinks}));
    wrapper->setSource(made);
    if (still) {
        wrapper->setForceUpdateRange(entry.forceUpdateStart, entry.forceUpdateEnd);
    } else {
        wrapper->setStart(made->start());
        wrapper->setEnd(made->end());
    }
    return wrapper;
}

// Take a 5 s file, the loop range 1 to 3 and a length of 8.2. The target is 9 s; track A holds 0
// to 5, B holds 5 to 7 and A holds 7 to 9. The last copy is not trimmed, so a length of 10 would
// end at 11. Null tells the caller to play the file as it is.
std::optional<QNTVBParser::Looped> QNTVBParser::loopedComposition(const media_edit::FileAsset& asset, double length,
                                                                  double loopStart, double loopEnd) {
    const auto videos = asset.tracks(media_edit::TrackKind::Video);
    if (videos.empty())
        return std::nullopt;
    const MediaTime duration = asset.duration();
    // Rounds the length up to whole seconds before converting it, so the result does not fall
    // short of a fractional length.
    const MediaTime target = MediaTime(static_cast<std::int64_t>(std::ceil(length)), 1).convertScale(kSourceScale);
    const MediaTime first = MediaTime::fromSeconds(loopStart, kSourceScale);
    const MediaTime last = MediaTime::fromSeconds(loopEnd, kSourceScale);
    const MediaTime loop = last - first;
    // A loop of no length would never end, and one past the file's end has nothing to repeat: play it once.
    if (!(loop > MediaTime::zero()) || first < MediaTime::zero() || last > duration)
        return std::nullopt;
    Looped looped{std::make_shared<media_edit::Composition>(), {}};
    auto& composition = *looped.composition;
    const int trackA = composition.addTrack(media_edit::TrackKind::Video);
    const int trackB = composition.addTrack(media_edit::TrackKind::Video);
    const int sourceTrack = videos.front().trackId;
    // Each inserted piece gets one instruction with one layer, so just the track that holds the
    // piece is shown during its range.
    const auto instruction = [&](int track, const media_edit::TimeRange& range) {
        media_edit::VideoInstruction made;
        made.timeRange = range;
        made.layers.emplace_back(track);
        looped.videoComposition.instructions.push_back(made);
    };
    if (!composition.insertTimeRange(trackA, {MediaTime::zero(), duration}, asset, sourceTrack, MediaTime::zero()))
        return std::nullopt;
    instruction(trackA, {MediaTime::zero(), duration});
    MediaTime cursor = duration;
    // The first pass lies on A, so odd copies go to B and even ones to A, and neighbours do not
    // share a track. A file already as long as the target gets no copies. The loop ends because
    // the check above made sure that its step is positive.
    for (int copy = 1; cursor < target; ++copy) {
        const int track = copy % 2 == 1 ? trackB : trackA;
        if (!composition.insertTimeRange(track, {first, loop}, asset, sourceTrack, cursor))
            return std::nullopt;
        instruction(track, {cursor, loop});
        cursor += loop;
    }
    // Both tracks take the source track's transform, so that the copies are oriented like the
    // first pass.
    composition.setPreferredTransform(trackA, videos.front().preferredTransform);
    composition.setPreferredTransform(trackB, videos.front().preferredTransform);
    looped.videoComposition.renderSize = videos.front().naturalSize;
    looped.videoComposition.frameDuration = {1, 30};
    return looped;
}

// Returns null when the file does not open, and sources() then drops the entry. When no looped
// composition comes back, the file itself is played with a plain composition.
std::shared_ptr<QNTVBOutputBase> QNTVBParser::video(const SourceEntry& entry) {
    const auto file = media_edit::FileAsset::open(entry.path);
    if (!file)
        return nullptr;
    const bool front = entry.kind == SourceEntry::Kind::FrontVideo;
    const auto looped = loopedComposition(*file, entry.coverLength, entry.loopStart, entry.loopEnd);
    std::shared_ptr<const media_edit::Asset> asset = looped
                                                         ? std::shared_ptr<const media_edit::Asset>(looped->composition)
                                                         : std::shared_ptr<const media_edit::Asset>(file);
    std::shared_ptr<QNTVBMovie> movie =
        front ? std::shared_ptr<QNTVBMovie>(QNTVBFrontMovie::create(asset, graph_)) : QNTVBMovie::create(asset, graph_);
    if (looped) {
        // This composition's instructions name the track ids of the looped asset, so the two must
        // be set together.
        movie->setVideoComposition(looped->videoComposition);
    } else {
        auto plain = media_edit::VideoComposition::plain(*file);
        movie->setVideoComposition(plain);
    }
    movie->setStart(sourceTime(entry.start));
    movie->setEnd(sourceTime(entry.end));
    return movie;
}

void QNTVBEffectChain::link(const std::shared_ptr<QNTVBGPUOutput>& head,
                            const std::vector<QNTVBParser::Filter>& filters,
                            const std::shared_ptr<QNTVBGPUInput>& tail) {
    // Every effect starts at its full strength; a strength slider lowers it afterwards.
    setFloat(filters, 1.0F, "intensity");
    // Written as i + 1 < size because size() - 1 would wrap around for an empty list. A filter
    // that takes no input is not linked to the one before it, which leaves the chain open at that
    // point.
    for (std::size_t i = 0; i + 1 < filters.size(); ++i) {
        if (auto next = std::dynamic_pointer_cast<QNTVBGPUInput>(filters[i + 1]))
            filters[i]->addTarget(next, 0);
    }
    if (filters.empty()) {
        if (head && tail)
            head->addTarget(tail, 0);
        return;
    }
    if (head) {
        if (auto first = std::dynamic_pointer_cast<QNTVBGPUInput>(filters.front()))
            head->addTarget(first, 0);
    }
    if (tail)
        filters.back()->addTarget(tail, 0);
}

// Clears each filter's targets, the tail and any links the description named included. The head is
// not in the list, so its link to the first filter stays until the caller removes it.
void QNTVBEffectChain::unlink(const std::vector<QNTVBParser::Filter>& filters) {
    for (const auto& filter : filters)
        filter->removeAllTargets();
}

// Outputs that are not effect nodes are passed over.
void QNTVBEffectChain::setCurrentTime(const std::vector<QNTVBParser::Filter>& filters, FrameTime time) {
    for (const auto& filter : filters) {
        if (auto* node = dynamic_cast<QNTEffectNode*>(filter.get()))
            node->setCurrentCMTime(time);
    }
}

// link() calls this with "intensity" at 1, so a strength set earlier is overwritten by linking
// again; set it after link().
void QNTVBEffectChain::setFloat(const std::vector<QNTVBParser::Filter>& filters, float value, const char* name) {
    for (const auto& filter : filters) {
        if (auto* node = dynamic_cast<QNTEffectNode*>(filter.get()))
            node->setFloatForUniformName(value, name);
    }
}
