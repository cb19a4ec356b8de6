#include "video_engine/filters/QNTJoinedPasses.h"

#include "video_engine/gl/QNTVBGPUContext.h"

#include <GLES3/gl31.h>
#include <QRegularExpression>

namespace {

/// How many numbers a value of the type holds, and whether they are integers; 0 for a type not copied.
std::pair<int, bool> shapeOf(GLenum type) {
    switch (type) {
    case GL_FLOAT:
        return {1, false};
    case GL_FLOAT_VEC2:
        return {2, false};
    case GL_FLOAT_VEC3:
        return {3, false};
    case GL_FLOAT_VEC4:
    case GL_FLOAT_MAT2:
        return {4, false};
    case GL_FLOAT_MAT3:
        return {9, false};
    case GL_FLOAT_MAT4:
        return {16, false};
    case GL_INT:
    case GL_BOOL:
        return {1, true};
    case GL_INT_VEC2:
    case GL_BOOL_VEC2:
        return {2, true};
    case GL_INT_VEC3:
    case GL_BOOL_VEC3:
        return {3, true};
    case GL_INT_VEC4:
    case GL_BOOL_VEC4:
        return {4, true};
    default:
        return {0, false};
    }
}

QString markedFor(QString text, std::size_t stage) {
    return text.replace(QNTVBGLProgram::kStageMark, QString::number(stage));
}

/// The joined program's name for a stage's sampler of `slot`: the run's picture for the first stage's slot 0.
QString samplerName(std::size_t stage, int slot) {
    return stage == 0 && slot == 0 ? QStringLiteral("tex1") : QStringLiteral("tex%1_s%2").arg(slot + 1).arg(stage);
}

QRegularExpression declarationOf(const QString& sampler) {
    return QRegularExpression(QStringLiteral(R"(\buniform\s+((?:(?:highp|mediump|lowp)\s+)?)sampler2D\s+%1\s*;)")
                                  .arg(QRegularExpression::escape(sampler)));
}

/// The precision a stage's text gives a sampler it declares, empty for the default; none where it is not declared.
std::optional<QString> precisionOf(const QString& text, const QString& sampler) {
    const QRegularExpressionMatch match = declarationOf(sampler).match(text);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).trimmed();
}

} // namespace

QString QNTJoinedProgram::vertexShader() {
    return QStringLiteral("attribute vec4 position; attribute vec4 inputTextureCoordinate; varying highp vec2 "
                          "fused_coordinate; void main() { gl_Position = position; fused_coordinate = "
                          "inputTextureCoordinate.xy; }");
}

QString QNTJoinedProgram::fragmentShader(const std::vector<QString>& stages, const Sharing& sharing) {
    QString text = QStringLiteral("precision highp float;\nvarying highp vec2 fused_coordinate;\nuniform sampler2D "
                                  "tex1;\n");
    QString body = QStringLiteral("void main() {\n");
    std::vector<QString> marked;
    for (std::size_t i = 0; i < stages.size(); ++i)
        marked.push_back(markedFor(stages[i], i));
    for (const SharedSampler& shared : sharing) {
        if (shared.stage >= stages.size() || shared.readsStage > shared.stage ||
            (shared.readsStage == shared.stage && shared.readsSlot >= shared.slot) || shared.slot < 1)
            continue;
        const QString name = samplerName(shared.stage, shared.slot);
        const QString read = samplerName(shared.readsStage, shared.readsSlot);
        const std::optional<QString> precision = precisionOf(marked[shared.stage], name);
        const std::optional<QString> readPrecision =
            shared.readsStage == 0 && shared.readsSlot == 0 ? QString() : precisionOf(marked[shared.readsStage], read);
        // Read alike, the two give the same colours wherever they are read.
        if (!precision || !readPrecision || *precision != *readPrecision)
            continue;
        marked[shared.stage].remove(declarationOf(name));
        marked[shared.stage].replace(QRegularExpression(QStringLiteral(R"(\b%1\b)").arg(name)), read);
    }
    for (std::size_t i = 0; i < stages.size(); ++i) {
        text += QStringLiteral("highp vec4 fused_input%1;\nhighp vec4 fused_output%1;\n").arg(i);
        // Each stage starts from the same default precision that it would have on its own.
        text += QStringLiteral("precision highp float;\n") + marked[i] + '\n';
        body += i == 0 ? QStringLiteral("    fused_input0 = texture2D(tex1, fused_coordinate);\n")
                       : QStringLiteral("    fused_input%1 = floor(clamp(fused_output%2, 0.0, 1.0) * 255.0 + 0.5) / "
                                        "255.0;\n")
                             .arg(i)
                             .arg(i - 1);
        body += QStringLiteral("    main_s%1();\n").arg(i);
    }
    body += QStringLiteral("    gl_FragColor = fused_output%1;\n}\n").arg(stages.size() - 1);
    return text + body;
}

std::unique_ptr<QNTJoinedProgram> QNTJoinedProgram::join(const std::vector<std::shared_ptr<QNTVBGLProgram>>& stages,
                                                         const Sharing& sharing) {
    std::vector<QString> texts;
    std::size_t units = 1;
    for (const auto& stage : stages) {
        if (!stage || !stage->joinableStage())
            return nullptr;
        texts.push_back(*stage->joinableStage());
        units += stage->joinedSlots().size();
    }
    auto joined = std::make_unique<QNTJoinedProgram>();
    joined->stages_ = stages;
    joined->sharing_ = sharing;
    // Kept without a program, so that the run is not tried again on every frame.
    if (units > static_cast<std::size_t>(QNTVBGPUContext::maximumTextureUnitsForThisDevice()))
        return joined;
    joined->program_ = QNTVBGPUContext::sharedImageProcessingContext().programForVertexShaderString(
        vertexShader(), fragmentShader(texts, sharing));
    if (!joined->program_)
        return joined;
    for (std::size_t i = 0; i < stages.size(); ++i) {
        std::vector<GLint>& locations = joined->locations_.emplace_back();
        for (const QNTVBGLProgram::PlainUniform& uniform : stages[i]->plainUniforms()) {
            // "name" becomes "name_sI", and an element "name[k]" becomes "name_sI[k]".
            QString named = uniform.name;
            const qsizetype bracket = named.indexOf('[');
            named.insert(bracket < 0 ? named.size() : bracket, QStringLiteral("_s%1").arg(i));
            locations.push_back(joined->program_->uniformIndex(named.toLatin1().constData()));
        }
    }
    int unit = 1;
    for (std::size_t i = 0; i < stages.size(); ++i) {
        std::vector<StageSampler>& samplers = joined->samplers_.emplace_back();
        for (const int slot : stages[i]->joinedSlots()) {
            const QString named = QStringLiteral("tex%1_s%2").arg(slot + 1).arg(i);
            samplers.push_back({slot, joined->program_->uniformIndex(named.toLatin1().constData()), unit++});
        }
    }
    return joined;
}

void QNTJoinedProgram::copyValuesOfStage(std::size_t stage) {
    if (!program_ || stage >= stages_.size())
        return;
    const auto& uniforms = stages_[stage]->plainUniforms();
    const GLuint from = stages_[stage]->program();
    for (std::size_t i = 0; i < uniforms.size(); ++i) {
        const GLint to = locations_[stage][i];
        const auto [count, integers] = shapeOf(uniforms[i].type);
        if (to < 0 || uniforms[i].location < 0 || count == 0)
            continue;
        if (integers) {
            GLint values[4] = {};
            glGetUniformiv(from, uniforms[i].location, values);
            switch (count) {
            case 1:
                glUniform1iv(to, 1, values);
                break;
            case 2:
                glUniform2iv(to, 1, values);
                break;
            case 3:
                glUniform3iv(to, 1, values);
                break;
            default:
                glUniform4iv(to, 1, values);
            }
            continue;
        }
        GLfloat values[16] = {};
        glGetUniformfv(from, uniforms[i].location, values);
        switch (uniforms[i].type) {
        case GL_FLOAT:
            glUniform1fv(to, 1, values);
            break;
        case GL_FLOAT_VEC2:
            glUniform2fv(to, 1, values);
            break;
        case GL_FLOAT_VEC3:
            glUniform3fv(to, 1, values);
            break;
        case GL_FLOAT_VEC4:
            glUniform4fv(to, 1, values);
            break;
        case GL_FLOAT_MAT2:
            glUniformMatrix2fv(to, 1, GL_FALSE, values);
            break;
        case GL_FLOAT_MAT3:
            glUniformMatrix3fv(to, 1, GL_FALSE, values);
            break;
        default:
            glUniformMatrix4fv(to, 1, GL_FALSE, values);
        }
    }
}
