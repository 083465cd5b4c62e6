/*
 * Exercises the playing field's cell lookup, marks, bit boards, counting queries, state timing,
 * flights and in-game actions. The FieldModel tests build a bare Field whose cells start as holes,
 * while the MatchTest ones use the fixture's field together with global state: LevelInstance,
 * Gameplay, the hooks and the random generator. A test usually writes cells or settings directly,
 * calls the field, then reads the outcome from its members, the recorded state entries or the
 * hooks. Where State is assigned directly, the field is put in that state without going through
 * SetState.
 */
#include <random>

#include "MatchTestSupport.h"

namespace {

// Row and column must both lie in 0..7, so 8 is the first index refused and (7, 7) the last cell
// found. PosOf goes the other way, from a cell's address to its position, and maps null to the
// default CellPos.
TEST(FieldModel, CellAtRejectsOutsideCells) {
    Field field;
    EXPECT_EQ(field.CellAt(-1, 0), nullptr);
    EXPECT_EQ(field.CellAt(0, 8), nullptr);
    EXPECT_EQ(field.CellAt(8, 8), nullptr);
    EXPECT_EQ(field.CellAt(7, 7), &field.Cells[7][7]);
    EXPECT_EQ(field.PosOf(&field.Cells[3][5]), CellPos(3, 5));
    EXPECT_EQ(field.PosOf(nullptr), CellPos());
}

TEST(FieldModel, ANewFieldIsAnEmptyPlayState) {
    Field field;
    EXPECT_EQ(field.State, FieldState::Play);
    EXPECT_EQ(field.StateTimer, -1.0f);
    // Both boards start as holes, so a test that needs chips has to set the kinds itself first.
    EXPECT_EQ(field.Cells[4][4].Kind, ChipKind::NoCell);
    EXPECT_EQ(field.ShuffleCells[4][4].Kind, ChipKind::NoCell);
    EXPECT_EQ(field.SelectedAction, InGameAction::None);
    // With stage 3 a TutorialStep state does not lead to choosing a target, while stage 0 does;
    // the CheckActionTutorial table further down relies on both values.
    EXPECT_EQ(field.ActionTutorialStage, 3);
    EXPECT_EQ(field.HintPoolPercent, 24);
    EXPECT_TRUE(field.ShuffleHasTriple);
    EXPECT_TRUE(field.ShuffleHasRoom);
    EXPECT_EQ(field.TutorialStep, -1);
    EXPECT_FALSE(field.HasTutorialStepLeft());
}

// Cells are neighbours when row and column each differ by at most one, diagonals included, and
// both lie on the board. So (3, 3) is its own neighbour, (3, 5) is two columns off, and (-1, -1)
// is not even a neighbour of itself.
TEST(FieldModel, Neighbours) {
    const std::vector<std::tuple<CellPos, CellPos, bool>> table = {
        {CellPos(3, 3), CellPos(3, 3), true},    {CellPos(3, 3), CellPos(4, 4), true},
        {CellPos(3, 3), CellPos(2, 4), true},    {CellPos(3, 3), CellPos(3, 5), false},
        {CellPos(0, 0), CellPos(-1, -1), false}, {CellPos(-1, -1), CellPos(-1, -1), false},
        {CellPos(7, 7), CellPos(8, 8), false}};
    for (const auto& row : table)
        EXPECT_EQ(IsNeighbourCell(std::get<0>(row), std::get<1>(row)), std::get<2>(row))
            << std::get<0>(row).row << "," << std::get<0>(row).col << " " << std::get<1>(row).row << ","
            << std::get<1>(row).col;
    // The order is by row, then by column: (0, 7) comes before (1, 0). A cell is not less than
    // itself, which std::sort and ordered containers demand of a comparison.
    EXPECT_TRUE(CellPosLess(CellPos(0, 7), CellPos(1, 0)));
    EXPECT_FALSE(CellPosLess(CellPos(1, 0), CellPos(1, 0)));
}

TEST_F(MatchTest, MarksAndTheirCounts) {
    for (auto& row : field->Cells)
        for (FieldCell& cell : row) cell.Kind = 0;
    field->Cells[0][1].Mark = CellMark::InChain;
    field->Cells[2][2].Mark = CellMark::HitByBonus;
    field->Cells[1][0].Mark = CellMark::Preview;
    field->Cells[0][3].Mark = CellMark::Detonated;
    // With true only chain marks count, InChain and Detonated; with false HitByBonus joins them,
    // giving 3. Preview is in neither count.
    EXPECT_EQ(field->CountMarked(true), 2);
    EXPECT_EQ(field->CountMarked(false), 3);
    CellList cells;
    // The first flag keeps only chain marks, the second picks the previewed cells instead, and
    // with both false the result is every removing mark. The same list is passed three times
    // without being cleared, so each call has to replace its contents. Cells come out row by row,
    // which the exact comparisons depend on.
    field->CollectMarkedCells(true, false, cells);
    EXPECT_EQ(cells, (CellList{CellPos(0, 1), CellPos(0, 3)}));
    field->CollectMarkedCells(false, true, cells);
    EXPECT_EQ(cells, (CellList{CellPos(1, 0)}));
    field->CollectMarkedCells(false, false, cells);
    EXPECT_EQ(cells, (CellList{CellPos(0, 1), CellPos(0, 3), CellPos(2, 2)}));
    EXPECT_FALSE(field->Cells[1][0].IsMarked());
}

// Marks and kinds outside the usual values (a broken save, a stray write) count for nothing, in
// every cell of the board, the last ones too.
// The border and selection meshes have one piece for each bit of the cells' edge and corner masks,
// over fields of holes and marks from many seeds.
TEST(FieldModel, BorderMeshHasAPieceForEveryMaskBit) {
    // The C++ standard fixes the output of mt19937 for a given seed, and the code takes remainders
    // instead of using a distribution, whose results may differ between libraries. A failing shape
    // number therefore names the same board everywhere.
    std::mt19937 random(7);
    std::vector<FieldQuad> mesh;
    for (int shape = 0; shape < 300; ++shape) {
        Field field;
        // Runs through 2, 3, 4, 5, 6 and starts again, so boards range from about half holes
        // (shape 0) to about one hole in six (shape 4).
        int holeEvery = 2 + shape % 5;
        for (int r = 0; r < 8; ++r) {
            for (int c = 0; c < 8; ++c) {
                field.Cells[r][c].Kind = random() % holeEvery == 0 ? ChipKind::NoCell : 1 + c % 3;
                // Drawn separately from the kind, so a hole can carry a mark too and the masks
                // have to cope with that mix.
                field.Cells[r][c].Mark = random() % 3 == 0 ? CellMark::InChain : CellMark::None;
            }
        }
        for (bool forSelection : {false, true}) {
            // The expected size: one piece for each set bit in the edge and corner masks, summed
            // over the 64 cells.
            size_t bits = 0;
            for (int r = 0; r < 8; ++r)
                for (int c = 0; c < 8; ++c)
                    bits += static_cast<size_t>(
                        __builtin_popcount(field.EdgeMask(CellPos(r, c), forSelection)) +
                        __builtin_popcount(field.CornerMask(CellPos(r, c), forSelection)));
            // The vector is reused for both passes and all shapes, yet its size is compared
            // directly, so BuildBorderMesh must drop the old pieces before it adds new ones.
            field.BuildBorderMesh(mesh, nullptr, forSelection);
            EXPECT_EQ(mesh.size(), bits) << "shape " << shape << (forSelection ? ", selection" : "");
        }
    }
}

// A board is one 64-bit word with a bit per cell, and a mark mask has one bit per mark value.
// Marks -1 and 33 have no bit in a 32-bit mask, so those two cells must stay out of every answer,
// whereas 31 is the highest value that still fits.
TEST(FieldModel, BitBoardsOfMarksAndKinds) {
    Field field;
    const struct {
        int row, col, mark, kind;
    } cells[] = {{0, 0, CellMark::InChain, 0},   {0, 7, CellMark::HitByBonus, ChipKind::Empty},
                 {3, 4, CellMark::Detonated, 5}, {5, 1, CellMark::Preview, ChipKind::Empty},
                 {6, 6, -1, ChipKind::Wildcard}, {7, 0, 33, -7},
                 {7, 6, 31, ChipKind::Empty},    {7, 7, CellMark::InChain, ChipKind::Empty}};
    for (const auto& c : cells) {
        field.Cells[c.row][c.col].Mark = c.mark;
        field.Cells[c.row][c.col].Kind = c.kind;
    }
    // Cell (3, 4) is bit 28 and (7, 7) is bit 63. The 64-bit one matters, since shifting a plain
    // int that far is undefined.
    auto bit = [](int row, int col) { return UINT64_C(1) << (row * 8 + col); };
    EXPECT_EQ(field.CellsMarked(RemovingMarks), bit(0, 0) | bit(0, 7) | bit(3, 4) | bit(7, 7));
    EXPECT_EQ(field.CellsMarked(ChainMarks), bit(0, 0) | bit(3, 4) | bit(7, 7));
    EXPECT_EQ(field.CellsMarked(MarkBit(CellMark::Preview)), bit(5, 1));
    EXPECT_EQ(field.CellsMarked(MarkBit(31)), bit(7, 6));
    // A full mask also selects the untouched cells, because CellMark::None has a bit of its own.
    // Only the cells marked -1 and 33 are left out.
    EXPECT_EQ(field.CellsMarked(~0u), ~(bit(6, 6) | bit(7, 0)));
    EXPECT_EQ(field.CountMarked(true), 3);
    // The four are (0, 0), (0, 7), (3, 4) and (7, 7). The cell marked 31 has a bit but is not a
    // removing mark, so it is not counted.
    EXPECT_EQ(field.CountMarked(false), 4);
    EXPECT_EQ(field.CellsOfKind(ChipKind::Empty), bit(0, 7) | bit(5, 1) | bit(7, 6) | bit(7, 7));
    // Kinds are compared by value, so even a negative one is found when it is asked for exactly.
    EXPECT_EQ(field.CellsOfKind(-7), bit(7, 0));
    EXPECT_EQ(field.CellsOfKind(ChipKind::Wildcard), bit(6, 6));
    EXPECT_EQ(CountCells(0), 0);
    EXPECT_EQ(CountCells(~UINT64_C(0)), 64);
    EXPECT_EQ(CountCells(bit(0, 0) | bit(7, 7) | bit(3, 4)), 3);
}

// Held marks answer as the cells did when they were held; released, the cells answer again.
TEST(FieldModel, HeldMarksAnswerAsTheCellsDid) {
    Field field;
    field.Cells[0][0].Mark = CellMark::InChain;
    field.Cells[1][1].Mark = CellMark::HitByBonus;
    field.Cells[2][2].Mark = CellMark::Detonated;
    field.Cells[3][3].Mark = CellMark::Preview;
    // Taken from the cells before the hold, as the reference for the three comparisons that
    // follow.
    uint64_t removing = field.CellsMarked(RemovingMarks), chain = field.CellsMarked(ChainMarks);
    uint64_t hit = field.CellsMarked(MarkBit(CellMark::HitByBonus));
    field.HoldMarks();
    EXPECT_EQ(field.CellsMarked(RemovingMarks), removing);
    EXPECT_EQ(field.CellsMarked(ChainMarks), chain);
    EXPECT_EQ(field.CellsMarked(MarkBit(CellMark::HitByBonus)), hit);
    EXPECT_EQ(field.CountMarked(true), 2);
    EXPECT_EQ(field.CountMarked(false), 3);
    // Cell (3, 3) is bit 3 * 8 + 3 = 27.
    EXPECT_EQ(field.CellsMarked(MarkBit(CellMark::Preview)), UINT64_C(1) << 27) << "other marks are read";
    field.ReleaseMarks();
    // Set after the release, so an answer still coming from the held boards would stay at 2
    // instead of rising to 3.
    field.Cells[4][4].Mark = CellMark::InChain;
    EXPECT_EQ(field.CountMarked(true), 3);
}

// Only two cells are on the board, one with a chip and one Empty; all others are holes. An Empty
// cell still belongs to the field and its layers count, but it is not playable.
TEST_F(MatchTest, CountingQueriesLeaveHolesOut) {
    field->Cells[0][0].Kind = 0;
    field->Cells[0][0].TileLayers = 2;
    field->Cells[0][1].Kind = ChipKind::Empty;
    field->Cells[0][1].TileLayers = 1;
    field->Cells[0][2].TileLayers = 3;  // a hole left with layers by an earlier level
    int byLayers[4];
    // The array is indexed by the number of layers. Entry 0 stays 0 because the bare cells are
    // holes, and entry 3 stays 0 although the hole at (0, 2) has three layers.
    field->CountCellsByLayers(byLayers);
    EXPECT_EQ(byLayers[0], 0);
    EXPECT_EQ(byLayers[1], 1);
    EXPECT_EQ(byLayers[2], 1);
    EXPECT_EQ(byLayers[3], 0);
    EXPECT_EQ(field->CountLayeredCells(), 2);
    EXPECT_EQ(field->CountPlayableCells(), 1);
    EXPECT_FALSE(field->IsFieldEmpty());
    field->Cells[0][0].Kind = ChipKind::Empty;
    // Empty means that no chip is left. The two cells still have 2 and 1 layers here, so tile
    // layers play no part in it.
    EXPECT_TRUE(field->IsFieldEmpty());
    field->Cells[0][0].TileLayers = 0;
    field->Cells[0][1].TileLayers = 0;
    // Holds even though the hole at (0, 2) keeps its three layers.
    EXPECT_TRUE(field->NoTileLayersLeft());
    EXPECT_FALSE(field->HasBonusTile());
    // This cell is a hole, and its bonus is found all the same: HasBonusTile does not leave holes
    // out as the counts do.
    field->Cells[5][5].Bonus = BonusType::LightningRow;
    EXPECT_TRUE(field->HasBonusTile());
}

TEST_F(MatchTest, ClearFreesObstaclesAndKeepsLayersAndPositions) {
    // The obstacle descriptions are loaded first because the cell text parsed below includes an
    // obstacle.
    LoadObstacleDescsFromText(ObstacleDescsText());
    field->Layout();
    for (auto& row : field->Cells) {
        for (FieldCell& cell : row) {
            cell.Parse("2f3y");
            cell.Bonus = BonusType::Fireball3x3;
            cell.Mark = CellMark::InChain;
        }
    }
    field->NoChainPossible = true;
    field->Clear();
    for (auto& row : field->Cells) {
        for (FieldCell& cell : row) {
            EXPECT_EQ(cell.Kind, ChipKind::NoCell);
            EXPECT_EQ(cell.Obstacle, nullptr);
            EXPECT_EQ(cell.Bonus, BonusType::None);
            EXPECT_EQ(cell.Mark, CellMark::None);
            EXPECT_EQ(cell.TileLayers, 1);
        }
    }
    // The centre of column 7 with tiles of 100: 7 * 100 + 50. Clear must not undo what Layout
    // worked out.
    EXPECT_EQ(field->Cells[7][7].Position.x, 750.0f);
    EXPECT_FALSE(field->NoChainPossible);
    // A field deleted in the middle of a level frees whatever its cells hold (the leak checker sees it).
    for (auto& row : field->Cells) row[0].Parse("1n2t1");
}

TEST_F(MatchTest, StateDurationsTable) {
    // Indexed by the numeric value of FieldState, with -1 for a state that has no timeout. A new
    // state needs its entry at the matching place, and the table must hold at least Count values
    // or the loop reads past its end.
    const float expected[] = {1200, -1,  2000, 2000, -1, 300,  350, -1,   1000, 50,
                              -1,   500, 500,  50,   -1, 1300, -1,  1300, -1};
    for (int s = 0; s < static_cast<int>(FieldState::Count); ++s)
        EXPECT_EQ(StateDuration(static_cast<FieldState>(s)), expected[s]) << s;
    EXPECT_EQ(StateDuration(FieldState::Count), -1.0f);
}

TEST_F(MatchTest, PressHeldTimeGrowsOnlyWhileAPressIsHeld) {
    LevelInstance.Mode = LevelMode::ClearField;
    LevelInstance.FullMoves = 3;
    // The timer starts at -1 and two updates of 16 take it to -33, so a negative timer alone must
    // not be read as a timeout that has just run out.
    field->EnterState(FieldState::ShowField, -1.0f);
    field->PointerDown = true;
    field->Update(16.0f);
    field->Update(16.0f);
    EXPECT_EQ(PressHeldTime, 32.0f);
    EXPECT_EQ(field->StateTimer, -33.0f) << "a state without timeout keeps counting down";
    field->PointerDown = false;
    field->Update(16.0f);
    EXPECT_EQ(PressHeldTime, 0.0f);
    // The cells' clocks are brought up to date by this call; after three updates of 16 each must
    // show 48, whether or not a press was held.
    field->CatchUpClocks();
    EXPECT_EQ(field->Cells[0][0].Clock, 48.0f);
}

// IdleTime runs on past 2500 without a reset, so 2490 + 2000 gives 4490. The last 10 ms bring it
// to 4500, where it goes back to 0 and a new round starts.
TEST_F(MatchTest, IdleHintIsPickedAt2500MsAndEvery4500MsAfter) {
    LevelInstance.Mode = LevelMode::ClearField;
    LevelInstance.FullMoves = 3;
    field->State = FieldState::Play;
    field->Update(2490.0f);
    EXPECT_EQ(field->IdleTime, 2490.0f);
    field->Update(2000.0f);
    EXPECT_EQ(field->IdleTime, 4490.0f);
    field->Update(10.0f);
    EXPECT_EQ(field->IdleTime, 0.0f);
}

TEST_F(MatchTest, ShuffleRequestEntersNoMoves) {
    LevelInstance.Mode = LevelMode::ClearField;
    LevelInstance.FullMoves = 3;
    field->State = FieldState::Play;
    field->ShuffleRequested = true;
    field->Update(10.0f);
    EXPECT_TRUE(field->entries.size() >= 1u);
    // Only the first state entered is fixed; the same update may go on to enter others. The
    // request flag is used up, so the next update does not shuffle again.
    EXPECT_EQ(field->entries.front().state, FieldState::NoMoves);
    EXPECT_FALSE(field->ShuffleRequested);
}

TEST_F(MatchTest, RandomBorderPointIsOnTheFieldRectangle) {
    field->Origin = PointF(100, 50);
    field->Layout();
    RectF rect = field->GetFieldRect();
    EXPECT_EQ(rect.x1, 100.0f);
    // The field is 8 tiles of 100 high: 50 + 800.
    EXPECT_EQ(rect.y2, 850.0f);
    SetRandState(3);
    for (int i = 0; i < 16; ++i) {
        PointF p = field->RandomBorderPoint();
        // The comparison is exact, so one coordinate of the point has to be the very value of a
        // side, not a rounded neighbour of it.
        bool onVertical = p.x == rect.x1 || p.x == rect.x2;
        bool onHorizontal = p.y == rect.y1 || p.y == rect.y2;
        EXPECT_TRUE(onVertical || onHorizontal) << p.x << "," << p.y;
    }
}

// The fly-in draws one border point per cell that is not a hole; the fly-out two numbers per cell.
TEST_F(MatchTest, FlightsDrawTheirRandomNumbersPerCell) {
    for (int c = 0; c < 5; ++c) field->Cells[0][c].Kind = 1;
    field->Cells[0][1].Kind = ChipKind::Empty;
    field->Layout();
    SetRandState(11);
    field->FlyIn();
    uint32_t afterFlyIn = GetRandState();
    SetRandState(11);
    for (int i = 0; i < 5; ++i) Rand();
    EXPECT_EQ(afterFlyIn, GetRandState());
    SetRandState(11);
    field->FlyOut();
    uint32_t afterFlyOut = GetRandState();
    SetRandState(11);
    for (int i = 0; i < 10; ++i) Rand();
    EXPECT_EQ(afterFlyOut, GetRandState());
}

TEST_F(MatchTest, InGameActionTargetsAndPrices) {
    LevelInstance.Subset = {"r"};
    field->Cells[0][0].Kind = 0;
    field->Cells[0][1].Kind = ChipKind::Empty;
    field->Cells[0][2].Kind = 0;
    field->Cells[0][2].Bonus = BonusType::LightningRow;
    // A fireball needs a chip that has no bonus yet. The rows after the first are an Empty cell, a
    // chip with a bonus, a hole and no cell at all.
    const std::vector<std::pair<CellPos, bool>> fireball = {{CellPos(0, 0), true},
                                                            {CellPos(0, 1), false},
                                                            {CellPos(0, 2), false},
                                                            {CellPos(5, 5), false},
                                                            {CellPos(), false}};
    for (const auto& row : fireball)
        EXPECT_EQ(field->CanApplyInGameAction(InGameAction::ADD_FIREBALL, row.first), row.second)
            << row.first.col;
    // DETONATE takes no target; it asks only whether the board has a bonus, so removing the single
    // one turns the answer to false.
    EXPECT_TRUE(field->CanApplyInGameAction(InGameAction::DETONATE, CellPos()));
    field->Cells[0][2].Bonus = BonusType::None;
    EXPECT_FALSE(field->CanApplyInGameAction(InGameAction::DETONATE, CellPos()));
    EXPECT_TRUE(field->CanApplyInGameAction(InGameAction::SHUFFLE_FIELD, CellPos()));
}

// Waiting for a target from any state but Play would skip that state's exit.
TEST_F(MatchTest, ATargetIsChosenFromPlayOrTheTutorialStepThatAsksForIt) {
    struct Case {
        FieldState state;
        int stage;
        bool chooses;
    };
    const Case cases[] = {{FieldState::Play, 3, true},          {FieldState::ResolveChain, 3, false},
                          {FieldState::Fall, 3, false},         {FieldState::NoMoves, 3, false},
                          {FieldState::EndBonus, 3, false},     {FieldState::TutorialStep, 3, false},
                          {FieldState::TutorialStep, 0, true},  {FieldState::TutorialStep, 1, false},
                          {FieldState::ResolveChain, 0, false}, {FieldState::Countdown, 0, false}};
    for (const Case& c : cases) {
        // All three inputs are set again for each row, since the row before may have left the
        // field in ChooseTarget.
        field->State = c.state;
        field->ActionTutorialStage = c.stage;
        field->SelectedAction = InGameAction::ADD_FIREBALL;
        field->CheckActionTutorial();
        EXPECT_EQ(field->State == FieldState::ChooseTarget, c.chooses)
            << static_cast<int>(c.state) << " at stage " << c.stage;
    }
}

TEST_F(MatchTest, ShowFieldWorksInMemoryLevelsOnly) {
    LevelInstance.Mode = LevelMode::Score;
    EXPECT_FALSE(field->CanApplyInGameAction(InGameAction::SHOW_FIELD, CellPos()));
    LevelInstance.Mode = LevelMode::Memory;
    EXPECT_TRUE(field->CanApplyInGameAction(InGameAction::SHOW_FIELD, CellPos()));
}

// Analytics: a paid action reports the spending and the purchase, a free one only that it was taken.
class PurchaseHooks : public RecordingHooks {
public:
    void PurchaseEvent(int type, int item, int price) override { events.push_back({type, item, price}); }
    std::vector<std::vector<int>> events;
};

TEST_F(MatchTest, UsingAnActionSendsItsPurchaseEvents) {
    PurchaseHooks purchases;
    SetFieldHooks(&purchases);
    Gameplay.InGameActionPrice = {10, 0, 20, 30, 40, 50};
    field->SetState(FieldState::Play);
    field->UseInGameAction(InGameAction::SHUFFLE_FIELD, CellPos());
    // Each event is type, item, price, in the order sent. The price 10 is the first entry of the
    // list set above.
    EXPECT_EQ(purchases.events, (std::vector<std::vector<int>>{{27, 200, 10}, {23, 200, 10}}));
    purchases.events.clear();
    // In the action tutorial the same action is free: a single event of another type goes out,
    // with price 0 despite the price list.
    field->ActionTutorial = true;
    field->UseInGameAction(InGameAction::SHUFFLE_FIELD, CellPos());
    EXPECT_EQ(purchases.events, (std::vector<std::vector<int>>{{25, 200, 0}}));
    // The hooks object lives on this test's stack, so the fixture's own hooks must be back in
    // place before it is destroyed.
    SetFieldHooks(&hooks);
}

TEST_F(MatchTest, CancellingTheTargetReturnsToPlay) {
    LevelInstance.Subset = {"r"};
    for (int c = 0; c < 3; ++c) field->Cells[0][c].Kind = 0;
    field->SetState(FieldState::Play);
    field->SelectedAction = InGameAction::ADD_FIREBALL;
    field->CheckActionTutorial();
    // Without this state the cancel below would take its other path, so the test stops here if it
    // was not reached.
    ASSERT_EQ(field->State, FieldState::ChooseTarget);
    field->CancelChooseTarget();
    EXPECT_EQ(field->State, FieldState::Play);
    EXPECT_EQ(field->SelectedAction, InGameAction::None);
    // Elsewhere it only forgets the choice.
    field->State = FieldState::Fall;
    field->SelectedAction = InGameAction::ADD_FIREBALL;
    field->CancelChooseTarget();
    EXPECT_EQ(field->State, FieldState::Fall);
    EXPECT_EQ(field->SelectedAction, InGameAction::None);
}

TEST_F(MatchTest, SkipLevelWinsAtOnce) {
    LevelInstance.CompleteScore = 700;
    LevelInstance.FullMoves = 9;
    field->SetState(FieldState::Play);
    field->entries.clear();
    field->UseInGameAction(InGameAction::SKIP_LEVEL, CellPos());
    // No Update is needed: the call itself enters Won, with its full 1300 ms from the duration
    // table. The score is raised to the level's goal and all moves count as used.
    EXPECT_EQ(field->State, FieldState::Won);
    EXPECT_EQ(field->StateTimer, 1300.0f);
    EXPECT_EQ(LevelInstance.Score, 700);
    EXPECT_EQ(LevelInstance.MovesUsed, 9);
}

}  // namespace
