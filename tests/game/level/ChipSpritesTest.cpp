/*
 * Tests how a chip kind becomes a picture: the level's SetName and Subset name the sprites, Load
 * gathers them into Sets, and Permutation redirects a kind to the set that draws it. Each test
 * fills in sprites and textures where it needs them, calls Load, then asks for textures, frame
 * rectangles, colours, effect letters or blink offsets. ChipSprites, LevelInstance and TileSize
 * are shared state, so sprites must exist before Load, and the fixture's tear-down frees the sets
 * between tests.
 */
#include "DrawTestSupport.h"
#include "game/level/GameEffects.h"

namespace {

class ChipSpritesTest : public DrawTest {
protected:
    void SetUp() override {
        // The base set-up goes first because it installs the null renderer and starts graphics,
        // which the textures made by the tests are uploaded to.
        DrawTest::SetUp();
        LevelInstance.SetName = "chip";
        LevelInstance.Subset = {"1", "2"};
    }
};

TEST_F(ChipSpritesTest, KindsMapToTheirSets) {
    MakeChipSet();
    ChipSprites::Load();
    // Two Subset entries plus the wildcard and hidden sets, which come last in that order.
    ASSERT_EQ(ChipSprites::Sets.size(), 4u);
    EXPECT_EQ(ChipSprites::Permutation, (std::vector<int>{0, 1, 2, 3}));
    const std::vector<std::pair<int, const char*>> table = {{0, "chip1.png"},
                                                            {1, "chip2.png"},
                                                            {ChipKind::Wildcard, "chipa.png"},
                                                            {ChipKind::Hidden, "chipb.png"}};
    for (const auto& [kind, name] : table) {
        RectF uv;
        Texture* texture = ChipSprites::GetChip(kind, 0, uv);
        ASSERT_NE(texture, nullptr) << kind;
        EXPECT_EQ(texture->name, name) << kind;
    }
    // Kinds without a set draw nothing.
    for (int kind : std::vector<int>{4, 8, -1, ChipKind::Empty, ChipKind::NoCell, 99}) {
        // Filled with 7 so that a rectangle left alone can be told from one reset to zero.
        RectF uv(7, 7, 7, 7);
        EXPECT_EQ(ChipSprites::GetChip(kind, 0, uv), nullptr) << kind;
        EXPECT_EQ(uv.x1, 7.0f);
    }
}

TEST_F(ChipSpritesTest, MissingSpritesDrawNothing) {
    // "chip2" names a texture that is not there and "chip1" has no overlays: their look-ups give null.
    MakeAtlas({"chip1.png", "chipa.png", "chipb.png"});
    MakeSprite("chip1", "chip1.png");
    MakeSprite("chipa", "chipa.png");
    MakeSprite("chipb", "chipb.png");
    // The sprite exists but its texture does not; the set still counts, so the kinds after it keep
    // their places.
    MakeSprite("chip2", "missing.png");
    ChipSprites::Load();
    ASSERT_EQ(ChipSprites::Sets.size(), 4u);
    RectF uv;
    EXPECT_EQ(ChipSprites::GetChip(1, 0, uv), nullptr);
    for (int bonus = 0; bonus < BonusType::Count; ++bonus)
        EXPECT_EQ(ChipSprites::GetBonusVariant(0, bonus, 0, uv), nullptr) << bonus;
    EXPECT_EQ(ChipSprites::GetBonusVariant(0, 12, 0, uv), nullptr);
    // The size starts at a value no overlay here would give, so 5 afterwards means the call left
    // it untouched.
    PointF size(5, 5);
    ChipSprites::GetBonusVariantFrameSize(0, 1, size);
    EXPECT_EQ(size.x, 5.0f);
    // The hidden set has no overlays at all.
    EXPECT_TRUE(ChipSprites::Sets.back().variants.empty());
    EXPECT_EQ(GetWildcardBonusSprite(uv), nullptr);
}

TEST_F(ChipSpritesTest, AnimatedFramesAndOverlaySizes) {
    // The four 64-pixel chips fill x 0 to 256, so the first sheet takes x 256 to 512 of the top
    // row and the second wraps to x 0, y 128.
    MakeAtlas({"chip1.png", "chip2.png", "chipa.png", "chipb.png"}, {"chip1_bonus5.png", "bonus9.png"});
    MakeSprite("chip1", "chip1.png");
    MakeSprite("chip2", "chip2.png");
    MakeSprite("chipa", "chipa.png");
    MakeSprite("chipb", "chipb.png");
    // This is the overlay that Fireball3x3 finds for kind 0.
    MakeSprite("chip1_bonus5", "chip1_bonus5.png", 4, 2, 800);
    MakeSprite("bonus9", "bonus9.png", 4, 2, 800);
    ChipSprites::Load();
    // 8 frames over 800 ms on a 4 x 2 sheet.
    const std::vector<std::pair<int, RectF>> table = {{0, RectF(0, 0, 0.25f, 0.5f)},
                                                      {300, RectF(0.75f, 0, 1, 0.5f)},
                                                      {500, RectF(0.25f, 0.5f, 0.5f, 1)},
                                                      {1300, RectF(0.25f, 0.5f, 0.5f, 1)}};
    // Each frame lasts 100 ms, so 300 ms is frame 3, the last column of the top row, and 500 ms is
    // frame 5, column 1 of the second row. 1300 ms wraps past 800 to frame 5 again. The rectangles
    // are fractions of the sheet itself, not of the atlas, where this sheet starts at u 0.5.
    for (const auto& [time, expected] : table) {
        RectF uv;
        ASSERT_NE(ChipSprites::GetBonusVariant(0, BonusType::Fireball3x3, time, uv), nullptr);
        EXPECT_FLOAT_EQ(uv.x1, expected.x1) << time;
        EXPECT_FLOAT_EQ(uv.y1, expected.y1) << time;
        EXPECT_FLOAT_EQ(uv.x2, expected.x2) << time;
        EXPECT_FLOAT_EQ(uv.y2, expected.y2) << time;
    }
    PointF size;
    ChipSprites::GetBonusVariantFrameSize(0, BonusType::Fireball3x3, size);
    // One frame of the 256 x 128 sheet: 256 / 4 by 128 / 2.
    EXPECT_FLOAT_EQ(size.x, 64.0f);
    EXPECT_FLOAT_EQ(size.y, 64.0f);
    RectF uv;
    Texture* wild = GetWildcardBonusSprite(uv);
    ASSERT_NE(wild, nullptr);
    EXPECT_EQ(wild->name, "bonus9.png");
    EXPECT_FLOAT_EQ(uv.x2, 0.25f);
}

TEST_F(ChipSpritesTest, ShuffleKeepsWildcardAndHiddenAndDrawsAsTheRulesExpect) {
    LevelInstance.Subset = {"1", "2", "3", "4", "5"};
    ChipSprites::Load();
    // Five colours plus wildcard and hidden; the entries are made even though no sprite exists.
    ASSERT_EQ(ChipSprites::Permutation.size(), 7u);
    SetRandState(99);
    ChipSprites::Shuffle();
    // The next number drawn shows how far the shuffle moved the generator. The hooks below must
    // leave it at the same point, or a level played from the same seed would go differently with
    // and without sprites.
    int afterShuffle = Rand();
    // Any order of the colours is allowed, so the entries are sorted before comparing; the last
    // two are left out because they must stay in place.
    std::vector<int> sorted(ChipSprites::Permutation.begin(), ChipSprites::Permutation.end() - 2);
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(ChipSprites::Permutation[5], 5);
    EXPECT_EQ(ChipSprites::Permutation[6], 6);
    // The field's default hook draws the same numbers without any sprites.
    SetRandState(99);
    FieldHooks plain;
    // The count of 7 includes the wildcard and hidden entries, as in Permutation.
    plain.ShuffleChipSprites(7);
    EXPECT_EQ(Rand(), afterShuffle);
    SetRandState(99);
    GameEffectHooks game;
    game.ShuffleChipSprites(7);
    EXPECT_EQ(Rand(), afterShuffle);
}

TEST_F(ChipSpritesTest, PermutationPicksTheDrawnSet) {
    MakeChipSet();
    ChipSprites::Load();
    ChipSprites::Permutation = {1, 0, 2, 3};
    RectF uv;
    // Kind 0 reads entry 0, which is 1, and so draws with the second set.
    EXPECT_EQ(ChipSprites::GetChip(0, 0, uv)->name, "chip2.png");
    EXPECT_EQ(ChipSprites::GetChip(1, 0, uv)->name, "chip1.png");
    // An entry naming no set falls back to the first.
    ChipSprites::Permutation = {9, 0, 2, 3};
    EXPECT_EQ(ChipSprites::GetChip(0, 0, uv)->name, "chip1.png");
}

// The break particles of a chip take the colour of the sprite that draws it.
TEST_F(ChipSpritesTest, TheBreakEffectLetterFollowsTheDrawnSet) {
    MakeChipSet();
    ChipSprites::Load();
    GameEffectHooks game;
    ChipSprites::Permutation = {1, 0, 2, 3};
    // Kind 0 is drawn by set 1, whose Subset entry is "2".
    EXPECT_EQ(game.ChipEffectLetter(0), '2');
    EXPECT_EQ(game.ChipEffectLetter(1), '1');
    EXPECT_EQ(game.ChipEffectLetter(ChipKind::Wildcard), 'a');
    // Kind 5 lies past the four entries and gets '0' instead of a letter.
    EXPECT_EQ(game.ChipEffectLetter(5), '0');
    FieldHooks plain;
    EXPECT_EQ(plain.ChipEffectLetter(0), '1') << "without the sprites, the kind's own entry";
    ChipSprites::Permutation.clear();
    EXPECT_EQ(game.ChipEffectLetter(0), '1') << "before any sprites, the kind's own entry";
}

TEST_F(ChipSpritesTest, BlinkOffsetsAreCentredOnTheTile) {
    for (float tile : {39.0f, 78.0f, 100.0f, 156.0f}) {
        TileSize = tile;
        // The values are x, y pairs on a 78-unit tile whose centre is 39, scaled to TileSize when
        // stored, so TileSize has to be set first. With a tile of 100, an x of 78 becomes (78 -
        // 39) * 100 / 78 = 50 and an x of 0 becomes -50.
        ChipSprites::SetBlinkOffsets({39, 39, 78, 39, 0, 78, 10});
        ASSERT_EQ(ChipSprites::BlinkOffsets.size(), 3u) << "a lone last value makes no pair";
        EXPECT_FLOAT_EQ(ChipSprites::BlinkOffsets[0].x, 0.0f);
        EXPECT_FLOAT_EQ(ChipSprites::BlinkOffsets[0].y, 0.0f);
        EXPECT_FLOAT_EQ(ChipSprites::BlinkOffsets[1].x, tile / 2);
        EXPECT_FLOAT_EQ(ChipSprites::BlinkOffsets[1].y, 0.0f);
        EXPECT_FLOAT_EQ(ChipSprites::BlinkOffsets[2].x, -tile / 2);
    }
}

TEST_F(ChipSpritesTest, BlinkOffsetOfAKindFollowsItsSubsetEntry) {
    // At 78 pixels the scale is 1, so the pairs below store x offsets of 1 to 5.
    TileSize = 78.0f;
    ChipSprites::SetBlinkOffsets({40, 39, 41, 39, 42, 39, 43, 39, 44, 39});
    // Kind 0 has entry "3" and takes the third offset. "x" is no number and kind 3 has no entry,
    // so both get 0, while wildcard and hidden take the fourth and fifth offsets.
    LevelInstance.Subset = {"3", "1", "x"};
    const std::vector<std::pair<int, float>> table = {
        {0, 3}, {1, 1}, {2, 0}, {3, 0}, {ChipKind::Wildcard, 4}, {ChipKind::Hidden, 5}, {ChipKind::Empty, 0}};
    for (const auto& [kind, x] : table) EXPECT_FLOAT_EQ(ChipSprites::GetBlinkOffset(kind).x, x) << kind;
}

TEST_F(ChipSpritesTest, UnloadDeletesTheOverlayTexturesOnly) {
    // Stand-alone textures rather than atlas members, so each has a renderer id of its own to
    // check.
    Texture* chip = MakeTexture("chip1.png", 64, 64);
    Texture* overlay = MakeTexture("chip1_bonus1.png", 64, 64);
    MakeSprite("chip1", "chip1.png");
    MakeSprite("chip1_bonus1", "chip1_bonus1.png");
    ChipSprites::Load();
    ChipSprites::Unload();
    // The Texture object outlives Unload; an id of -1 marks that its renderer texture is gone.
    EXPECT_EQ(overlay->rendererId, -1);
    EXPECT_NE(chip->rendererId, -1);
    EXPECT_TRUE(ChipSprites::Sets.empty());
    EXPECT_TRUE(ChipSprites::Permutation.empty());
}

TEST_F(ChipSpritesTest, LightningGlowTakesTheChipColour) {
    MakeChipSet();
    Sprite* chip2 = FindSprite("chip2");
    chip2->colour = ColorF(0.5f, 0.25f, 1.0f, 1.0f);
    ChipSprites::Load();
    EXPECT_FLOAT_EQ(ChipSprites::GetChipColour(1).g, 0.25f);
    // A kind without a set keeps full green instead of reading a sprite's colour.
    EXPECT_FLOAT_EQ(ChipSprites::GetChipColour(ChipKind::NoCell).g, 1.0f);
}

}  // namespace
