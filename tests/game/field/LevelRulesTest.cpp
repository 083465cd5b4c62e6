// What a level file leaves behind for the next one, and the time limit with its added percentage.
#include <algorithm>
#include <climits>

#include "tests/game/field/MatchTestSupport.h"

namespace {

// Gives every limit, threshold, flag and tutorial the next test looks at a value other than its
// cleared one, so that anything left over from this file shows up there.
const char* const FirstLevel =
    "<Level>\n{\nSetName = gems\nMode = 2\nSeparateLightningBonusesToCut = 1\nSeparateFireballBonusesToCut = "
    "1\n"
    "FullTime = 40\nFullMoves = 12\nCompleteScore = 100\nSilverScore = 200\nGoldScore = 300\n"
    "Subset = r, g\nRandom = 1, 3\nChipsToCut = 4, 4\nField = 1 2 1\nTutorial1 = 0 0 0 1 0 2\n"
    "TutorialAnimation1 = 0 0\nInGameActions = 0, 3\nInGameActionTutorial = 3\n"
    "InGameActionTutorialIdx = 0\nInGameActionTutorialArrow = 1, 2\n}\n";

// A level file reads only the keys it has; limits, thresholds, flags and tutorials start from
// nothing, the rest carries over from the level read before.
TEST_F(MatchTest, ALevelFileClearsItsLimitsAndKeepsTheLooksOfTheLevelBefore) {
    ASSERT_TRUE(LoadLevelFromText("a.lvl", FirstLevel));
    // The boosters are set by hand because no key in these files fills them. The next load has to
    // empty them along with the rest of the session.
    LevelInstance.Session.Boosters = {4, 7};
    // Tutorial2 holds a usable chain, yet it must not be read: the numbered keys are followed from
    // 1 and the empty Tutorial1 stops the scan before it gets there.
    ASSERT_TRUE(LoadLevelFromText("b.lvl",
                                  "<Level>\n{\nMode =\nCompleteScore =\nTutorial1 =\n"
                                  "Tutorial2 = 1 1 1 2 1 3\n}\n"));
    const Level& level = LevelInstance;
    EXPECT_EQ(level.FullTime, 0.0f);
    EXPECT_EQ(level.FullMoves, 0);
    EXPECT_EQ(level.CompleteScore, 0);
    EXPECT_EQ(level.SilverScore, 0);
    EXPECT_EQ(level.GoldScore, 0);
    EXPECT_FALSE(level.SeparateLightningBonusesToCut);
    EXPECT_FALSE(level.SeparateFireballBonusesToCut);
    EXPECT_TRUE(level.TutorialChains.empty()) << "an empty Tutorial1 ends the numbered keys";
    EXPECT_TRUE(level.TutorialHighlights.empty());
    EXPECT_TRUE(level.InGameActionTutorial.empty());
    EXPECT_EQ(level.InGameActionTutorialIdx, -1);
    EXPECT_TRUE(level.InGameActionTutorialArrow.empty());
    for (int action = 0; action < InGameAction::Count; ++action)
        EXPECT_FALSE(level.InGameActionFlags[action]);
    EXPECT_TRUE(level.FieldRows.empty());
    EXPECT_EQ(level.Mode, LevelMode::Collect) << "an empty Mode is skipped";
    EXPECT_EQ(level.SetName, "gems");
    EXPECT_EQ(level.Subset, (std::vector<std::string>{"r", "g"}));
    EXPECT_EQ(level.RandomWeights, (std::vector<int>{1, 3}));
    EXPECT_EQ(level.ChipsToCut, (std::vector<int>{4, 4}));
    EXPECT_EQ(level.Session.LevelName, "b.lvl");
    EXPECT_TRUE(level.Session.Boosters.empty());
}

// Checks each action number after each load, so a flag that is wrongly set fails as well as one
// that is missing. In "1, 2, 7" the 2 is known but not offered and the 7 is unknown, which leaves
// SHOW_FIELD alone; the second row shows that blanks separate numbers as commas do.
TEST_F(MatchTest, InGameActionsOfferNeitherGravityNorUnknownActions) {
    const struct {
        const char* list;
        std::vector<int> offered;
    } table[] = {
        {"1, 2, 7", {InGameAction::SHOW_FIELD}}, {"0 3 4 5", {0, 3, 4, 5}}, {"-1, 6, 99, 4", {4}}, {"", {}}};
    for (const auto& row : table) {
        ASSERT_TRUE(
            LoadLevelFromText("a.lvl", std::string("<Level>\n{\nInGameActions = ") + row.list + "\n}\n"));
        for (int action = 0; action < InGameAction::Count; ++action) {
            bool offered = std::find(row.offered.begin(), row.offered.end(), action) != row.offered.end();
            EXPECT_EQ(LevelInstance.InGameActionFlags[action], offered) << row.list << ": " << action;
        }
    }
}

// The time limit grows by LevelTimeAdd per cent only while its index is 0 or more.
TEST_F(MatchTest, TheTimeLimitAddsItsPercentageOnlyWithAnIndex) {
    // Index -1 leaves the limit at 60. Index 0 picks the 10 per cent and gives 60 + 6 = 66, so 60
    // used is still inside it. Index 1 lies past the list of one entry and adds nothing, so 61 is
    // already too late.
    const struct {
        int index;
        float used;
        bool left;
        float limit;
    } table[] = {{-1, 59.9f, true, 60.0f},
                 {-1, 60.0f, false, 60.0f},
                 {0, 60.0f, true, 66.0f},
                 {0, 66.0f, false, 66.0f},
                 {1, 61.0f, false, 60.0f}};
    for (const auto& row : table) {
        Gameplay.LevelTimeAdd.list = {10.0f};
        Gameplay.LevelTimeAdd.index = row.index;
        LevelInstance.FullTime = 60.0f;
        LevelInstance.FullMoves = 0;
        LevelInstance.TimeUsed = row.used;
        EXPECT_EQ(LevelInstance.HasTimeOrMovesLeft(), row.left) << row.index << " at " << row.used;
        // Skip has to use up the limit with its percentage, 66 rather than 60 at index 0;
        // otherwise time would be left after it.
        LevelInstance.Skip();
        EXPECT_FLOAT_EQ(LevelInstance.TimeUsed, row.limit) << row.index;
        EXPECT_FALSE(LevelInstance.HasTimeOrMovesLeft());
    }
}

}  // namespace

namespace {

// Gameplay values far out of range saturate the score instead of overflowing it.
TEST_F(MatchTest, ScoresSaturateAtTheTopOfTheRange) {
    // A chain of three at this tile score is worth 6000000000, well above INT_MAX at 2147483647.
    // The second chain starts from the top value and must stay there.
    Gameplay.ScorePerTile = {{2000000000}, 0};
    LevelInstance.Score = 2000000000;
    LevelInstance.AddChainScore(3, 3);
    EXPECT_EQ(LevelInstance.Score, INT_MAX);
    LevelInstance.AddChainScore(3, 3);
    EXPECT_EQ(LevelInstance.Score, INT_MAX);

    // The bonus step at the end of a level adds to the score on a path of its own, so it needs its
    // own check: 10 plus INT_MAX would wrap.
    Gameplay.EndLevelBonusScoreStep = INT_MAX;
    LevelInstance.Score = 10;
    LevelInstance.CompleteScore = 1;
    LevelInstance.FullMoves = 5;
    field->EndLevelBonusStep();
    EXPECT_EQ(LevelInstance.Score, INT_MAX);
}

// The length times the tile score overflowed here (the sanitizers stop the test then).
TEST_F(MatchTest, TheMoveSearchValuesChainsOfHugeTileScores) {
    // Three neighbouring chips of the only colour give exactly one candidate, whose plain product
    // would be 4500000000.
    LevelInstance.Subset = {"r"};
    for (int c = 0; c < 3; ++c) field->Cells[0][c].Kind = 0;
    Gameplay.ScorePerTile = {{1500000000}, 0};
    field->RecomputeMoves();
    ASSERT_EQ(field->Candidates.size(), 1u);
    EXPECT_LE(field->Candidates[0].value, INT_MAX);
}

// The weights are cut together with the colours, so both lists keep the same length and each
// colour its own weight. The last entry, "9", shows that the first nine stay.
TEST_F(MatchTest, ASubsetOfMoreThanNineColoursIsCutToNine) {
    ASSERT_TRUE(LoadLevelFromText("many.lvl",
                                  "<Level>\n{\nSubset = 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12\n"
                                  "Random = 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1\nFullMoves = 5\n}\n"));
    EXPECT_EQ(LevelInstance.Subset.size(), 9u);
    EXPECT_EQ(LevelInstance.Subset.back(), "9");
    EXPECT_EQ(LevelInstance.RandomWeights.size(), 9u);
}

}  // namespace
