#pragma once
// Engine graphics: points, rectangles, colours and matrices, the plain values every drawing call takes.

#include <cmath>

// Degrees at every drawing interface, turned into radians just before the trigonometry.
constexpr float DegToRad = 0.017453292f;

struct PointF {
    float x = 0.0f;
    float y = 0.0f;
    PointF() = default;
    PointF(float x_, float y_) : x(x_), y(y_) {}
    PointF operator+(const PointF& other) const { return PointF(x + other.x, y + other.y); }
};

// Two opposite corners, in no particular order: sizes are absolute differences.
struct RectF {
    float x1 = 0.0f;
    float y1 = 0.0f;
    float x2 = 0.0f;
    float y2 = 0.0f;
    RectF() = default;
    RectF(float width, float height) : x2(width), y2(height) {}
    RectF(float x1_, float y1_, float x2_, float y2_) : x1(x1_), y1(y1_), x2(x2_), y2(y2_) {}
    float GetWidth() const { return std::fabs(x1 - x2); }
    float GetHeight() const { return std::fabs(y1 - y2); }
    PointF GetCenter() const { return PointF((x1 + x2) * 0.5f, (y1 + y2) * 0.5f); }
    PointF LeftMiddle() const { return PointF(x1, (y1 + y2) * 0.5f); }
};

// Whole pixels (or texels) x1 <= x < x2, y1 <= y < y2; empty when either side is not positive.
struct PixelRect {
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
    bool IsEmpty() const { return x2 <= x1 || y2 <= y1; }
};

// The point on the rectangle or its edges, whichever corner comes first.
bool Inside(const RectF& rect, PointF point);
inline bool Inside(const RectF& rect, float x, float y) {
    return Inside(rect, PointF(x, y));
}
// The same rectangle moved by the offset.
RectF Shifted(const RectF& rect, PointF by);

struct ColorF {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;
    ColorF() = default;
    ColorF(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
};

extern const ColorF WhiteColor;

// Column-major, as the fixed-function matrix stack loads it: row i, column j at 4j + i.
struct Matrix4 {
    float m[16] = {};
    Matrix4& Multiply(const Matrix4& other);
};

extern const Matrix4 IdentityMatrix;

void SinCos(float angle, float& sine, float& cosine);
