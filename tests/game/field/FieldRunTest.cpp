/*
 * Plays complete levels with the automatic player and requires two runs from the same starting
 * state to match in every recorded value. Each run resets the parameters, the level and the random
 * generator before it loads the text, so nothing from the first run reaches the second. The
 * parameter supplies the mode and its limit, while the test adds the chips, the goals and a field
 * with varied cell tokens.
 */
#include "MatchTestSupport.h"
#include "game/field/AutoPlayField.h"
#include "game/field/AutoPlayRun.h"

namespace {

// The generator state is compared too, because it reveals a different sequence of random draws
// even where score and moves happen to agree.
struct RunResult {
    FieldState state;
    int score;
    int moves;
    uint32_t randState;
    int frames;
};

// One whole level played by the automatic player from a fixed generator state.
RunResult PlayThrough(const std::string& text) {
    GameplayParams::SetDefaults();
    GameplayParams::LoadFromText(
        "ScorePerTile = 50\nSelectedTilesMultiplier = 1, 1, 1, 1, 1.2, 1.3, 1.5\n"
        "ScorePerWildcard = 4000\nTilesPerLightning = 6\nLightningBonus = 1\n"
        "TilesPerBomb = 12\nBombBonus = 5\nBombChain = 4\n");
    LevelInstance = Level();
    // Seeded before the level is loaded, so that random draws made while loading repeat as well.
    SetRandState(1);
    EXPECT_TRUE(LoadLevelFromText("run.lvl", text));
    StartAutoPlayLevel(AutoPlaySetup());
    int frames = 0;
    // The cap turns a level that does not end into a failed frame check instead of a test that
    // hangs.
    while (!IsAutoPlayDone() && frames < 100000) {
        StepAutoPlayFrame(33.0f);
        ++frames;
    }
    // Read before EndAutoPlayLevel, because the state comes from CurrentField.
    RunResult result{CurrentField->State, LevelInstance.Score, LevelInstance.MovesUsed, GetRandState(),
                     frames};
    EndAutoPlayLevel();
    return result;
}

class FieldRun : public MatchTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(FieldRun, EndsAndRepeatsExactly) {
    LoadObstacleDescsFromText(ObstacleDescsText());
    // The global pointer is cleared before the fixture's field is destroyed, so that it does not
    // point to a freed object while the automatic player's level is set up.
    CurrentField = nullptr;
    field.reset();
    std::vector<std::string> rows = {"1 2 3 1 2 3 1 2",   "3 1w 2 3f2 1 2 3 1",   "2 3 1x 2 3 1 2 3",
                                     "1 2 3 1g2 2 3 1 2", "3 1 2n1m2 3 1y 2 3 1", "- 3 1 2 3 1 2 -",
                                     "1 2 3p 1 2 3 1 2",  "0 0 0 0 0 0 0 0"};
    std::string text = LevelText(std::string(GetParam()) +
                                     "\nSubset = a, b, c, d\nRandom = 1, 1, 1, 1\n"
                                     "CompleteScore = 2000\nSilverScore = 4000\nGoldScore = 6000",
                                 rows);
    RunResult first = PlayThrough(text);
    RunResult second = PlayThrough(text);
    EXPECT_TRUE(first.state == FieldState::WonDone || first.state == FieldState::LostDone);
    EXPECT_LT(first.frames, 100000);
    EXPECT_EQ(first.state, second.state);
    EXPECT_EQ(first.score, second.score);
    EXPECT_EQ(first.moves, second.moves);
    EXPECT_EQ(first.randState, second.randState);
    EXPECT_EQ(first.frames, second.frames);
}

// Modes 0 to 4 each run with a move limit, and mode 0 runs once more with a time limit.
INSTANTIATE_TEST_SUITE_P(Modes, FieldRun,
                         ::testing::Values("Mode = 0\nFullMoves = 12", "Mode = 1\nFullMoves = 15",
                                           "Mode = 2\nFullMoves = 12\nChipsToCut = 10, 10",
                                           "Mode = 3\nFullMoves = 30", "Mode = 4\nFullMoves = 30",
                                           "Mode = 0\nFullTime = 40"));

}  // namespace
