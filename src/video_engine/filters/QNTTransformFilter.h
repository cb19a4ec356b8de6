#pragma once

#include "video_engine/filters/Matrix4.h"
#include "video_engine/filters/QNTFilterBase.h"

/// Draws its input through a 4x4 matrix applied to the corners of the full-picture quad, over the background
/// colour: scaled, moved, turned or in perspective.
class QNTTransformFilter : public QNTFilterBase {
public:
    static const QString kVertexShader;
    static const QString kFragmentShader;

    QNTTransformFilter() : QNTTransformFilter(kVertexShader, kFragmentShader) {}
    QNTTransformFilter(const QString& vertexShader, const QString& fragmentShader);

    /// Uploads the matrix as stored, untransposed, to a uniform the shader reads column by column.
    void setMatrix(const ::Matrix4& matrix);
    const ::Matrix4& matrix() const { return matrix_; }
    /// Builds the matrix from instruction texts and sets it, transposed so the shader computes position x M.
    void setInstructions(const QStringList& instructions);

private:
    GLint transformMatrixLocation_ = -1;
    ::Matrix4 matrix_;
};
