/*
 * Loads level texts, normalises them and compares the global level, the gameplay indices and the
 * filled field with values worked out by hand. A load writes the lists as the file has them;
 * Normalize then pads them and builds the cumulative colour table, and FillField lays the rows out
 * as cells, so the tests keep that order. Later tests set level values directly to check scoring,
 * stars, goals, extra time and skipping. The last one plays broken levels to their end with the
 * automatic player. The level and the gameplay values are globals shared with the fixture, which
 * is why tests that run several cases set every value they depend on again.
 */
#include <algorithm>
#include <cstring>
#include <iterator>

#include "MatchTestSupport.h"
#include "engine/core/DescFile.h"
#include "engine/core/FileSystem.h"
#include "game/field/AutoPlayRun.h"
#include "tests/support/TempDir.h"

namespace {

// Every key of a level, with a gap after Tutorial2 and an offer of actions 1, 2 and 7.
std::string FullLevel(const char* lineBreak) {
    // The uneven blanks after the commas and around "3w 5p" are deliberate: the reader has to trim
    // them. The Field block has braces of its own, so its closing brace must not end the record,
    // whose remaining keys follow after it.
    const char* lines[] = {"<Level>",
                           "{",
                           "SetName = gems",
                           "Mode = 2",
                           "SeparateLightningBonusesToCut = 0",
                           "SeparateFireballBonusesToCut = true",
                           "FullTime = 45.5",
                           "FullMoves = 17",
                           "CompleteScore = 1000",
                           "SilverScore = 2000",
                           "GoldScore = 3000",
                           "Subset = red,  green,blue",
                           "Random = 1, 1, 2",
                           "ChipsToCut = 5, 6",
                           "BonusesToCut = 0, 2",
                           "Field = {",
                           "1 2 3 a b - 0 2g3",
                           "  3w 5p  ",
                           "}",
                           "Tutorial1 = 0 0 0 1 0 2",
                           "Tutorial2 = -1 -1",
                           "Tutorial4 = 1 1 1 2 1 3",
                           "TutorialAnimation1 = 0 0 0 2",
                           "ScorePerWildcardIdx = 2",
                           "LightningBonusIdx = 1",
                           "BombBonusIdx = 3",
                           "InGameActions = 1, 2, 7",
                           "InGameActionTutorial = 5, 4",
                           "InGameActionTutorialIdx = 1",
                           "InGameActionTutorialArrow = 3, 4",
                           "}"};
    std::string text;
    for (const char* line : lines) text += std::string(line) + lineBreak;
    return text;
}

// Joins the match fixture with a parameter, the line break that ends each line of the level text.
class LevelFileCase : public MatchTest, public ::testing::WithParamInterface<const char*> {};

// Nothing is normalised here, so the lists are expected just as long as in the file: ChipsToCut
// has two entries for three colours, and the second field row is still an untrimmed string until
// it is split into tokens.
TEST_P(LevelFileCase, ReadsEveryKey) {
    ASSERT_TRUE(LoadLevelFromText("level0101.lvl", FullLevel(GetParam())));
    const Level& level = LevelInstance;
    EXPECT_EQ(level.SetName, "gems");
    EXPECT_EQ(level.Mode, LevelMode::Collect);
    EXPECT_FALSE(level.SeparateLightningBonusesToCut);
    EXPECT_TRUE(level.SeparateFireballBonusesToCut);
    EXPECT_FLOAT_EQ(level.FullTime, 45.5f);
    EXPECT_EQ(level.FullMoves, 17);
    EXPECT_EQ(level.CompleteScore, 1000);
    EXPECT_EQ(level.SilverScore, 2000);
    EXPECT_EQ(level.GoldScore, 3000);
    EXPECT_EQ(level.Subset, (std::vector<std::string>{"red", "green", "blue"}));
    EXPECT_EQ(level.RandomWeights, (std::vector<int>{1, 1, 2}));
    EXPECT_EQ(level.ChipsToCut, (std::vector<int>{5, 6}));
    EXPECT_EQ(level.BonusesToCut, (std::vector<int>{0, 2}));
    ASSERT_EQ(level.FieldRows.size(), 2u);
    EXPECT_EQ(level.FieldRows[0], "1 2 3 a b - 0 2g3");
    EXPECT_EQ(Level::SplitRowTokens(level.FieldRows[1]), (std::vector<std::string>{"3w", "5p"}));
    // Tutorial4 is missing from the result because the numbered keys end at the gap where
    // Tutorial3 would be. The pair -1 -1 is kept as a step like the others.
    EXPECT_EQ(level.TutorialChains, (std::vector<std::vector<int>>{{0, 0, 0, 1, 0, 2}, {-1, -1}}));
    EXPECT_EQ(level.TutorialHighlights, (std::vector<std::vector<int>>{{0, 0, 0, 2}}));
    EXPECT_EQ(Gameplay.ScorePerWildcard.index, 2);
    EXPECT_EQ(Gameplay.LightningBonus.index, 1);
    EXPECT_EQ(Gameplay.BombBonus.index, 3);
    for (int action = 0; action < InGameAction::Count; ++action)
        EXPECT_EQ(level.InGameActionFlags[action], action == InGameAction::SHOW_FIELD) << action;
    EXPECT_EQ(level.InGameActionTutorial, (std::vector<int>{5, 4}));
    EXPECT_EQ(level.InGameActionTutorialIdx, 1);
    EXPECT_EQ(level.InGameActionTutorialArrow, (std::vector<int>{3, 4}));
    EXPECT_EQ(level.Session.LevelName, "level0101.lvl");
}

// All three line ends must give the same level, including the field rows, which are told apart by
// line breaks alone.
INSTANTIATE_TEST_SUITE_P(LineBreaks, LevelFileCase, ::testing::Values("\n", "\r\n", "\r"));

TEST_F(MatchTest, NormalizedLevelFillsTheField) {
    // The obstacle descriptions have to be there before the field is filled, since the token "2g3"
    // gets its obstacle from them.
    LoadObstacleDescsFromText(ObstacleDescsText());
    ASSERT_TRUE(LoadLevelFromText("l.lvl", FullLevel("\n")));
    LevelInstance.Normalize();
    // The weights 1, 1, 2 add up to 4, so the running sums 1, 2 and 4 become 250, 500 and 1000 of
    // a thousand.
    EXPECT_EQ(LevelInstance.Random, (std::vector<int>{250, 500, 1000}));
    // Normalize pads with zeros to one chip target per colour, to ten bonus targets, and to eight
    // field rows, so that later code can index them without checking lengths.
    EXPECT_EQ(LevelInstance.ChipsToCut, (std::vector<int>{5, 6, 0}));
    EXPECT_EQ(LevelInstance.BonusesToCut.size(), 10u);
    EXPECT_EQ(LevelInstance.FieldRows.size(), 8u);
    LevelInstance.FillField();
    // Row 0 is "1 2 3 a b - 0 2g3". The digits count colours from 1 while Kind counts from 0; a is
    // a wildcard, b an empty cell, - a hole, and 0 draws some colour of the subset, so only
    // IsColour can be checked for it.
    const FieldCell* row0 = field->Cells[0];
    EXPECT_EQ(row0[0].Kind, 0);
    EXPECT_EQ(row0[3].Kind, ChipKind::Wildcard);
    EXPECT_EQ(row0[4].Kind, ChipKind::Empty);
    EXPECT_EQ(row0[5].Kind, ChipKind::NoCell);
    EXPECT_TRUE(row0[6].IsColour());
    ASSERT_NE(row0[7].Obstacle, nullptr);
    EXPECT_EQ(field->Cells[1][0].TileLayers, 3);
    EXPECT_EQ(field->Cells[1][1].Bonus, BonusType::Fireball3x3);
    EXPECT_EQ(field->Cells[1][2].Kind, ChipKind::NoCell) << "a row shorter than eight leaves holes";
    // This row is not in the file at all. It comes from the padding, and a row without tokens is
    // all holes.
    EXPECT_EQ(field->Cells[5][5].Kind, ChipKind::NoCell);
    EXPECT_EQ(field->TutorialChains.size(), 2u);
    EXPECT_EQ(field->TutorialStep, 0);
    EXPECT_EQ(field->Cells[1][1].Position.x, 150.0f);
}

// Filling again after the rows changed, in place or by a new level, lays out the new rows.
TEST_F(MatchTest, AFillAfterTheRowsChangedTakesTheNewRows) {
    StartLevel("<Level>\n{\nSubset = r, g\nField = {\n1 2 1\n}\n}\n");
    EXPECT_EQ(field->Cells[0][1].Kind, 1);
    EXPECT_EQ(field->Cells[0][3].Kind, ChipKind::NoCell);
    // Changes the rows in place, without a load in between. A fill that kept the parsed tokens of
    // the earlier rows would leave colour 1 in the second cell and a hole in the fourth.
    LevelInstance.FieldRows[0] = "1 - 1 1";
    LevelInstance.FillField();
    EXPECT_EQ(field->Cells[0][1].Kind, ChipKind::NoCell);
    EXPECT_EQ(field->Cells[0][3].Kind, 0);
    StartLevel("<Level>\n{\nSubset = r, g\nField = {\n-\n2 2\n}\n}\n");
    EXPECT_EQ(field->Cells[0][0].Kind, ChipKind::NoCell);
    EXPECT_EQ(field->Cells[1][1].Kind, 1);
    // Filling twice from unchanged rows has to give the same cells, as happens when a level is
    // played again.
    LevelInstance.FillField();
    EXPECT_EQ(field->Cells[1][1].Kind, 1) << "the same rows again";
}

// "Gravity" sets the direction the field starts with; a level without it, or with a direction
// beyond the four, falls down whatever the level before used.
TEST_F(MatchTest, GravityKeyGivesTheFieldItsDirection) {
    struct Row {
        const char* key;
        int gravity;
    };
    const Row rows[] = {{"Gravity = 1\n", 1}, {"Gravity = 2\n", 2}, {"Gravity = 3\n", 3}, {"", 0},
                        {"Gravity = 4\n", 0}, {"Gravity = -1\n", 0}};
    for (const Row& row : rows) {
        // Loads direction 3 first, so that a level without the key, or with one out of range,
        // cannot pass by finding 0 there already.
        ASSERT_TRUE(LoadLevelFromText("g.lvl", "<Level>\n{\nGravity = 3\n}\n"));
        std::string text =
            std::string("<Level>\n{\nSubset = 1, 2\nRandom = 1, 1\nMode = 0\nFullMoves = 5\n") + row.key +
            "Field = {\n1 2\n}\n}\n";
        ASSERT_TRUE(LoadLevelFromText("g.lvl", text));
        LevelInstance.Normalize();
        // Gives the field a direction that differs from most expected ones. FillField must write
        // the level's direction even when that is 0 and not leave the field's own in place.
        field->Gravity = 2;
        LevelInstance.FillField();
        EXPECT_EQ(field->Gravity, row.gravity) << row.key;
    }
}

TEST_F(MatchTest, RandomWeightsBecomeACumulativeTable) {
    struct Row {
        std::vector<std::string> subset;
        std::vector<int> weights;
        std::vector<int> table;
    };
    // Each entry is the running sum in thousandths, rounded down: 1, 1, 1 gives 333, 666 and 1000.
    // Weights that are all zero count as equal, a third weight for two colours is ignored, and two
    // weights of 2000000000 have a sum that no int can hold, yet must still give halves.
    const std::vector<Row> rows = {{{"r", "g", "b"}, {1, 1, 2}, {250, 500, 1000}},
                                   {{"r", "g", "b"}, {1, 1, 1}, {333, 666, 1000}},
                                   {{"r"}, {3}, {1000}},
                                   {{"r", "g"}, {0, 0}, {500, 1000}},
                                   {{"r", "g"}, {1, 1, 2}, {500, 1000}},
                                   {{"r", "g"}, {2000000000, 2000000000}, {500, 1000}}};
    for (const Row& row : rows) {
        LevelInstance.Subset = row.subset;
        LevelInstance.RandomWeights = row.weights;
        LevelInstance.Normalize();
        EXPECT_EQ(LevelInstance.Random, row.table);
    }
}

// A level without "Random" keeps the weights of the level before, not its already cumulated table.
TEST_F(MatchTest, ALevelWithoutRandomReusesThePreviousWeights) {
    // If the second Normalize took the finished table 333, 666, 1000 as its weights, their sum
    // would be 1999 and the result 166, 499, 1000. Keeping RandomWeights apart from Random is what
    // makes repeated normalising harmless.
    ASSERT_TRUE(LoadLevelFromText("a.lvl", "<Level>\n{\nSubset = r, g, b\nRandom = 1, 1, 1\nMode = 3\n}\n"));
    LevelInstance.Normalize();
    ASSERT_TRUE(LoadLevelFromText("b.lvl", "<Level>\n{\nFullMoves = 4\n}\n"));
    LevelInstance.Normalize();
    EXPECT_EQ(LevelInstance.Random, (std::vector<int>{333, 666, 1000}));
    EXPECT_EQ(LevelInstance.Mode, LevelMode::ClearField) << "the mode of the level before";
    EXPECT_EQ(LevelInstance.FullMoves, 4);
}

// Everything a load writes: the level's keys and play state, and the gameplay indices it sets.
void ExpectSameLoad(const Level& a, const Level& b) {
    EXPECT_EQ(a.SetName, b.SetName);
    EXPECT_EQ(a.Mode, b.Mode);
    EXPECT_EQ(a.SeparateLightningBonusesToCut, b.SeparateLightningBonusesToCut);
    EXPECT_EQ(a.SeparateFireballBonusesToCut, b.SeparateFireballBonusesToCut);
    EXPECT_EQ(a.FullTime, b.FullTime);
    EXPECT_EQ(a.FullMoves, b.FullMoves);
    EXPECT_EQ(a.CompleteScore, b.CompleteScore);
    EXPECT_EQ(a.SilverScore, b.SilverScore);
    EXPECT_EQ(a.GoldScore, b.GoldScore);
    EXPECT_EQ(a.Subset, b.Subset);
    EXPECT_EQ(a.RandomWeights, b.RandomWeights);
    EXPECT_EQ(a.Random, b.Random);
    EXPECT_EQ(a.ChipsToCut, b.ChipsToCut);
    EXPECT_EQ(a.BonusesToCut, b.BonusesToCut);
    EXPECT_EQ(a.FieldRows, b.FieldRows);
    EXPECT_EQ(a.TutorialChains, b.TutorialChains);
    EXPECT_EQ(a.TutorialHighlights, b.TutorialHighlights);
    // The flags are a plain array. EXPECT_EQ on two arrays would compare their addresses, so the
    // elements are compared one by one.
    EXPECT_TRUE(std::equal(std::begin(a.InGameActionFlags), std::end(a.InGameActionFlags),
                           std::begin(b.InGameActionFlags)));
    EXPECT_EQ(a.InGameActionTutorial, b.InGameActionTutorial);
    EXPECT_EQ(a.InGameActionTutorialIdx, b.InGameActionTutorialIdx);
    EXPECT_EQ(a.InGameActionTutorialArrow, b.InGameActionTutorialArrow);
    EXPECT_EQ(a.Gravity, b.Gravity);
    EXPECT_EQ(a.ChipsCut, b.ChipsCut);
    EXPECT_EQ(a.BonusesCut, b.BonusesCut);
    EXPECT_EQ(a.MovesUsed, b.MovesUsed);
    EXPECT_EQ(a.Score, b.Score);
    EXPECT_EQ(a.Session.LevelName, b.Session.LevelName);
    EXPECT_EQ(a.Session.Boosters, b.Session.Boosters);
}

// Keys read once and applied give what reading the record gives, over a level left as a run leaves
// it: the keys a record lacks keep the values before, whatever the run made of them.
TEST_F(MatchTest, KeysReadOnceLoadAsTheRecordDoes) {
    // The records cover a full level, one without keys, a direction out of range, eleven colours
    // that have to be cut, and keys with empty values. Both ways of loading must treat each of
    // these cases alike.
    const std::string records[] = {
        FullLevel("\n"), "<Level>\n{\n}\n", "<Level>\n{\nRandom = 2, 1\nGravity = 9\nFullMoves = 3\n}\n",
        "<Level>\n{\nSubset = a, b, c, d, e, f, g, h, i, j, k\nRandom = 1,1,1,1,1,1,1,1,1,1,1\nMode = 4\n}\n",
        "<Level>\n{\nMode =\nFullTime =\nSeparateFireballBonusesToCut =\nLightningBonusIdx = 2\n}\n"};
    for (const std::string& text : records) {
        SCOPED_TRACE(text);
        DescFile record;
        ASSERT_TRUE(ReadLevelRecord(text, record));
        // The keys are read once, before either load, and must not depend on the state of the
        // level at that moment: both loads below start by changing it.
        LevelKeys keys;
        keys.Read(record);
        Level loads[2];
        int indices[2][3];
        // Way 0 loads from the record and way 1 from the keys. Each starts from the same prepared
        // level, because the load before it has overwritten the global one.
        for (int way = 0; way < 2; ++way) {
            // The state a run ends in: another level read, normalised, played and its limits raised.
            ASSERT_TRUE(LoadLevelFromText("before.lvl", FullLevel("\n")));
            LevelInstance.Normalize();
            LevelInstance.Mode = LevelMode::Memory;
            LevelInstance.FullMoves += 5;
            LevelInstance.MovesUsed = 9;
            LevelInstance.Session.Boosters = {3};
            // The value 7 stands in none of the records, so a load that resets or rewrites this
            // index on one way only makes the two results differ.
            Gameplay.BombBonus.index = 7;
            if (way == 0)
                LoadLevelFromRecord("x.lvl", record);
            else
                LoadLevelFromKeys("x.lvl", keys);
            // The result is copied out of the global level before the other way loads over it. The
            // three indices live in the gameplay values instead, so they are saved separately.
            loads[way] = LevelInstance;
            indices[way][0] = Gameplay.ScorePerWildcard.index;
            indices[way][1] = Gameplay.LightningBonus.index;
            indices[way][2] = Gameplay.BombBonus.index;
        }
        ExpectSameLoad(loads[0], loads[1]);
        EXPECT_TRUE(std::equal(indices[0], indices[0] + 3, indices[1]));
    }
}

// A refused load is not without effect. The score goes from 55 to 0 and the session takes the new
// file name, while the mode stays that of the level before. The first text also shows that only
// the first record counts: the Level record behind Other is not searched for.
TEST_F(MatchTest, LoadLevelRefusesMissingFilesAndOtherRecords) {
    LevelInstance.Mode = LevelMode::Memory;
    LevelInstance.Score = 55;
    EXPECT_FALSE(LoadLevelFromText("x.lvl", "<Other>\n{\nMode = 1\n}\n<Level>\n{\nMode = 2\n}\n"));
    EXPECT_EQ(LevelInstance.Mode, LevelMode::Memory);
    EXPECT_EQ(LevelInstance.Score, 0);
    EXPECT_FALSE(LoadLevelFromText("x.lvl", ""));
    TempDir data;
    TempDir save;
    data.Write("present.lvl", "<Level>\n{\nMode = 1\n}\n");
    FileSystemInstance.Init(data.Path(), save.Path());
    EXPECT_FALSE(LoadLevel("missing.lvl"));
    EXPECT_EQ(LevelInstance.Session.LevelName, "missing.lvl");
    // Level files are stored scrambled: the plain text above does not read as a level.
    EXPECT_FALSE(LoadLevel("present.lvl"));
    std::string scrambled = "<Level>\n{\nMode = 1\n}\n";
    // Scrambles the string in place, so the write that follows stores the form in which LoadLevel
    // expects its files.
    ScrambleText(scrambled);
    data.Write("scrambled.lvl", scrambled);
    FileSystemInstance.Init(data.Path(), save.Path());
    EXPECT_TRUE(LoadLevel("scrambled.lvl"));
    EXPECT_EQ(LevelInstance.Mode, LevelMode::TileLayers);
    // Reads the mode into a level of its own, from the same scrambled file.
    Level other;
    EXPECT_TRUE(other.ReadModeFromFile("scrambled.lvl"));
    EXPECT_EQ(other.Mode, LevelMode::TileLayers);
}

// One row of the chain score table. The chain length chooses the multiplier and the number of
// removed tiles is what gets multiplied, so the two can differ: a chain of 3 that removes 7 tiles
// at 50 scores 350.
struct ScoreCase {
    int tile;
    std::vector<float> multipliers;
    int chainLength;
    int removed;
    int expected;
};

TEST_F(MatchTest, ChainScoreInSinglePrecision) {
    // The expected scores are multiples of 50, the nearest to the product: 50 x 3 x 1.3 is 195 and
    // gives 200, 40 x 3 is 120 and gives 100, 519 x 3 is 1557 and gives 1550.
    const std::vector<ScoreCase> table = {
        {50, {1.0f}, 3, 3, 150},
        {50, {1.0f}, 3, 7, 350},
        {50, {1.3f}, 3, 3, 200},
        // 840 x 1.1f is 924.00002 in double precision but exactly 924 in single precision.
        {60, {1.1f}, 14, 14, 900},
        {30, {1.2f}, 9, 9, 300},
        {60, {1.2f}, 17, 17, 1200},
        // Entry n for a chain of n, the last entry beyond the list.
        {100, {0.0f, 0.0f, 0.0f, 1.0f, 2.0f}, 4, 4, 800},
        {100, {0.0f, 0.0f, 0.0f, 1.0f, 2.0f}, 6, 6, 1200},
        // No multiplier table: a factor of 1.
        {40, {}, 3, 3, 100},
        {519, {1.0f}, 3, 3, 1550},
    };
    for (const ScoreCase& c : table) {
        Gameplay.ScorePerTile.list = {c.tile};
        Gameplay.SelectedTilesMultiplier = c.multipliers;
        EXPECT_EQ(ChainScore(c.chainLength, c.removed), c.expected) << c.tile << " x " << c.chainLength;
    }
    // With no tile score in the list the fallback of 519 applies, so three tiles give 1557 and
    // again 1550.
    Gameplay.ScorePerTile.list.clear();
    Gameplay.SelectedTilesMultiplier = {1.0f};
    EXPECT_EQ(ChainScore(3, 3), 1550) << "519 outside the list";
}

TEST_F(MatchTest, StarsTakeTheFirstMatchingTier) {
    struct Row {
        int complete, silver, gold, score, stars;
    };
    // The tiers are tested from gold down, each on its own. With silver at 500 and complete at
    // 1000, a score of 600 has two stars although the level is not complete; with gold at 2000
    // below silver at 3000, a score of 2500 has three.
    const std::vector<Row> table = {{1000, 2000, 3000, 999, 0},  {1000, 2000, 3000, 1000, 1},
                                    {1000, 2000, 3000, 2500, 2}, {1000, 2000, 3000, 3000, 3},
                                    {1000, 500, 2000, 600, 2},   {1000, 500, 2000, 400, 0},
                                    {1000, 3000, 2000, 2500, 3}};
    for (const Row& row : table) {
        LevelInstance.CompleteScore = row.complete;
        LevelInstance.SilverScore = row.silver;
        LevelInstance.GoldScore = row.gold;
        LevelInstance.Score = row.score;
        EXPECT_EQ(LevelInstance.Stars(), row.stars) << row.score;
    }
}

TEST_F(MatchTest, AJumpOverAllThresholdsPlaysTheStarSoundOnce) {
    LevelInstance.CompleteScore = 100;
    LevelInstance.SilverScore = 200;
    LevelInstance.GoldScore = 300;
    // Three tiles at 200 give 600, past all three thresholds in one step. One sound and one effect
    // for the third star are expected, not one for each star passed, and the next chain adds no
    // sound because no star is new.
    Gameplay.ScorePerTile.list = {200};
    LevelInstance.AddChainScore(3, 3);
    EXPECT_EQ(LevelInstance.Score, 600);
    EXPECT_EQ(LevelInstance.LastChainScore, 600);
    EXPECT_EQ(hooks.sounds, (std::vector<std::string>{"star_achieved_field.ogg"}));
    EXPECT_EQ(hooks.starEffects, (std::vector<int>{3}));
    LevelInstance.AddChainScore(3, 3);
    EXPECT_EQ(hooks.sounds.size(), 1u);
}

TEST_F(MatchTest, CollectGoalMergesLightningTypes) {
    LevelInstance.Mode = LevelMode::Collect;
    LevelInstance.Subset = {"r"};
    // The target of 2 stands at the index of the row lightning. Without the separate flag all
    // lightning types count towards it, so one row and one cross lightning fulfil it together.
    LevelInstance.BonusesToCut = {0, 2, 0, 0, 0, 0, 0, 0, 0, 0};
    LevelInstance.Normalize();
    EXPECT_EQ(LevelInstance.GoalItemCount(), 1);
    // Cut counts list the colours first and the bonus types after them. With one colour in the
    // subset a bonus type sits at 1 plus its number, and ten types make eleven entries.
    std::vector<int> counts(11, 0);
    counts[1 + BonusType::LightningRow] = 1;
    counts[1 + BonusType::LightningCross] = 1;
    EXPECT_EQ(LevelInstance.UsefulCuts(counts), 1) << "only the row counter has a target of its own";
    LevelInstance.AddCuts(counts);
    EXPECT_TRUE(LevelInstance.AreCutsComplete());
    EXPECT_TRUE(LevelInstance.IsGoalReached());
    // The same cuts are judged again under the other rule. Now only the row lightning counts, one
    // of two, which gives a progress of 0.5.
    LevelInstance.SeparateLightningBonusesToCut = true;
    EXPECT_FALSE(LevelInstance.AreCutsComplete());
    EXPECT_EQ(LevelInstance.GoalItemCount(), 1);
    EXPECT_FLOAT_EQ(LevelInstance.GoalProgress(), 0.5f);
}

TEST_F(MatchTest, ChipTargetsCountPerColour) {
    LevelInstance.Subset = {"r", "g"};
    LevelInstance.ChipsToCut = {3, 0};
    LevelInstance.Normalize();
    // The nine cuts of the second colour do not help, as its target is 0. The first colour is one
    // short of 3, so of five further chips only one is useful.
    LevelInstance.AddCuts({2, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_FALSE(LevelInstance.AreCutsComplete());
    EXPECT_EQ(LevelInstance.UsefulCuts({5, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), 1);
    // A count list shorter than the number of targets is accepted; here it holds the first colour
    // alone.
    LevelInstance.AddCuts({1});
    EXPECT_TRUE(LevelInstance.AreCutsComplete());
}

TEST_F(MatchTest, ExtraTimeContinuesFromTheOldLimit) {
    LevelInstance.FullTime = 60.0f;
    // One unit past the limit, as a long frame can leave it. Buying time first pulls the used time
    // back to 60 and then raises the limit to 75, so the player gets the full 15. The first
    // purchase counter is for time, the second for moves.
    LevelInstance.TimeUsed = 61.0f;
    EXPECT_FALSE(LevelInstance.HasTimeOrMovesLeft());
    LevelInstance.AddExtraMovesOrTime(false);
    EXPECT_EQ(LevelInstance.TimeUsed, 60.0f);
    EXPECT_EQ(LevelInstance.FullTime, 75.0f);
    EXPECT_TRUE(LevelInstance.HasTimeOrMovesLeft());
    EXPECT_EQ(LevelInstance.Session.BuyExtraTime, (std::vector<int>{1, 0}));
    Level moves;
    moves.FullMoves = 10;
    moves.AddExtraMovesOrTime(true);
    EXPECT_EQ(moves.FullMoves, 15);
    EXPECT_EQ(moves.Session.BuyExtraTime, (std::vector<int>{0, 1}));
}

TEST_F(MatchTest, SkipWinsAScoreLevelWithExactlyTheGoal) {
    LevelInstance.CompleteScore = 5000;
    LevelInstance.FullMoves = 20;
    LevelInstance.Score = 1200;
    LevelInstance.Skip();
    EXPECT_EQ(LevelInstance.Score, 5000);
    EXPECT_EQ(LevelInstance.MovesUsed, 20);
    // The silver and gold thresholds are whatever the fixture holds, so the expected stars are
    // worked out from them; each comparison adds 0 or 1.
    EXPECT_EQ(LevelInstance.Stars(),
              1 + (LevelInstance.SilverScore <= 5000) + (LevelInstance.GoldScore <= 5000));
    EXPECT_FALSE(LevelInstance.HasTimeOrMovesLeft());
}

TEST_F(MatchTest, RestartCountsTheFieldAndEntersIntro) {
    std::vector<std::string> rows = MixedRows();
    // Three cells with 3, 2 and 1 layers and one hole leave 64 - 4 = 60 cells without a layer. The
    // playable cells leave out the hole and the empty b cell, which gives 62.
    rows[0] = "1w 2x 3y - 1 2 3 b";
    StartLevel(LevelText("Mode = 1\nSubset = a, b, c\nRandom = 1, 1, 1\nFullMoves = 4", rows));
    LevelInstance.Score = 10;
    LevelInstance.Restart();
    EXPECT_EQ(field->State, FieldState::Intro);
    EXPECT_EQ(field->StateTimer, 1200.0f);
    EXPECT_EQ(LevelInstance.Score, 0);
    EXPECT_EQ(LevelInstance.CellsByLayers[0], 60);
    EXPECT_EQ(LevelInstance.CellsByLayers[1], 1);
    EXPECT_EQ(LevelInstance.CellsByLayers[2], 1);
    EXPECT_EQ(LevelInstance.CellsByLayers[3], 1);
    EXPECT_EQ(LevelInstance.InitialPlayableCells, 62);
    EXPECT_FLOAT_EQ(LevelInstance.GoalProgress(), 0.0f);
    // Progress counts cells that are cleared, not layers. The first cell had three of the six
    // layers, yet clearing it brings a third and not a half.
    field->Cells[0][0].TileLayers = 0;
    EXPECT_FLOAT_EQ(LevelInstance.GoalProgress(), 1.0f / 3.0f);
}

TEST_F(MatchTest, UsedFractionIsClamped) {
    LevelInstance.FullMoves = 4;
    LevelInstance.MovesUsed = 1;
    EXPECT_FLOAT_EQ(LevelInstance.UsedFraction(), 0.25f);
    LevelInstance.MovesUsed = 9;
    EXPECT_FLOAT_EQ(LevelInstance.UsedFraction(), 1.0f);
    // Once a time limit is set it decides the fraction, although a move limit is still there; the
    // moves alone would give 1.
    LevelInstance.FullTime = 10.0f;
    LevelInstance.TimeUsed = -1.0f;
    EXPECT_FLOAT_EQ(LevelInstance.UsedFraction(), 0.0f);
}

}  // namespace

namespace {

// Broken level files load and play to their end under the automatic player (the sanitizers
// watch), and no chip ever takes a colour outside the level's subset, where it names one.
TEST_F(MatchTest, MalformedLevelsStillPlay) {
    // These texts hold numbers too large for an int, an unknown mode, negative weights and moves,
    // empty lists, rows and columns beyond eight, bare carriage returns and tutorial cells off the
    // field. Each must load, so the damage has to be dealt with in reading, normalising or play.
    const std::vector<std::string> texts = {
        "<Level>\n{\nField = {\n1n1t99999999 2n5m2147483647 3f-4 4g 9 0 a b\n}\n}\n",
        "<Level>\n{\nSubset = r\nRandom = -5, 7\nMode = 99\nFullMoves = -3\nField = 1 1 1\n}\n",
        "<Level>\n{\nSubset =\nRandom =\nField = {\n0 0 0 0 0 0 0 0 0 0 0\n\n\n\n\n\n\n\n\n1\n}\n"
        "Tutorial1 = 0 0 9 9 1\nTutorialAnimation1 = 12 12\n}\n",
        "<Level>\n{\nMode = 4\nSubset = r, g\nField = {\r1 2 1\r2 1 2\r}\nTutorial1 = 50 50\n}\n",
        "<Level>\n{\nMode = 1\nSubset = r, g, b\nCompleteScore = -1\nField = {\n1w- -w 2x 3yk 1s 2r 3q "
        "1l\n}\n}\n",
        "<Level>\n{\nInGameActions = -1, 6, 99, 4\nInGameActionTutorialIdx = 12\n}\n",
    };
    for (size_t i = 0; i < texts.size(); ++i) {
        // The fixture is set up and torn down by hand for each text, so a broken level cannot
        // affect the next one.
        SetUp();
        // The global pointer is cleared before the field it may point to is destroyed. The
        // automatic player then creates a field of its own.
        CurrentField = nullptr;
        field.reset();
        LoadObstacleDescsFromText(ObstacleDescsText());
        ASSERT_TRUE(LoadLevelFromText("bad.lvl", texts[i])) << i;
        StartAutoPlayLevel(AutoPlaySetup());
        ASSERT_NE(CurrentField, nullptr) << i;
        // Zero means that the level names no colours; the check on stray kinds below is skipped
        // for it.
        const int colours = LevelInstance.ColourCount();
        int frames = 0;
        int strayKinds = 0;
        // The frame limit turns a level that never ends into a failed check with its state,
        // instead of a test that hangs.
        for (; frames < 200000 && !IsAutoPlayDone(); ++frames) {
            if (frames == 30) {
                // A player's drag across the field as well.
                CurrentField->OnMouseDown(150, 150);
                CurrentField->OnMouseMove(250, 250);
                CurrentField->PointerDown = false;
                CurrentField->OnMouseUp();
            }
            StepAutoPlayFrame(33.0f);
            for (const auto& row : CurrentField->Cells)
                for (const FieldCell& cell : row)
                    strayKinds += colours > 0 && cell.IsColour() && cell.Kind >= colours;
        }
        EXPECT_TRUE(IsAutoPlayDone()) << "level " << i << " still in state " << int(CurrentField->State);
        EXPECT_EQ(strayKinds, 0) << "level " << i << " with " << colours << " colours";
        EndAutoPlayLevel();
        TearDown();
    }
}

}  // namespace
