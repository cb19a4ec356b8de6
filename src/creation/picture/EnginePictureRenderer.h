#pragma once

#include "creation/picture/ZRImageKitEngine.h"

/// The process's picture engine as a facade's renderer: a load replaces what any facade loaded before, and the
/// renderer's end cleans the engine.
class EnginePictureRenderer : public PictureRenderer {
public:
    EnginePictureRenderer() = default;
    ~EnginePictureRenderer() override;
    EnginePictureRenderer(const EnginePictureRenderer&) = delete;
    EnginePictureRenderer& operator=(const EnginePictureRenderer&) = delete;

    void load(const QImage& picture, const std::optional<QJsonObject>& configuration) override;
    bool hasConfiguration() const override { return configured_; }
    QImage capture() override;
    void setToneCurveIntensity(double intensity) override;

private:
    bool configured_ = false;
};
