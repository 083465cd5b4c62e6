/*
 * Checks the figures behind the game scene's HUD: bars, icons, goal items, prices and star marks.
 * The plain tests write into the global LevelInstance and call free functions that read it, so
 * they start from a fresh Level to shed what an earlier case left. The GameSceneTest cases load a
 * level and go through the running scene or its drawing, where results are kept in
 * GameSceneInstance.
 */
#include "GameSceneTestSupport.h"
#include "engine/core/StringUtils.h"
#include "game/level/ChipSprites.h"
#include "game/level/GameSceneHud.h"

namespace {

TEST(GameSceneHud, TheTimeBarTurnsYellowAtFifteenAndRedAtFiveSecondsLeft) {
    struct Case {
        float left;
        const char* bar;
        const char* text;
    };
    // The limits belong to the lower colour: exactly 15 is yellow and exactly 5 is red. The colour
    // follows the exact time but the text is rounded, so 15.4 and 14.5 both read 00:15 in
    // different colours. Time below zero shows as 00:00, and a full hour adds a third part.
    const Case cases[] = {
        {60.0f, "tp_green", "01:00"},  {15.4f, "tp_green", "00:15"}, {15.0f, "tp_yellow", "00:15"},
        {14.5f, "tp_yellow", "00:15"}, {5.1f, "tp_yellow", "00:05"}, {5.0f, "tp_red", "00:05"},
        {0.4f, "tp_red", "00:00"},     {-3.0f, "tp_red", "00:00"},   {3600.0f, "tp_green", "01:00:00"}};
    for (const Case& c : cases) {
        EXPECT_STREQ(TimeBarName(c.left), c.bar) << c.left;
        EXPECT_EQ(WideToString(TimeLeftText(c.left)), c.text) << c.left;
    }
}

TEST(GameSceneHud, TheStarBarFollowsTheScoreAndInGoalLevelsTheGoal) {
    struct Case {
        int mode;
        int score;
        int cut;
        float fill;
    };
    // CompleteScore 100, GoldScore 400; the Collect goal asks for 10 chips.
    const Case cases[] = {{LevelMode::Score, 0, 5, 0.0f},      {LevelMode::Score, 200, 5, 0.5f},
                          {LevelMode::Score, 900, 0, 1.0f},    {LevelMode::Collect, 0, 5, 0.125f},
                          {LevelMode::Collect, 300, 5, 0.75f}, {LevelMode::Collect, 0, 10, 0.25f}};
    // In Score mode the fill is score / GoldScore, at most 1: 200 / 400 = 0.5. In Collect mode
    // with no score the goal fills the part up to CompleteScore, 100 / 400 = 0.25, so 5 of 10
    // chips give 0.125. A score of 300 gives 0.75 even with the goal half done.
    for (const Case& c : cases) {
        LevelInstance = Level();
        LevelInstance.Mode = c.mode;
        LevelInstance.CompleteScore = 100;
        LevelInstance.GoldScore = 400;
        LevelInstance.ChipsToCut = {10};
        LevelInstance.ChipsCut = {c.cut};
        LevelInstance.Score = c.score;
        EXPECT_FLOAT_EQ(StarBarFill(), c.fill) << c.mode << " " << c.score;
    }
    LevelInstance = Level();
    EXPECT_EQ(StarBarFill(), 0.0f);  // no thresholds: an empty bar, no division by zero
}

TEST(GameSceneHud, TileLayerIconsStartAtTheHighestLayerCount) {
    struct Case {
        int layers[4];
        int icons;
    };
    // The index is the number of layers and the value the number of cells that have it. The
    // highest index with any cells decides, even over a gap: {0, 1, 0, 2} gives 3. Cells without
    // layers, at index 0, do not count.
    const Case cases[] = {{{0, 5, 0, 0}, 1}, {{0, 1, 0, 2}, 3}, {{0, 4, 2, 0}, 2}, {{9, 0, 0, 0}, 0}};
    for (const Case& c : cases) {
        LevelInstance = Level();
        std::copy(c.layers, c.layers + 4, LevelInstance.CellsByLayers);
        EXPECT_EQ(TileLayerIconCount(), c.icons);
    }
}

// Turns each item into one string, so a whole list, its order included, is compared at once and a
// failure prints readably.
std::vector<std::string> Describe(const std::vector<GoalItem>& items) {
    std::vector<std::string> out;
    for (const GoalItem& item : items) out.push_back(item.icon + "=" + std::to_string(item.remaining));
    return out;
}

TEST(GameSceneHud, CollectItemsJoinTheBonusKindsUnlessTheLevelSeparatesThem) {
    LevelInstance = Level();
    LevelInstance.Mode = LevelMode::Collect;
    LevelInstance.Subset = {"a", "b", "c"};
    // Colour a has 5 - 2 = 3 left. Colour b was never asked for and gets no item despite its 4
    // cuts, while c is finished at 0 and stays listed.
    LevelInstance.ChipsToCut = {5, 0, 3};
    LevelInstance.ChipsCut = {2, 4, 3};
    // Joined, indices 1 and 4 add up to 2 + 1 = 3 under goal_bonus13, and 5 to 8 to 16 less the
    // one already cut, 15, under goal_bonus14. Index 9 keeps its own item.
    LevelInstance.BonusesToCut = {0, 2, 0, 0, 1, 4, 4, 4, 4, 1};
    LevelInstance.BonusesCut = {0, 0, 0, 0, 0, 1, 0, 0, 0, 0};
    EXPECT_EQ(Describe(CollectGoalItems()),
              (std::vector<std::string>{"goal_chipa=3", "goal_chipc=0", "goal_bonus13=3", "goal_bonus14=15",
                                        "goal_bonus9=1"}));
    // The icon follows the sprites that draw the colour.
    ChipSprites::Permutation = {2, 1, 0};
    // The first colour is now drawn by the sprite at index 2, so its icon takes the third letter.
    EXPECT_EQ(CollectGoalItems().front().icon, "goal_chipc");
    // The permutation is global and would change the icons expected below and in later tests.
    ChipSprites::Permutation.clear();
    LevelInstance.SeparateFireballBonusesToCut = true;
    LevelInstance.SeparateLightningBonusesToCut = true;
    EXPECT_EQ(Describe(CollectGoalItems()),
              (std::vector<std::string>{"goal_chipa=3", "goal_chipc=0", "goal_bonus1=2", "goal_bonus4=1",
                                        "goal_bonus5=3", "goal_bonus8=4", "goal_bonus9=1"}));
}

TEST_F(GameSceneTest, DetonateShowsNoPriceWhileNoBonusIsOnTheField) {
    LoadTestLevel("FullMoves = 10\nCompleteScore = 100\nInGameActions = 4, 5");
    StartScene();
    EXPECT_FALSE(ActionPriceShown(InGameAction::DETONATE));
    EXPECT_TRUE(ActionPriceShown(InGameAction::ADD_FIREBALL));
    // Set directly on the cell: the price depends on what is on the field at the moment of asking,
    // with no update needed.
    CurrentField->Cells[3][3].Bonus = BonusType::Fireball3x3;
    EXPECT_TRUE(ActionPriceShown(InGameAction::DETONATE));
    // At this tutorial stage the price is hidden, although it was shown for the same action above.
    CurrentField->ActionTutorialStage = 2;
    EXPECT_FALSE(ActionPriceShown(InGameAction::ADD_FIREBALL));
}

TEST_F(GameSceneTest, StarMarksSitAtTheThresholdsAlongTheBar) {
    LoadTestLevel("FullMoves = 10\nCompleteScore = 100\nSilverScore = 200\nGoldScore = 400");
    // The bar runs between the centres of the two edges, from x = 100 to 500, and GoldScore is its
    // full length. CompleteScore 100 falls at 100 + 400 x 100 / 400 = 200, SilverScore at 300 and
    // GoldScore at 500. The height comes from the centre of star1, (10 + 30) / 2 = 20.
    AddControl("scp_edge1", RectF(90, 40, 110, 60));
    AddControl("scp_edge2", RectF(490, 40, 510, 60));
    AddControl("star1", RectF(90, 10, 110, 30));
    // The mark positions are worked out while drawing, so they can be read only after this call.
    GameSceneInstance.DrawStarProgress();
    const PointF* marks = GameSceneInstance.StarMarkPositions;
    EXPECT_EQ(marks[0].x, 200.0f);
    EXPECT_EQ(marks[1].x, 300.0f);
    EXPECT_EQ(marks[2].x, 500.0f);
    EXPECT_EQ(marks[2].y, 20.0f);
}

TEST_F(GameSceneTest, TheBarAnimationsRunDownWithTheFrames) {
    LoadTestLevel("FullMoves = 10\nCompleteScore = 100");
    StartScene();
    // The third value is the time left. One frame of 16 ms takes it from 40 to 24; the other bar
    // has only 10 left and must stop at 0, not go to -6.
    GameSceneInstance.WildcardBarAnimation = {0.2f, 0.6f, 40.0f, 500.0f};
    GameSceneInstance.FireballBarAnimation = {0.2f, 0.6f, 10.0f, 500.0f};
    FrameTimeMs = 16.0f;
    GameSceneInstance.UpdateGame();
    EXPECT_EQ(GameSceneInstance.WildcardBarAnimation.timeLeft, 24.0f);
    EXPECT_EQ(GameSceneInstance.FireballBarAnimation.timeLeft, 0.0f);
}

}  // namespace
