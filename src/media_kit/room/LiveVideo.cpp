/*
 * Shows decoded Y'CbCr pictures in a Qt Quick scene with OpenGL, drawing them straight from their
 * planes. A feed announces a picture on the player's thread; the listener set by setFeed() queues
 * one update() for the view, and the scene graph then calls updatePaintNode(), which hands the
 * feed's current picture and its placement to a PlanesNode. On the render thread the node's
 * prepare() uploads what changed and render() draws it. A table on the main thread maps sinks to
 * views, so standingFor() can tell whether a view draws in a sink's place.
 */
#include "media_kit/room/LiveVideo.h"

#include "platform/media/Signals.h"

#include <QHash>
#include <QMatrix4x4>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QQuickWindow>
#include <QSGRenderNode>
#include <QSGRendererInterface>

#include <array>

namespace {

/// The views by the sink each stands for; looked at and changed on the main thread only.
QHash<const QVideoSink*, LiveVideo*>& views() {
    static QHash<const QVideoSink*, LiveVideo*> byVideoSink;
    return byVideoSink;
}

// The same shaders for every OpenGL flavour: the words that differ come in front of them.
constexpr char kVertexShader[] = R"(
ATTRIBUTE vec2 position;
ATTRIBUTE vec2 texCoord;
uniform mat4 matrix;
VARYING_OUT vec2 coord;
void main() {
    coord = texCoord;
    gl_Position = matrix * vec4(position, 0.0, 1.0);
}
)";

// coord runs over the picture and chromaScale fits it to the chroma planes. Multiplying colour and
// alpha alike by the opacity gives premultiplied output, which the blend function in render()
// relies on.
constexpr char kFragmentShader[] = R"(
uniform sampler2D planeY;
uniform sampler2D planeU;
uniform sampler2D planeV;
uniform mat4 colorMatrix;
uniform vec2 chromaScale;
uniform float opacity;
VARYING_IN vec2 coord;
FRAGMENT_OUT
void main() {
    vec4 yuv = vec4(TEXTURE(planeY, coord).r, TEXTURE(planeU, coord * chromaScale).r,
                    TEXTURE(planeV, coord * chromaScale).r, 1.0);
    FRAG_COLOR = vec4((colorMatrix * yuv).rgb, 1.0) * opacity;
}
)";

/// From 8-bit Y'CbCr in 0 to 1 to R'G'B', as the stream's matrix and range say (BT.601 unless it says BT.709).
QMatrix4x4 colorMatrix(const AVFrame& picture) {
    // AV_PIX_FMT_YUVJ420P means full range by its format alone, even where color_range leaves the
    // range unsaid.
    const bool full = picture.color_range == AVCOL_RANGE_JPEG || picture.format == AV_PIX_FMT_YUVJ420P;
    const bool bt709 = picture.colorspace == AVCOL_SPC_BT709;
    // Kr and Kb of the matrix; the rest follows from them.
    const float kr = bt709 ? 0.2126f : 0.299f;
    const float kb = bt709 ? 0.0722f : 0.114f;
    // The three weights sum to 1: for BT.601, kg is 1 - 0.299 - 0.114 = 0.587.
    const float kg = 1.0f - kr - kb;
    // Luma and chroma scaled from their coded span to 0 to 1 and -0.5 to 0.5.
    const float ys = full ? 1.0f : 255.0f / 219.0f;
    // Limited range puts black at 16 and white at 235, so a luma sample of 235 gives (235 - 16) /
    // 219 = 1.
    const float yo = full ? 0.0f : 16.0f / 255.0f;
    const float cs = full ? 1.0f : 255.0f / 224.0f;
    // Chroma is centred on 128 in either range, which is 128 / 255 after sampling and not exactly
    // 0.5.
    const float co = 128.0f / 255.0f;
    // The green factors follow from luma being the weighted sum of red, green and blue. For
    // limited-range BT.601 the four come to about rv 1.596, bu 2.017, gu -0.392 and gv -0.813.
    const float rv = 2.0f * (1.0f - kr) * cs;
    const float bu = 2.0f * (1.0f - kb) * cs;
    const float gu = -bu * kb / kg;
    const float gv = -rv * kr / kg;
    // The rows give red, green and blue. The last column takes the offsets off within the same
    // product: luma 235 with both chroma samples at 128 gives 1 in all three rows.
    return QMatrix4x4(ys, 0.0f, rv, -ys * yo - rv * co,      //
                      ys, gu, gv, -ys * yo - (gu + gv) * co, //
                      ys, bu, 0.0f, -ys * yo - bu * co,      //
                      0.0f, 0.0f, 0.0f, 1.0f);
}

/// Draws the three planes of a picture with OpenGL, on the scene's render thread. The picture it holds stays whole
/// until the next one replaces it or the node goes.
class PlanesNode : public QSGRenderNode {
public:
    ~PlanesNode() override { releaseResources(); }

    void setPicture(PictureFeed::Picture picture) {
        // A repaint for a new size or fill mode brings the same picture, which need not be
        // uploaded again.
        fresh_ = picture != picture_;
        picture_ = std::move(picture);
    }
    const PictureFeed::Picture& picture() const { return picture_; }

    void setPlacement(const LiveVideo::Placement& placement) {
        // An unchanged placement leaves geometryChanged_ as it is, so an earlier change still
        // waits for prepare() to write it.
        if (placement.target == placement_.target && placement.source == placement_.source)
            return;
        placement_ = placement;
        geometryChanged_ = true;
    }

    void prepare() override {
        // The node's matrix is good here; by the time it draws, Qt 6.4 has let go of what it points to.
        if (const QMatrix4x4* m = matrix())
            matrix_ = *m;
        // The order matters: build() makes the program, textures and buffer that upload() and
        // writeVertices() fill. An early return leaves fresh_ and geometryChanged_ set, so the
        // work is done in a later prepare().
        QOpenGLContext* context = QOpenGLContext::currentContext();
        if (!context || !picture_)
            return;
        QOpenGLExtraFunctions* f = context->extraFunctions();
        if (!program_ && !build(context, f))
            return;
        if (fresh_)
            upload(context, f);
        fresh_ = false;
        if (geometryChanged_)
            writeVertices(f);
        geometryChanged_ = false;
    }

    void render(const RenderState* state) override {
        // planeSize_ is empty until the first upload, so textures without storage are not drawn.
        if (!program_ || !picture_ || planeSize_[0].isEmpty())
            return;
        QOpenGLExtraFunctions* f = QOpenGLContext::currentContext()->extraFunctions();
        f->glUseProgram(program_);
        const QMatrix4x4 transform = *state->projectionMatrix() * matrix_;
        // constData() lies column by column, as OpenGL expects it, so no transposing is asked for.
        f->glUniformMatrix4fv(matrixAt_, 1, GL_FALSE, transform.constData());
        f->glUniform1f(opacityAt_, static_cast<float>(inheritedOpacity()));
        // The texture units match the sampler numbers set in build(): Y on 0, U on 1, V on 2.
        for (int plane = 0; plane < 3; ++plane) {
            f->glActiveTexture(GL_TEXTURE0 + plane);
            f->glBindTexture(GL_TEXTURE_2D, textures_[plane]);
        }
        f->glActiveTexture(GL_TEXTURE0);
        if (vertexArray_)
            f->glBindVertexArray(vertexArray_);
        f->glBindBuffer(GL_ARRAY_BUFFER, buffer_);
        // Each vertex is four floats, 16 bytes: the position at offset 0, the texture coordinate
        // at offset 8.
        f->glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
        // NOLINTNEXTLINE(performance-no-int-to-ptr): OpenGL takes an offset into the bound buffer as a pointer
        const void* texCoordOffset = reinterpret_cast<const void*>(2 * sizeof(float));
        f->glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), texCoordOffset);
        f->glEnableVertexAttribArray(0);
        f->glEnableVertexAttribArray(1);
        f->glEnable(GL_BLEND);
        // The shader has already multiplied the colour by the opacity, hence GL_ONE for the
        // source. At opacity 0.25 the result is a quarter of the picture plus three quarters of
        // what lies behind.
        f->glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        f->glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        f->glDepthMask(GL_FALSE);
        // The node issues its own draw call, so it has to apply the scene's clipping itself;
        // otherwise the picture would show outside a clipping parent.
        if (state->scissorEnabled()) {
            f->glEnable(GL_SCISSOR_TEST);
            const QRect clip = state->scissorRect();
            f->glScissor(clip.x(), clip.y(), clip.width(), clip.height());
        } else {
            f->glDisable(GL_SCISSOR_TEST);
        }
        if (state->stencilEnabled()) {
            f->glEnable(GL_STENCIL_TEST);
            f->glStencilFunc(GL_EQUAL, state->stencilValue(), 0xff);
            f->glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        } else {
            f->glDisable(GL_STENCIL_TEST);
        }
        f->glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        // Attributes, bindings and the program are undone by hand, because changedStates() does
        // not speak for them.
        f->glDisableVertexAttribArray(0);
        f->glDisableVertexAttribArray(1);
        f->glBindBuffer(GL_ARRAY_BUFFER, 0);
        if (vertexArray_)
            f->glBindVertexArray(0);
        for (int plane = 2; plane >= 0; --plane) {
            f->glActiveTexture(GL_TEXTURE0 + plane);
            f->glBindTexture(GL_TEXTURE_2D, 0);
        }
        f->glUseProgram(0);
    }

    void releaseResources() override {
        QOpenGLContext* context = QOpenGLContext::currentContext();
        // OpenGL names can be deleted only while a context is current.
        if (context && program_) {
            QOpenGLExtraFunctions* f = context->extraFunctions();
            f->glDeleteTextures(3, textures_.data());
            f->glDeleteBuffers(1, &buffer_);
            if (vertexArray_)
                f->glDeleteVertexArrays(1, &vertexArray_);
            f->glDeleteProgram(program_);
        }
        // A zero program_ makes the next prepare() build everything again, should the node be used
        // after a release.
        program_ = 0;
        buffer_ = 0;
        vertexArray_ = 0;
        textures_ = {};
        planeSize_ = {};
        fresh_ = picture_ != nullptr;
        geometryChanged_ = true;
    }

    // Tells the scene graph which states render() leaves changed, so that it sets them anew for
    // its own drawing. A further kind of state changed there has to be listed here.
    StateFlags changedStates() const override {
        return BlendState | ScissorState | StencilState | DepthState | ColorState;
    }
    // The flags are promises: drawing stays inside rect(), and z is 0 before the matrix is
    // applied, as the vertex shader has it.
    RenderingFlags flags() const override { return BoundedRectRendering | DepthAwareRendering; }
    QRectF rect() const override { return placement_.target; }

private:
    static bool isCore(QOpenGLContext* context) {
        return !context->isOpenGLES() && context->format().profile() == QSurfaceFormat::CoreProfile;
    }

    /// Whether 8-bit single-channel textures are GL_R8 (OpenGL 3, OpenGL ES 3) rather than luminance.
    static bool hasRedTextures(QOpenGLContext* context) { return context->format().majorVersion() >= 3; }

    // Returns 0 on failure, which build() takes as the sign to give up. The log is cut at 1023
    // characters.
    static GLuint compile(QOpenGLExtraFunctions* f, GLenum kind, const QByteArray& source) {
        const GLuint shader = f->glCreateShader(kind);
        const char* text = source.constData();
        f->glShaderSource(shader, 1, &text, nullptr);
        f->glCompileShader(shader);
        GLint compiled = 0;
        f->glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
        if (!compiled) {
            char log[1024] = {};
            f->glGetShaderInfoLog(shader, sizeof log, nullptr, log);
            qWarning("LiveVideo: a shader does not compile: %s", log);
            f->glDeleteShader(shader);
            return 0;
        }
        return shader;
    }

    bool build(QOpenGLContext* context, QOpenGLExtraFunctions* f) {
        // A #version line has to come before the rest of a shader, so the words of the flavour go
        // in front and the shared text follows.
        QByteArray vertex, fragment;
        if (context->isOpenGLES()) {
            const QByteArray words = "#version 100\nprecision highp float;\n#define TEXTURE texture2D\n";
            vertex = words + "#define ATTRIBUTE attribute\n#define VARYING_OUT varying\n";
            fragment = words + "#define VARYING_IN varying\n#define FRAGMENT_OUT\n#define FRAG_COLOR gl_FragColor\n";
        } else if (isCore(context)) {
            const QByteArray words = "#version 150\n#define TEXTURE texture\n";
            vertex = words + "#define ATTRIBUTE in\n#define VARYING_OUT out\n";
            fragment = words + "#define VARYING_IN in\n#define FRAGMENT_OUT out vec4 fragColor;\n"
                               "#define FRAG_COLOR fragColor\n";
        } else {
            const QByteArray words = "#version 120\n#define TEXTURE texture2D\n";
            vertex = words + "#define ATTRIBUTE attribute\n#define VARYING_OUT varying\n";
            fragment = words + "#define VARYING_IN varying\n#define FRAGMENT_OUT\n#define FRAG_COLOR gl_FragColor\n";
        }
        const GLuint vertexShader = compile(f, GL_VERTEX_SHADER, vertex + kVertexShader);
        const GLuint fragmentShader = compile(f, GL_FRAGMENT_SHADER, fragment + kFragmentShader);
        if (!vertexShader || !fragmentShader) {
            // glDeleteShader() ignores 0, so this frees the shader that did compile, if there is
            // one.
            f->glDeleteShader(vertexShader);
            f->glDeleteShader(fragmentShader);
            return false;
        }
        const GLuint program = f->glCreateProgram();
        f->glAttachShader(program, vertexShader);
        f->glAttachShader(program, fragmentShader);
        // Locations take effect at linking, so they are bound before it; render() uses 0 and 1
        // without asking for them.
        f->glBindAttribLocation(program, 0, "position");
        f->glBindAttribLocation(program, 1, "texCoord");
        f->glLinkProgram(program);
        f->glDeleteShader(vertexShader);
        f->glDeleteShader(fragmentShader);
        GLint linked = 0;
        f->glGetProgramiv(program, GL_LINK_STATUS, &linked);
        // program_ is still 0 after a failure, so the next prepare() with a picture tries again.
        if (!linked) {
            qWarning("LiveVideo: the shaders do not link");
            f->glDeleteProgram(program);
            return false;
        }
        program_ = program;
        f->glUseProgram(program_);
        f->glUniform1i(f->glGetUniformLocation(program_, "planeY"), 0);
        f->glUniform1i(f->glGetUniformLocation(program_, "planeU"), 1);
        f->glUniform1i(f->glGetUniformLocation(program_, "planeV"), 2);
        matrixAt_ = f->glGetUniformLocation(program_, "matrix");
        opacityAt_ = f->glGetUniformLocation(program_, "opacity");
        colorMatrixAt_ = f->glGetUniformLocation(program_, "colorMatrix");
        chromaScaleAt_ = f->glGetUniformLocation(program_, "chromaScale");
        f->glUseProgram(0);
        f->glGenTextures(3, textures_.data());
        f->glGenBuffers(1, &buffer_);
        // A core profile cannot draw without a vertex array, and OpenGL ES has them from version
        // 3. Elsewhere vertexArray_ stays 0 and render() goes without.
        if (isCore(context) || (context->isOpenGLES() && context->format().majorVersion() >= 3))
            f->glGenVertexArrays(1, &vertexArray_);
        return true;
    }

    /// The picture's planes into the textures, row by row as the decoder laid them out.
    void upload(QOpenGLContext* context, QOpenGLExtraFunctions* f) {
        const AVFrame& picture = *picture_;
        const bool red = hasRedTextures(context);
        // OpenGL ES 2 has no GL_UNPACK_ROW_LENGTH.
        const bool rowLength = !context->isOpenGLES() || context->format().majorVersion() >= 3;
        // Either format delivers the sample in the red channel, which is the one the shader reads.
        const GLenum format = red ? GL_RED : GL_LUMINANCE;
        const GLint internal = red ? GL_R8 : GL_LUMINANCE;
        // Rows are taken as packed bytes: with the default alignment of 4, a row 5 bytes wide
        // would be read as 8.
        f->glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        for (int plane = 0; plane < 3; ++plane) {
            // Chroma planes are half the size, rounded up: a 5 x 3 picture has chroma planes of 3
            // x 2.
            const QSize size = plane == 0 ? QSize(picture.width, picture.height)
                                          : QSize((picture.width + 1) / 2, (picture.height + 1) / 2);
            const std::uint8_t* rows = picture.data[plane];
            const int stride = picture.linesize[plane];
            f->glBindTexture(GL_TEXTURE_2D, textures_[plane]);
            // Storage is made when the size changes and reused for later pictures. Clamping keeps
            // the linear filter from mixing in the opposite edge.
            if (size != planeSize_[plane]) {
                f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
                f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
                f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
                f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
                f->glTexImage2D(GL_TEXTURE_2D, 0, internal, size.width(), size.height(), 0, format, GL_UNSIGNED_BYTE,
                                nullptr);
                planeSize_[plane] = size;
            }
            // FFmpeg may pad its rows, so the stride can exceed the width. Touching rows go up in
            // one call, padded ones too where the row length can be set. OpenGL ES 2, or a
            // negative stride with rows running backwards in memory, takes one call for each row.
            if (stride == size.width()) {
                f->glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, size.width(), size.height(), format, GL_UNSIGNED_BYTE, rows);
            } else if (rowLength && stride > 0) {
                f->glPixelStorei(GL_UNPACK_ROW_LENGTH, stride);
                f->glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, size.width(), size.height(), format, GL_UNSIGNED_BYTE, rows);
                // Unpack settings belong to the whole context, so a row length left behind would
                // skew later uploads by the scene.
                f->glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
            } else {
                for (int y = 0; y < size.height(); ++y)
                    f->glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, size.width(), 1, format, GL_UNSIGNED_BYTE,
                                       rows + static_cast<std::ptrdiff_t>(y) * stride);
            }
        }
        f->glBindTexture(GL_TEXTURE_2D, 0);
        f->glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        f->glUseProgram(program_);
        // Uniforms stay with the program, so the colour matrix and chroma scale are set once for a
        // picture and render() need not repeat them.
        f->glUniformMatrix4fv(colorMatrixAt_, 1, GL_FALSE, colorMatrix(picture).constData());
        // A chroma sample covers two luma samples: with an odd width or height the last one covers one, so the
        // chroma plane reaches half a sample past the picture.
        const auto chromaWidth = static_cast<float>(planeSize_[1].width());
        const auto chromaHeight = static_cast<float>(planeSize_[1].height());
        // A picture 5 wide has 3 chroma samples, so the scale is 5 / 6; at 1280 wide with 640
        // samples it is 1.
        f->glUniform2f(chromaScaleAt_, static_cast<float>(picture.width) / (2.0f * chromaWidth),
                       static_cast<float>(picture.height) / (2.0f * chromaHeight));
        f->glUseProgram(0);
    }

    void writeVertices(QOpenGLExtraFunctions* f) {
        const QRectF& t = placement_.target;
        const QRectF& s = placement_.source;
        // The corners as x, y and texture coordinates, in triangle strip order: top left, bottom
        // left, top right, bottom right. The picture's top row is uploaded first, so top meets top
        // and nothing is flipped.
        const std::array<float, 16> vertices{
            float(t.left()),  float(t.top()),    float(s.left()),  float(s.top()),    //
            float(t.left()),  float(t.bottom()), float(s.left()),  float(s.bottom()), //
            float(t.right()), float(t.top()),    float(s.right()), float(s.top()),    //
            float(t.right()), float(t.bottom()), float(s.right()), float(s.bottom()),
        };
        f->glBindBuffer(GL_ARRAY_BUFFER, buffer_);
        f->glBufferData(GL_ARRAY_BUFFER, sizeof vertices, vertices.data(), GL_STATIC_DRAW);
        f->glBindBuffer(GL_ARRAY_BUFFER, 0);
    }

    PictureFeed::Picture picture_;
    LiveVideo::Placement placement_;
    QMatrix4x4 matrix_;
    bool fresh_ = false;
    bool geometryChanged_ = true;
    GLuint program_ = 0;
    GLuint buffer_ = 0;
    GLuint vertexArray_ = 0;
    GLint matrixAt_ = -1;
    GLint opacityAt_ = -1;
    GLint colorMatrixAt_ = -1;
    GLint chromaScaleAt_ = -1;
    std::array<GLuint, 3> textures_{};
    // The sizes the textures have storage for; empty means none yet.
    std::array<QSize, 3> planeSize_{};
};

} // namespace

LiveVideo::LiveVideo(QQuickItem* parent) : QQuickItem(parent) {
    // Without this flag the scene graph would not call updatePaintNode().
    setFlag(ItemHasContents, true);
}

LiveVideo::~LiveVideo() {
    // The feed's listener holds a pointer to this view, so it is taken off first.
    setFeed(nullptr);
    if (sink_ && views().value(sink_) == this)
        views().remove(sink_);
}

void LiveVideo::setVideoSink(QObject* object) {
    QVideoSink* sink = media_signals::videoSink(object);
    if (sink_ == sink)
        return;
    // The entry may by now belong to a later view given the same sink, so it goes only if it still
    // points here.
    if (sink_ && views().value(sink_) == this)
        views().remove(sink_);
    sink_ = sink;
    if (sink)
        views().insert(sink, this);
    emit videoSinkChanged();
}

void LiveVideo::setFillMode(int mode) {
    if (fillMode_ == mode)
        return;
    // Values are not checked: place() treats anything but Stretch and Fit as cropping.
    fillMode_ = mode;
    emit fillModeChanged();
    update();
}

void LiveVideo::setFeed(PictureFeed* feed) {
    if (feed_ == feed)
        return;
    if (feed_)
        feed_->setListener(nullptr);
    feed_ = feed;
    if (feed) {
        // A picture comes on the player's thread; the view asks for a frame on its own, once for any number of them
        // that come before it gets there.
        feed->setListener([this, queued = updateQueued_, inWindow = inWindow_] {
            // exchange() returns the earlier value, so true means that a call is already queued.
            // The window is checked first, so a picture ignored outside a window does not leave
            // the flag set.
            if (!inWindow->load() || queued->exchange(true))
                return;
            QMetaObject::invokeMethod(
                this,
                [this, queued] {
                    // Cleared before update(), so a picture that comes from here on queues a new
                    // call.
                    queued->store(false);
                    update();
                },
                Qt::QueuedConnection);
        });
    }
    update();
}

LiveVideo* LiveVideo::standingFor(const QVideoSink* sink) {
    if (!sink || !drawsDirectly())
        return nullptr;
    return views().value(sink);
}

bool LiveVideo::drawsDirectly() {
    // This is the application-wide choice, as no window is at hand; updatePaintNode() asks the
    // view's own window.
    return QQuickWindow::graphicsApi() == QSGRendererInterface::OpenGL;
}

LiveVideo::Placement LiveVideo::place(QSizeF view, QSize picture, int fillMode) {
    const QRectF whole(QPointF(0, 0), view);
    const QRectF all(0, 0, 1, 1);
    // Stretching needs no arithmetic, and an empty size would lead to a division by zero further
    // down.
    if (picture.isEmpty() || view.isEmpty() || fillMode == Stretch)
        return {whole, all};
    const QSizeF scaled =
        QSizeF(picture).scaled(view, fillMode == Fit ? Qt::KeepAspectRatio : Qt::KeepAspectRatioByExpanding);
    // A 200 x 100 picture fitted into a 100 x 100 view becomes 100 x 50, placed at y 25.
    if (fillMode == Fit)
        return {QRectF(QPointF((view.width() - scaled.width()) / 2, (view.height() - scaled.height()) / 2), scaled),
                all};
    // Cropped: the middle of the picture, as much of it as the view's shape holds.
    const double w = view.width() / scaled.width();
    // The same 200 x 100 picture cropped to a 100 x 100 view keeps its size: w is 0.5 and h is 1,
    // so the source starts at x 0.25 and takes the middle half.
    const double h = view.height() / scaled.height();
    return {whole, QRectF((1 - w) / 2, (1 - h) / 2, w, h)};
}

void LiveVideo::itemChange(ItemChange change, const ItemChangeData& data) {
    QQuickItem::itemChange(change, data);
    if (change == ItemSceneChange) {
        // The feed's listener reads this on the player's thread. Pictures that came while the view
        // was in no window asked for no frame, so a change of window asks for one.
        inWindow_->store(data.window != nullptr);
        update();
    }
}

void LiveVideo::geometryChange(const QRectF& now, const QRectF& before) {
    QQuickItem::geometryChange(now, before);
    // A move alone changes the node's matrix and not the placement, so it needs no new node data.
    if (now.size() != before.size())
        update();
}

QSGNode* LiveVideo::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    auto* node = static_cast<PlanesNode*>(old);
    // The scene graph calls this while the main thread is held, so feed_ and fillMode_ cannot
    // change meanwhile.
    PictureFeed::Picture picture = feed_ ? feed_->current() : nullptr;
    const bool openGL = window() && window()->rendererInterface()->graphicsApi() == QSGRendererInterface::OpenGL;
    if (!picture || !openGL || width() <= 0 || height() <= 0) {
        // With nothing to show, the node goes and the picture it held with it.
        delete node;
        return nullptr;
    }
    if (!node)
        node = new PlanesNode;
    // The placement comes first, because the next line moves the picture away.
    node->setPlacement(place(size(), QSize(picture->width, picture->height), fillMode_));
    node->setPicture(std::move(picture));
    // Tells the scene graph that the node's look has changed although the node itself is the same.
    node->markDirty(QSGNode::DirtyMaterial);
    return node;
}
