/*
 * Draws one input texture through a shader program into a framebuffer of its own and hands the
 * attached texture to the linked targets. A frame arrives as three calls, texture, size and ready;
 * the ready call draws and then makes the same three calls on each target. Uniform setters move to
 * the context queue, where a value is sent to the program and also kept, because a cached program
 * may hold another filter's values by the next draw. The framebuffer is made at the first draw and
 * rebuilt when the input size changes.
 */
#include "video_engine/gl/QNTVBGPUFilter.h"

#include "video_engine/gl/EngineLog.h"

#include <GLES3/gl31.h>

#include <algorithm>

// drawQuad supplies two floats per vertex and GL fills in z = 0 and w = 1, so the position can go
// to gl_Position without a matrix.
const QString QNTVBGPUFilter::kDefaultVertexShader = QStringLiteral(
    "attribute vec4 position; attribute vec4 inputTextureCoordinate; varying vec2 textureCoordinate; void main() { "
    "gl_Position = position; textureCoordinate = inputTextureCoordinate.xy; }");
const QString QNTVBGPUFilter::kDefaultFragmentShader =
    QStringLiteral("varying highp vec2 textureCoordinate; uniform sampler2D inputImageTexture; void main() { "
                   "gl_FragColor = texture2D(inputImageTexture, textureCoordinate); }");

// The corners of the whole viewport in clip space, in strip order: bottom left, bottom right, top
// left, top right. ExactSampling compares a draw's vertices with these values, so a quad over part
// of the target keeps its textures' own filtering.
const GLfloat QNTVBGPUFilter::kQuad[8] = {-1, -1, 1, -1, -1, 1, 1, 1};
const GLfloat QNTVBGPUFilter::kNoRotation[8] = {0, 0, 1, 0, 0, 1, 1, 1};

namespace {

// One row per rotation code, each with four (u, v) pairs in kQuad's corner order. Row 1 starts (1,
// 0), (1, 1): along the bottom edge u stands still and v runs, so width and height change places.
// The same holds for rows 2, 5 and 6; swapsSides and rotatedPoint have to agree with this table.
constexpr GLfloat kRotations[8][8] = {
    {0, 0, 1, 0, 0, 1, 1, 1}, {1, 0, 1, 1, 0, 0, 0, 1}, {0, 1, 0, 0, 1, 1, 1, 0}, {0, 1, 1, 1, 0, 0, 1, 0},
    {1, 0, 0, 0, 1, 1, 0, 1}, {0, 0, 0, 1, 1, 0, 1, 1}, {1, 1, 1, 0, 0, 1, 0, 0}, {1, 1, 0, 1, 1, 0, 0, 0},
};

/// How a quad's texture coordinates lie on the target: straight (u across, v up, either way round), turned (u up,
/// v across), or neither (a part of the texture, or a stretch).
enum class CornerMapping { Straight, Turned, Other };

// Accepts only quads that span the texture from edge to edge. Row 4 of kRotations, (1, 0), (0, 0),
// (1, 1), (0, 1), changes u along the bottom and v up the left side, so it is Straight although
// mirrored; row 1 is Turned.
CornerMapping cornerMapping(const GLfloat* coordinates) {
    const auto corner = [coordinates](int i) { return std::pair(coordinates[2 * i], coordinates[2 * i + 1]); };
    if (!std::all_of(coordinates, coordinates + 8, [](GLfloat c) { return c == 0 || c == 1; }))
        return CornerMapping::Other;
    // Corners in drawing order: bottom left, bottom right, top left, top right.
    const auto [u0, v0] = corner(0);
    const auto [u1, v1] = corner(1);
    const auto [u2, v2] = corner(2);
    const auto [u3, v3] = corner(3);
    // The last two tests tie the fourth corner to the other three; without them a skewed set of
    // zeros and ones would pass.
    if (u0 != u1 && v0 == v1 && u0 == u2 && v0 != v2 && u3 == u1 && v3 == v2)
        return CornerMapping::Straight;
    if (u0 == u1 && v0 != v1 && u0 != u2 && v0 == v2 && u3 == u2 && v3 == v1)
        return CornerMapping::Turned;
    return CornerMapping::Other;
}

/// For one draw, reads with the context's nearest sampler every texture that the program reads only at the quad's
/// own coordinates and that has the target's size (turned with the quad), so that each is read at its pixels'
/// centres: the same colours as linear sampling, for a fraction of a software renderer's work. A GPU filters for
/// nothing, and is spared the queries.
class ExactSampling {
public:
    ExactSampling(QNTVBGLProgram& program, const GLfloat* vertices, const GLfloat* coordinates) {
        // Each early return leaves units_ empty, so the destructor then has nothing to undo.
        if (!QNTVBGPUContext::rendersInSoftware() || !QNTVBGPUContext::deviceSupportsTextureQueries() ||
            !std::equal(vertices, vertices + 8, QNTVBGPUFilter::kQuad))
            return;
        const CornerMapping mapping = cornerMapping(coordinates);
        if (mapping == CornerMapping::Other)
            return;
        GLint viewport[4] = {};
        // The viewport stands for the target's size, so it must be set before drawQuad, as
        // setFilterFBO does.
        glGetIntegerv(GL_VIEWPORT, viewport);
        GLint active = GL_TEXTURE0;
        glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
        // A unit that another sampler reads away from its pixels' centres keeps linear sampling.
        std::vector<GLint> shared;
        // A sampler object belongs to a texture unit, not to a shader variable: two variables on
        // one unit are filtered alike, and one that reads elsewhere rules the unit out for both.
        for (const GLint location : program.samplersReadElsewhere()) {
            GLint unit = -1;
            glGetUniformiv(program.program(), location, &unit);
            shared.push_back(unit);
        }
        for (const GLint location : program.samplersReadAtTheirCoordinate()) {
            // The unit is read back from the program, so the sampler uniforms must hold their
            // values before the draw. If the query fails, -1 remains and the range test skips it.
            GLint unit = -1;
            glGetUniformiv(program.program(), location, &unit);
            if (unit < 0 || unit >= QNTVBGPUContext::maximumTextureUnitsForThisDevice() ||
                std::find(shared.begin(), shared.end(), unit) != shared.end())
                continue;
            glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
            GLint bound = 0, width = 0, height = 0;
            glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
            if (bound == 0)
                continue;
            glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
            glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
            // A turned quad lays the texture's width along the target's height: a 1280x720 texture
            // fits a 720x1280 viewport pixel for pixel. Any other size would need blending between
            // pixels.
            const bool fits = mapping == CornerMapping::Straight ? width == viewport[2] && height == viewport[3]
                                                                 : width == viewport[3] && height == viewport[2];
            if (!fits || viewport[0] != 0 || viewport[1] != 0)
                continue;
            // A bound sampler object overrides the texture's own filter and wrap settings without
            // changing them, so other readers of the texture are not affected.
            glBindSampler(static_cast<GLuint>(unit), QNTVBGPUContext::nearestSampler());
            units_.push_back(static_cast<GLuint>(unit));
        }
        // The loop moved the active unit; the caller gets back the one it had chosen.
        glActiveTexture(static_cast<GLenum>(active));
    }
    // Binding 0 gives the unit back to its texture's own settings. Left bound, the nearest sampler
    // would also act on later draws that use the unit.
    ~ExactSampling() {
        for (const GLuint unit : units_)
            glBindSampler(unit, 0);
    }
    ExactSampling(const ExactSampling&) = delete;
    ExactSampling& operator=(const ExactSampling&) = delete;

private:
    std::vector<GLuint> units_;
};

} // namespace

// Waits for the queue, so the block may capture the parameters by reference and filterProgram_ is
// settled when the constructor returns.
QNTVBGPUFilter::QNTVBGPUFilter(const QString& vertexShader, const QString& fragmentShader) {
    runSynchronouslyOnContextQueue([&] {
        filterProgram_ = programFor(vertexShader, fragmentShader);
        if (filterProgram_) {
            QNTVBGPUContext::setActiveShaderProgram(filterProgram_);
            enableAttributes(filterProgram_);
        }
    });
}

QNTVBGPUFilter::~QNTVBGPUFilter() {
    gl_objects::deleteFramebuffer(filterFramebuffer_);
}

std::shared_ptr<QNTVBGLProgram> QNTVBGPUFilter::programFor(const QString& vertexShader, const QString& fragmentShader) {
    auto program =
        QNTVBGPUContext::sharedImageProcessingContext().programForVertexShaderString(vertexShader, fragmentShader);
    // The flag belongs to the filter, so one that asks for several programs still logs a single
    // line.
    if (!program && !saidNoProgram_) {
        saidNoProgram_ = true;
        qCWarning(lcEngine, "A filter has no program for its shaders: it hands its picture on unchanged");
    }
    return program;
}

// A location is negative when the linked program has no such attribute; cast to unsigned it would
// be an invalid index.
void QNTVBGPUFilter::enableAttributes(const std::shared_ptr<QNTVBGLProgram>& program) {
    if (program->attribute().position >= 0)
        glEnableVertexAttribArray(static_cast<GLuint>(program->attribute().position));
    if (program->attribute().texCoord >= 0)
        glEnableVertexAttribArray(static_cast<GLuint>(program->attribute().texCoord));
}

// With no array buffer bound, GL reads both arrays straight from client memory during
// glDrawArrays, so each must hold eight floats and live until then. The program must already be
// active, since this method doesn't activate it.
void QNTVBGPUFilter::drawQuad(const std::shared_ptr<QNTVBGLProgram>& program, const GLfloat* vertices,
                              const GLfloat* textureCoordinates) {
    const auto& attribute = program->attribute();
    if (attribute.position >= 0) {
        glEnableVertexAttribArray(static_cast<GLuint>(attribute.position));
        glVertexAttribPointer(static_cast<GLuint>(attribute.position), 2, GL_FLOAT, GL_FALSE, 0, vertices);
    }
    if (attribute.texCoord >= 0) {
        glEnableVertexAttribArray(static_cast<GLuint>(attribute.texCoord));
        glVertexAttribPointer(static_cast<GLuint>(attribute.texCoord), 2, GL_FLOAT, GL_FALSE, 0, textureCoordinates);
    }
    // Needs a name: an unnamed temporary would be destroyed, and its samplers unbound, before the
    // draw below.
    const ExactSampling sampling(*program, vertices, textureCoordinates);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

// Keeps only the texture's name and takes no ownership. The slot is ignored because this filter
// has a single input.
void QNTVBGPUFilter::setInputTexture(GLuint texture, int) {
    filterSourceTexture_ = texture;
}

void QNTVBGPUFilter::setInputSize(QSizeF size, int index) {
    const QSizeF turned = rotatedSize(size, index);
    // A zero size is what an unlink sends. It is stored without touching the framebuffer; the next
    // real size then differs from it and causes a rebuild, even if it equals the size before the
    // unlink.
    if (turned.width() == 0 && turned.height() == 0) {
        inputTextureSize_ = turned;
        return;
    }
    if (turned == inputTextureSize_)
        return;
    inputTextureSize_ = turned;
    recreateFilterFBO();
}

void QNTVBGPUFilter::newFrameReadyAtTime(FrameTime time, int) {
    if (filterProgram_)
        renderToTexture(kQuad, textureCoordinatesForRotation(inputRotation_), filterSourceTexture_);
    informTargetsAboutNewFrameAtTime(time);
}

// Without a program nothing is drawn, so the targets are given the source texture itself.
GLuint QNTVBGPUFilter::textureForOutput() const {
    return filterProgram_ ? outputTexture() : filterSourceTexture_;
}

// The order matters: glUniform calls act on the active program, glClear on the bound framebuffer,
// and setFilterFBO may create a texture and so change the active unit. The source is therefore
// bound to unit 2 last, just before the draw.
void QNTVBGPUFilter::renderToTexture(const GLfloat* vertices, const GLfloat* textureCoordinates, GLuint sourceTexture) {
    QNTVBGPUContext::setActiveShaderProgram(filterProgram_);
    setFilterFBO();
    setUniformsForProgramAtIndex(0);
    glClearColor(backgroundColor_[0], backgroundColor_[1], backgroundColor_[2], backgroundColor_[3]);
    glClear(GL_COLOR_BUFFER_BIT);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, sourceTexture);
    glUniform1i(filterProgram_->uniform().texture[0], 2);
    drawQuad(filterProgram_, vertices, textureCoordinates);
}

// The completion block runs before the targets hear of the frame. Each target then gets texture,
// size and ready call in that order, so that it can resize its framebuffer before it draws.
void QNTVBGPUFilter::informTargetsAboutNewFrameAtTime(FrameTime time) {
    if (frameProcessingCompletionBlock_)
        frameProcessingCompletionBlock_(*this, time);
    // Copies keep targets and slots paired, and the targets alive, if a link is removed during the
    // loop. A target unlinked that way still receives this frame.
    const auto targets = targets_;
    const auto indices = targetTextureIndices_;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        setInputTextureForTarget(targets[i], indices[i]);
        targets[i]->setInputSize(outputFrameSize(), indices[i]);
        targets[i]->newFrameReadyAtTime(time, indices[i]);
    }
}

// A code outside 0 to 7 falls back to row 0, the unrotated coordinates.
const GLfloat* QNTVBGPUFilter::textureCoordinatesForRotation(int rotation) {
    return kRotations[rotation >= 0 && rotation < 8 ? rotation : 0];
}

// Goes by inputRotation_, whatever the index: with rotation 1 a 1920x1080 input becomes 1080x1920.
QSizeF QNTVBGPUFilter::rotatedSize(QSizeF size, int) const {
    return swapsSides(inputRotation_) ? size.transposed() : size;
}

// Does for one point what kRotations does for the corners, in coordinates from 0 to 1. Rotation 1
// takes (0.2, 0.1) to (0.9, 0.2), and the corner (0, 0) to (1, 0), the first pair of row 1.
QPointF QNTVBGPUFilter::rotatedPoint(QPointF point, int rotation) {
    const double x = point.x(), y = point.y();
    switch (rotation) {
    case 1:
        return {1 - y, x};
    case 2:
        return {y, 1 - x};
    case 3:
        return {x, 1 - y};
    case 4:
        return {1 - x, y};
    case 5:
        return {y, x};
    case 6:
        return {1 - y, 1 - x};
    case 7:
        return {1 - x, 1 - y};
    default:
        return point;
    }
}

void QNTVBGPUFilter::setBackgroundColor(float red, float green, float blue, float alpha) {
    backgroundColor_ = {red, green, blue, alpha};
}

// Creates the framebuffer on first use, then binds it on every call, because other filters bind
// theirs in between. The viewport is context state too and has to follow this filter's size.
void QNTVBGPUFilter::setFilterFBO() {
    const QSizeF size = sizeOfFBO();
    if (!filterFramebuffer_) {
        createFilterFBOofSize(size);
        setupFilterForSize(size);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, filterFramebuffer_);
    glViewport(0, 0, static_cast<int>(size.width()), static_cast<int>(size.height()));
}

void QNTVBGPUFilter::createFilterFBOofSize(QSizeF size) {
    runSynchronouslyOnContextQueue([&] {
        glActiveTexture(GL_TEXTURE1);
        filterFramebuffer_ = gl_objects::newFramebuffer();
        glBindFramebuffer(GL_FRAMEBUFFER, filterFramebuffer_);
        // Must come before the bind below: making a texture leaves unit 0 active with nothing
        // bound.
        initializeOutputTextureIfNeeded();
        glBindTexture(GL_TEXTURE_2D, outputTexture());
        allocateBoundTexture(outputTextureOptions_, static_cast<int>(size.width()), static_cast<int>(size.height()),
                             nullptr);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, outputTexture(), 0);
        // Targets linked earlier may still hold the name of a deleted texture, so they are given
        // the new one now.
        notifyTargetsAboutNewOutputTexture();
        glCheckFramebufferStatus(GL_FRAMEBUFFER);
        glBindTexture(GL_TEXTURE_2D, 0);
    });
}

void QNTVBGPUFilter::destroyFilterFBO() {
    runSynchronouslyOnContextQueue([&] { gl_objects::deleteFramebuffer(filterFramebuffer_); });
}

void QNTVBGPUFilter::recreateFilterFBO() {
    // With no framebuffer yet there is nothing to replace; the first draw makes one at the size
    // then in force.
    if (!filterFramebuffer_)
        return;
    // The old framebuffer goes first, since setFilterFBO creates one only while filterFramebuffer_
    // is 0. The texture goes too, so that the new one is announced to the targets.
    destroyFilterFBO();
    deleteOutputTexture();
    setFilterFBO();
}

void QNTVBGPUFilter::cleanupOutputImage() {
    destroyFilterFBO();
    deleteOutputTexture();
}

// One program serves every stage here. A filter with several overrides this, and setOn then sends
// each value to the right one.
std::shared_ptr<QNTVBGLProgram> QNTVBGPUFilter::programForStage(int) const {
    return filterProgram_;
}

// Off the queue the work holds only a weak pointer, so it is dropped if the filter dies first. It
// is also dropped if no shared_ptr owns the filter yet, as during construction. On the queue it
// runs at once and needs no owner.
void QNTVBGPUFilter::onQueue(std::function<void(QNTVBGPUFilter&)> work) {
    if (QNTVBGPUContext::sharedContextQueue().isCurrent()) {
        work(*this);
        return;
    }
    runAsynchronouslyOnContextQueue([weak = weak_from_this(), work = std::move(work)] {
        if (const auto alive = std::dynamic_pointer_cast<QNTVBGPUFilter>(weak.lock()))
            work(*alive);
    });
}

void QNTVBGPUFilter::setAndExecuteUniformStateCallback(GLint location, int stage, std::function<void()> setter) {
    // Called before the move, because a moved-from std::function can't be relied on to hold its
    // target.
    setter();
    uniformStateRestorationBlocks_[{stage, location}] = std::move(setter);
}

// The stage's program must be active already. If two filters share a program with values 0.5 and
// 0.8, the second draw leaves 0.8 in it, and this replay restores 0.5 before the first filter
// draws again.
void QNTVBGPUFilter::setUniformsForProgramAtIndex(int stage) {
    for (const auto& [key, setter] : uniformStateRestorationBlocks_) {
        if (key.first == stage)
            setter();
    }
}

namespace {

// Activates the stage's program before the value is set, as glUniform has no program argument.
// Without a program the value is neither sent nor kept.
template <typename Set>
void setOn(QNTVBGPUFilter& filter, GLint location, int stage, Set set) {
    const auto program = filter.programForStage(stage);
    if (!program)
        return;
    QNTVBGPUContext::setActiveShaderProgram(program);
    filter.setAndExecuteUniformStateCallback(location, stage, [location, set] { set(location); });
}

} // namespace

void QNTVBGPUFilter::setInteger(int value, GLint location, int stage) {
    onQueue([=](QNTVBGPUFilter& f) { setOn(f, location, stage, [value](GLint at) { glUniform1i(at, value); }); });
}

void QNTVBGPUFilter::setFloat(float value, GLint location, int stage) {
    onQueue([=](QNTVBGPUFilter& f) { setOn(f, location, stage, [value](GLint at) { glUniform1f(at, value); }); });
}

void QNTVBGPUFilter::setPoint(QPointF value, GLint location, int stage) {
    const auto x = static_cast<GLfloat>(value.x()), y = static_cast<GLfloat>(value.y());
    onQueue([=](QNTVBGPUFilter& f) {
        setOn(f, location, stage, [x, y](GLint at) {
            // The array is built inside the setter, which runs again at later draws, long after
            // setPoint has returned.
            const GLfloat v[2] = {x, y};
            glUniform2fv(at, 1, v);
        });
    });
}

void QNTVBGPUFilter::setSize(QSizeF value, GLint location, int stage) {
    setPoint({value.width(), value.height()}, location, stage);
}

void QNTVBGPUFilter::setVec3(QNTVBGPUVector3 value, GLint location, int stage) {
    onQueue([=](QNTVBGPUFilter& f) {
        setOn(f, location, stage, [value](GLint at) { glUniform3fv(at, 1, value.data()); });
    });
}

void QNTVBGPUFilter::setVec4(QNTVBGPUVector4 value, GLint location, int stage) {
    onQueue([=](QNTVBGPUFilter& f) {
        setOn(f, location, stage, [value](GLint at) { glUniform4fv(at, 1, value.data()); });
    });
}

void QNTVBGPUFilter::setFloatArray(const std::vector<float>& values, GLint location, int stage) {
    onQueue([=](QNTVBGPUFilter& f) {
        // The setter owns a copy of the values for replay. The count comes from the vector, so an
        // empty one changes nothing in the program.
        setOn(f, location, stage,
              [values](GLint at) { glUniform1fv(at, static_cast<GLsizei>(values.size()), values.data()); });
    });
}

void QNTVBGPUFilter::setMatrix3f(QNTVBGPUMatrix3x3 value, GLint location, int stage) {
    onQueue([=](QNTVBGPUFilter& f) {
        // GL_FALSE makes GL take the floats three at a time as columns: value[1] becomes m[0][1]
        // in the shader, and each row of the array a column there.
        setOn(f, location, stage, [value](GLint at) { glUniformMatrix3fv(at, 1, GL_FALSE, value.data()); });
    });
}

void QNTVBGPUFilter::setMatrix4f(QNTVBGPUMatrix4x4 value, GLint location, int stage) {
    onQueue([=](QNTVBGPUFilter& f) {
        setOn(f, location, stage, [value](GLint at) { glUniformMatrix4fv(at, 1, GL_FALSE, value.data()); });
    });
}

// The name is copied because the block may run after the caller's string is gone. The location is
// looked up on the queue, in filterProgram_ only, and the value is filed under stage 0.
void QNTVBGPUFilter::setByName(const char* name, std::function<void(GLint)> set) {
    onQueue([name = std::string(name), set = std::move(set)](QNTVBGPUFilter& f) {
        if (f.filterProgram_)
            set(f.filterProgram_->uniformIndex(name.c_str()));
    });
}

// Capturing this is sound because onQueue keeps the filter alive while the block runs. The inner
// call is on the queue already, so it takes effect at once.
void QNTVBGPUFilter::setInteger(int value, const char* name) {
    setByName(name, [this, value](GLint at) { setInteger(value, at); });
}

void QNTVBGPUFilter::setFloat(float value, const char* name) {
    setByName(name, [this, value](GLint at) { setFloat(value, at); });
}

void QNTVBGPUFilter::setPoint(QPointF value, const char* name) {
    setByName(name, [this, value](GLint at) { setPoint(value, at); });
}

void QNTVBGPUFilter::setSize(QSizeF value, const char* name) {
    setByName(name, [this, value](GLint at) { setSize(value, at); });
}

void QNTVBGPUFilter::setFloatVec3(QNTVBGPUVector3 value, const char* name) {
    setByName(name, [this, value](GLint at) { setVec3(value, at); });
}

void QNTVBGPUFilter::setFloatVec4(QNTVBGPUVector4 value, const char* name) {
    setByName(name, [this, value](GLint at) { setVec4(value, at); });
}

void QNTVBGPUFilter::setFloatArray(const std::vector<float>& values, const char* name) {
    setByName(name, [this, values](GLint at) { setFloatArray(values, at); });
}
