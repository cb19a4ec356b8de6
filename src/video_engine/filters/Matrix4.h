#pragma once

#include <QStringList>

#include <array>

/// A 4x4 float matrix stored row by row. Points are row vectors multiplied from the left (point x matrix), so a
/// translation sits in row 3, and every operation multiplies its own matrix in front of the one it changes.
struct Matrix4 {
    std::array<float, 16> m{};
    float& at(int row, int column) { return m[static_cast<std::size_t>(row) * 4 + static_cast<std::size_t>(column)]; }
    float at(int row, int column) const {
        return m[static_cast<std::size_t>(row) * 4 + static_cast<std::size_t>(column)];
    }
};

void matrix4Identity(Matrix4& matrix);
void matrix4Scale(Matrix4& matrix, float x, float y, float z);
void matrix4Translate(Matrix4& matrix, float x, float y, float z);
/// Turns by the angle (degrees) about the axis; nothing for an axis of zero length.
void matrix4Rotate(Matrix4& matrix, float angle, float x, float y, float z);
/// result = a x b; result may be a or b.
void matrix4Multiply(Matrix4& result, const Matrix4& a, const Matrix4& b);
void matrix4Frustum(Matrix4& matrix, float left, float right, float bottom, float top, float near, float far);
void matrix4Perspective(Matrix4& matrix, float fieldOfView, float aspect, float near, float far);
void matrix4Ortho(Matrix4& matrix, float left, float right, float bottom, float top, float near, float far);
void matrix4Transpose(Matrix4& matrix);

/// The matrix of a list of instruction texts such as "rotate,90,0,0,1" or "translate,0.5,0,0", applied in order
/// (so the last acts on a point first). Texts naming no operation are passed over.
Matrix4 matrixFromInstructions(const QStringList& instructions);
/// (x, y, 0, 1) x matrix, divided by w.
std::array<float, 2> transformPoint(const Matrix4& matrix, float x, float y);
