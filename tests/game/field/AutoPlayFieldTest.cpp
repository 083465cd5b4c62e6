/*
 * Runs the automatic player through whole levels in simulated time and checks its pacing, its
 * statistics and the state of the field. Start parses a level text and hands it to
 * StartAutoPlayLevel; from then on StepAutoPlayFrame moves CurrentField on, and results are read
 * from that field and from LevelInstance, both global. Some tests edit cells or candidates
 * directly to reach a rare case. The last test generates a thousand levels from a fixed seed and
 * checks the invariants after each frame.
 */
#include <algorithm>
#include <random>

#include "game/field/AutoPlayField.h"
#include "game/field/AutoPlayRun.h"
#include "game/field/BonusFlights.h"
#include "tests/game/field/AllocationCount.h"
#include "tests/game/field/MatchTestSupport.h"

namespace {

class AutoPlay : public MatchTest {
protected:
    void SetUp() override {
        MatchTest::SetUp();
        AutoTestEnabled = true;
        LoadObstacleDescsFromText(ObstacleDescsText());
    }
    void TearDown() override {
        // The automatic level is ended while the base fixture's set-up still stands.
        EndAutoPlayLevel();
        MatchTest::TearDown();
    }
    AutoPlayField* Start(const std::string& text, const AutoPlaySetup& setup = AutoPlaySetup()) {
        // The first start replaces the fixture's own field; later ones replace the last automatic one.
        if (field) {
            // The global pointer is cleared before the field it may point to is destroyed, so it
            // never dangles while the new level loads.
            CurrentField = nullptr;
            field.reset();
        }
        // EXPECT is used because a fatal ASSERT needs a function that returns void, and this one
        // returns the field.
        EXPECT_TRUE(LoadLevelFromText("auto.lvl", text));
        return StartAutoPlayLevel(setup);
    }
    // Frames until the state is reached or the time is up; the time the state was reached.
    float RunUntil(FieldState state, float limitMs, float stepMs = 16.0f) {
        // The state is tested before the first step, so the result is 0 if it already holds. On a
        // timeout the result is at least limitMs and the state is not reached, so a caller that
        // depends on the state must check it.
        float now = 0.0f;
        while (now < limitMs && CurrentField->State != state) {
            StepAutoPlayFrame(stepMs);
            now += stepMs;
        }
        return now;
    }
};

// An empty board of eight rows. Tests overwrite the rows they need, so the chains on it are just
// the ones they place.
std::vector<std::string> Holes() {
    return std::vector<std::string>(8, "- - - - - - - -");
}

const char* const ScoreKeys =
    "Mode = 0\nSubset = a, b, c\nRandom = 1, 1, 1\nFullMoves = 3\nCompleteScore = 100";

TEST_F(AutoPlay, SkipsTheLevelGoalAndMovesHalfASecondAfterPlayBegins) {
    AutoPlayField* autoField = Start(LevelText(ScoreKeys, MixedRows()));
    EXPECT_EQ(autoField->State, FieldState::Play)
        << "Intro goes to Countdown, which does not wait in a moves level";
    // The timer holds the full 500 ms at the start. Frames of 16 ms reach it on the 32nd step, at
    // 512, which is why the check below allows one frame of error.
    EXPECT_FLOAT_EQ(autoField->MoveTimer, 500.0f);
    float at = RunUntil(FieldState::ResolveChain, 2000.0f);
    EXPECT_NEAR(at, 500.0f, 16.0f);
    EXPECT_EQ(LevelInstance.MovesUsed, 1);
}

TEST_F(AutoPlay, PlaysALevelToItsEnd) {
    Start(LevelText(ScoreKeys, MixedRows()));
    RunUntil(FieldState::WonDone, 60000.0f);
    EXPECT_EQ(CurrentField->State, FieldState::WonDone);
    EXPECT_EQ(LevelInstance.MovesUsed, 3);
    EXPECT_GE(LevelInstance.TimeUsed, 3 * 0.4f) << "at least the drawing time of three chains";
}

// Once a level has warmed up (the search's lists, the bonus areas and lines and the flights have
// grown to what the field needs: here 40 moves), the automatic player's frames take nothing from
// the heap: the waits, the chains and the bonuses they set off, the flights, gravity and refills,
// the obstacles.
TEST_F(AutoPlay, TheFramesOfAWarmLevelAllocateNothing) {
    // They would be counted as allocations of the frames below.
    SetFieldHooks(nullptr);  // the recording hooks keep lists of their own
    ::Gameplay.ScorePerTile.list = {50};
    ::Gameplay.ScorePerWildcard.list = {1500};
    ::Gameplay.TilesPerLightning.list = {5};
    ::Gameplay.LightningBonus.list = {3};
    ::Gameplay.TilesPerBomb.list = {8};
    ::Gameplay.BombBonus.list = {5};
    ::Gameplay.BombChain.list = {3};
    const std::vector<std::string> rows = {"1 2 3 1 2 3 1 2",   "3 1f1 2 3 1 2 3g1 1", "2 3 1 2 3 1 2 3",
                                           "1 2 3 1j 2 3 1 2",  "3 1 2 3 1p 2 3 1",    "2 3 1 2n1m2 3 1 2 3",
                                           "1 2f2 3 1 2 3 1 2", "3 1 2 3 1 2 3 1"};
    // The measured stretch runs from move 40 to move 55, so a limit of 60 keeps the level from
    // running out of moves inside it.
    Start(LevelText("Mode = 0\nSubset = a, b, c\nRandom = 1, 1, 1\nFullMoves = 60\nCompleteScore = 100000000",
                    rows));
    while (LevelInstance.MovesUsed < 40 && !IsAutoPlayDone()) StepAutoPlayFrame(16.0f);
    // A level that ended during the warm-up would leave nothing to measure, and a count of zero
    // would prove nothing.
    ASSERT_FALSE(IsAutoPlayDone());
    Allocations = 0;
    CountAllocations = true;
    int frames = 0;
    while (LevelInstance.MovesUsed < 55 && !IsAutoPlayDone()) {
        StepAutoPlayFrame(16.0f);
        ++frames;
    }
    // The flag goes down before the checks, because building their messages may allocate.
    CountAllocations = false;
    EXPECT_EQ(Allocations, 0) << "in " << frames << " frames";
    // Shows that the counted loop really played its 15 moves and did not stop early.
    EXPECT_EQ(LevelInstance.MovesUsed, 55);
}

TEST_F(AutoPlay, AChainOfSixAddsOneSecondAndAnUndrawnOneNothing) {
    AutoPlayField* autoField = Start(LevelText(ScoreKeys, MixedRows()));
    // Marks are set by hand, without pointer input; entering ResolveChain then charges the drawing
    // time. Six cells have five links and cost 1.0 s, while the three-cell chains of the test
    // above cost at least 0.4 s, which fits 0.2 s a link.
    for (int c = 0; c < 6; ++c) autoField->Cells[0][c].Mark = CellMark::InChain;
    autoField->EnterState(FieldState::ResolveChain, 300.0f);
    EXPECT_FLOAT_EQ(LevelInstance.TimeUsed, 1.0f);
    // The six marks have to go first, or the second entry would find the drawn chain still there.
    autoField->ClearSelection();
    // The end-of-level detonation removes a bonus cell without a drawn chain.
    autoField->Cells[4][4].Mark = CellMark::HitByBonus;
    autoField->EnterState(FieldState::ResolveChain, 300.0f);
    EXPECT_FLOAT_EQ(LevelInstance.TimeUsed, 1.0f);
}

TEST_F(AutoPlay, HistogramsCountTheChainLengthsOpenAtEachMove) {
    auto rows = Holes();
    // Holes keep the three groups apart: two runs of three and, in the last row, one run of five.
    rows[0] = "1 1 1 - - 2 2 2";
    rows[7] = "3 3 3 3 3 - - -";
    AutoPlayField* autoField = Start(LevelText(ScoreKeys, rows));
    autoField->PlayMove();
    EXPECT_EQ(autoField->State, FieldState::ResolveChain);
    EXPECT_EQ(autoField->CountMarked(true), 5) << "the best candidate";
    // Each of the three groups offers a chain of 3, so the total for 3 is 3, while lengths 4 and 5
    // come from the run of five alone. The unique figures rise by one for a length open at this
    // move, however many groups offer it.
    const int unique[9] = {0, 0, 0, 1, 1, 1, 0, 0, 0};
    const int total[9] = {0, 0, 0, 3, 1, 1, 0, 0, 0};
    std::array<int, 9> u, t;
    autoField->GetChainHistograms(u, t);
    for (int n = 0; n < 9; ++n) {
        EXPECT_EQ(u[n], unique[n]) << n;
        EXPECT_EQ(t[n], total[n]) << n;
    }
}

// With the whole list as the pool, the pick can fall one past its end: no move, no histogram.
TEST_F(AutoPlay, AHintOutsideTheListSkipsTheMove) {
    auto rows = Holes();
    rows[0] = "1 1 1 - - - - -";
    AutoPlayField* autoField = Start(LevelText(ScoreKeys, rows));
    // The board has one candidate; its copy makes the list two long. A pick from 0 to 2 can then
    // give 2, one past the end.
    autoField->Candidates.push_back(autoField->Candidates[0]);
    autoField->HintPoolPercent = 100;
    uint32_t state = 1;
    // Looks for a seed whose first draw leaves 2 when divided by 3, the pick this test needs.
    for (;; ++state) {
        SetRandState(state);
        if (Rand() % 3 == 2) break;
    }
    // The search used up the draw, so the same seed is set again for PlayMove to meet it.
    SetRandState(state);
    autoField->PlayMove();
    EXPECT_EQ(autoField->HintIndex, 2);
    EXPECT_EQ(autoField->State, FieldState::Play);
    std::array<int, 9> u, t;
    autoField->GetChainHistograms(u, t);
    // A chain of three is open on the board, so a zero here shows that the skipped move was not
    // counted.
    EXPECT_EQ(u[3], 0);
    EXPECT_EQ(t[3], 0);
}

TEST_F(AutoPlay, EndsShowFieldOfAMemoryLevelByItself) {
    Start(LevelText("Mode = 4\nSubset = a, b, c\nRandom = 1, 1, 1\nFullMoves = 3", MixedRows()));
    EXPECT_EQ(CurrentField->State, FieldState::Countdown);
    float shown = RunUntil(FieldState::ShowField, 5000.0f);
    // The clock of RunUntil starts again at zero, so this is the length of ShowField alone. Two
    // frames of error are allowed: one for entering the state and one for leaving it.
    float played = RunUntil(FieldState::Play, 5000.0f);
    EXPECT_EQ(CurrentField->State, FieldState::Play);
    EXPECT_NEAR(played, 500.0f, 32.0f) << "after " << shown;
    RunUntil(FieldState::LostDone, 60000.0f);
    EXPECT_TRUE(IsAutoPlayDone());
}

TEST_F(AutoPlay, TutorialsAreOffAndAWaitingTutorialStepGoesToPlay) {
    // The text does carry two tutorial chains, so the empty list below is the work of the
    // automatic start and not of a level without tutorials.
    Start(LevelText(std::string(ScoreKeys) + "\nTutorial1 = 0 0 0 1 0 2\nTutorial2 = 1 0 1 1 1 2",
                    MixedRows()));
    EXPECT_EQ(CurrentField->State, FieldState::Play);
    EXPECT_TRUE(CurrentField->TutorialChains.empty());
    EXPECT_FALSE(CurrentField->IsTutorialStepValid());
    RunUntil(FieldState::WonDone, 60000.0f);
    EXPECT_EQ(CurrentField->State, FieldState::WonDone);
}

// A moving obstacle that takes the last chain of a level without refill ends it instead of leaving
// the player with moves and nothing to draw.
TEST_F(AutoPlay, AClearFieldLevelWhoseLastChainIsGoneIsPlayedOut) {
    auto rows = Holes();
    rows[0] = "1 1 1 - - - - -";
    rows[2] = "2 - - - - - - -";
    Start(LevelText("Mode = 3\nSubset = a, b\nRandom = 1, 1\nFullMoves = 9", rows));
    ASSERT_EQ(CurrentField->State, FieldState::Play);
    ASSERT_EQ(CurrentField->Candidates.size(), 1u);
    // Recolouring the middle chip breaks the run of three, the one candidate. The edit goes round
    // the field's own methods, so MovesDirty is raised by hand to have the candidates searched
    // again.
    CurrentField->Cells[0][1].Kind = 1;
    CurrentField->MovesDirty = true;
    RunUntil(FieldState::LostDone, 10000.0f);
    EXPECT_EQ(CurrentField->State, FieldState::LostDone);
    EXPECT_TRUE(CurrentField->NoChainPossible);
    // None of the nine moves was spent, so the loss comes from the lack of a chain and not from
    // the move limit.
    EXPECT_EQ(LevelInstance.MovesUsed, 0);
}

TEST_F(AutoPlay, ReportRowsHoldTheRunsFigures) {
    Start(LevelText(ScoreKeys, MixedRows()));
    RunUntil(FieldState::WonDone, 60000.0f);
    std::string header = AutoTestHeaderLine();
    // Searching backwards from position 0 can match at the start alone, so this is a test for a
    // prefix.
    EXPECT_EQ(header.rfind("Booster\tMoves\tTime\tScore\tShuffles\t% complete\tUnique 3\t", 0), 0u);
    EXPECT_EQ(header.substr(header.size() - 8), "Total 8\t");
    // The booster ids are joined with an underscore after each, so {4, 7} gives 4_7_. The time is
    // cut to whole seconds.
    std::string row = AutoTestResultRow({4, 7});
    std::string expected = "4_7_\t3\t" + std::to_string(static_cast<int>(LevelInstance.TimeUsed)) + "\t" +
                           std::to_string(LevelInstance.Score) + "\t0\t";
    EXPECT_EQ(row.rfind(expected, 0), 0u) << row;
    size_t tabs = std::count(row.begin(), row.end(), '\t');
    // Each column ends with a tab: six general ones, six unique lengths from 3 to 8 and six totals
    // make 18.
    EXPECT_EQ(tabs, 18u);
}

// ---- Property: whole generated levels of every mode play to their end with the field sound. ----

struct LevelMaker {
    // One generator feeds the level text, the rules and the set-up, so an added or moved draw
    // changes the levels after it. The engine's sequence is fixed by the standard, but the
    // distribution's is not, so another standard library may produce other levels.
    std::mt19937 rng;
    explicit LevelMaker(unsigned seed) : rng(seed) {}
    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); }
    // Pick gives 1 to 100, so 0 percent never succeeds and 100 always does.
    bool Chance(int percent) { return Pick(1, 100) <= percent; }

    std::string Token(int mode, int colours) {
        if (Chance(8)) return "-";
        // The chances are tried in turn, each on what the earlier ones left. About 43 percent of
        // cells become 0: 0.92 x 0.96 x 0.97 x 0.5.
        std::string token = Chance(4)    ? "a"
                            : Chance(3)  ? "b"
                            : Chance(50) ? "0"
                                         : std::to_string(Pick(1, colours));
        if (mode == LevelMode::TileLayers && Chance(40)) token += "yxw"[Pick(0, 2)];
        // A cell gets an obstacle or a bonus letter, never both, because the second chance is
        // tried only when the first fails.
        if (Chance(8)) {
            const char* obstacles[] = {"f2", "g1", "n2m2", "n1t1", "h1"};
            token += obstacles[Pick(0, 4)];
        } else if (Chance(5)) {
            token += "jklmpqrs"[Pick(0, 7)];
        }
        return token;
    }

    std::string Level(int mode) {
        // At most nine colours, so the colour in a cell's token stays a single digit.
        int colours = Pick(3, 9);
        std::string keys = "Mode = " + std::to_string(mode) + "\nSubset = ";
        for (int i = 0; i < colours; ++i) keys += std::string(i ? ", " : "") + char('a' + i);
        keys += "\nRandom = ";
        for (int i = 0; i < colours; ++i) keys += std::string(i ? ", " : "") + std::to_string(Pick(1, 4));
        // A level gets a time limit or a move limit, exactly one of them, so it has something to
        // end it.
        if (Chance(25))
            keys += "\nFullTime = " + std::to_string(Pick(3, 12));
        else
            keys += "\nFullMoves = " + std::to_string(Pick(2, 12));
        keys += "\nCompleteScore = " + std::to_string(Pick(200, 3000));
        keys += "\nChipsToCut = " + std::to_string(Pick(0, 6)) + ", " + std::to_string(Pick(0, 6));
        if (Chance(30)) keys += "\nBonusesToCut = 0, 1, 0, 0, 0, 1";
        if (Chance(10)) keys += "\nTutorial1 = 0 0 0 1 0 2";
        std::vector<std::string> rows;
        for (int r = 0; r < 8; ++r) {
            std::string row;
            for (int c = 0; c < 8; ++c) row += (c ? " " : "") + Token(mode, colours);
            rows.push_back(row);
        }
        return LevelText(keys, rows);
    }

    // The method hides the global of the same name inside this struct, hence the leading colons.
    // Some values are drawn from the shared generator, so the call has a fixed place in the order
    // of draws.
    void Gameplay() {
        ::Gameplay.ScorePerTile.list = {50};
        ::Gameplay.SelectedTilesMultiplier = {1.0f, 1.0f, 1.0f, 1.0f, 1.1f, 1.2f, 1.3f, 1.5f};
        ::Gameplay.ScorePerWildcard.list = {Pick(600, 3000)};
        ::Gameplay.TilesPerLightning.list = {Pick(4, 7)};
        ::Gameplay.LightningBonus.list = {Pick(0, 3)};
        ::Gameplay.TilesPerBomb.list = {Pick(6, 15)};
        ::Gameplay.BombBonus.list = {Pick(4, 8)};
        ::Gameplay.BombChain.list = {Pick(3, 5)};
        ::Gameplay.WildcardAtStart.list = {1, 2};
        ::Gameplay.BombAtStart.list = {1, 2};
        ::Gameplay.LightningAtStart.list = {1, 2};
    }
};

// Holds the last score seen, so each level needs a fresh instance; one kept from an earlier level
// would report a fall when the score starts again.
struct Invariants {
    int lastScore = 0;
    std::string failure;

    bool Check(const Field& field, const Level& level) {
        if (level.Score < lastScore) return Fail("the score fell");
        lastScore = level.Score;
        if (!level.IsTimed() && level.MovesUsed > level.FullMoves) return Fail("moves past the limit");
        // A hole must carry nothing, and another cell must be a colour, a wildcard or empty.
        // Colours count from 0, so in a level of three colours a kind of 3 already fails.
        for (int r = 0; r < 8; ++r) {
            for (int c = 0; c < 8; ++c) {
                const FieldCell& cell = field.Cells[r][c];
                bool chip = cell.IsColour() || cell.Kind == ChipKind::Wildcard;
                if (cell.IsHole()) {
                    if (cell.Bonus != BonusType::None || cell.TileLayers != 0 || cell.Obstacle)
                        return Fail("something on a hole at " + std::to_string(r) + "," + std::to_string(c));
                } else if (!chip && cell.Kind != ChipKind::Empty) {
                    return Fail("a kind of " + std::to_string(cell.Kind));
                } else if (cell.IsColour() && cell.Kind >= level.ColourCount()) {
                    return Fail("a colour outside the level");
                }
            }
        }
        return true;
    }
    // Returns false so that Check can record the reason and leave in one statement.
    bool Fail(const std::string& what) {
        failure = what;
        return false;
    }
};

TEST_F(AutoPlay, AThousandGeneratedLevelsOfEveryModePlayToTheirEnd) {
    constexpr int Levels = 1000;
    LevelMaker maker(20261219);
    int ended[2] = {};
    long totalMoves = 0, shuffles = 0;
    int byMode[5][2] = {};
    for (int i = 0; i < Levels; ++i) {
        // The modes take turns, 200 levels each.
        int mode = i % 5;
        std::string text = maker.Level(mode);
        // Defaults come first, so values the maker leaves alone do not carry over from an earlier
        // level.
        GameplayParams::SetDefaults();
        maker.Gameplay();
        AutoPlaySetup setup;
        const int boosters[] = {1, 2, 3, 9, 15, 16};
        if (maker.Chance(50)) setup.boosters.push_back(boosters[maker.Pick(0, 5)]);
        setup.hintPoolPercent = maker.Pick(0, 100);
        setup.endLevelBonus = maker.Chance(50);
        Start(text, setup);
        float step = maker.Chance(50) ? 16.0f : 33.0f;
        Invariants invariants;
        float now = 0.0f;
        // The cap is ten minutes of simulated time. A level that reaches it without ending fails
        // the check after the loop, so a stuck level cannot hang the test.
        while (!IsAutoPlayDone() && now < 600000.0f) {
            StepAutoPlayFrame(step);
            now += step;
            ASSERT_TRUE(invariants.Check(*CurrentField, LevelInstance))
                << invariants.failure << " in level " << i << "\n"
                << text;
        }
        ASSERT_TRUE(IsAutoPlayDone())
            << "level " << i << " did not end in state " << static_cast<int>(CurrentField->State) << " after "
            << LevelInstance.MovesUsed << " moves, " << CurrentField->Candidates.size()
            << " candidates, hints " << setup.hintPoolPercent << ", step " << step
            << (setup.endLevelBonus ? ", end bonus" : "") << (setup.boosters.empty() ? "" : ", a booster")
            << ":\n"
            << text;
        // Index 0 counts wins and index 1 other endings, here and in byMode.
        ++ended[CurrentField->State == FieldState::WonDone ? 0 : 1];
        totalMoves += LevelInstance.MovesUsed;
        shuffles += CurrentField->ShuffleCount;
        byMode[mode][CurrentField->State == FieldState::WonDone ? 0 : 1]++;
    }
    EXPECT_GT(ended[0], 0);
    EXPECT_GT(ended[1], 0);
    // These totals guard against a run that passes without playing: more than four moves a level
    // on average, both kinds of ending, at least one shuffle and a win in each mode.
    EXPECT_GT(totalMoves, 4L * Levels);
    EXPECT_GT(shuffles, 0) << "some fields ran out of chains";
    for (int mode = LevelMode::Score; mode <= LevelMode::Collect; ++mode)
        EXPECT_GT(byMode[mode][0], 0) << mode;
}

}  // namespace
