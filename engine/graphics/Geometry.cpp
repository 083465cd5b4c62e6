/*
 * Plain arithmetic on values passed in: rectangle tests and shifts, a 4 x 4 matrix product and a
 * sine and cosine pair, with the shared white colour and identity matrix beside them.
 */
#include "engine/graphics/Geometry.h"

#include <algorithm>

const ColorF WhiteColor(1.0f, 1.0f, 1.0f, 1.0f);

bool Inside(const RectF& rect, PointF point) {
    return point.x >= std::min(rect.x1, rect.x2) && point.x <= std::max(rect.x1, rect.x2) &&
           point.y >= std::min(rect.y1, rect.y2) && point.y <= std::max(rect.y1, rect.y2);
}

RectF Shifted(const RectF& rect, PointF by) {
    return RectF(rect.x1 + by.x, rect.y1 + by.y, rect.x2 + by.x, rect.y2 + by.y);
}

const Matrix4 IdentityMatrix = [] {
    Matrix4 identity;
    // Row i, column i sits at 4i + i, so the ones land at 0, 5, 10 and 15.
    for (int i = 0; i < 4; ++i) identity.m[i * 5] = 1.0f;
    return identity;
}();

// Stores this x other, so on column vectors other's transform acts first.
Matrix4& Matrix4::Multiply(const Matrix4& other) {
    // Both inputs are copied first so that a.Multiply(a) squares a.
    const Matrix4 left = *this;
    const Matrix4 right = other;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += left.m[4 * k + i] * right.m[4 * j + k];
            m[4 * j + i] = sum;
        }
    }
    return *this;
}

void SinCos(float angle, float& sine, float& cosine) {
    sine = std::sin(angle);
    cosine = std::cos(angle);
}
