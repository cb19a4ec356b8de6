#pragma once

#include "video_engine/gl/QNTVBGPUOutput.h"

#include <QPointF>

#include <array>
#include <map>

using QNTVBGPUVector3 = std::array<float, 3>;
using QNTVBGPUVector4 = std::array<float, 4>;
using QNTVBGPUMatrix3x3 = std::array<float, 9>;  ///< three rows
using QNTVBGPUMatrix4x4 = std::array<float, 16>; ///< four rows

/// The engine's basic image filter: draws its input texture through its program into its own framebuffer, whose
/// colour attachment is its output texture, and pushes the result to its targets.
///
/// It keeps the last value given to each of its uniforms and replays them before every draw, so that filters that
/// share one cached program each draw with their own values. Values are filed by stage (a filter with several
/// programs, or one program used twice, keeps each stage's values apart). A filter whose program could not be
/// made says so once and hands its input on unchanged.
class QNTVBGPUFilter : public QNTVBGPUOutput, public QNTVBGPUInput {
public:
    static const QString kDefaultVertexShader;
    static const QString kDefaultFragmentShader;

    QNTVBGPUFilter() : QNTVBGPUFilter(kDefaultVertexShader, kDefaultFragmentShader) {}
    explicit QNTVBGPUFilter(const QString& fragmentShader) : QNTVBGPUFilter(kDefaultVertexShader, fragmentShader) {}
    QNTVBGPUFilter(const QString& vertexShader, const QString& fragmentShader);
    ~QNTVBGPUFilter() override;

    // Input side.
    void setInputTexture(GLuint texture, int index) override;
    void setInputSize(QSizeF size, int index) override;
    void newFrameReadyAtTime(FrameTime time, int index) override;
    GLuint textureForOutput() const override;

    virtual void renderToTexture(const GLfloat* vertices, const GLfloat* textureCoordinates, GLuint sourceTexture);
    virtual void informTargetsAboutNewFrameAtTime(FrameTime time);
    virtual QSizeF outputFrameSize() const { return inputTextureSize_; }
    virtual QSizeF sizeOfFBO() const { return inputTextureSize_; }

    static const GLfloat* textureCoordinatesForRotation(int rotation);
    /// Points the program's two attributes at the corners and their coordinates and draws the strip of four.
    static void drawQuad(const std::shared_ptr<QNTVBGLProgram>& program, const GLfloat* vertices,
                         const GLfloat* textureCoordinates);
    static const GLfloat kQuad[8];
    static const GLfloat kNoRotation[8];
    static bool swapsSides(int rotation) { return rotation == 1 || rotation == 2 || rotation == 5 || rotation == 6; }
    QSizeF rotatedSize(QSizeF size, int index) const;
    static QPointF rotatedPoint(QPointF point, int rotation);
    int inputRotation() const { return inputRotation_; }
    void setInputRotation(int rotation) { inputRotation_ = rotation; }
    void setBackgroundColor(float red, float green, float blue, float alpha);

    // Framebuffer.
    virtual void setFilterFBO();
    virtual void createFilterFBOofSize(QSizeF size);
    virtual void destroyFilterFBO();
    virtual void recreateFilterFBO();
    virtual void setupFilterForSize(QSizeF) {}
    void cleanupOutputImage() override;
    GLuint filterFramebuffer() const { return filterFramebuffer_; }
    GLuint filterSourceTexture() const { return filterSourceTexture_; }

    // Uniform values: each queues its work on the context queue (at once when called there) and is kept for replay.
    void setInteger(int value, GLint location, int stage = 0);
    void setFloat(float value, GLint location, int stage = 0);
    void setPoint(QPointF value, GLint location, int stage = 0);
    void setSize(QSizeF value, GLint location, int stage = 0);
    void setVec3(QNTVBGPUVector3 value, GLint location, int stage = 0);
    void setVec4(QNTVBGPUVector4 value, GLint location, int stage = 0);
    void setFloatArray(const std::vector<float>& values, GLint location, int stage = 0);
    void setMatrix3f(QNTVBGPUMatrix3x3 value, GLint location, int stage = 0);
    void setMatrix4f(QNTVBGPUMatrix4x4 value, GLint location, int stage = 0);
    // The same by name, in the filter's own program.
    void setInteger(int value, const char* name);
    void setFloat(float value, const char* name);
    void setPoint(QPointF value, const char* name);
    void setSize(QSizeF value, const char* name);
    void setFloatVec3(QNTVBGPUVector3 value, const char* name);
    void setFloatVec4(QNTVBGPUVector4 value, const char* name);
    void setFloatArray(const std::vector<float>& values, const char* name);

    /// Keeps the setter for the stage and location, replacing an earlier one, and runs it once.
    void setAndExecuteUniformStateCallback(GLint location, int stage, std::function<void()> setter);
    /// Runs every setter kept for the stage.
    virtual void setUniformsForProgramAtIndex(int stage);
    /// The program that the values of a stage go to.
    virtual std::shared_ptr<QNTVBGLProgram> programForStage(int stage) const;
    const std::shared_ptr<QNTVBGLProgram>& filterProgram() const { return filterProgram_; }

protected:
    /// Takes the program for the texts from the cache; logs once when there is none.
    std::shared_ptr<QNTVBGLProgram> programFor(const QString& vertexShader, const QString& fragmentShader);
    static void enableAttributes(const std::shared_ptr<QNTVBGLProgram>& program);
    /// Runs the work on the context queue; off the queue, later and only while the filter lives.
    void onQueue(std::function<void(QNTVBGPUFilter&)> work);
    void setByName(const char* name, std::function<void(GLint)> set);

    std::shared_ptr<QNTVBGLProgram> filterProgram_;
    GLuint filterSourceTexture_ = 0;
    GLuint filterFramebuffer_ = 0;
    std::array<float, 4> backgroundColor_{0, 0, 0, 0};
    int inputRotation_ = 0;
    std::map<std::pair<int, GLint>, std::function<void()>> uniformStateRestorationBlocks_;
    bool saidNoProgram_ = false;
};
