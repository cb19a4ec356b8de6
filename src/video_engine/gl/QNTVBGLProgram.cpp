/*
 * Compiles and links a pair of shader texts into a GL program, looks up the locations the engine
 * uses, and reads the texts to learn how the program samples its textures. `create` drives it all:
 * compile, attach, bind attribute names, link, then the lookups, which need a linked program. The
 * text analysis works on patterns and word pieces instead of a GLSL parser, so it accepts a few
 * plain forms and gives up on the rest. Its results are the two sampler lists and, where the
 * fragment stage qualifies, a rewritten stage with the uniforms and slots that go with it.
 */
#include "video_engine/gl/QNTVBGLProgram.h"

#include "video_engine/gl/EngineLog.h"
#include "video_engine/gl/QNTVBGPUContext.h"
#include "video_engine/gl/ShaderPattern.h"

#include <QFile>

namespace {

// The shader and program queries have the same signatures, so one helper serves both.
std::optional<QString> logOf(GLuint object, void (*lengthQuery)(GLuint, GLenum, GLint*),
                             void (*logQuery)(GLuint, GLsizei, GLsizei*, GLchar*)) {
    GLint length = 0;
    lengthQuery(object, GL_INFO_LOG_LENGTH, &length);
    if (length < 1)
        return std::nullopt;
    // The length GL reports counts the closing null. The second query overwrites `length` with the
    // count of characters written without it, and the cut then drops the null from the text.
    QByteArray log(length, '\0');
    logQuery(object, length, &length, log.data());
    log.truncate(length);
    return QString::fromUtf8(log);
}

std::optional<QString> readText(const QString& path) {
    QFile file(path);
    // A file that cannot be opened gives no text at all, which `compileShader` reports, whereas an
    // empty file gives an empty text that goes to the compiler.
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return QString::fromUtf8(file.readAll());
}

/// The shader text without comments, for reading its statements.
QString withoutComments(QString text) {
    // The dot matches line ends so that a block comment may span lines, and the lazy repeat stops
    // at its first end mark. A line comment stops before its newline, which stays and keeps the
    // words around it apart.
    static const ShaderPattern comments(QStringLiteral(R"(//[^\n]*|/\*.*?\*/)"),
                                        ShaderPattern::Option::DotMatchesEverything);
    return comments.removeFrom(text);
}

/// The varying that the vertex shader sets, and only from the texture coordinate attribute as it is, in a shader
/// that also puts the position where it was given; none otherwise.
std::optional<QString> copiedCoordinate(const QString& vertexShader) {
    const QString text = withoutComments(vertexShader);
    // The whole statement has to match: a position multiplied by a matrix, or built by a
    // constructor, does not count as placed as given.
    static const ShaderPattern placed(QStringLiteral(R"((?:^|[;{}\s])gl_Position\s*=\s*position\s*;)"));
    if (!placed.isIn(text))
        return std::nullopt;
    static const ShaderPattern copy(QStringLiteral(
        R"((?:^|[;{}\s])(\w+)\s*=\s*(?:inputTextureCoordinate|inputTexrtureCoordinate)(?:\.xy|\.st)?\s*;)"));
    // For `uv = inputTextureCoordinate.xy;` the capture is `uv`. Only the first such copy is
    // taken.
    const ShaderPattern::Match match = copy.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const QString varying = match.captured(1);
    // Set once, there and nowhere else.
    const ShaderPattern assigned(QStringLiteral(R"(\b%1\s*(?:[-+*/]?=(?!=)|\.))").arg(varying));
    // The pattern counts plain and compound assignments and also any access to a component, so the
    // copy itself must be the single hit. With `uv.x += 0.1;` after the copy the count is 2 and
    // the shader is turned down. A comparison with `==` is not counted.
    if (assigned.countIn(text) != 1)
        return std::nullopt;
    return varying;
}

/// The words of GLSL that name no declaration of the shader's own.
bool isReservedWord(const QString& word) {
    // Without this list a type could pass for a declared name: in `precision highp float;` the
    // word `float` follows a word and comes before a semicolon, just as a variable would, and
    // would be renamed.
    static const QStringList words = {
        "void",      "bool",        "int",   "float",   "vec2",    "vec3",      "vec4",      "bvec2",
        "bvec3",     "bvec4",       "ivec2", "ivec3",   "ivec4",   "mat2",      "mat3",      "mat4",
        "sampler2D", "samplerCube", "const", "uniform", "varying", "attribute", "precision", "highp",
        "mediump",   "lowp",        "in",    "out",     "inout",   "invariant", "return",    "if",
        "else",      "for",         "while", "do",      "break",   "continue",  "true",      "false"};
    return words.contains(word) || word.startsWith(QLatin1String("gl_"));
}

/// A shader text cut into words (names and keywords), numbers with what follows a dot, and single other characters;
/// white space goes with the piece before it, so that joining the pieces gives the text back.
QStringList pieces(const QString& text) {
    // `uv.x * 2.0` is cut into `uv`, `.x `, `* ` and `2.0`. As a component stays joined to its
    // dot, it can never be mistaken for a global of the same name, such as a uniform `x`.
    static const ShaderPattern piece(QStringLiteral(R"(([A-Za-z_]\w*|[0-9.][\w.]*|\S)(\s*))"));
    QStringList out;
    static const ShaderPattern visible(QStringLiteral(R"(\S)"));
    // White space at the very start has no piece before it to go with, so it becomes a piece of
    // its own.
    const qsizetype leading = visible.indexIn(text);
    if (leading > 0)
        out.append(text.left(leading));
    for (const ShaderPattern::Match& match : piece.matches(text))
        out.append(match.captured(0));
    return out;
}

/// Calls `visit(name, size, type)` for each uniform the linked program keeps.
template <typename Visit>
void forEachActiveUniform(GLuint program, Visit visit) {
    GLint count = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i) {
        GLchar buffer[256];
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        // An array is listed once, under the name of its first element, with `size` as its number
        // of elements; a plain uniform has size 1.
        glGetActiveUniform(program, static_cast<GLuint>(i), sizeof buffer, &length, &size, &type, buffer);
        visit(QString::fromLatin1(buffer, length), size, type);
    }
}

} // namespace

// Works in two halves: first it turns down every stage whose form it does not know, then it
// renames the words of the accepted one. The checks let the rewriting be plain text replacement,
// so loosening one means looking at the replacements too.
std::optional<QString> QNTVBGLProgram::joinableStage(const QString& vertexShader, const QString& fragmentShader) {
    const std::optional<QString> coordinate = copiedCoordinate(vertexShader);
    if (!coordinate)
        return std::nullopt;
    QString text = withoutComments(fragmentShader);
    // Directives, structures, a discarded pixel or several colours out: drawn as a pass of its own.
    static const ShaderPattern unsupported(
        QStringLiteral(R"(#|\bstruct\b|\bdiscard\b|\bgl_FragData\b|\bgl_LastFragData\b|\bfused_\w*)"));
    static const ShaderPattern colourOut(QStringLiteral(R"(\bgl_FragColor\b)"));
    // Names starting with `fused_` are refused as well, because the rewriting brings in words of
    // that form and must not meet the shader's own.
    if (unsupported.isIn(text) || !colourOut.isIn(text))
        return std::nullopt;
    static const ShaderPattern varyings(QStringLiteral(R"(\bvarying\b)"));
    static const ShaderPattern samplers(QStringLiteral(R"(\bsampler\w*\b)"));
    static const ShaderPattern sampler(
        QStringLiteral(R"(\buniform\s+(?:(?:highp|mediump|lowp)\s+)?sampler2D\s+(\w+)\s*;)"));
    QStringList declaredSamplers;
    for (const ShaderPattern::Match& match : sampler.matches(text))
        declaredSamplers.append(match.captured(1));
    // Each word that starts with `sampler` must belong to a plain `uniform sampler2D` declaration.
    // An array, a cube sampler, a sampler passed to a function or two names in one declaration
    // raises the count above the list and ends the attempt.
    if (varyings.countIn(text) != 1 || declaredSamplers.isEmpty() || samplers.countIn(text) != declaredSamplers.size())
        return std::nullopt;
    // The picture that the stage before draws is the first slot's; further samplers must name the slots they are
    // bound to ("tex2" to "tex8"), and may be read anywhere, as they hold textures of their own.
    QString picture = declaredSamplers.front();
    // A lone sampler may have any name. With several, `tex1` and `tex2` pass, while
    // `inputImageTexture` and `mask` do not, since `mask` tells no slot.
    if (declaredSamplers.size() > 1) {
        picture = declaredSamplers.contains(QLatin1String("tex1")) ? QStringLiteral("tex1")
                                                                   : QStringLiteral("inputImageTexture");
        static const ShaderPattern slotName(QStringLiteral(R"(^tex[2-8]$)"));
        for (const QString& other : declaredSamplers) {
            if (other != picture && !slotName.match(other).hasMatch())
                return std::nullopt;
        }
        // Catches a set such as `tex2` and `tex3`: both pass the loop as slot names, yet neither
        // is the first slot's picture.
        if (!declaredSamplers.contains(picture))
            return std::nullopt;
    }
    const ShaderPattern varying(QStringLiteral(R"(\bvarying\s+(?:(?:highp|mediump|lowp)\s+)?vec2\s+%1\s*;)")
                                    .arg(ShaderPattern::escape(*coordinate)));
    const ShaderPattern pictureDeclaration(
        QStringLiteral(R"(\buniform\s+(?:(?:highp|mediump|lowp)\s+)?sampler2D\s+%1\s*;)")
            .arg(ShaderPattern::escape(picture)));
    // The only varying has to be the very one the vertex shader copies, as a `vec2`, and the
    // picture may be read nowhere else than there.
    if (!varying.isIn(text) || !samplesAtItsCoordinate(vertexShader, fragmentShader, picture))
        return std::nullopt;
    const ShaderPattern read(QStringLiteral(R"(\btexture(?:2D)?\s*\(\s*%1\s*,\s*%2\s*\))")
                                 .arg(ShaderPattern::escape(picture), ShaderPattern::escape(*coordinate)));
    // Both declarations go, since the joined stage gets its picture as a value. The check above
    // proved that the picture is named only in its declaration and in these reads, so its name is
    // gone from the text afterwards.
    varying.removeFrom(text);
    pictureDeclaration.removeFrom(text);
    read.replaceIn(text, QStringLiteral("fused_input"));

    // The names the stage declares at its outer level (its uniforms, constants, globals and functions, "main"
    // among them) take the stage's mark, so that the stages' names never meet.
    const QStringList parts = pieces(text);
    // Positions past either end give an empty word, so the first and last pieces need no special
    // case below.
    const auto word = [&parts](qsizetype i) { return i >= 0 && i < parts.size() ? parts[i].trimmed() : QString(); };
    static const ShaderPattern name(QStringLiteral(R"(^[A-Za-z_]\w*$)"));
    QStringList declared;
    int braces = 0, parentheses = 0;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString part = word(i);
        if (part == '{')
            ++braces;
        else if (part == '}')
            --braces;
        else if (part == '(')
            ++parentheses;
        else if (part == ')')
            --parentheses;
        // Only names outside all brackets count, which leaves out parameters, locals and the
        // commas between the arguments of an initialiser.
        if (braces != 0 || parentheses != 0 || !name.match(part).hasMatch() || isReservedWord(part))
            continue;
        const QString before = word(i - 1), after = word(i + 1);
        // In `uniform float a, b;` the name `a` follows a type and `b` follows a comma, and both
        // are found. In `vec4 blend(vec4 c)` only `blend` is.
        const bool afterType = name.match(before).hasMatch() || before == ',';
        const bool ends = after == '(' || after == ';' || after == ',' || after == '=' || after == '[';
        if (afterType && ends && !declared.contains(part))
            declared.append(part);
    }
    // Brackets that do not balance make the depth, and with it the list of names, unreliable.
    if (braces != 0 || parentheses != 0 || !declared.contains(QStringLiteral("main")))
        return std::nullopt;
    QString stage;
    for (const QString& part : parts) {
        const QString bare = part.trimmed();
        // What follows the word in its piece is white space, kept so that the layout of the text
        // survives.
        const QString space = part.mid(part.indexOf(bare) + bare.size());
        // The renaming goes by word alone, inside functions too. A local that shares a global's
        // name is renamed along with it, so shadowing works as before.
        if (declared.contains(bare))
            stage += bare + QStringLiteral("_s") + kStageMark + space;
        else if (bare == QLatin1String("gl_FragColor"))
            stage += QStringLiteral("fused_output") + kStageMark + space;
        else if (bare == QLatin1String("fused_input"))
            stage += QStringLiteral("fused_input") + kStageMark + space;
        else if (bare == *coordinate)
            stage += QStringLiteral("fused_coordinate") + space;
        else
            stage += part;
    }
    return stage;
}

bool QNTVBGLProgram::samplesAtItsCoordinate(const QString& vertexShader, const QString& fragmentShader,
                                            const QString& sampler) {
    const std::optional<QString> varying = copiedCoordinate(vertexShader);
    if (!varying)
        return false;
    const QString text = withoutComments(fragmentShader);
    // Whole words only, so a search for `tex1` does not hit `tex10`.
    const ShaderPattern named(QStringLiteral(R"(\b%1\b)").arg(ShaderPattern::escape(sampler)));
    const ShaderPattern declared(
        QStringLiteral(R"(\buniform\s+(?:\w+\s+)?sampler2D\s+%1\s*;)").arg(ShaderPattern::escape(sampler)));
    const ShaderPattern read(QStringLiteral(R"(\btexture(?:2D)?\s*\(\s*%1\s*,\s*%2\s*\))")
                                 .arg(ShaderPattern::escape(sampler), ShaderPattern::escape(*varying)));
    // The varying must keep its value in the fragment shader too.
    const ShaderPattern changed(
        QStringLiteral(R"(\b%1\s*(?:[-+*/]?=(?!=)|\.\w+\s*[-+*/]?=(?!=)))").arg(ShaderPattern::escape(*varying)));
    const qsizetype uses = named.countIn(text);
    const qsizetype reads = read.countIn(text);
    // Each mention of the sampler must be its one declaration or a read at the varying. A
    // declaration and two reads give 3 uses and 2 reads, which passes; a further read at `uv +
    // step` makes 4 uses and fails.
    return reads > 0 && declared.countIn(text) == 1 && uses == reads + 1 && !changed.isIn(text);
}

std::shared_ptr<QNTVBGLProgram> QNTVBGLProgram::create(const std::optional<QString>& vertexShader,
                                                       const std::optional<QString>& fragmentShader) {
    // The last holder may let go anywhere; the GL objects go on the context queue.
    std::shared_ptr<QNTVBGLProgram> made(new QNTVBGLProgram, [](QNTVBGLProgram* program) {
        // The deletion is only posted here, so the program outlives its last holder until the
        // queue gets to it.
        runAsynchronouslyOnContextQueue([program] { delete program; });
    });
    QNTVBGLProgram& p = *made;
    p.program_ = gl_objects::newProgram();
    // A failed compile does not end the work: the link below decides, and its failure prints all
    // the logs together.
    if (!p.compileShader(p.vertShader_, GL_VERTEX_SHADER, vertexShader))
        qCWarning(lcEngine, "Failed to compile vertex shader");
    if (!p.compileShader(p.fragShader_, GL_FRAGMENT_SHADER, fragmentShader))
        qCWarning(lcEngine, "Failed to compile fragment shader");
    if (p.vertShader_)
        glAttachShader(p.program_, p.vertShader_);
    if (p.fragShader_)
        glAttachShader(p.program_, p.fragShader_);
    // Names are bound to locations before the link because a binding takes effect only when the
    // program is linked.
    p.addAttribute(QStringLiteral("position"));
    p.addAttribute(QStringLiteral("inputTextureCoordinate"));
    if (!p.link()) {
        qCWarning(lcEngine) << "Program link log:" << p.programLog().value_or(QString());
        qCWarning(lcEngine) << "Fragment shader compile log:" << p.fragmentShaderLog().value_or(QString());
        qCWarning(lcEngine) << "Vertex shader compile log:" << p.vertexShaderLog().value_or(QString());
        // Dropping `made` here sends the half-built program through the same deleter, which frees
        // its shaders as well.
        return nullptr;
    }
    p.attribute_.position = p.getAttributeIndex("position");
    p.attribute_.texCoord = p.getAttributeIndex("inputTextureCoordinate");
    // That spelling was not bound before the link, so its location is whatever the linker chose.
    // Callers have to use the looked-up value and not assume 1.
    if (p.attribute_.texCoord == -1) // effect files of old spell it so
        p.attribute_.texCoord = p.getAttributeIndex("inputTexrtureCoordinate");
    for (int i = 0; i < 8; ++i)
        p.uniform_.texture[i] = p.uniformIndex(QStringLiteral("tex%1").arg(i + 1).toLatin1().constData());
    // Shaders that name their first sampler so are reached through the common binding of slot 0.
    if (p.uniform_.texture[0] == -1)
        p.uniform_.texture[0] = p.uniformIndex("inputImageTexture");
    if (vertexShader && fragmentShader) {
        forEachActiveUniform(p.program_, [&](const QString& name, GLint size, GLenum type) {
            if (type != GL_SAMPLER_2D && type != GL_SAMPLER_CUBE)
                return;
            // An array of samplers never counts as exact, since the text check knows single
            // samplers only.
            const bool exact =
                type == GL_SAMPLER_2D && size == 1 && samplesAtItsCoordinate(*vertexShader, *fragmentShader, name);
            (exact ? p.exactSamplers_ : p.otherSamplers_).push_back(p.uniformIndex(name.toLatin1().constData()));
        });
    }
    if (vertexShader && fragmentShader)
        p.joinableStage_ = joinableStage(*vertexShader, *fragmentShader);
    if (p.joinableStage_) {
        // Slot 0 is left out, as its reads have become `fused_input`. Slot 1 is present when the
        // stage holds `tex2_s` followed by the mark.
        for (int slot = 1; slot < 8; ++slot) {
            if (p.joinableStage_->contains(QStringLiteral("tex%1_s").arg(slot + 1) + kStageMark))
                p.joinedSlots_.push_back(slot);
        }
        forEachActiveUniform(p.program_, [&](const QString& name, GLint size, GLenum type) {
            if (type == GL_SAMPLER_2D || type == GL_SAMPLER_CUBE)
                return;
            QString base = name;
            const bool array = base.endsWith(QLatin1String("[0]"));
            if (array)
                base.chop(3);
            // A uniform `w[0]` of size 3 is stored as `w[0]`, `w[1]` and `w[2]`, each with its own
            // location.
            for (GLint element = 0; element < size; ++element) {
                const QString named = array ? QStringLiteral("%1[%2]").arg(base).arg(element) : base;
                p.plainUniforms_.push_back({named, type, p.uniformIndex(named.toLatin1().constData())});
            }
        });
    }
    // A name the program lacks gives -1, and GL ignores a uniform set at that location.
    p.uniform_.timeStamp = p.uniformIndex("t");
    p.uniform_.startTime = p.uniformIndex("s");
    p.uniform_.endTime = p.uniformIndex("e");
    p.uniform_.progress = p.uniformIndex("p");
    p.uniform_.sourceCount = p.uniformIndex("sourceCount");
    p.uniform_.modelMatrix = p.uniformIndex("modelMatrix");
    p.uniform_.viewMatrix = p.uniformIndex("viewMatrix");
    p.uniform_.projectionMatrix = p.uniformIndex("projectionMatrix");
    p.uniform_.intensity = p.uniformIndex("intensity");
    return made;
}

std::shared_ptr<QNTVBGLProgram> QNTVBGLProgram::createFromFiles(const QString& vertexPath,
                                                                const QString& fragmentPath) {
    return create(readText(vertexPath), readText(fragmentPath));
}

QNTVBGLProgram::~QNTVBGLProgram() {
    // Shader names are left only when the link failed or was never reached; a successful link has
    // already set them to 0.
    if (vertShader_)
        glDeleteShader(vertShader_);
    if (fragShader_)
        glDeleteShader(fragShader_);
    gl_objects::deleteProgram(program_);
}

void QNTVBGLProgram::addAttribute(const QString& name) {
    if (attributes_.contains(name))
        return;
    attributes_.append(name);
    // The place in the list is the location: `position` gets 0 and `inputTextureCoordinate` gets
    // 1. The order of the calls therefore matters, and a name added after the link has no effect
    // until another one.
    glBindAttribLocation(program_, static_cast<GLuint>(attributes_.size() - 1), name.toLatin1().constData());
}

bool QNTVBGLProgram::compileShader(GLuint& shader, GLenum type, const std::optional<QString>& text) {
    if (!text) {
        qCWarning(lcEngine, "Failed to load shader text");
        return false;
    }
    // The bytes need a variable of their own, as `sources` points into them until GL has copied
    // the text.
    const QByteArray source = text->toUtf8();
    const char* sources[] = {source.constData()};
    // The name is handed out before the result is known, so a shader that fails to compile can
    // still be asked for its log and is deleted later.
    shader = glCreateShader(type);
    glShaderSource(shader, 1, sources, nullptr);
    glCompileShader(shader);
    GLint status = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    if (status != GL_TRUE) {
        if (const auto log = logOf(shader, glGetShaderiv, glGetShaderInfoLog))
            qCWarning(lcEngine).noquote() << "Shader compile log:\n" + *log;
    }
    return status == GL_TRUE;
}

bool QNTVBGLProgram::link() {
    glLinkProgram(program_);
    GLint status = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &status);
    if (status == 0)
        return false;
    // GL keeps an attached shader alive until its program goes, so deleting it here only gives up
    // our name. After a failed link both stay, for their logs to be read.
    if (vertShader_) {
        glDeleteShader(vertShader_);
        vertShader_ = 0;
    }
    if (fragShader_) {
        glDeleteShader(fragShader_);
        fragShader_ = 0;
    }
    initialized_ = true;
    return true;
}

void QNTVBGLProgram::validate() const {
    // GL validates against its state at this moment, so the answer holds only for a draw with the
    // same bindings. The log is printed whatever the outcome.
    glValidateProgram(program_);
    if (const auto log = logOf(program_, glGetProgramiv, glGetProgramInfoLog))
        qCWarning(lcEngine).noquote() << "Program validate log:\n" + *log;
}

std::optional<QString> QNTVBGLProgram::vertexShaderLog() const {
    // None after a successful link, which lets the shader go.
    return vertShader_ ? logOf(vertShader_, glGetShaderiv, glGetShaderInfoLog) : std::nullopt;
}

std::optional<QString> QNTVBGLProgram::fragmentShaderLog() const {
    return fragShader_ ? logOf(fragShader_, glGetShaderiv, glGetShaderInfoLog) : std::nullopt;
}

std::optional<QString> QNTVBGLProgram::programLog() const {
    // Unlike the shader logs, this one can still be read after the link.
    return logOf(program_, glGetProgramiv, glGetProgramInfoLog);
}
