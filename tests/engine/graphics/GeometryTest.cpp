#include "engine/graphics/Geometry.h"

#include <gtest/gtest.h>

TEST(Geometry, RectWithSwappedCornersHasSameSize) {
    RectF a(10, 20, 110, 70);
    RectF b(110, 70, 10, 20);
    EXPECT_FLOAT_EQ(a.GetWidth(), b.GetWidth());
    EXPECT_FLOAT_EQ(a.GetHeight(), b.GetHeight());
    EXPECT_FLOAT_EQ(a.GetCenter().x, b.GetCenter().x);
    EXPECT_FLOAT_EQ(a.GetCenter().y, b.GetCenter().y);
    EXPECT_FLOAT_EQ(b.GetWidth(), 100);
    EXPECT_FLOAT_EQ(b.LeftMiddle().y, 45);
}

TEST(Geometry, MatrixIdentityAndSquare) {
    Matrix4 a;
    for (int i = 0; i < 16; ++i) a.m[i] = static_cast<float>(i + 1);
    Matrix4 left = IdentityMatrix;
    left.Multiply(a);
    Matrix4 right = a;
    right.Multiply(IdentityMatrix);
    for (int i = 0; i < 16; ++i) {
        EXPECT_FLOAT_EQ(left.m[i], a.m[i]);
        EXPECT_FLOAT_EQ(right.m[i], a.m[i]);
    }
    // Element (0,0) of a*a, column-major: sum over k of a(0,k) * a(k,0).
    Matrix4 square = a;
    square.Multiply(square);
    float expected = 0;
    for (int k = 0; k < 4; ++k) expected += a.m[4 * k] * a.m[k];
    EXPECT_FLOAT_EQ(square.m[0], expected);
}

TEST(Geometry, SinCos) {
    float s, c;
    SinCos(0.0f, s, c);
    EXPECT_FLOAT_EQ(s, 0.0f);
    EXPECT_FLOAT_EQ(c, 1.0f);
    SinCos(90.0f * DegToRad, s, c);
    EXPECT_NEAR(s, 1.0f, 1e-6f);
    EXPECT_NEAR(c, 0.0f, 1e-6f);
}
