/*
 * Checks the predicates that tell whether an image is opaque, whether the vertices of a draw are
 * opaque, and whether a draw puts texels exactly onto pixels. Most inputs are tables of cases with
 * the expected answer. For the texel check, a quad given in screen pixels is turned into vertices
 * and judged under a projection for a 64 x 64 screen. Input that cannot be judged, such as null
 * data, an empty size or an unknown format, must give false.
 */
#include "engine/graphics/FillShortcuts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr int Side = 64;
constexpr int TextureSide = 16;

// The 2D layer's projection for a Side x Side screen, quads at depth 2.
DrawTarget ScreenTarget() {
    DrawTarget target;
    Matrix4& m = target.transform;
    // Screen x becomes x / 32 - 1, so 0 maps to -1 and 64 to 1. The y scale is negative because
    // row 0 is at the top of the screen: y 0 maps to 1 and y 64 to -1. Elements 12 to 14 hold the
    // translation.
    m.m[0] = 2.0f / Side;
    m.m[5] = -2.0f / Side;
    m.m[10] = -1.0f / 55.0f;
    m.m[12] = -1.0f;
    m.m[13] = 1.0f;
    m.m[14] = -45.0f / 55.0f;
    m.m[15] = 1.0f;
    target.width = Side;
    target.height = Side;
    return target;
}

// Positions are in screen pixels, texture coordinates are fractions of the texture. Swapping u1
// with u2 or v1 with v2 gives a mirrored quad.
struct Quad {
    float x1, y1, x2, y2;
    float u1, v1, u2, v2;
};

Vertex At(float x, float y, float u, float v) {
    // Alpha is full, so a quad counts as opaque until a test lowers one of its vertices.
    const uint8_t white[4] = {255, 255, 255, 255};
    return MakeVertex(x, y, 2.0f, u, v, white);
}

// Corners top-left, top-right, bottom-left, bottom-right.
void Corners(const Quad& q, Vertex out[4]) {
    out[0] = At(q.x1, q.y1, q.u1, q.v1);
    out[1] = At(q.x2, q.y1, q.u2, q.v1);
    out[2] = At(q.x1, q.y2, q.u1, q.v2);
    out[3] = At(q.x2, q.y2, q.u2, q.v2);
}

// Two triangles in the order the 2D layer's batches write them.
std::vector<Vertex> TriangleList(const Quad& q) {
    Vertex c[4];
    Corners(q, c);
    // Corners 1 and 2 belong to both triangles and appear twice. Entry 4 of the list is therefore
    // the bottom-right corner, which occurs only once.
    return {c[0], c[1], c[2], c[1], c[3], c[2]};
}

constexpr float Texel = 1.0f / TextureSide;

}  // namespace

TEST(FillShortcuts, PixelsOpaqueOnlyWithoutAnyAlphaBelowFull) {
    const uint8_t rgbaFull[8] = {1, 2, 3, 255, 4, 5, 6, 255};
    const uint8_t rgbaHole[8] = {1, 2, 3, 255, 4, 5, 6, 254};
    // All zero on purpose of the check: a format without alpha is opaque whatever its bytes hold.
    const uint8_t rgb[6] = {0, 0, 0, 0, 0, 0};
    const uint8_t alphaFull[2] = {255, 255};
    // Passed as an image 1 wide and 2 high, so the scan has to reach the second row to find the
    // hole.
    const uint8_t alphaHole[2] = {255, 0};
    // Alpha is the lowest four bits: 0x123F ends in F and is full, while 0xFFF7 ends in 7 and is
    // not.
    uint16_t packed[2] = {0xFFFF, 0x123F};
    uint16_t packedHole[2] = {0xFFFF, 0xFFF7};
    struct Case {
        const char* what;
        const void* pixels;
        int width, height;
        PixelFormat format;
        bool opaque;
    };
    const Case cases[] = {
        {"RGBA all full", rgbaFull, 2, 1, PixelFormat::RGBA, true},
        {"RGBA one below full", rgbaHole, 2, 1, PixelFormat::RGBA, false},
        {"RGB", rgb, 2, 1, PixelFormat::RGB, true},
        {"RGB, the other order", rgb, 2, 1, PixelFormat::RGBAlt, true},
        {"alpha all full", alphaFull, 2, 1, PixelFormat::Alpha, true},
        {"alpha with a hole", alphaHole, 1, 2, PixelFormat::Alpha, false},
        {"4444 full", packed, 2, 1, PixelFormat::RGBA4444, true},
        {"4444 below full", packedHole, 2, 1, PixelFormat::RGBA4444, false},
        {"no pixels", nullptr, 2, 1, PixelFormat::RGB, false},
        {"no size", rgbaFull, 0, 1, PixelFormat::RGBA, false},
        {"unknown format", rgbaFull, 2, 1, static_cast<PixelFormat>(7), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PixelsOpaque(c.pixels, c.width, c.height, c.format), c.opaque) << c.what;
}

TEST(FillShortcuts, VerticesOpaqueReadsOnlyTheVerticesDrawn) {
    std::vector<Vertex> quad = TriangleList({0, 0, 8, 8, 0, 0, 1, 1});
    EXPECT_TRUE(VerticesOpaque(quad.data(), 6));
    quad[4].a = 254;
    EXPECT_FALSE(VerticesOpaque(quad.data(), 6));
    EXPECT_TRUE(VerticesOpaque(quad.data(), 4)) << "the fifth vertex is not drawn";
    // The indexed calls pass 0 as the second argument, so the answer rests on the indexed vertices
    // alone. Vertex 4 is the one lowered to 254.
    const uint16_t skipFifth[3] = {0, 1, 2};
    const uint16_t withFifth[3] = {0, 4, 2};
    EXPECT_TRUE(VerticesOpaque(quad.data(), 0, skipFifth, 3));
    EXPECT_FALSE(VerticesOpaque(quad.data(), 0, withFifth, 3));
    EXPECT_FALSE(VerticesOpaque(nullptr, 6));
}

TEST(FillShortcuts, TexelsOnPixelsOnlyForWholeTexelShifts) {
    struct Case {
        const char* what;
        Quad quad;
        bool onPixels;
    };
    // These two shifts bracket the tolerance: 1/4096 of a texel must pass as rounding, 1/64 of a
    // texel must not.
    const float slight = Texel / 4096.0f;
    const float visible = Texel / 64.0f;
    // A quad passes when its size in pixels equals its size in texels and both grids line up. The
    // second case draws 4 x 2 pixels from texels 4 to 8 across and 3 to 5 down. The mirrored quads
    // have the right size but run against the pixel order.
    const Case cases[] = {
        {"1:1 at whole pixels", {8, 8, 24, 24, 0, 0, 1, 1}, true},
        {"1:1, part of the texture", {8, 8, 12, 10, 4 * Texel, 3 * Texel, 8 * Texel, 5 * Texel}, true},
        {"1:1 at the screen's corner", {0, 0, 16, 16, 0, 0, 1, 1}, true},
        {"half a pixel off", {8.5f, 8, 24.5f, 24, 0, 0, 1, 1}, false},
        {"half a texel off", {8, 8, 24, 24, Texel / 2, 0, 1 + Texel / 2, 1}, false},
        {"within rounding of whole", {8, 8, 24, 24, slight, 0, 1 + slight, 1}, true},
        {"a sixty-fourth of a texel off", {8, 8, 24, 24, visible, 0, 1 + visible, 1}, false},
        {"stretched twice", {8, 8, 40, 40, 0, 0, 1, 1}, false},
        {"squeezed across only", {8, 8, 16, 24, 0, 0, 1, 1}, false},
        {"mirrored", {8, 8, 24, 24, 1, 0, 0, 1}, false},
        {"upside down", {8, 8, 24, 24, 0, 1, 1, 0}, false},
    };
    const DrawTarget target = ScreenTarget();
    for (const Case& c : cases) {
        std::vector<Vertex> list = TriangleList(c.quad);
        EXPECT_EQ(
            TexelsOnPixels(list.data(), 6, nullptr, TriangleLayout::List, target, TextureSide, TextureSide),
            c.onPixels)
            << c.what << " (list)";
        Vertex strip[4];
        Corners(c.quad, strip);
        EXPECT_EQ(TexelsOnPixels(strip, 4, nullptr, TriangleLayout::Strip, target, TextureSide, TextureSide),
                  c.onPixels)
            << c.what << " (strip)";
        // Picks the strip's four corners in the order of the triangle list, so all three layouts
        // describe the same quad and must get the same answer.
        const uint16_t indices[6] = {0, 1, 2, 1, 3, 2};
        EXPECT_EQ(TexelsOnPixels(strip, 6, indices, TriangleLayout::List, target, TextureSide, TextureSide),
                  c.onPixels)
            << c.what << " (indexed)";
    }
}

TEST(FillShortcuts, TexelsOnPixelsNeedsEveryTriangleAndAFlatTarget) {
    const DrawTarget target = ScreenTarget();
    std::vector<Vertex> two = TriangleList({8, 8, 24, 24, 0, 0, 1, 1});
    // 32 pixels for 16 texels, so twice the size.
    std::vector<Vertex> stretched = TriangleList({30, 30, 62, 62, 0, 0, 1, 1});
    // Vertices 0 to 5 are the exact quad and 6 to 11 the stretched one; the vertex count passed
    // below decides which of them are looked at.
    two.insert(two.end(), stretched.begin(), stretched.end());
    EXPECT_TRUE(
        TexelsOnPixels(two.data(), 6, nullptr, TriangleLayout::List, target, TextureSide, TextureSide));
    EXPECT_FALSE(
        TexelsOnPixels(two.data(), 12, nullptr, TriangleLayout::List, target, TextureSide, TextureSide))
        << "the second quad is stretched";
    EXPECT_FALSE(
        TexelsOnPixels(two.data(), 5, nullptr, TriangleLayout::List, target, TextureSide, TextureSide))
        << "not whole triangles";
    // A texture without width has no texel grid to line up with.
    EXPECT_FALSE(TexelsOnPixels(two.data(), 6, nullptr, TriangleLayout::List, target, 0, TextureSide));
    DrawTarget perspective = target;
    // Element 11 feeds depth into w. At depth 2 w becomes 1 - 2 = -1 instead of 1, so positions
    // are no longer a plain scale and shift.
    perspective.transform.m[11] = -1.0f;
    EXPECT_FALSE(
        TexelsOnPixels(two.data(), 6, nullptr, TriangleLayout::List, perspective, TextureSide, TextureSide));
    DrawTarget noScreen = target;
    noScreen.width = 0;
    EXPECT_FALSE(
        TexelsOnPixels(two.data(), 6, nullptr, TriangleLayout::List, noScreen, TextureSide, TextureSide));
    // A texture twice as wide: the same quad now squeezes two texels into each pixel across.
    EXPECT_FALSE(
        TexelsOnPixels(two.data(), 6, nullptr, TriangleLayout::List, target, 2 * TextureSide, TextureSide));
}
