#pragma once

#include "video_engine/effects/QNTVBParser.h"
#include "video_engine/gl/SerialQueue.h"
#include "video_engine/player/QNTVBSourceRegistry.h"
#include "video_engine/sources/QNTVBPicture.h"

#include <QJsonObject>

/// Runs one photo through an effect description and shows it: the filters of the configuration's "filterInfo" are
/// built without a master movie and linked from the first picture to the display view; the strength slider sets
/// their "intensity" on the engine's own queue and draws again; the result can be captured as an image. The
/// engine's pictures belong to its own graph.
class QNTVBPictureEngine {
public:
    static constexpr const char* kQueueLabel = "com.QNTVB.PictureEngineQueue";

    static QNTVBPictureEngine& sharedPictureEngine();

    /// Held weakly: the screen owns its view.
    void setDisplayView(const std::weak_ptr<QNTVBGPUInput>& view) { displayView_ = view; }
    void setSourcePictures(std::vector<std::shared_ptr<QNTVBPicture>> pictures) {
        sourcePictures_ = std::move(pictures);
    }
    const std::vector<std::shared_ptr<QNTVBPicture>>& sourcePictures() const { return sourcePictures_; }
    /// "filterInfo": the effect description; a non-empty "linkInfo" leaves the chain to the caller.
    void setConfiguration(const QJsonObject& configuration) { configuration_ = configuration; }
    const QJsonObject& configuration() const { return configuration_; }

    /// Builds and links the effect, then draws it at full strength.
    void fireInTheHole();
    /// Queued: sets "intensity" on every filter that has it, then draws again.
    void setToneCurveIntensity(double intensity);
    /// Every picture pushes again, through the filters.
    void driveFilterChain();
    /// Keeps the filters and queues full strength.
    void setFilters(std::vector<QNTVBParser::Filter> filters);
    const std::vector<QNTVBParser::Filter>& filters() const { return filters_; }
    /// The last filter's output at the photo's size, upright; a null image without filters.
    QImage capture();
    /// Unlinks and drops the effect and the pictures, and cleans up the engine player.
    void clean();
    /// The first picture's size, taken when first asked while unset.
    QSizeF inputSize();
    QSizeF outputSize() const { return outputSize_; }
    void setOutputSize(QSizeF size) { outputSize_ = size; }
    QNTVBSourceRegistry& graph() { return graph_; }
    SerialQueue& engineQueue() { return queue_; }

private:
    QNTVBPictureEngine();
    void buildFiltersWithLinkInfo(const QJsonArray& linkInfo);

    std::vector<std::shared_ptr<QNTVBPicture>> sourcePictures_;
    QJsonObject configuration_;
    std::vector<QNTVBParser::Filter> filters_;
    std::weak_ptr<QNTVBGPUInput> displayView_;
    QSizeF inputSize_{0, 0};
    QSizeF outputSize_{0, 0};
    QNTVBSourceRegistry graph_;
    SerialQueue queue_; ///< last
};
