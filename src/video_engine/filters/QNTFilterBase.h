#pragma once

#include "video_engine/gl/PixelTransfer.h"
#include "video_engine/gl/QNTVBGPUFilter.h"
#include "video_engine/sources/QNTVBOutputBase.h"

#include <memory>

class QNTJoinedProgram;

/// What the nodes of an effect chain answer: filters and filter groups. The check messages concern only
/// many-input filters; the others let them pass.
class QNTEffectNode {
public:
    virtual ~QNTEffectNode() = default;
    virtual void setStartTime(double seconds) = 0;
    virtual void setEndTime(double seconds) = 0;
    virtual void setCurrentCMTime(FrameTime time) = 0;
    virtual void setSources(std::vector<std::shared_ptr<QNTVBOutputBase>> sources) = 0;
    virtual void setFloatForUniformName(float value, const char* name) = 0;
    virtual void disableSecondFrameCheck() {}
    virtual void disableThirdFrameCheck() {}
};

/// The base of every effect filter: a GL filter with a time range in seconds on the engine's clock. Inside the
/// range (both ends included) it draws and feeds its program the time ("t"), the range ("s", "e") and the progress
/// through it ("p"); outside it hands its slot-0 input on unchanged. It may own sources, which it links at indices 1
/// and up and drives with its clock, draw through a 4x multisample buffer, and read its output back.
///
/// A run of such filters, each reading its picture only at the quad's own coordinate (and any further inputs
/// anywhere) and feeding the next alone, is drawn as one pass by the last of them (see `QNTJoinedProgram`); the
/// others then leave their own output as it was.
class QNTFilterBase : public QNTVBGPUFilter, public QNTEffectNode, public QNTMovieDelegate {
public:
    static const QString kDefaultVertexShader;
    static const QString kDefaultFragmentShader;

    QNTFilterBase() : QNTFilterBase(kDefaultVertexShader, kDefaultFragmentShader) {}
    explicit QNTFilterBase(const QString& fragmentShader) : QNTFilterBase(kDefaultVertexShader, fragmentShader) {}
    QNTFilterBase(const QString& vertexShader, const QString& fragmentShader);
    ~QNTFilterBase() override;

    // The clock.
    void setStartTime(double seconds) override;
    void setEndTime(double seconds) override;
    void setCurrentTime(double seconds);
    void setCurrentCMTime(FrameTime time) override;
    bool inEffectTime() const { return startTime_ <= currentTime_ && currentTime_ <= endTime_; }
    virtual void enable();
    virtual void disable();
    virtual void update();
    virtual void frameCallBack();
    double startTime() const { return startTime_; }
    double endTime() const { return endTime_; }
    double currentTime() const { return currentTime_; }
    FrameTime currentFrameTime() const { return currentCMTime_; }
    /// The progress through the range; 0 for a range of one instant.
    double progress() const;

    // Frames.
    void newFrameReadyAtTime(FrameTime time, int index) override;
    void renderToTexture(const GLfloat* vertices, const GLfloat* textureCoordinates, GLuint sourceTexture) override;
    /// Also tells a filter fed at its first slot that no stages are drawn in its pass for this picture.
    void informTargetsAboutNewFrameAtTime(FrameTime time) override;
    GLuint textureForOutput() const override;
    /// A copy of the last output in a new texture that the caller owns (delete it with gl_objects); 0 before any.
    GLuint newTextureFromCurrentOutput();
    /// The last output, rows as GL holds them (bottom first); a null image before any output.
    QImage capture() override;

    /// Whether runs of filters are drawn as one pass (the default); when not, each filter draws its own.
    static void setJoinsPasses(bool joins);
    static bool joinsPasses();

    // Sources.
    void setSources(std::vector<std::shared_ptr<QNTVBOutputBase>> sources) override;
    const std::vector<std::shared_ptr<QNTVBOutputBase>>& sources() const { return sources_; }
    void cleanupSource() { setSources({}); }
    void reload() override;
    void setFloatForUniformName(float value, const char* name) override { setFloat(value, name); }

    // Sizes and framebuffers.
    QSizeF sizeOfFBO() const override;
    QSizeF outputSize();
    void setOutputSize(QSizeF size) { outputSize_ = size; }
    void setFilterMSAAFBO();
    void resolveMSAA();
    void destroyFilterFBO() override;
    bool passThrough() const { return passThrough_; }
    /// Whether a filter that would only copy its picture hands the picture itself to its targets (on by default);
    /// tests compare with the copy drawn.
    static void setHandsOnCopies(bool handsOn);
    /// Whether the last frame went to the targets as it came, undrawn.
    bool handedOn() const { return handedOn_; }
    /// Whether a joined run folds a stage's lookups into the table of the stage before it where it can (on by
    /// default); tests compare with the lookups read in the pass.
    static void setFoldsLookups(bool folds);
    /// Whether the last run this filter drew folded lookups into a table.
    bool foldedLookups() const { return foldedLookups_; }
    void setPassThrough(bool passThrough) { passThrough_ = passThrough; }
    bool enabled4xMSAA() const { return enabled4xMSAA_; }
    void setEnabled4xMSAA(bool enabled) { enabled4xMSAA_ = enabled; }

protected:
    /// The framebuffer that holds the filter's output (the second stage's for two-pass filters).
    virtual GLuint outputFramebuffer() const { return filterFramebuffer_; }
    /// Makes the program active, binds the framebuffer (and the multisample one), replays the first stage's values
    /// and clears to the background colour.
    void beginDraw();
    /// The multisample or supersample buffer into the given framebuffer.
    void resolveInto(GLuint framebuffer);
    bool hasProgram() const { return filterProgram_ != nullptr; }
    /// The texture the filter holds at an input slot, 0 for none.
    virtual GLuint inputTextureAtSlot(int slot) const { return slot == 0 ? filterSourceTexture_ : 0; }
    /// Whether a draw is one pass of the filter's own program over its input slots, bound each at its own unit,
    /// as the plain filters and the many-input filters draw; a filter that draws otherwise never joins a run.
    virtual bool drawsItsProgramOnce() const;

    FrameTime firstFrameTime_;
    FrameTime currentCMTime_;
    GLuint msaaFrameBuffer_ = 0;
    GLuint msaaRenderBuffer_ = 0;
    GLuint msaaDepthBuffer_ = 0;
    GLuint supersampleTexture_ = 0; ///< where ES 3 is missing, 4x is drawn at twice the size and scaled down
    QSizeF msaaSize_{0, 0};
    bool passThrough_ = false;
    bool enabled4xMSAA_ = false;
    double startTime_ = 0;
    double endTime_ = 0;
    double currentTime_ = 0;
    QSizeF outputSize_{0, 0};
    std::vector<std::shared_ptr<QNTVBOutputBase>> sources_;
    PixelReader reader_;
    bool handedOn_ = false;

private:
    /// Whether the filter can be a stage of a joined pass now: a plain filter drawing its joinable program, at its
    /// input's size, upright, alone.
    bool joinable() const;
    /// As joinable, for a picture of `input`'s size.
    bool joinableAt(QSizeF input) const;
    /// The filter that would draw this one's picture within its own pass, if any.
    QNTFilterBase* joiningTarget();
    /// Makes ready the joined program for the stages before this filter and this one; whether there is one.
    bool prepareJoin(const std::vector<QNTFilterBase*>& before);
    void renderJoined(GLuint sourceTexture);
    /// Whether this frame's draw would only copy the picture, so that the targets can read the picture instead.
    bool handsOnItsPicture() const;
    /// Draws the copy a handed-on frame skipped, for what reads the output itself.
    void drawIfHandedOn();

    const bool copiesItsPicture_ = false; ///< the program is the plain copy
    /// The stages this filter draws first, while its first slot holds the picture they were handed over with.
    std::vector<QNTFilterBase*> joinedBefore_;
    GLuint joinedInput_ = 0;                                 ///< that picture
    std::vector<std::weak_ptr<QNTVBGraphNode>> joinedAlive_; ///< the same stages, none drawn once one is gone
    std::unique_ptr<QNTJoinedProgram> joined_;
    /// The same run with the samplers that hold one texture read as one and lookups folded into the tables before
    /// them, for the textures of the last draw.
    std::unique_ptr<QNTJoinedProgram> drawnJoined_;
    /// For each stage of the run whose table the next stage's lookups fold into, the folded table.
    struct FoldedTable {
        GLuint texture = 0;
        GLuint framebuffer = 0;
        GLint width = 0;
        GLint height = 0;
    };
    std::vector<FoldedTable> foldedTables_;
    bool foldedLookups_ = false;
    /// Draws the lookups of stage `stage` of the run over every texel of the table of the stage before it.
    void drawFoldedTable(const QNTJoinedProgram& joined, std::size_t stage, GLuint table, GLuint lookup);
    bool joinFailed_ = false;
};
