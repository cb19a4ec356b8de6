/*
 * Builds a filter chain for a photo, links it and draws the photo through it. fireInTheHole() sets
 * the chain up on the caller's thread; the drawing follows as a block on queue_, or directly when
 * the configuration names no filters. Those blocks read filters_ and sourcePictures_ too, so
 * capture() and clean() first wait for what is queued.
 */
#include "video_engine/player/QNTVBPictureEngine.h"

#include "video_engine/player/QNTVBPlayer.h"

#include <QJsonArray>

QNTVBPictureEngine& QNTVBPictureEngine::sharedPictureEngine() {
    // The player, and the context with it, are made first so that they outlive the engine.
    QNTVBPlayer::sharedPlayer();
    static QNTVBPictureEngine engine;
    return engine;
}

QNTVBPictureEngine::QNTVBPictureEngine() : queue_(kQueueLabel) {}

// A size with a zero side counts as unset. Once found it is kept, also when other pictures are
// set, until clean() zeroes it.
QSizeF QNTVBPictureEngine::inputSize() {
    if ((inputSize_.width() == 0 || inputSize_.height() == 0) && !sourcePictures_.empty())
        inputSize_ = sourcePictures_.front()->outputTextureSize();
    return inputSize_;
}

void QNTVBPictureEngine::fireInTheHole() {
    const QJsonArray linkInfo = configuration_.value(QLatin1String("linkInfo")).toArray();
    const QJsonArray filterInfo = configuration_.value(QLatin1String("filterInfo")).toArray();
    std::vector<QNTVBParser::Filter> built;
    if (!filterInfo.isEmpty()) {
        // Filters without a size of their own draw at the photo's: a capture is the photo at full size.
        QNTVBParser parser(graph_, nullptr, inputSize());
        built = parser.filtersByParseConfiguration(filterInfo);
    }
    filters_ = built;
    buildFiltersWithLinkInfo(linkInfo);
    if (!sourcePictures_.empty()) {
        // Without filters the picture feeds the display view itself; a view that is gone, or a
        // first filter that takes no input, adds no target.
        std::shared_ptr<QNTVBGPUInput> first =
            filters_.empty() ? displayView_.lock() : std::dynamic_pointer_cast<QNTVBGPUInput>(filters_.front());
        if (first)
            sourcePictures_.front()->addTarget(first, 0);
    }
    // The links stand before the first drawing is queued.
    if (!filterInfo.isEmpty())
        setFilters(std::move(built));
    else
        driveFilterChain();
}

void QNTVBPictureEngine::buildFiltersWithLinkInfo(const QJsonArray& linkInfo) {
    if (!linkInfo.isEmpty() || filters_.empty())
        return;
    // No source is passed: fireInTheHole() attaches the first picture itself.
    QNTVBEffectChain::link(nullptr, filters_, displayView_.lock());
}

void QNTVBPictureEngine::setFilters(std::vector<QNTVBParser::Filter> filters) {
    filters_ = std::move(filters);
    setToneCurveIntensity(1);
}

void QNTVBPictureEngine::setToneCurveIntensity(double intensity) {
    queue_.runAsync([this, intensity] {
        // filters_ is read when the block runs, so the strength goes to the filters in place then.
        QNTVBEffectChain::setFloat(filters_, static_cast<float>(intensity), "intensity");
        driveFilterChain();
    });
}

void QNTVBPictureEngine::driveFilterChain() {
    for (const auto& picture : sourcePictures_)
        picture->updateCoerces();
}

QImage QNTVBPictureEngine::capture() {
    // The empty synchronous block returns once the drawing queued before it is done, so the image
    // shows the latest strength.
    queue_.runSync([] {});
    if (filters_.empty())
        return {};
    const auto last = std::dynamic_pointer_cast<QNTVBGPUInput>(filters_.back());
    return last ? last->capture() : QImage();
}

void QNTVBPictureEngine::clean() {
    queue_.runSync([] {});
    QNTVBEffectChain::unlink(filters_);
    QNTVBPlayer::sharedPlayer().cleanUp();
    for (const auto& picture : sourcePictures_)
        picture->removeAllTargets();
    graph_.removeAllSource();
    sourcePictures_.clear();
    filters_.clear();
    QNTVBGPUContext::sharedImageProcessingContext().enable();
    inputSize_ = QSizeF(0, 0);
}
