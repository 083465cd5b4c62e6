/*
 * Checks sprite records parsed from text: which cell of an animation sheet they show at a given
 * time, how bad or missing values are handled, and how textures and names are looked up. No
 * renderer is set up, because the tests only register texture names and never load an image. A
 * texture has to be registered before the sprite that names it is built, since the constructor
 * looks it up. Sprites and textures live in global lists that the fixture empties after each test.
 */
#include "engine/graphics/Sprite.h"

#include <gtest/gtest.h>

#include "engine/core/DescFile.h"
#include "engine/core/FileSystem.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/TextureManager.h"
#include "tests/support/TempDir.h"

namespace {

class SpriteTest : public testing::Test {
protected:
    void TearDown() override {
        // Sprites go first because they hold pointers to the textures.
        FreeSprites();
        DestroyTextures();
    }
};

// A 4 x 2 grid has 8 frames, and 800 ms give each of them 100 ms. Time 450 is frame 4, the first
// cell of the second row; 1250 wraps round to the same frame, and a negative time shows frame 0.
TEST_F(SpriteTest, FrameTableOfAFourByTwoGrid) {
    GetOrCreateTexture("burst.png");
    Sprite sprite(DescFile("Name = burst\nTexture = burst.png\nSizeX = 4\nSizeY = 2\nTime = 800\n"));
    ASSERT_NE(sprite.texture, nullptr);
    struct Case {
        int timeMs;
        RectF uv;
    } cases[] = {
        {0, RectF(0, 0, 0.25f, 0.5f)},      {99, RectF(0, 0, 0.25f, 0.5f)},
        {100, RectF(0.25f, 0, 0.5f, 0.5f)}, {450, RectF(0, 0.5f, 0.25f, 1)},
        {799, RectF(0.75f, 0.5f, 1, 1)},    {800, RectF(0, 0, 0.25f, 0.5f)},
        {1250, RectF(0, 0.5f, 0.25f, 1)},   {-300, RectF(0, 0, 0.25f, 0.5f)},
    };
    for (const Case& c : cases) {
        // Starts from values that no frame can have, so a call that leaves the rectangle alone is
        // noticed.
        RectF uv(9, 9, 9, 9);
        sprite.GetFrameUV(c.timeMs, uv);
        SCOPED_TRACE(c.timeMs);
        EXPECT_FLOAT_EQ(uv.x1, c.uv.x1);
        EXPECT_FLOAT_EQ(uv.y1, c.uv.y1);
        EXPECT_FLOAT_EQ(uv.x2, c.uv.x2);
        EXPECT_FLOAT_EQ(uv.y2, c.uv.y2);
    }
}

// A period of zero or less stops the animation but keeps the grid, so the first cell is shown. A
// grid size of zero or less gives up the grid itself, and the whole image is shown.
TEST_F(SpriteTest, InvalidTimeOrSizesShowTheFirstFrame) {
    GetOrCreateTexture("burst.png");
    struct Case {
        const char* record;
        RectF uv;
    } cases[] = {
        {"Texture = burst.png\nSizeX = 4\nSizeY = 2\nTime = 0\n", RectF(0, 0, 0.25f, 0.5f)},
        {"Texture = burst.png\nSizeX = 4\nSizeY = 2\nTime = -5\n", RectF(0, 0, 0.25f, 0.5f)},
        {"Texture = burst.png\nSizeX = 0\nSizeY = 2\nTime = 800\n", RectF(0, 0, 1, 1)},
        {"Texture = burst.png\nSizeX = 4\nSizeY = -1\nTime = 800\n", RectF(0, 0, 1, 1)},
    };
    for (const Case& c : cases) {
        Sprite sprite{DescFile(c.record)};
        RectF uv;
        sprite.GetFrameUV(450, uv);
        SCOPED_TRACE(c.record);
        EXPECT_FLOAT_EQ(uv.x1, c.uv.x1);
        EXPECT_FLOAT_EQ(uv.y1, c.uv.y1);
        EXPECT_FLOAT_EQ(uv.x2, c.uv.x2);
        EXPECT_FLOAT_EQ(uv.y2, c.uv.y2);
    }
}

TEST_F(SpriteTest, HugeGridAndPeriodDoNotOverflow) {
    GetOrCreateTexture("burst.png");
    // The frame count, about 4.6e18, still fits a signed 64-bit integer, but multiplied by the
    // time 450 it no longer does. The result must be as if the product were exact.
    Sprite sprite(
        DescFile("Texture = burst.png\nSizeX = 2147483647\nSizeY = 2147483647\nTime = 2147483647\n"));
    RectF uv;
    sprite.GetFrameUV(450, uv);
    // Frame 450 x SizeX: column 0 of row 450.
    EXPECT_FLOAT_EQ(uv.x1, 0);
    EXPECT_FLOAT_EQ(uv.y1, 450.0f / 2147483647.0f);
}

TEST_F(SpriteTest, DefaultsAndNoTextureLeavesTheRectangle) {
    // The empty SizeX counts as not given and falls back to 1. The texture name is unknown, so the
    // pointer stays null and GetFrameUV returns without touching the caller's rectangle.
    Sprite sprite(DescFile("Name = lonely\nTexture = nowhere.png\nSizeX =\n"));
    EXPECT_EQ(sprite.SizeX, 1);
    EXPECT_EQ(sprite.SizeY, 1);
    EXPECT_EQ(sprite.Time, 500);
    EXPECT_EQ(sprite.texture, nullptr);
    RectF uv(1, 2, 3, 4);
    sprite.GetFrameUV(100, uv);
    EXPECT_FLOAT_EQ(uv.x1, 1);
    EXPECT_FLOAT_EQ(uv.y2, 4);
}

// Channels are given as 0 to 255, with or without spaces, and divided by 255, so 51 becomes 0.2. A
// missing fourth number means full alpha; with fewer than three the whole value is dropped and the
// colour stays white.
TEST_F(SpriteTest, ColourParsing) {
    struct Case {
        const char* value;
        ColorF colour;
    } cases[] = {
        {"255, 128, 0", ColorF(1, 128 / 255.0f, 0, 1)},
        {"0,0,255,51", ColorF(0, 0, 1, 0.2f)},
        {"1, 2", ColorF(1, 1, 1, 1)},
    };
    for (const Case& c : cases) {
        Sprite sprite(DescFile(std::string("Name = s\nColor = ") + c.value + "\n"));
        SCOPED_TRACE(c.value);
        EXPECT_FLOAT_EQ(sprite.colour.r, c.colour.r);
        EXPECT_FLOAT_EQ(sprite.colour.g, c.colour.g);
        EXPECT_FLOAT_EQ(sprite.colour.b, c.colour.b);
        EXPECT_FLOAT_EQ(sprite.colour.a, c.colour.a);
    }
}

TEST_F(SpriteTest, SizeSuffixVariantChosenOverThePlainTexture) {
    Texture* plain = GetOrCreateTexture("chip.png");
    Texture* large = GetOrCreateTexture("chip_98.png");
    GetOrCreateTexture("gem.png");
    Texture* gemWebp = GetOrCreateTexture("gem_98.webp");
    Sprite chip(DescFile("Texture = chip.png\n"));
    Sprite gem(DescFile("Texture = gem.png\n"));
    Sprite star(DescFile("Texture = star.png\n"));
    EXPECT_EQ(chip.texture, plain);
    EXPECT_EQ(chip.ResolveTexture("_98"), large);
    EXPECT_EQ(chip.texture, large);
    EXPECT_EQ(gem.ResolveTexture("_98"), gemWebp);
    EXPECT_EQ(chip.ResolveTexture("_131"), nullptr);
    // A variant that is not found returns null, yet the sprite goes back to its plain texture and
    // does not keep the earlier variant.
    EXPECT_EQ(chip.texture, plain);
    EXPECT_EQ(star.ResolveTexture("_98"), nullptr);
    EXPECT_EQ(star.texture, nullptr);
}

TEST_F(SpriteTest, LoadsScrambledFileSortedByNameFirstOneWins) {
    std::string text =
        "<Sprite>\n{\nName = zeta\nTime = 100\n}\n"
        "<Other>\n{\nName = skipped\n}\n"
        "<Sprite>\n{\nName = alpha\nSizeX = 3\n}\n"
        "<Sprite>\n{\nName = zeta\nTime = 999\n}\n";
    // Scrambled in place before it is written, as the loader expects the file in that form.
    ScrambleText(text);
    TempDir dir;
    dir.Write("data/sprites/effects.spr", text);
    dir.Write("save/.keep", "");
    FileSystemInstance.Init(dir.File("data/"), dir.File("save/"));
    LoadSprites("effects.spr");
    // A file that does not exist adds nothing and leaves the loaded sprites in place.
    LoadSprites("missing.spr");
    ASSERT_EQ(SpriteList.size(), 2u);
    EXPECT_EQ(SpriteList[0]->Name, "alpha");
    EXPECT_EQ(SpriteList[1]->Name, "zeta");
    ASSERT_NE(FindSprite("zeta"), nullptr);
    // The second zeta, with Time 999, was dropped when its name was already taken.
    EXPECT_EQ(FindSprite("zeta")->Time, 100);
    EXPECT_EQ(FindSprite("alpha")->SizeX, 3);
    EXPECT_EQ(FindSprite("skipped"), nullptr);
    EXPECT_EQ(FindSprite("alph"), nullptr);
    // Adding a name that exists returns the record already there, unchanged, so its SizeX stays 3
    // and not 7.
    Sprite* again = AddSprite(DescFile("Name = alpha\nSizeX = 7\n"));
    EXPECT_EQ(again, FindSprite("alpha"));
    EXPECT_EQ(again->SizeX, 3);
    FreeSprites();
    EXPECT_TRUE(SpriteList.empty());
}

}  // namespace
