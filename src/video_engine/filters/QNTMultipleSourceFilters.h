#pragma once

#include "video_engine/filters/QNTFilterBase.h"

/// The main picture at slot 0 and up to seven sources at indices 1 to 7, drawn through one program once every slot
/// is ready. A slot is ready when it delivered since the last draw, holds a still, has no texture, its movie ended,
/// or its source lies outside its own time range.
class QNTMultipleSourceFilter : public QNTFilterBase {
public:
    QNTMultipleSourceFilter() : QNTMultipleSourceFilter(kDefaultVertexShader, kDefaultFragmentShader) {}
    QNTMultipleSourceFilter(const QString& vertexShader, const QString& fragmentShader);

    void setInputTexture(GLuint texture, int index) override;
    void renderToTexture(const GLfloat* vertices, const GLfloat* textureCoordinates, GLuint sourceTexture) override;
    GLuint textureForOutput() const override;
    void newFrameReadyAtTime(FrameTime time, int index) override;
    void movieHadProcessedToEnd(QNTVBOutputBase& movie) override;
    void frameCallBack() override;
    GLuint textureAtSlot(int slot) const { return filterSourceTexture_[static_cast<std::size_t>(slot)]; }

protected:
    GLuint inputTextureAtSlot(int slot) const override {
        return slot >= 0 && slot < kSlotCount ? textureAtSlot(slot) : 0;
    }
    bool drawsItsProgramOnce() const override;
    /// Binds every slot that has a texture to the program's samplers.
    void bindTextures(const QNTVBGLProgram& program) const;

    std::array<GLuint, kSlotCount> filterSourceTexture_{};
    std::array<bool, kSlotCount> textureIndexReceived_{};
    std::array<bool, kSlotCount> textureIndexCheckDisabled_{};
    std::array<bool, kSlotCount> textureIndexIsStatic_{};
    std::array<bool, kSlotCount> thisSourceShouldDisableAtCurrentTime_{};
};

/// The same indices and readiness, drawn through a list of programs one after another into one output (each a layer
/// over the whole picture), or through its own program when the list is empty. Each program keeps this filter's
/// values for it, so filters sharing a program do not draw with each other's.
class QNTMultiplePrimitiveFilter : public QNTMultipleSourceFilter {
public:
    using QNTMultipleSourceFilter::QNTMultipleSourceFilter;

    void renderToTexture(const GLfloat* vertices, const GLfloat* textureCoordinates, GLuint sourceTexture) override;
    void update() override;
    void setSources(std::vector<std::shared_ptr<QNTVBOutputBase>> sources) override;
    std::shared_ptr<QNTVBGLProgram> programForStage(int stage) const override;
    int primitiveCount() const { return primitiveCount_; }
    void setPrimitiveCount(int count) { primitiveCount_ = count; }
    const std::vector<std::shared_ptr<QNTVBGLProgram>>& programs() const { return programs_; }
    void setPrograms(std::vector<std::shared_ptr<QNTVBGLProgram>> programs) { programs_ = std::move(programs); }

private:
    int primitiveCount_ = 0;
    std::vector<std::shared_ptr<QNTVBGLProgram>> programs_;
};

/// Still sources (pictures) at indices 0 to n - 1, drawn at most once per clock tick and only once every source has
/// a texture, through its own program or a list of programs.
class QNTMultipleStaticSourceFilter : public QNTFilterBase {
public:
    QNTMultipleStaticSourceFilter() : QNTMultipleStaticSourceFilter(kDefaultVertexShader, kDefaultFragmentShader) {}
    QNTMultipleStaticSourceFilter(const QString& vertexShader, const QString& fragmentShader)
        : QNTFilterBase(vertexShader, fragmentShader) {}

    void setSources(std::vector<std::shared_ptr<QNTVBOutputBase>> sources) override;
    void setInputTexture(GLuint texture, int index) override;
    void newFrameReadyAtTime(FrameTime time, int index) override;
    void renderToTexture(const GLfloat* vertices, const GLfloat* textureCoordinates, GLuint sourceTexture) override;
    GLuint textureForOutput() const override;
    void update() override;
    std::shared_ptr<QNTVBGLProgram> programForStage(int stage) const override;
    const std::vector<std::shared_ptr<QNTVBGLProgram>>& programs() const { return programs_; }
    void setPrograms(std::vector<std::shared_ptr<QNTVBGLProgram>> programs) { programs_ = std::move(programs); }

private:
    std::array<GLuint, kSlotCount> filterSourceTexture_{};
    bool hasUpdated_ = false;
    std::vector<std::shared_ptr<QNTVBGLProgram>> programs_;
};
