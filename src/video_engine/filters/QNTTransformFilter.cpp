/*
 * Turns instruction texts or a ready matrix into a vertex transform: the constructor finds the
 * uniform's location, and setInstructions builds and transposes a matrix that setMatrix stores and
 * sends.
 */
#include "video_engine/filters/QNTTransformFilter.h"

const QString QNTTransformFilter::kVertexShader = QStringLiteral(
    "attribute vec4 position; attribute vec4 inputTextureCoordinate; uniform mat4 transformMatrix; varying vec2 "
    "texCoord; void main() { gl_Position = position * transformMatrix; texCoord = inputTextureCoordinate.st; }");
const QString QNTTransformFilter::kFragmentShader =
    QStringLiteral("precision mediump float; uniform sampler2D tex1; varying vec2 texCoord; void main() { "
                   "gl_FragColor = texture2D(tex1, texCoord); }");

QNTTransformFilter::QNTTransformFilter(const QString& vertexShader, const QString& fragmentShader)
    : QNTFilterBase(vertexShader, fragmentShader) {
    runSynchronouslyOnContextQueue([&] {
        if (filterProgram_)
            transformMatrixLocation_ = filterProgram_->uniformIndex("transformMatrix");
    });
    matrix4Identity(matrix_);
}

void QNTTransformFilter::setMatrix(const ::Matrix4& matrix) {
    matrix_ = matrix;
    setMatrix4f(matrix_.m, transformMatrixLocation_);
}

void QNTTransformFilter::setInstructions(const QStringList& instructions) {
    ::Matrix4 matrix = matrixFromInstructions(instructions);
    // An x offset held at element 12 moves to element 3, the last of the first column the shader
    // reads, so position * transformMatrix adds the offset times w to x.
    matrix4Transpose(matrix);
    setMatrix(matrix);
}
