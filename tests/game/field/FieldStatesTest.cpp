/*
 * Checks the field's state machine on simulated time: which state follows which, when it is
 * entered, and what a transition does to the level. Most tests build a level from text, force a
 * starting state and advance the clock with RunUntil. They then compare the log of entries, where
 * each entry pairs a state with its time. Several transitions can happen at the same moment, since
 * entering one state may lead straight on to another. The remaining tests set the state or
 * counters directly and query a single rule.
 */
#include "MatchTestSupport.h"
#include "game/field/BonusFlights.h"

namespace {

using S = FieldState;

// One row of the start table; timed picks a time limit in place of a move limit, and the expected
// entries include their times.
struct StartCase {
    const char* name;
    int mode;
    bool timed;
    bool tutorial;
    std::vector<StateEntry> expected;
};

class FieldStart : public MatchTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(FieldStart, EntersTheFirstPlayableStateOnTime) {
    const StartCase& c = GetParam();
    std::string keys =
        "Subset = a, b, c\nRandom = 1, 1, 1\nCompleteScore = 100\nMode = " + std::to_string(c.mode);
    keys += c.timed ? "\nFullTime = 60" : "\nFullMoves = 10";
    // The pair -1 -1 names no valid chain, but a level with such a step still opens in
    // TutorialStep instead of Play or ShowField.
    if (c.tutorial) keys += "\nTutorial1 = -1 -1";
    StartLevel(LevelText(keys, MixedRows()));
    LevelInstance.Restart();
    // The last expected entry is at 5200, so running to 8000 also exposes a state that is entered
    // too many.
    field->RunUntil(8000.0f);
    EXPECT_EQ(field->entries, c.expected);
}

// The intro takes 1200 and the goal 2000, which puts the countdown at 3200. The countdown takes
// 2000 in timed levels and in mode 4, giving 5200; in the other rows it ends at once.
INSTANTIATE_TEST_SUITE_P(
    Table, FieldStart,
    ::testing::Values(
        StartCase{"ScoreMoves",
                  0,
                  false,
                  false,
                  {{S::Intro, 0}, {S::LevelGoal, 1200}, {S::Countdown, 3200}, {S::Play, 3200}}},
        StartCase{"ScoreTimed",
                  0,
                  true,
                  false,
                  {{S::Intro, 0}, {S::LevelGoal, 1200}, {S::Countdown, 3200}, {S::Play, 5200}}},
        StartCase{"ScoreTutorial",
                  0,
                  false,
                  true,
                  {{S::Intro, 0}, {S::LevelGoal, 1200}, {S::Countdown, 3200}, {S::TutorialStep, 3200}}},
        StartCase{"TileLayersTimedTutorial",
                  1,
                  true,
                  true,
                  {{S::Intro, 0}, {S::LevelGoal, 1200}, {S::Countdown, 3200}, {S::TutorialStep, 5200}}},
        StartCase{"ClearFieldMoves",
                  3,
                  false,
                  false,
                  {{S::Intro, 0}, {S::LevelGoal, 1200}, {S::Countdown, 3200}, {S::Play, 3200}}},
        StartCase{"MemoryMoves",
                  4,
                  false,
                  false,
                  {{S::Intro, 0}, {S::LevelGoal, 1200}, {S::Countdown, 3200}, {S::ShowField, 5200}}},
        StartCase{"MemoryTutorial",
                  4,
                  false,
                  true,
                  {{S::Intro, 0}, {S::LevelGoal, 1200}, {S::Countdown, 3200}, {S::TutorialStep, 5200}}}),
    [](const ::testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

TEST_F(MatchTest, CountdownOfAMovesLevelPlacesTheStartBonusesWhenPlayBegins) {
    StartLevel(
        LevelText("Subset = a, b, c\nRandom = 1, 1, 1\nFullMoves = 10\nCompleteScore = 100", MixedRows()));
    // The entry at index 0 asks for two wildcards. It is set before the restart so that the
    // opening sequence finds it.
    Gameplay.WildcardAtStart.list = {2};
    Gameplay.WildcardAtStart.index = 0;
    LevelInstance.Restart();
    // Stops just short of the end of the goal display at 3200. The countdown of a moves level
    // takes no time, so Play and both flights begin at that same moment.
    field->RunUntil(3190.0f);
    EXPECT_EQ(field->State, S::LevelGoal);
    EXPECT_TRUE(ActiveBonusFlights().empty());
    field->RunUntil(3200.0f);
    EXPECT_EQ(field->State, S::Play);
    ASSERT_EQ(ActiveBonusFlights().size(), 2u);
    // The first flight has not landed yet, so its cell still has to be ruled out as a target for
    // the second.
    EXPECT_NE(ActiveBonusFlights()[0].target, ActiveBonusFlights()[1].target);
    for (const BonusFlight& flight : ActiveBonusFlights()) EXPECT_EQ(flight.payload, BonusType::MakeWildcard);
    DropBonusFlights(field.get());
}

// Two chips of each of eight colours: no shuffle can make a chain of three.
std::vector<std::string> PairsOfEightColours() {
    return {"1 2 3 4 5 6 7 8", "1 2 3 4 5 6 7 8", "-", "-", "-", "-", "-", "-"};
}

TEST_F(MatchTest, NoMovesWithoutAnyPossibleTripleEndsInLost) {
    StartLevel(
        LevelText("Subset = a, b, c, d, e, f, g, h\nRandom = 1, 1, 1, 1, 1, 1, 1, 1\nFullMoves = 10\n"
                  "CompleteScore = 100",
                  PairsOfEightColours()));
    field->SetState(S::NoMoves);
    field->RunUntil(2000.0f);
    // NoMoves gives up at once, so Lost has the same time; LostDone follows 1300 later.
    std::vector<StateEntry> expected = {{S::NoMoves, 0}, {S::Lost, 0}, {S::LostDone, 1300}};
    EXPECT_EQ(field->entries, expected);
    EXPECT_TRUE(field->NoChainPossible);
    EXPECT_FALSE(field->ShuffleHasTriple);
}

// A Play entry that finds no move ends the level at once; a chosen action must not reopen it.
TEST_F(MatchTest, PlayEntryChoosesATargetOnlyWhileStillInPlay) {
    StartLevel(
        LevelText("Subset = a, b, c, d, e, f, g, h\nRandom = 1, 1, 1, 1, 1, 1, 1, 1\nFullMoves = 10\n"
                  "CompleteScore = 100",
                  PairsOfEightColours()));
    field->SelectedAction = InGameAction::ADD_FIREBALL;
    field->SetState(S::Play);
    // Each entry is made while the previous one is being handled, so all three carry time 0, and
    // no ChooseTarget appears among them.
    std::vector<StateEntry> expected = {{S::Play, 0}, {S::NoMoves, 0}, {S::Lost, 0}};
    EXPECT_EQ(field->entries, expected);
    EXPECT_EQ(field->State, S::Lost);
}

TEST_F(MatchTest, PlayEntryWithASelectedActionChoosesATarget) {
    StartLevel(
        LevelText("Subset = a, b, c\nRandom = 1, 1, 1\nFullMoves = 10\nCompleteScore = 100", MixedRows()));
    field->SelectedAction = InGameAction::ADD_FIREBALL;
    // This field has moves, so entering Play goes straight on to ChooseTarget without the clock
    // advancing.
    field->SetState(S::Play);
    EXPECT_EQ(field->State, S::ChooseTarget);
    EXPECT_FALSE(field->Candidates.empty());
}

TEST_F(MatchTest, LevelGoalPlaysItsSound) {
    StartLevel(LevelText("Subset = a, b, c\nRandom = 1, 1, 1\nFullMoves = 10", MixedRows()));
    LevelInstance.Restart();
    // The goal is entered at 1200, so its sound is the latest one recorded just after that.
    field->RunUntil(1210.0f);
    ASSERT_FALSE(hooks.sounds.empty());
    EXPECT_EQ(hooks.sounds.back(), "level_goal.ogg");
}

TEST_F(MatchTest, DetonateRestWithoutABonusLastsFiftyMs) {
    StartLevel(
        LevelText("Subset = a, b, c\nRandom = 1, 1, 1\nFullMoves = 10\nCompleteScore = 100", MixedRows()));
    // The score equals CompleteScore, so the level is won instead of offering a continue.
    LevelInstance.Score = 100;
    field->SetState(S::DetonateRest);
    field->RunUntil(2000.0f);
    // The empty detonation takes 50 and Won takes another 1300, hence 1350.
    std::vector<StateEntry> expected = {{S::DetonateRest, 0}, {S::Won, 50}, {S::WonDone, 1350}};
    EXPECT_EQ(field->entries, expected);
    EXPECT_TRUE(field->EndDetonation);
}

TEST_F(MatchTest, FiveMovesLeftGiveFiveEndBonusSteps) {
    // A TileLayers level without layers has reached its goal; no bonus kinds are configured, so no
    // bonus lands and the detonation has nothing to do.
    StartLevel(LevelText("Mode = 1\nSubset = a, b, c\nRandom = 1, 1, 1\nFullMoves = 5", MixedRows()));
    field->SetState(S::Fall);
    field->RunUntil(4000.0f);
    // The fall takes 350 and each of the five bonus steps 500, so the detonation starts at 350 + 5
    // * 500 = 2850 and Won at 2900. WonDone would come at 4200, after the run has stopped.
    std::vector<StateEntry> expected = {
        {S::Fall, 0},        {S::EndBonus, 350},  {S::EndBonus, 850},      {S::EndBonus, 1350},
        {S::EndBonus, 1850}, {S::EndBonus, 2350}, {S::DetonateRest, 2850}, {S::Won, 2900}};
    EXPECT_EQ(field->entries, expected);
    // Each bonus step spends one of the moves left, which is what ends the sequence.
    EXPECT_EQ(LevelInstance.MovesUsed, 5);
}

TEST_F(MatchTest, ScoreLevelEndBonusAddsScoreAtRandomCells) {
    StartLevel(
        LevelText("Subset = a, b, c\nRandom = 1, 1, 1\nFullMoves = 2\nCompleteScore = 100", MixedRows()));
    LevelInstance.Score = 100;
    // The same seed is set again below, so that the test can repeat the draws of the field and
    // work out the expected cell.
    SetRandState(7);
    field->SetState(S::EndBonus);
    EXPECT_EQ(LevelInstance.MovesUsed, 1);
    EXPECT_EQ(LevelInstance.Score, 1100);
    EXPECT_EQ(LevelInstance.LastChainScore, 1000);
    SetRandState(7);
    // The row is drawn before the column, giving rows 2 to 5 and columns 1 to 6. Swapping the two
    // draws, or drawing anything before them, would give another cell.
    int row = 2 + Rand() % 4;
    int col = 1 + Rand() % 6;
    EXPECT_EQ(field->SelectedCell, CellPos(row, col));
}

TEST_F(MatchTest, WaitEffectsHoldsUntilTheLastBonusHasLanded) {
    StartLevel(
        LevelText("Subset = a, b, c\nRandom = 1, 1, 1\nFullMoves = 1\nCompleteScore = 100", MixedRows()));
    LevelInstance.Score = 100;
    LevelInstance.MovesUsed = 1;
    // Makes the hooks report a bonus in flight until the test clears the flag, whatever the clock
    // says.
    hooks.flying = true;
    field->SetState(S::Fall);
    field->RunUntil(1000.0f);
    EXPECT_EQ(field->State, S::WaitEffects);
    hooks.flying = false;
    field->RunUntil(3000.0f);
    // The wait starts after the fall at 350 and ends on the first step after the flag is cleared,
    // at 1010. No moves are left, so EndBonus passes on at once; 50 and 1300 later come Won and
    // WonDone.
    std::vector<StateEntry> expected = {{S::Fall, 0},        {S::WaitEffects, 350},
                                        {S::EndBonus, 1010}, {S::DetonateRest, 1010},
                                        {S::Won, 1060},      {S::WonDone, 2360}};
    EXPECT_EQ(field->entries, expected);
}

TEST_F(MatchTest, RunningOutOfMovesInPlayEntersFallOnlyAfterTheRelease) {
    StartLevel(
        LevelText("Subset = a, b, c\nRandom = 1, 1, 1\nFullMoves = 3\nCompleteScore = 100000", MixedRows()));
    field->SetState(S::Play);
    LevelInstance.MovesUsed = 3;
    // The moves are used up but the pointer is still held, so Play has to wait for the release.
    field->PointerDown = true;
    field->RunUntil(100.0f);
    EXPECT_EQ(field->State, S::Play);
    field->PointerDown = false;
    field->RunUntil(110.0f);
    EXPECT_EQ(field->State, S::Fall);
}

TEST_F(MatchTest, ScoreLevelWithoutTheGoalOffersAContinueUnlessAutoTesting) {
    for (bool autoTest : {false, true}) {
        StartLevel(
            LevelText("Subset = a, b, c\nRandom = 1, 1, 1\nFullMoves = 1\nCompleteScore = 100", MixedRows()));
        LevelInstance.MovesUsed = 1;
        AutoTestEnabled = autoTest;
        // The first pass leaves the clock near 100. Without the reset the second pass would have
        // hardly any time to run.
        field->now = 0.0f;
        field->SetState(S::DetonateRest);
        field->RunUntil(100.0f);
        EXPECT_EQ(field->State, autoTest ? S::Lost : S::OfferContinue);
    }
}

// A hole token keeps the layer count its cell had before; a kindless token is a plain hole. Neither
// keeps a TileLayers level from being won.
TEST_F(MatchTest, LayersUnderHolesDoNotBlockATileLayersLevel) {
    // Set before the level is loaded, so that the hole token in this cell meets an old layer
    // count.
    field->Cells[0][0].TileLayers = 2;
    std::vector<std::string> rows = MixedRows();
    rows[0] = "- wf 3 1 2 3 1 2";
    StartLevel(LevelText("Mode = 1\nSubset = a, b, c\nRandom = 1, 1, 1\nFullMoves = 2", rows));
    EXPECT_EQ(field->Cells[0][0].Kind, ChipKind::NoCell);
    EXPECT_EQ(field->Cells[0][1].Kind, ChipKind::NoCell);
    EXPECT_EQ(field->Cells[0][1].TileLayers, 0);
    EXPECT_EQ(field->Cells[0][1].Obstacle, nullptr);
    EXPECT_EQ(field->CountLayeredCells(), 0);
    EXPECT_TRUE(field->NoTileLayersLeft());
    field->SetState(S::Fall);
    // The third argument stops the run as soon as that state is reached.
    field->RunUntil(3000.0f, S::Won);
    EXPECT_EQ(field->State, S::Won);
}

// A bonus left on a hole is never detonated: the level ends instead of resolving the hole forever.
TEST_F(MatchTest, DetonateRestSkipsABonusOnAHole) {
    StartLevel(
        LevelText("Subset = a, b, c\nRandom = 1, 1, 1\nFullMoves = 1\nCompleteScore = 100", MixedRows()));
    LevelInstance.Score = 100;
    LevelInstance.MovesUsed = 1;
    field->Cells[0][0].Kind = ChipKind::NoCell;
    field->Cells[0][0].Bonus = BonusType::Fireball3x3;
    field->SetState(S::DetonateRest);
    field->RunUntil(100.0f);
    // The entries are the same as for a field without a bonus: the one on the hole starts no
    // ResolveChain.
    std::vector<StateEntry> expected = {{S::DetonateRest, 0}, {S::Won, 50}};
    EXPECT_EQ(field->entries, expected);
    EXPECT_EQ(field->Cells[0][0].Mark, CellMark::None);
}

TEST_F(MatchTest, DetonateRestResolvesTheFirstBonusOfTheField) {
    StartLevel(
        LevelText("Subset = a, b, c\nRandom = 1, 1, 1\nFullMoves = 1\nCompleteScore = 100", MixedRows()));
    field->Cells[0][0].Kind = ChipKind::NoCell;
    field->Cells[0][0].Bonus = BonusType::Fireball3x3;
    field->Cells[4][2].Bonus = BonusType::LightningRow;
    field->Cells[6][6].Bonus = BonusType::LightningRow;
    field->SetState(S::DetonateRest);
    // The bonus is resolved while the state is being entered, so no time has to pass. In row order
    // (4, 2) comes before (6, 6), and the hole at (0, 0) is passed over.
    EXPECT_EQ(field->State, S::ResolveChain);
    EXPECT_EQ(field->SelectedCell, CellPos(4, 2));
    EXPECT_EQ(field->entries.back(), (StateEntry{S::ResolveChain, 0}));
}

// After an end detonation that opened a new chain in a ClearField level, chains count as moves again.
TEST_F(MatchTest, ClearFieldChainsCountAgainAfterAnEndDetonation) {
    std::vector<std::string> rows = {"1 2 3 1 2 3 2 3p", "2 3 1 2 3 1 3 1", "3 1 2 3 1 2 1 2",
                                     "b b b b b b b b",  "b b b b b b b b", "b b b b b b b b",
                                     "b b b b b b b b",  "1 1 1 b b b b b"};
    StartLevel(LevelText("Mode = 3\nSubset = a, b, c\nRandom = 1, 1, 1\nFullMoves = 5", rows));
    ChainCandidate triple;
    triple.cells = {CellPos(7, 0), CellPos(7, 1), CellPos(7, 2)};
    // A ClearField level goes on only while there are candidates, so the chain in the bottom row
    // is listed here.
    field->Candidates = {triple};
    field->SetState(S::DetonateRest);
    field->RunUntil(2000.0f, S::Play);
    // Resolving takes 300 and the fall 350, which brings the field back to Play at 650.
    std::vector<StateEntry> expected = {
        {S::DetonateRest, 0}, {S::ResolveChain, 0}, {S::Fall, 300}, {S::Play, 650}};
    EXPECT_EQ(field->entries, expected);
    EXPECT_EQ(LevelInstance.MovesUsed, 0);
    // While this flag is set the field is in its end detonation; it has to be cleared on the way
    // back to Play for the next chain to cost a move.
    EXPECT_FALSE(field->EndDetonation);
    // The layout is computed before mouse positions are used. Cells are 100 wide here, so x = 50,
    // 150, 250 at y = 750 are columns 0 to 2 of row 7.
    field->Layout();
    field->OnMouseDown(50, 750);
    field->OnMouseMove(150, 750);
    field->OnMouseMove(250, 750);
    field->PointerDown = false;
    field->OnMouseUp();
    EXPECT_EQ(field->State, S::ResolveChain);
    EXPECT_EQ(LevelInstance.MovesUsed, 1);
}

TEST_F(MatchTest, ShouldContinueFollowsTheModeRules) {
    StartLevel(
        LevelText("Subset = a, b, c\nRandom = 1, 1, 1\nFullMoves = 5\nCompleteScore = 100", MixedRows()));
    LevelInstance.Score = 500;
    EXPECT_TRUE(field->ShouldContinue()) << "a Score level plays on past its goal";
    LevelInstance.MovesUsed = 5;
    EXPECT_FALSE(field->ShouldContinue());

    LevelInstance.Mode = LevelMode::TileLayers;
    // The moves are restored so that the goal alone decides the answer.
    LevelInstance.MovesUsed = 0;
    EXPECT_FALSE(field->ShouldContinue()) << "no layers: the goal is reached";
    field->Cells[2][2].TileLayers = 1;
    EXPECT_TRUE(field->ShouldContinue());

    LevelInstance.Mode = LevelMode::ClearField;
    // In this mode the list of candidates decides, and each call updates NoChainPossible in both
    // directions. A candidate without cells is enough to keep the level going.
    field->Candidates.clear();
    EXPECT_FALSE(field->ShouldContinue());
    EXPECT_TRUE(field->NoChainPossible);
    field->Candidates.push_back(ChainCandidate());
    EXPECT_TRUE(field->ShouldContinue());
    EXPECT_FALSE(field->NoChainPossible);
}

TEST_F(MatchTest, ObstaclesRestDuringTheShowStatesAndValidTutorialSteps) {
    const std::vector<std::pair<S, bool>> table = {
        {S::Intro, false},       {S::LevelGoal, false}, {S::Countdown, false}, {S::Play, true},
        {S::ResolveChain, true}, {S::WonDone, false},   {S::LostDone, false},  {S::Won, true}};
    for (const auto& row : table) {
        // The state is assigned without being entered, so no transition can change it before the
        // rule is asked.
        field->State = row.first;
        EXPECT_EQ(field->ObstaclesRun(), row.second) << static_cast<int>(row.first);
    }
    // The numbers are row and column pairs: the first step is the chain (1, 1), (1, 2), (1, 3).
    // The second names no chain, so obstacles run as they do in Play.
    field->SetTutorialChains({{1, 1, 1, 2, 1, 3}, {-1, -1}});
    field->State = S::TutorialStep;
    EXPECT_FALSE(field->ObstaclesRun());
    field->TutorialStep = 1;
    EXPECT_TRUE(field->ObstaclesRun());
}

TEST_F(MatchTest, ReleasedTutorialChainAdvancesToTheNextStepAfterItsFall) {
    StartLevel(
        LevelText("Subset = a, b, c\nRandom = 1, 1, 1\nFullMoves = 10\nCompleteScore = 100000\n"
                  "Tutorial1 = 0 0 1 1 2 2\nTutorial2 = -1 -1",
                  MixedRows()));
    field->SetState(S::TutorialStep);
    field->Layout();
    // Follows the first tutorial chain, (0, 0), (1, 1), (2, 2), through the centres of cells 100
    // wide.
    field->OnMouseDown(50, 50);
    field->OnMouseMove(150, 150);
    field->OnMouseMove(250, 250);
    field->PointerDown = false;
    field->OnMouseUp();
    EXPECT_EQ(field->State, S::ResolveChain);
    field->RunUntil(1000.0f, S::TutorialStep);
    EXPECT_EQ(field->State, S::TutorialStep);
    // Steps are counted from 0, so this is Tutorial2. It is entered even though its pair names no
    // valid chain.
    EXPECT_EQ(field->TutorialStep, 1);
    EXPECT_FALSE(field->IsTutorialStepValid());
}

}  // namespace

namespace {

TEST_F(MatchTest, IdleHintAppearsAfter2500MsOnlyInRefillingLevels) {
    for (int mode : {LevelMode::Score, LevelMode::ClearField}) {
        // Each mode gets a freshly set up field, so the idle time is measured from zero again.
        SetUp();
        StartLevel(
            LevelText("Subset = a, b, c\nRandom = 1, 1, 1\nFullMoves = 10\nCompleteScore = 100000\nMode = " +
                          std::to_string(mode),
                      MixedRows()));
        field->SetState(FieldState::Play);
        ASSERT_FALSE(field->Candidates.empty());
        // At exactly 2500 the hint is still off; the next moment brings it.
        field->RunUntil(2500.0f);
        EXPECT_EQ(field->HintIndex, -1) << mode;
        field->RunUntil(2510.0f);
        // Both modes have candidates at this point, so in ClearField it is the mode that holds the
        // hint back.
        EXPECT_EQ(field->HintIndex >= 0, mode == LevelMode::Score) << mode;
        TearDown();
    }
}

}  // namespace
