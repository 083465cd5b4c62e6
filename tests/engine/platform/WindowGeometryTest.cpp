/*
 * Checks three calculations that need no window: the windowed rectangle for a screen, the choice
 * of a display mode and the cursor size for a tile. Each test walks a table of inputs and expected
 * results, with the edge cases in the rows.
 */
#include "engine/platform/WindowGeometry.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowGeometryTest, ClientSizeAndCentreFromTheScreen) {
    struct Case {
        int screenWidth, screenHeight;
        int left, top, width, height;
    };
    const Case cases[] = {
        {1280, 1024, 128, 128, 1024, 768},
        {1920, 1080, 192, 108, 1536, 864},
        {1280, 800, 128, 80, 1024, 640},  // not exactly 1280 x 1024: 0.8 of each side
        {1366, 768, 137, 77, 1092, 614},  // truncated
    };
    // For 1366 x 768 the sides are 1092.8 and 614.4, cut to 1092 and 614, and the offsets are half
    // the rest: 274 / 2 = 137 and 154 / 2 = 77. The rule would give 1280 x 1024 a height of 819,
    // so that screen has its own fixed 768.
    for (const Case& c : cases) {
        WindowedRect r = ComputeWindowedRect(c.screenWidth, c.screenHeight);
        EXPECT_EQ(r.clientWidth, c.width) << c.screenWidth << "x" << c.screenHeight;
        EXPECT_EQ(r.clientHeight, c.height) << c.screenWidth << "x" << c.screenHeight;
        EXPECT_EQ(r.left, c.left) << c.screenWidth << "x" << c.screenHeight;
        EXPECT_EQ(r.top, c.top) << c.screenWidth << "x" << c.screenHeight;
    }
}

TEST(WindowGeometryTest, BestDisplayModeByBitsThenWidthThenHeight) {
    struct Case {
        std::vector<DisplayMode> modes;
        size_t expected;
    };
    const Case cases[] = {
        {{}, 0},
        {{{24, 1920, 1080}, {32, 1280, 1024}}, 1},
        {{{32, 1280, 1024}, {32, 1920, 1080}, {32, 1600, 1200}}, 1},
        {{{32, 1920, 1080}, {32, 1920, 1200}, {32, 1920, 1000}}, 1},
        {{{32, 1920, 1080}, {32, 1920, 1080}, {32, 1920, 1080}}, 0},  // equal modes: the first
        {{{16, 800, 600}, {32, 1024, 768}, {32, 1024, 768}}, 1},
    };
    // An empty list also gives 0, which is then no valid index, so a caller has to check for it.
    for (const Case& c : cases) EXPECT_EQ(SelectBestDisplayMode(c.modes), c.expected);
}

TEST(WindowGeometryTest, CursorSizeBucketsFromHalfTheTileSize) {
    struct Case {
        float tile;
        int size;
    };
    // The result is the smallest of 32, 48, 64, 96 and 128 that isn't below half the tile: 64
    // gives 32, but 65.5 gives 32.75 and so 48.
    const Case cases[] = {{39, 32},  {64, 32},  {65.5f, 48}, {96, 48},  {98, 64},
                          {128, 64}, {131, 96}, {156, 96},   {192, 96}, {194, 128}};
    for (const Case& c : cases) EXPECT_EQ(CursorSizeForTile(c.tile), c.size) << c.tile;
}

}  // namespace
