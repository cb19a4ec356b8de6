#pragma once

#include "video_engine/filters/QNTTwoPassFilters.h"

#include <optional>

/// A separable Gaussian blur: the first stage blurs along one axis, the second along the other, each through
/// shaders generated from the blur radius. The generated shaders read two neighbouring taps with one linearly
/// interpolated fetch and hand up to 15 coordinates from the vertex to the fragment shader; further taps are
/// fetched at coordinates worked out in the fragment shader.
///
/// On a software renderer the generated kernel runs as vector code on the processor instead, over the picture read
/// back from its texture: the same taps and the same rounding between the stages, for a fraction of the renderer's
/// texture reads. A filter drawn with shaders of a description's own, turned, scaled, multisampled or spaced other than
/// one texel apart still draws.
class QNTGaussianBlurFilter : public QNTTwoPassTextureSamplingFilter {
public:
    /// Radius 4 with sigma 2 for both stages.
    QNTGaussianBlurFilter();
    QNTGaussianBlurFilter(const QString& firstVertex, const QString& firstFragment, const QString& secondVertex,
                          const QString& secondFragment);
    ~QNTGaussianBlurFilter() override;

    /// Whether a software renderer's blurs run on the processor (the default); tests compare with the draws.
    static void setBlursOnTheProcessor(bool onTheProcessor);
    /// Whether the last frame was blurred on the processor.
    bool blurredOnTheProcessor() const { return blurredOnTheProcessor_; }

    /// The normalised weights w0 .. wR of the kernel's half.
    static std::vector<float> weights(unsigned radius, double sigma);
    /// The shaders the filter uses; none for radius 0.
    static std::optional<QString> vertexShaderForOptimizedBlur(unsigned radius, double sigma);
    static std::optional<QString> fragmentShaderForOptimizedBlur(unsigned radius, double sigma);
    /// One fetch a tap; kept for shaders that want every tap.
    static std::optional<QString> vertexShaderForStandardBlur(unsigned radius, double sigma);
    static std::optional<QString> fragmentShaderForStandardBlur(unsigned radius, double sigma);
    /// The sample radius (even) for a whole-pixel sigma; 0 where there is no kernel.
    static unsigned sampleRadiusFor(double sigma);

    void renderToTexture(const GLfloat* vertices, const GLfloat* textureCoordinates, GLuint sourceTexture) override;
    void switchToVertexShader(const QString& vertexShader, const QString& fragmentShader);
    void setTexelSpacingMultiplier(double multiplier);
    double texelSpacingMultiplier() const { return texelSpacingMultiplier_; }
    /// Sigma in pixels, rounded to a whole number. A value with no kernel (under 0.5, or 103 and up) leaves the
    /// filter without a program: it says so and hands its picture on.
    void setBlurRadiusInPixels(double value);
    double blurRadiusInPixels() const { return blurRadiusInPixels_; }
    void setBlurRadius(int radius);
    int blurRadius() const { return blurRadius_; }
    unsigned blurPasses() const { return blurPasses_; }
    void setBlurPasses(unsigned passes) { blurPasses_ = passes; }

private:
    /// Blurs the frame on the processor when its generated kernel and the draw allow; whether it did.
    bool blurOnTheProcessor(const GLfloat* vertices, const GLfloat* textureCoordinates, GLuint sourceTexture);

    /// The weights w0 .. wR of the generated shaders in use; none while a description's own shaders draw.
    std::optional<std::vector<float>> kernel_;
    std::vector<std::uint8_t> picture_, blurred_;
    std::vector<std::int16_t> scratch_;
    GLuint readFramebuffer_ = 0;
    bool blurredOnTheProcessor_ = false;
    double blurRadiusInPixels_ = 2.0;
    GLint blurRadiusUniform_ = -1;
    GLint stepUniform1_ = -1;
    GLint stepUniform2_ = -1;
    int blurRadius_ = 0;
    double texelSpacingMultiplier_ = 1.0;
    unsigned blurPasses_ = 0;
};
