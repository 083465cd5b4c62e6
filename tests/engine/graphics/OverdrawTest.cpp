/*
 * Checks the steps that spare the renderer pixels hidden under an opaque picture: finding the
 * largest solid block of an image, placing it on the screen, cutting it out of a layer's area and
 * drawing what remains. The block search and the cutting work on plain data and are compared with
 * tables, an exhaustive search and a count of each pixel. Placing and drawing depend on global
 * render state, so their tests share a fixture that installs a recording null renderer and a
 * loaded texture, then puts the globals back. Rectangles are half-open throughout: x2 and y2 lie
 * one past the last pixel.
 */
#include "engine/graphics/Overdraw.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/graphics/Graphics.h"
#include "engine/graphics/NullRenderer.h"
#include "engine/graphics/Texture.h"

namespace {

// Compares coordinates, so an empty result matches an empty expectation only if its numbers agree
// as well.
bool Same(const PixelRect& a, const PixelRect& b) {
    return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2;
}

std::string Show(const PixelRect& r) {
    return "{" + std::to_string(r.x1) + "," + std::to_string(r.y1) + "," + std::to_string(r.x2) + "," +
           std::to_string(r.y2) + "}";
}

// RGBA rows from text: '#' alpha 255, '+' alpha 254, '.' alpha 0; padding columns of alpha 0 to
// the stride.
std::vector<uint8_t> Image(const std::vector<std::string>& rows, int strideWidth) {
    std::vector<uint8_t> pixels;
    for (const std::string& row : rows) {
        for (int x = 0; x < strideWidth; ++x) {
            char c = x < static_cast<int>(row.size()) ? row[x] : '.';
            // The colour is the same everywhere, which leaves alpha as the one thing that can
            // decide the result. 254 is the nearest value that must still be refused.
            uint8_t alpha = c == '#' ? 255 : (c == '+' ? 254 : 0);
            pixels.insert(pixels.end(), {90, 120, 150, alpha});
        }
    }
    return pixels;
}

TEST(OverdrawTest, LargestOpaqueAreaFindsTheBiggestSolidBlock) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        int strideWidth;
        PixelRect expected;
    };
    // In the hill the foot wins with 6 x 2 = 12 pixels over the 3 x 3 = 9 block standing in it. In
    // the frame the top and bottom rows tie at 5 pixels, and the expected answer fixes the upper
    // one, so a search that prefers the later of two equals fails here.
    const Case cases[] = {
        {"all opaque", {"####", "####", "####"}, 4, {0, 0, 4, 3}},
        {"none opaque", {"....", "...."}, 4, {}},
        {"254 is not opaque", {"++++", "++++"}, 4, {}},
        {"a block and a lone pixel", {"#.....", "..###.", "..###.", "......"}, 6, {2, 1, 5, 3}},
        {"hill over a solid foot", {"..#...", ".###..", "######", "######"}, 6, {0, 2, 6, 4}},
        {"tall beats wide", {"##.##", "##...", "##...", "##..."}, 5, {0, 0, 2, 4}},
        {"the stride's padding is not read", {"###", "###"}, 8, {0, 0, 3, 2}},
        {"frame with a hole", {"#####", "#...#", "#####"}, 5, {0, 0, 5, 1}},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> pixels = Image(c.rows, c.strideWidth);
        int width = static_cast<int>(c.rows[0].size());
        // The width comes from the text while the stride is passed apart in bytes, so a row of 3
        // pixels with a stride of 8 is 32 bytes long.
        PixelRect got = LargestOpaqueArea(pixels.data(), width, static_cast<int>(c.rows.size()),
                                          static_cast<size_t>(c.strideWidth) * 4, PixelFormat::RGBA);
        EXPECT_TRUE(Same(got, c.expected)) << c.what << ": " << Show(got);
    }
}

// Small masks from a fixed sequence against every rectangle tried one by one: the block found is
// all opaque and none is larger.
TEST(OverdrawTest, LargestOpaqueAreaMatchesAnExhaustiveSearch) {
    // A fixed seed makes each run produce the same masks, so a trial number in a failure message
    // is enough to find the mask again. The unsigned arithmetic wraps by design.
    uint32_t state = 12345;
    auto next = [&] {
        state = state * 1103515245u + 12345u;
        // The high bits are taken because the low bits of such a generator repeat after very short
        // periods.
        return (state >> 16) & 0x7fff;
    };
    for (int trial = 0; trial < 300; ++trial) {
        // Widths run from 1 to 9, heights from 1 to 7 and the share of solid pixels from 40 to 94
        // percent. Sizes this small keep the search over all rectangles cheap, and single rows and
        // columns turn up too.
        int width = 1 + static_cast<int>(next() % 9);
        int height = 1 + static_cast<int>(next() % 7);
        int solidShare = 40 + static_cast<int>(next() % 55);
        std::vector<std::string> rows(height, std::string(width, '.'));
        for (std::string& row : rows)
            for (char& c : row) c = static_cast<int>(next() % 100) < solidShare ? '#' : '.';
        std::vector<uint8_t> pixels = Image(rows, width);
        auto solid = [&](int x1, int y1, int x2, int y2) {
            for (int y = y1; y < y2; ++y)
                for (int x = x1; x < x2; ++x)
                    if (rows[y][x] != '#') return false;
            return true;
        };
        int bestArea = 0;
        // Tries all non-empty rectangles. The area is compared first, so the pixel scan runs just
        // for those that would beat the best so far.
        for (int y1 = 0; y1 < height; ++y1)
            for (int y2 = y1 + 1; y2 <= height; ++y2)
                for (int x1 = 0; x1 < width; ++x1)
                    for (int x2 = x1 + 1; x2 <= width; ++x2)
                        if ((x2 - x1) * (y2 - y1) > bestArea && solid(x1, y1, x2, y2))
                            bestArea = (x2 - x1) * (y2 - y1);
        PixelRect got = LargestOpaqueArea(pixels.data(), width, height, static_cast<size_t>(width) * 4,
                                          PixelFormat::RGBA);
        // Areas are compared rather than rectangles, because several blocks may tie for the
        // largest and any of them is a right answer.
        int area = got.IsEmpty() ? 0 : (got.x2 - got.x1) * (got.y2 - got.y1);
        ASSERT_EQ(area, bestArea) << "trial " << trial;
        if (area > 0) {
            // The bounds must be asserted before solid() runs, since it indexes the rows without
            // checking.
            ASSERT_TRUE(got.x1 >= 0 && got.y1 >= 0 && got.x2 <= width && got.y2 <= height)
                << "trial " << trial;
            ASSERT_TRUE(solid(got.x1, got.y1, got.x2, got.y2)) << "trial " << trial;
        }
    }
}

TEST(OverdrawTest, LargestOpaqueAreaOfOtherFormats) {
    std::vector<uint8_t> bytes(64 * 4, 0);
    // The bytes are all zero, yet the formats without alpha count as opaque throughout. 24 is the
    // length of a packed row of 8 pixels at 3 bytes each.
    EXPECT_TRUE(Same(LargestOpaqueArea(bytes.data(), 8, 4, 24, PixelFormat::RGB), {0, 0, 8, 4}));
    EXPECT_TRUE(Same(LargestOpaqueArea(bytes.data(), 8, 4, 24, PixelFormat::RGBAlt), {0, 0, 8, 4}));
    EXPECT_TRUE(LargestOpaqueArea(bytes.data(), 8, 4, 16, PixelFormat::RGBA4444).IsEmpty());
    EXPECT_TRUE(LargestOpaqueArea(bytes.data(), 8, 4, 8, PixelFormat::Alpha).IsEmpty());
    EXPECT_TRUE(LargestOpaqueArea(nullptr, 8, 4, 32, PixelFormat::RGBA).IsEmpty());
    // A stride shorter than a row cannot be read.
    EXPECT_TRUE(LargestOpaqueArea(bytes.data(), 8, 4, 16, PixelFormat::RGBA).IsEmpty());
}

TEST(OverdrawTest, UncoveredPartsTileWhatIsLeftOnce) {
    struct Case {
        const char* what;
        PixelRect area;
        std::vector<PixelRect> hidden;
        size_t parts;
    };
    // The counts also hold the number of parts down, as each part costs a draw. Cutting the
    // overlapping blocks at every horizontal edge would give 8 parts; 6 needs the left strip from
    // 10 to 50 and the right strip from 30 to 70 each kept in one piece. With two blocks side by
    // side, the 40 rows above them must not be split at x = 50.
    const Case cases[] = {
        {"nothing hidden", {0, 0, 100, 80}, {}, 1},
        {"hidden elsewhere", {0, 0, 100, 80}, {{200, 0, 300, 80}}, 1},
        {"all hidden", {10, 10, 50, 50}, {{0, 0, 100, 100}}, 0},
        {"bottom band across", {0, 0, 100, 80}, {{0, 50, 100, 80}}, 1},
        {"a hole in the middle", {0, 0, 100, 80}, {{20, 20, 60, 50}}, 4},
        {"band and a narrower block above it", {0, 0, 100, 80}, {{0, 60, 100, 80}, {10, 30, 90, 60}}, 3},
        {"overlapping blocks", {0, 0, 100, 80}, {{10, 10, 50, 50}, {30, 30, 70, 70}}, 6},
        {"two blocks side by side", {0, 0, 100, 80}, {{0, 40, 50, 80}, {50, 40, 100, 80}}, 1},
        {"empty area", {5, 5, 5, 9}, {{0, 0, 10, 10}}, 0},
    };
    for (const Case& c : cases) {
        std::vector<PixelRect> parts;
        UncoveredParts(c.area, c.hidden, parts);
        EXPECT_EQ(parts.size(), c.parts) << c.what;
        // Pixel by pixel: in exactly one part when inside the area and outside every hidden block.
        for (int y = c.area.y1 - 2; y < c.area.y2 + 2; ++y) {
            // The scan starts and ends 2 pixels outside the area, so a part that spills over its
            // edge is caught as well.
            for (int x = c.area.x1 - 2; x < c.area.x2 + 2; ++x) {
                auto in = [&](const PixelRect& r) { return x >= r.x1 && x < r.x2 && y >= r.y1 && y < r.y2; };
                bool wanted = in(c.area);
                for (const PixelRect& h : c.hidden) wanted = wanted && !in(h);
                // A gap between parts gives 0 where 1 is wanted and an overlap gives 2. Either
                // would show on screen, the overlap because a translucent layer would be blended
                // twice.
                int count = 0;
                for (const PixelRect& part : parts) count += in(part) ? 1 : 0;
                ASSERT_EQ(count, wanted ? 1 : 0) << c.what << " at " << x << "," << y;
            }
        }
    }
}

// Gives each test a renderer that records calls and a texture that meets the conditions for hiding
// what lies under it. Tests then change one thing at a time from that state.
class HiddenUnderTest : public ::testing::Test {
protected:
    // Also called in the middle of a test by the table of refusals, so it builds the texture anew
    // and no field changed by one case reaches the next.
    void SetUp() override {
        ActiveRenderer = &renderer;
        ResetGraphicsStartValues();
        ASSERT_TRUE(InitGraphics());
        // A 1024 x 768 screen; a picture of 1024 x 500 opaque from row 260 down, loaded.
        texture = Texture("hill.png");
        texture.imageWidth = texture.textureWidth = 1024;
        texture.imageHeight = texture.textureHeight = 500;
        texture.rendererId = 5;
        texture.opaqueArea = {0, 260, 1024, 500};
        texture.UpdateUV();
    }
    void TearDown() override {
        ForceDrawHidden(false);
        ResetRenderState();
        // The renderer is a member of the fixture, so the global pointer must be cleared before
        // the fixture is destroyed.
        ActiveRenderer = nullptr;
        ResetGraphicsStartValues();
    }
    NullRenderer renderer;
    Texture texture{"hill.png"};
};

TEST_F(HiddenUnderTest, TheSolidPartOnTheScreenKeptClearOfItsEdges) {
    struct Case {
        const char* what;
        RectF rect;
        PixelRect opaque;
        PixelRect expected;
    };
    // The expected edges fit an inset of half a texel as drawn plus one pixel, rounded inwards.
    // One to one, row 260 lands at 268 + 260 = 528, and 528 + 1.5 rounds up to 530, while 768 -
    // 1.5 rounds down to 766. Stretched twice, it lands at -232 + 520 = 288 and the inset is 2,
    // giving 290. A block as wide as the image has no inset across. The result is cut to the
    // screen, so the last case ends at 1024 x 768 instead of 1362 x 998.
    const Case cases[] = {
        // Whole rows: every pixel across; down, a pixel more than a texel's reach from the edges.
        {"one to one, at the bottom", RectF(0, 268, 1024, 768), {0, 260, 1024, 500}, {0, 530, 1024, 766}},
        {"half a pixel down", RectF(0, 268.5f, 1024, 768.5f), {0, 260, 1024, 500}, {0, 530, 1024, 767}},
        {"stretched twice down", RectF(0, -232, 1024, 768), {0, 260, 1024, 500}, {0, 290, 1024, 766}},
        {"partly off the screen sides",
         RectF(-100, 268, 1124, 768),
         {0, 260, 1024, 500},
         {0, 530, 1024, 766}},
        // A block inside the image: a pixel more than a texel's reach in on every side.
        {"inner block, one to one", RectF(100, 100, 1124, 600), {18, 22, 682, 500}, {120, 124, 780, 598}},
        {"inner block, stretched", RectF(0, 0, 2048, 1000), {18, 22, 682, 500}, {38, 46, 1024, 768}},
    };
    for (const Case& c : cases) {
        texture.opaqueArea = c.opaque;
        PixelRect got;
        ASSERT_TRUE(HiddenUnder(&texture, c.rect, got)) << c.what;
        EXPECT_TRUE(Same(got, c.expected)) << c.what << ": " << Show(got);
    }
}

TEST_F(HiddenUnderTest, NothingIsHiddenForCertainOutsideThePlainOpaqueCase) {
    // Used for its address alone, as an atlas pointer that is not null. No atlas lies behind it,
    // so the code under test must not read through it.
    TextureAtlas* notAnAtlas = nullptr;
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    // The first case changes nothing and must succeed; without it, the refusals could all come
    // from a broken setup. The last two cases have empty changes because their rectangle is chosen
    // by name in the loop.
    const Case cases[] = {
        {"as it is (the control case)", [] {}},
        {"not loaded", [&] { texture.rendererId = -1; }},
        {"no opaque area", [&] { texture.opaqueArea = PixelRect(); }},
        {"an atlas member", [&] { texture.atlas = reinterpret_cast<TextureAtlas*>(&notAnAtlas); }},
        {"a cut page", [&] { texture.usedRows = 200; }},
        {"uv over a part of the image", [&] { texture.uvScale.x = 0.5f; }},
        {"additive", [] { ChangeBlendMode(BlendMode::Additive); }},
        {"multiplied", [] { ChangeBlendMode(BlendMode::Multiply); }},
        {"colour only", [] { RenderState.colorMask = ColorWriteMask::RGB; }},
        {"depth tested", [] { RenderState.flags[static_cast<int>(RenderFlag::DepthTest)] = 1; }},
        {"lit", [] { RenderState.flags[static_cast<int>(RenderFlag::Lighting)] = 1; }},
        {"alpha test passing below full only",
         [] {
             RenderState.flags[static_cast<int>(RenderFlag::AlphaTest)] = 1;
             // Less passes alpha below the reference, so the fully opaque pixels are the ones that
             // get dropped and nothing is covered.
             RenderState.alphaFunc = CompareFunc::Less;
         }},
        {"moved by the world matrix", [] { RenderState.world.m[12] = 3.0f; }},
        {"under a scissor", [] { ChangeScissor(RectF(0, 0, 100, 100)); }},
        {"drawn whole on purpose", [] { ForceDrawHidden(true); }},
        {"mirrored", [] {}},
        {"off the screen", [] {}},
    };
    for (const Case& c : cases) {
        // The test framework has already run SetUp once and will run TearDown once more after the
        // loop, so both must bear being repeated.
        SetUp();
        c.change();
        RectF rect(0, 268, 1024, 768);
        if (std::string(c.what) == "mirrored") rect = RectF(1024, 268, 0, 768);
        if (std::string(c.what) == "off the screen") rect = RectF(0, 800, 1024, 1300);
        PixelRect got;
        bool hides = HiddenUnder(&texture, rect, got);
        EXPECT_EQ(hides, std::string(c.what) == "as it is (the control case)") << c.what;
        if (!hides) {
            // A refusal must leave the rectangle empty too, for callers that look at it and not at
            // the return value.
            EXPECT_TRUE(got.IsEmpty()) << c.what;
        }
        // Runs for every case, though just one of them changed the scissor.
        RestoreScissor();
        TearDown();
    }
}

TEST_F(HiddenUnderTest, DrawUncoveredScissorsTheLayerToWhatStaysInSight) {
    const RectF screen(0, 0, 1024, 768);
    // Returns how often the layer was drawn, which is once for each part left in sight. The
    // recorded calls are cleared first, so the checks after a run see that run alone.
    auto run = [&](const std::vector<PixelRect>& hidden) {
        renderer.ClearCalls();
        int draws = 0;
        DrawUncovered(screen, hidden, [&] { ++draws; });
        return draws;
    };
    EXPECT_EQ(run({}), 1);
    EXPECT_TRUE(renderer.calls.empty());
    // Hidden off the layer: drawn as it is.
    EXPECT_EQ(run({{0, 900, 1024, 1000}}), 1);
    EXPECT_TRUE(renderer.calls.empty());
    EXPECT_EQ(run({{0, 0, 1024, 768}}), 0);
    // A band across the bottom: the top alone, then the scissor as it was (none).
    EXPECT_EQ(run({{0, 500, 1024, 768}}), 1);
    // One call sets the scissor for the part and one takes it away; a part must not leave its
    // scissor behind for later draws.
    ASSERT_EQ(renderer.calls.size(), 2u);
    EXPECT_EQ(renderer.calls[0].name, "SetScissor");
    EXPECT_FLOAT_EQ(renderer.calls[0].rect.y1, 0.0f);
    EXPECT_FLOAT_EQ(renderer.calls[0].rect.y2, 500.0f);
    EXPECT_EQ(renderer.calls[1].name, "DisableScissor");
    // A hole in the middle leaves four parts, as in the tiling table above.
    EXPECT_EQ(run({{100, 100, 200, 200}}), 4);
    // Under a scissor of the caller's, drawn as it is and the scissor kept with its saved level.
    ChangeScissor(RectF(0, 0, 50, 50));
    // Nested on the 50 wide scissor, so that restoring must bring back 50. Had the draw in between
    // pushed a scissor of its own, the saved level would have been lost.
    ChangeScissor(RectF(0, 0, 10, 10));
    EXPECT_EQ(run({{0, 500, 1024, 768}}), 1);
    EXPECT_TRUE(renderer.calls.empty());
    RestoreScissor();
    EXPECT_FLOAT_EQ(RenderState.scissor.x2, 50.0f);
    RestoreScissor();
    // The saved level survives a clipped draw.
    ChangeScissor(RectF());
    // Planted by hand with four different numbers, so the check on 3 below can tell the old saved
    // level from one written during the draw.
    RenderState.previousScissor = RectF(1, 2, 3, 4);
    EXPECT_EQ(run({{0, 500, 1024, 768}}), 1);
    EXPECT_FLOAT_EQ(RenderState.scissor.x2, 0.0f);
    EXPECT_FLOAT_EQ(RenderState.previousScissor.x2, 3.0f);
    // With the switch on, even a layer that is hidden entirely is drawn once and whole.
    ForceDrawHidden(true);
    EXPECT_EQ(run({{0, 0, 1024, 768}}), 1);
    ForceDrawHidden(false);
}

TEST_F(HiddenUnderTest, BoundsFarOffOrNotANumberStayWholePixels) {
    // A layout can place a picture anywhere; its pixels are clamped before they become ints.
    const float huge = 4e27f;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    int draws = 0;
    // Covering the whole screen: the band left in sight is drawn under a scissor.
    renderer.ClearCalls();
    DrawUncovered(RectF(-huge, -huge, huge, huge), {{0, 500, 1024, 768}}, [&] { ++draws; });
    EXPECT_EQ(draws, 1);
    ASSERT_FALSE(renderer.calls.empty());
    EXPECT_EQ(renderer.calls[0].name, "SetScissor");
    EXPECT_FLOAT_EQ(renderer.calls[0].rect.y2, 500.0f);
    // Comparisons with NaN are false, so a clamp built on them can let it through. The layer must
    // still be drawn, once.
    DrawUncovered(RectF(nan, nan, nan, nan), {{0, 500, 1024, 768}}, [&] { ++draws; });
    EXPECT_EQ(draws, 2);
    texture.opaqueArea = {0, 260, 1024, 500};
    for (const RectF& rect :
         {RectF(0, huge, 1024, 2 * huge), RectF(-huge, 268, huge, 768), RectF(0, -huge, 1024, huge)}) {
        PixelRect got;
        // The return value is left open here; what matters is that the rectangle never reaches
        // past the 1024 x 768 screen.
        HiddenUnder(&texture, rect, got);
        EXPECT_LE(got.x2, 1024);
        EXPECT_LE(got.y2, 768);
    }
}

}  // namespace
