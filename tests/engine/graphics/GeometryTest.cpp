/*
 * Checks the rectangle, matrix and sine helpers against values worked out by hand or by a second,
 * plain implementation. The matrix tests fix two conventions: elements are stored column by
 * column, and a.Multiply(b) replaces a with a times b. Each test builds its own values, so none
 * depends on another having run.
 */
#include "engine/graphics/Geometry.h"

#include <gtest/gtest.h>

TEST(Geometry, RectWithSwappedCornersHasSameSize) {
    RectF a(10, 20, 110, 70);
    // Both rectangles span 10 to 110 and 20 to 70. Second corner minus first gives -100 for b's
    // width, so the size must come out without its sign.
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
    // With a holding 1 to 16 this is 1*1 + 5*2 + 9*3 + 13*4 = 90.
    for (int k = 0; k < 4; ++k) expected += a.m[4 * k] * a.m[k];
    EXPECT_FLOAT_EQ(square.m[0], expected);
}

// Column-major product written out, for comparing every element.
Matrix4 Product(const Matrix4& a, const Matrix4& b) {
    Matrix4 out;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += a.m[4 * k + i] * b.m[4 * j + k];
            out.m[4 * j + i] = sum;
        }
    }
    return out;
}

TEST(Geometry, MatrixProductIsThisOnTheLeftInEveryElement) {
    Matrix4 a;
    Matrix4 b;
    for (int i = 0; i < 16; ++i) {
        a.m[i] = static_cast<float>(i + 1);
        // Whole numbers from -2 to 2 keep the float sums exact.
        b.m[i] = static_cast<float>((i * 7) % 5 - 2);
    }
    struct Case {
        const char* what;
        Matrix4 left, right;
    };
    const Case cases[] = {{"a x b", a, b}, {"b x a", b, a}, {"a x a", a, a}};
    for (const Case& c : cases) {
        Matrix4 expected = Product(c.left, c.right);
        Matrix4 got = c.left;
        got.Multiply(c.right);
        for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(got.m[i], expected.m[i]) << c.what << " element " << i;
    }
    // In place: every element of the square, not one overwritten half way.
    Matrix4 square = a;
    square.Multiply(square);
    Matrix4 expected = Product(a, a);
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(square.m[i], expected.m[i]) << "element " << i;
    // A translation then a scale: the view (left) scales the world's translation.
    Matrix4 view = IdentityMatrix;
    view.m[0] = view.m[5] = 2;
    Matrix4 world = IdentityMatrix;
    world.m[12] = 10;
    world.m[13] = 20;
    view.Multiply(world);
    // 2 * 10 = 20. With the factors the other way round the translation would stay at 10 and 20.
    EXPECT_FLOAT_EQ(view.m[12], 20);
    EXPECT_FLOAT_EQ(view.m[13], 40);
}

TEST(Geometry, SinCos) {
    float s, c;
    SinCos(0.0f, s, c);
    EXPECT_FLOAT_EQ(s, 0.0f);
    EXPECT_FLOAT_EQ(c, 1.0f);
    SinCos(90.0f * DegToRad, s, c);
    // 90 degrees in radians has no exact float value, so these two need a tolerance.
    EXPECT_NEAR(s, 1.0f, 1e-6f);
    EXPECT_NEAR(c, 0.0f, 1e-6f);
}
