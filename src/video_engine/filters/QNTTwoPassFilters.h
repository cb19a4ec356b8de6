#pragma once

#include "video_engine/filters/QNTFilterBase.h"

/// Draws its input twice in a row: the first stage through one program into the filter's framebuffer, the second
/// through another program over the first's result into a second framebuffer, whose texture is the output. Each
/// stage keeps its own uniform values, also when both stages draw with one shared program.
class QNTTwoPassFilterBase : public QNTFilterBase {
public:
    QNTTwoPassFilterBase(const QString& vertexShader, const QString& fragmentShader)
        : QNTTwoPassFilterBase(vertexShader, fragmentShader, vertexShader, fragmentShader) {}
    QNTTwoPassFilterBase(const QString& firstVertex, const QString& firstFragment, const QString& secondVertex,
                         const QString& secondFragment);
    ~QNTTwoPassFilterBase() override;

    void deleteOutputTexture() override;
    void createFilterFBOofSize(QSizeF size) override;
    void createSecondFilterFBOofSize(QSizeF size);
    void recreateFilterFBO() override;
    void destroyFilterFBO() override;
    void setSecondFilterFBO();
    void renderToTexture(const GLfloat* vertices, const GLfloat* textureCoordinates, GLuint sourceTexture) override;
    GLuint textureForOutput() const override;
    std::shared_ptr<QNTVBGLProgram> programForStage(int stage) const override;
    const std::shared_ptr<QNTVBGLProgram>& secondFilterProgram() const { return secondFilterProgram_; }
    GLuint secondFilterOutputTexture() const { return secondFilterOutputTexture_; }

protected:
    GLuint outputFramebuffer() const override { return secondFilterFramebuffer_; }
    void resolveMSAAStep2() { resolveInto(secondFilterFramebuffer_); }

    std::shared_ptr<QNTVBGLProgram> secondFilterProgram_;
    GLuint secondFilterOutputTexture_ = 0;
    GLuint secondFilterFramebuffer_ = 0;
};

/// A two-pass filter whose stages sample along one axis each: the first vertically, the second horizontally, a
/// given number of texels apart ("texelWidthOffset", "texelHeightOffset").
class QNTTwoPassTextureSamplingFilter : public QNTTwoPassFilterBase {
public:
    QNTTwoPassTextureSamplingFilter(const QString& firstVertex, const QString& firstFragment,
                                    const QString& secondVertex, const QString& secondFragment);

    void setUniformsForProgramAtIndex(int stage) override;
    void setupFilterForSize(QSizeF size) override;
    double verticalTexelSpacing() const { return verticalTexelSpacing_; }
    void setVerticalTexelSpacing(double spacing);
    double horizontalTexelSpacing() const { return horizontalTexelSpacing_; }
    void setHorizontalTexelSpacing(double spacing);
    /// The steps of the two stages, in texture coordinates: (width, height) of the vertical and horizontal pass.
    std::array<float, 4> texelOffsets() const {
        return {verticalPassTexelWidthOffset_, verticalPassTexelHeightOffset_, horizontalPassTexelWidthOffset_,
                horizontalPassTexelHeightOffset_};
    }

protected:
    void lookUpTexelOffsets();

    float verticalPassTexelWidthOffset_ = 0, verticalPassTexelHeightOffset_ = 0;
    float horizontalPassTexelWidthOffset_ = 0, horizontalPassTexelHeightOffset_ = 0;
    double verticalTexelSpacing_ = 1.0;
    double horizontalTexelSpacing_ = 1.0;
};
