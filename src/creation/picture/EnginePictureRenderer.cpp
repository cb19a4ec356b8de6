/*
 * Feeds one process-wide engine: load empties it, hands over the picture and its configuration,
 * and only then fires it.
 */
#include "creation/picture/EnginePictureRenderer.h"

#include "video_engine/player/QNTVBPictureEngine.h"

EnginePictureRenderer::~EnginePictureRenderer() {
    QNTVBPictureEngine::sharedPictureEngine().clean();
}

void EnginePictureRenderer::load(const QImage& picture, const std::optional<QJsonObject>& configuration) {
    QNTVBPictureEngine& engine = QNTVBPictureEngine::sharedPictureEngine();
    engine.clean();
    std::vector<std::shared_ptr<QNTVBPicture>> pictures;
    // When no source can be created the list stays empty, and the engine is still configured and
    // fired.
    if (auto source = QNTVBPicture::create(picture, engine.graph()))
        pictures.push_back(std::move(source));
    engine.setSourcePictures(std::move(pictures));
    // Remembered here because the engine receives an empty object when no configuration is given.
    configured_ = configuration.has_value();
    engine.setConfiguration(configuration.value_or(QJsonObject()));
    engine.fireInTheHole();
}

QImage EnginePictureRenderer::capture() {
    return QNTVBPictureEngine::sharedPictureEngine().capture();
}

void EnginePictureRenderer::setToneCurveIntensity(double intensity) {
    QNTVBPictureEngine::sharedPictureEngine().setToneCurveIntensity(intensity);
}
