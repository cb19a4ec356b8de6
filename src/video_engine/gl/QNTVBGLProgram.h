#pragma once

#include "video_engine/gl/GLObjects.h"

#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <optional>
#include <vector>

/// One linked GL program with the engine's fixed attribute and uniform names. Made, used and destroyed on the
/// context queue; the cache of the context shares one object among every user of the same two shader texts.
class QNTVBGLProgram {
public:
    struct Attributes {
        GLint position = -1;
        GLint texCoord = -1;
    };
    /// Locations of the engine's uniforms; -1 where the program has none.
    struct Uniforms {
        GLint timeStamp = -1;                                         ///< "t"
        GLint startTime = -1;                                         ///< "s"
        GLint endTime = -1;                                           ///< "e"
        GLint progress = -1;                                          ///< "p"
        GLint sourceCount = -1;                                       ///< "sourceCount"
        std::array<GLint, 8> texture{-1, -1, -1, -1, -1, -1, -1, -1}; ///< "tex1" to "tex8", slot 0 to 7
        GLint modelMatrix = -1;
        GLint viewMatrix = -1;
        GLint projectionMatrix = -1;
        GLint intensity = -1;
        /// Not looked up at link: two-pass filters write the steps of their two stages here.
        GLint verticalPassTexelWidthOffsetUniform = -1;
        GLint verticalPassTexelHeightOffsetUniform = -1;
        GLint horizontalPassTexelWidthOffsetUniform = -1;
        GLint horizontalPassTexelHeightOffsetUniform = -1;
    };

    /// Compiles, links and looks the locations up; none when linking fails (the logs say why).
    static std::shared_ptr<QNTVBGLProgram> create(const std::optional<QString>& vertexShader,
                                                  const std::optional<QString>& fragmentShader);
    /// The same from two files read as UTF-8; a missing file gives no text.
    static std::shared_ptr<QNTVBGLProgram> createFromFiles(const QString& vertexPath, const QString& fragmentPath);
    ~QNTVBGLProgram();
    QNTVBGLProgram(const QNTVBGLProgram&) = delete;
    QNTVBGLProgram& operator=(const QNTVBGLProgram&) = delete;

    GLuint program() const { return program_; }
    bool initialized() const { return initialized_; }
    Attributes& attribute() { return attribute_; }
    Uniforms& uniform() { return uniform_; }
    const QStringList& attributes() const { return attributes_; }
    /// The locations of the samplers read only at the quad's own texture coordinate, passed on unchanged from the
    /// vertex shader to a quad drawn as given: a texture the size of the target is then read at its pixels'
    /// centres, where nearest sampling gives what linear sampling gives, for less work.
    const std::vector<GLint>& samplersReadAtTheirCoordinate() const { return exactSamplers_; }
    /// The locations of the other samplers.
    const std::vector<GLint>& samplersReadElsewhere() const { return otherSamplers_; }
    /// The reading of the shader texts behind it: whether `sampler` is read only at the varying that the vertex
    /// shader copies from the texture coordinate attribute, in a vertex shader that places the quad as given.
    static bool samplesAtItsCoordinate(const QString& vertexShader, const QString& fragmentShader,
                                       const QString& sampler);

    /// A plain uniform of the program (a sampler is not one), an element of an array each on its own.
    struct PlainUniform {
        QString name;
        GLenum type = 0;
        GLint location = -1;
    };
    /// Where the program reads its first texture only at the quad's own coordinate (any other texture anywhere, each
    /// sampler named for its slot) and writes one colour, its fragment stage rewritten to join others in one
    /// program: its own names end in `kStageMark`, which the joined program replaces with the stage's number; it
    /// reads `fused_input` and the coordinate `fused_coordinate`, and writes `fused_output`, each also ending in the
    /// mark. None where the stage cannot be joined.
    const std::optional<QString>& joinableStage() const { return joinableStage_; }
    /// The program's plain uniforms, known for a joinable stage only.
    const std::vector<PlainUniform>& plainUniforms() const { return plainUniforms_; }
    /// The slots past the first that a joinable stage reads (sampler "tex2" for slot 1, and so on), each kept as
    /// "texN" with the stage's mark in the stage's text; the filter binds its own texture of the slot to it.
    const std::vector<int>& joinedSlots() const { return joinedSlots_; }
    static constexpr QChar kStageMark = QChar(0x01);
    /// The rewriting behind `joinableStage`, from the two shader texts.
    static std::optional<QString> joinableStage(const QString& vertexShader, const QString& fragmentShader);

    void addAttribute(const QString& name);
    int attributeIndex(const QString& name) const { return static_cast<int>(attributes_.indexOf(name)); }
    GLint getAttributeIndex(const char* name) const { return glGetAttribLocation(program_, name); }
    GLint uniformIndex(const char* name) const { return glGetUniformLocation(program_, name); }
    void use() const { glUseProgram(program_); }
    void validate() const;

    std::optional<QString> vertexShaderLog() const;
    std::optional<QString> fragmentShaderLog() const;
    std::optional<QString> programLog() const;

private:
    QNTVBGLProgram() = default;
    bool compileShader(GLuint& shader, GLenum type, const std::optional<QString>& text);
    bool link();

    GLuint program_ = 0;
    GLuint vertShader_ = 0;
    GLuint fragShader_ = 0;
    QStringList attributes_;
    Attributes attribute_;
    Uniforms uniform_;
    std::vector<GLint> exactSamplers_;
    std::vector<GLint> otherSamplers_;
    std::optional<QString> joinableStage_;
    std::vector<PlainUniform> plainUniforms_;
    std::vector<int> joinedSlots_;
    bool initialized_ = false;
};
