/*
 * Builds 4x4 transforms in place and turns lists of comma-separated instruction texts into one
 * matrix. Each operation takes effect as its own matrix multiplied in front of the current one,
 * either by changing rows directly or by filling a second matrix and multiplying. The text parser
 * starts from identity and runs these operations in list order, and the result can then be applied
 * to a 2D point. Projections given unusable ranges leave the matrix as it was.
 */
#include "video_engine/filters/Matrix4.h"

#include "video_engine/gl/ShaderPattern.h"

#include <cmath>

namespace {

constexpr float kPi = 3.1415927F;

void multiplyInFront(Matrix4& matrix, const Matrix4& operation) {
    matrix4Multiply(matrix, operation, matrix);
}

/// A leading number, 0 when there is none.
float leadingNumber(const QString& text) {
    // The match is cut out first because toFloat rejects a text with anything after the number:
    // "12px" gives 12 this way, not 0.
    static const ShaderPattern number(QStringLiteral(R"(^\s*[-+]?(\d+\.?\d*|\.\d+)([eE][-+]?\d+)?)"));
    const auto match = number.match(text);
    return match.hasMatch() ? match.captured(0).trimmed().toFloat() : 0.0F;
}

} // namespace

void matrix4Identity(Matrix4& matrix) {
    matrix.m = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

void matrix4Scale(Matrix4& matrix, float x, float y, float z) {
    for (int c = 0; c < 4; ++c) {
        matrix.at(0, c) *= x;
        matrix.at(1, c) *= y;
        matrix.at(2, c) *= z;
    }
}

void matrix4Translate(Matrix4& matrix, float x, float y, float z) {
    // Row 3 is built from rows 0 to 2, so earlier operations act on the offset: after a scale of 2
    // in x, a translation of 1 adds 2.
    for (int c = 0; c < 4; ++c)
        matrix.at(3, c) += x * matrix.at(0, c) + y * matrix.at(1, c) + z * matrix.at(2, c);
}

void matrix4Rotate(Matrix4& matrix, float angle, float x, float y, float z) {
    const float length = std::sqrt(x * x + y * y + z * z);
    if (length <= 0)
        return;
    // The formula below holds only for an axis of unit length.
    x /= length;
    y /= length;
    z /= length;
    const float s = std::sin(angle * kPi / 180.0F), c = std::cos(angle * kPi / 180.0F), k = 1 - c;
    Matrix4 r;
    // With 90 degrees about z, c is 0 and s is 1, so row 0 is (0, -1, 0) and the point (1, 0) goes
    // to (0, -1).
    r.m = {c + k * x * x,
           k * x * y - s * z,
           k * x * z + s * y,
           0, //
           k * x * y + s * z,
           c + k * y * y,
           k * y * z - s * x,
           0, //
           k * x * z - s * y,
           k * y * z + s * x,
           c + k * z * z,
           0, //
           0,
           0,
           0,
           1};
    multiplyInFront(matrix, r);
}

void matrix4Multiply(Matrix4& result, const Matrix4& a, const Matrix4& b) {
    // Filled apart from the result, since multiplyInFront passes the same matrix as operand and
    // result.
    Matrix4 product;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            float sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += a.at(i, k) * b.at(k, j);
            product.at(i, j) = sum;
        }
    }
    result = product;
}

void matrix4Frustum(Matrix4& matrix, float left, float right, float bottom, float top, float near, float far) {
    const float width = right - left, height = top - bottom, depth = far - near;
    if (depth <= 0 || height <= 0 || width <= 0 || near <= 0 || far <= 0)
        return;
    Matrix4 f;
    f.at(0, 0) = 2 * near / width;
    f.at(1, 1) = 2 * near / height;
    f.at(2, 0) = (right + left) / width;
    f.at(2, 1) = (top + bottom) / height;
    f.at(2, 2) = -(near + far) / depth;
    // Makes w the negated z; at(3, 3) stays 0 from the zeroed matrix.
    f.at(2, 3) = -1;
    f.at(3, 2) = -2 * near * far / depth;
    multiplyInFront(matrix, f);
}

void matrix4Perspective(Matrix4& matrix, float fieldOfView, float aspect, float near, float far) {
    // Dividing by 360 gives half the angle: 90 degrees gives tan(45) = 1, so height equals near.
    const float height = std::tan(fieldOfView / 360.0F * kPi) * near;
    const float width = height * aspect;
    matrix4Frustum(matrix, -width, width, -height, height, near, far);
}

void matrix4Ortho(Matrix4& matrix, float left, float right, float bottom, float top, float near, float far) {
    const float width = right - left, height = top - bottom, depth = far - near;
    // Only empty ranges are refused; a reversed one passes and flips its axis.
    if (width == 0 || height == 0 || depth == 0)
        return;
    Matrix4 o;
    o.at(0, 0) = 2 / width;
    o.at(1, 1) = 2 / height;
    o.at(2, 2) = -2 / depth;
    o.at(3, 0) = -(right + left) / width;
    o.at(3, 1) = -(top + bottom) / height;
    o.at(3, 2) = -(near + far) / depth;
    o.at(3, 3) = 1;
    multiplyInFront(matrix, o);
}

void matrix4Transpose(Matrix4& matrix) {
    for (int r = 0; r < 4; ++r) {
        // Starting past the diagonal swaps each pair once; a full loop would swap them back.
        for (int c = r + 1; c < 4; ++c)
            std::swap(matrix.at(r, c), matrix.at(c, r));
    }
}

Matrix4 matrixFromInstructions(const QStringList& instructions) {
    Matrix4 matrix;
    matrix4Identity(matrix);
    for (const QString& text : instructions) {
        const QStringList parts = text.split(QLatin1Char(','));
        // Index 0 is the operation's name. The fallback covers only absent parts: "scale,2" keeps
        // y at 1, but "scale,2,," reads the empty y as 0.
        const auto part = [&](int index, float missing) {
            return index < parts.size() ? leadingNumber(parts[index]) : missing;
        };
        if (text.startsWith(QLatin1String("scale")))
            matrix4Scale(matrix, part(1, 1), part(2, 1), part(3, 1));
        else if (text.startsWith(QLatin1String("translate")))
            matrix4Translate(matrix, 2 * part(1, 0), 2 * part(2, 0), 2 * part(3, 0));
        else if (text.startsWith(QLatin1String("rotate")))
            matrix4Rotate(matrix, part(1, 0), part(2, 0), part(3, 0), part(4, 0));
        else if (text.startsWith(QLatin1String("frustum")))
            matrix4Frustum(matrix, part(1, 0), part(2, 0), part(3, 0), part(4, 0), part(5, 0), part(6, 0));
        else if (text.startsWith(QLatin1String("perspective")))
            matrix4Perspective(matrix, part(1, 0), part(2, 0), part(3, 0), part(4, 0));
        else if (text.startsWith(QLatin1String("ortho")))
            matrix4Ortho(matrix, part(1, 0), part(2, 0), part(3, 0), part(4, 0), part(5, 0), part(6, 0));
    }
    return matrix;
}

std::array<float, 2> transformPoint(const Matrix4& matrix, float x, float y) {
    const float point[4] = {x, y, 0, 1};
    float out[4] = {};
    for (int c = 0; c < 4; ++c) {
        for (int k = 0; k < 4; ++k)
            out[c] += point[k] * matrix.at(k, c);
    }
    // Needs a nonzero w. A frustum alone gives 0 here as z is 0; following it with
    // "translate,0,0,-1" makes z -2 and w 2.
    return {out[0] / out[3], out[1] / out[3]};
}
