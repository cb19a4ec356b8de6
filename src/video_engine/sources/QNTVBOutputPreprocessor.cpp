/*
 * Runs a source's frames through a chain of filters and takes single frames out of movie assets as
 * still pictures. The source pushes into the first filter, each filter into the next, and the last
 * one into the targets given to addTarget(), so texture and targets are those of the last filter
 * while the size is the source's. Set the filters before the source and the targets, because the
 * ends of the chain are looked up once and then kept. A snapshot is captured first and becomes a
 * node just when there is a picture.
 */
#include "video_engine/sources/QNTVBOutputPreprocessor.h"

#include "video_engine/filters/QNTFilterBase.h"
#include "video_engine/gl/EngineLog.h"
#include "video_engine/player/QNTVBSourceRegistry.h"

#include <typeinfo>

std::shared_ptr<QNTVBOutputPreprocessor> QNTVBOutputPreprocessor::create(QNTVBSourceRegistry& graph) {
    auto preprocessor = makeNode<QNTVBOutputPreprocessor>();
    preprocessor->contactToContext(graph);
    return preprocessor;
}

void QNTVBOutputPreprocessor::setFilters(std::vector<std::shared_ptr<QNTVBGPUOutput>> filters) {
    filters_ = std::move(filters);
    // Comparing i + 1 with the size keeps an empty chain out of the loop, where size() - 1 would
    // wrap around. Filters A, B, C give the links A to B and B to C.
    for (std::size_t i = 0; i + 1 < filters_.size(); ++i) {
        if (auto next = std::dynamic_pointer_cast<QNTVBGPUInput>(filters_[i + 1]))
            filters_[i]->addTarget(next, 0);
    }
}

std::shared_ptr<QNTVBGPUOutput> QNTVBOutputPreprocessor::initialOutput() {
    if (!initialOutput_ && !filters_.empty())
        initialOutput_ = filters_.front();
    return initialOutput_;
}

std::shared_ptr<QNTVBGPUOutput> QNTVBOutputPreprocessor::terminalOutput() {
    if (!terminalOutput_ && !filters_.empty())
        terminalOutput_ = filters_.back();
    return terminalOutput_;
}

void QNTVBOutputPreprocessor::setSource(const std::shared_ptr<QNTVBOutputBase>& source) {
    source_ = source;
    if (!source_)
        return;
    // The link must exist before the update below, since a still source without targets pushes
    // nothing.
    if (auto first = std::dynamic_pointer_cast<QNTVBGPUInput>(initialOutput()))
        source_->addTarget(first, 0);
    source_->update();
    // The exact type is compared, so classes derived from QNTVBMovie are not started here.
    if (typeid(*source_) == typeid(QNTVBMovie)) {
        source_->setDelegate(std::weak_ptr<QNTMovieDelegate>());
        source_->startReading();
    }
}

void QNTVBOutputPreprocessor::addTarget(const std::shared_ptr<QNTVBGPUInput>& target, int slot) {
    if (auto last = terminalOutput())
        last->addTarget(target, slot);
    // A plain update() would do nothing for a still source that has already pushed, and the new
    // target would stay without a picture.
    if (source_)
        source_->updateCoerces();
}

void QNTVBOutputPreprocessor::removeAllTargets() {
    QNTVBOutputBase::removeAllTargets();
    // This also cuts the links between the filters, so a chain of several needs setFilters() again
    // before frames can cross it.
    for (const auto& filter : filters_)
        filter->removeAllTargets();
}

std::vector<std::shared_ptr<QNTVBGPUInput>> QNTVBOutputPreprocessor::targets() const {
    // Being const, this cannot look up the last filter itself: the list is empty until
    // terminalOutput() has found one.
    return terminalOutput_ ? terminalOutput_->targets() : std::vector<std::shared_ptr<QNTVBGPUInput>>{};
}

GLuint QNTVBOutputPreprocessor::textureForOutput() const {
    return terminalOutput_ ? terminalOutput_->textureForOutput() : 0;
}

QSizeF QNTVBOutputPreprocessor::outputTextureSize() const {
    return source_ ? source_->outputTextureSize() : QSizeF();
}

void QNTVBOutputPreprocessor::setCurrentCMTime(FrameTime time) {
    QNTVBOutputBase::setCurrentCMTime(time);
    for (const auto& filter : filters_) {
        // Filters of other kinds are not told the time.
        if (auto* node = dynamic_cast<QNTEffectNode*>(filter.get()))
            node->setCurrentCMTime(time);
    }
    if (source_)
        source_->setCurrentCMTime(time);
}

bool QNTVBOutputPreprocessor::shouldForceUpdate() const {
    const double now = currentCMTime_.seconds();
    // The start counts and the end does not: with 2 to 5, second 2 forces a push and second 5 does
    // not. The default of 0 to 0 is therefore an empty window.
    return forceUpdateStart_ <= now && now < forceUpdateEnd_;
}

void QNTVBOutputPreprocessor::update() {
    if (!source_)
        return;
    if (shouldForceUpdate())
        source_->updateCoerces();
    else
        source_->update();
}

void QNTVBOutputPreprocessor::reload() {
    QNTVBOutputBase::reload();
    for (const auto& filter : filters_)
        filter->reload();
}

QImage QNTVBVideoFrameSnapshot::captureVideoFrameAtTime(const std::shared_ptr<const media_edit::Asset>& asset,
                                                        const std::optional<media_edit::VideoComposition>& composition,
                                                        media_edit::MediaTime time, media_edit::MediaTime* actual) {
    // A time past the end has no frame of its own.
    if (!asset || !time.isNumeric() || time < media_edit::MediaTime::zero() || time >= asset->duration())
        return {};
    std::optional<media_edit::VideoComposition> used = composition;
    if (!used) {
        used = media_edit::VideoComposition::plain(*asset);
        used->frameDuration = {1, 30};
    }
    media_edit::ImageGenerator generator(asset, used);
    media_edit::MediaTime shown;
    QImage image = generator.imageAt(time, &shown);
    qCDebug(lcEngine, "Captured Dest Time: %s Captured Actual Time: %s", qPrintable(time.toString()),
            qPrintable(shown.toString()));
    if (actual)
        *actual = shown;
    return image;
}

std::shared_ptr<QNTVBVideoFrameSnapshot>
QNTVBVideoFrameSnapshot::create(const std::shared_ptr<const media_edit::Asset>& asset,
                                const std::optional<media_edit::VideoComposition>& composition,
                                media_edit::MediaTime time, QNTVBSourceRegistry& graph) {
    const QImage image = captureVideoFrameAtTime(asset, composition, time);
    // Checked before the node is made, so a failed capture adds nothing to the graph.
    if (image.isNull())
        return nullptr;
    auto snapshot = makeNode<QNTVBVideoFrameSnapshot>(image, false);
    snapshot->contactToContext(graph);
    return snapshot;
}
