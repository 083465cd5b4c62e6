/*
 * Feeds pointer presses, moves and releases to a field and checks which cells join the chain and
 * what the release does with it. Fill comes first in each test: it paints the board from letters,
 * lays it out and enters Play. Press, Move and Release then turn cell positions into pixels and
 * call the field's handlers, and Marked, CountMarked and the head cells show the result. The chain
 * lives in the marks and links of the cells, so tests can read it at any step.
 */
#include "MatchTestSupport.h"

namespace {

// Chips by letter: r, g, b colours 0..2, * wildcard, . empty, # hole, o chip under a static obstacle.
class ChainInput : public MatchTest {
protected:
    void Fill(const std::vector<std::string>& rows) {
        LevelInstance.Subset = {"r", "g", "b"};
        field->Clear();
        for (int r = 0; r < 8; ++r) {
            for (int c = 0; c < 8; ++c) {
                FieldCell& cell = field->Cells[r][c];
                // Cells that the rows leave out become green, so {"rrr"} gives three reds and 61
                // greens. A test that counts on a refused step has to allow for those neighbours.
                char code = r < static_cast<int>(rows.size()) && c < static_cast<int>(rows[r].size())
                                ? rows[r][c]
                                : 'g';
                switch (code) {
                    case 'r':
                        cell.Kind = 0;
                        break;
                    case 'g':
                        cell.Kind = 1;
                        break;
                    case 'b':
                        cell.Kind = 2;
                        break;
                    case '*':
                        cell.Kind = ChipKind::Wildcard;
                        break;
                    case '.':
                        cell.Kind = ChipKind::Empty;
                        break;
                    case 'o':
                        cell.Kind = 0;
                        cell.SetObstacle("static_a");
                        break;
                    // The hole sign lands here, and so does a letter that is not listed.
                    default:
                        cell.Kind = ChipKind::NoCell;
                        break;
                }
            }
        }
        field->Layout();
        field->SetState(FieldState::Play);
    }
    // The centre of a cell, with an offset in tiles.
    static PointF At(int row, int col, float dx = 0.0f, float dy = 0.0f) {
        // Tiles are 100 pixels wide and the field's origin is taken as (0, 0). Row 3, column 4
        // with dx = -0.45 gives x = 405, y = 350.
        return PointF((col + 0.5f + dx) * 100.0f, (row + 0.5f + dy) * 100.0f);
    }
    void Press(int row, int col) { field->OnMouseDown(At(row, col).x, At(row, col).y); }
    void Move(int row, int col, float dx = 0.0f, float dy = 0.0f) {
        PointF p = At(row, col, dx, dy);
        field->OnMouseMove(p.x, p.y);
    }
    void Release() {
        // The flag is lowered here, before the handler runs, so the handler sees the pointer as
        // already up.
        field->PointerDown = false;
        field->OnMouseUp();
    }
    CellList Marked() const {
        CellList cells;
        field->CollectMarkedCells(false, false, cells);
        return cells;
    }

    void SetUp() override {
        MatchTest::SetUp();
        LoadObstacleDescsFromText(ObstacleDescsText());
        // Ten moves and a far target keep a single chain from finishing the level in the middle of
        // a test.
        LevelInstance.FullMoves = 10;
        LevelInstance.CompleteScore = 100000;
    }
};

TEST_F(ChainInput, CellUnderAPoint) {
    Fill({"r#"});
    // With this origin the field covers x from 10 up to 810 and y from 20 up to 820. The left and
    // top edges belong to it, the right and bottom ones do not. The point (210, 120) gives column
    // 2 and row 1, and (150, 50) gives no cell because it falls on the hole.
    field->Origin = PointF(10, 20);
    const std::vector<std::pair<PointF, CellPos>> table = {
        {PointF(10, 20), CellPos(0, 0)},  {PointF(109.9f, 119.9f), CellPos(0, 0)},
        {PointF(9.9f, 50), CellPos()},    {PointF(150, 50), CellPos()},
        {PointF(810, 820), CellPos()},    {PointF(809, 819), CellPos(7, 7)},
        {PointF(210, 120), CellPos(1, 2)}};
    for (const auto& row : table)
        EXPECT_EQ(field->CellIndexAt(row.first.x, row.first.y), row.second)
            << row.first.x << "," << row.first.y;
}

TEST_F(ChainInput, PressOnSomethingUnplayableStartsNothing) {
    Fill({"o.#r"});
    // A nonzero start value lets the first refused press show that even a press that starts
    // nothing ends the idle time.
    field->IdleTime = 900.0f;
    for (const PointF& p : {At(0, 0), At(0, 1), At(0, 2), PointF(-5, 50)}) {
        field->OnMouseDown(p.x, p.y);
        EXPECT_FALSE(field->PointerDown);
        EXPECT_TRUE(Marked().empty());
        EXPECT_EQ(field->IdleTime, 0.0f);
    }
    Press(0, 3);
    EXPECT_TRUE(field->PointerDown);
    EXPECT_EQ(Marked(), (CellList{CellPos(0, 3)}));
}

TEST_F(ChainInput, DiagonalJoinsColourRefusedAndStepBack) {
    Fill({"rgg", "grb"});
    Press(0, 0);
    Move(1, 1);
    EXPECT_EQ(Marked(), (CellList{CellPos(0, 0), CellPos(1, 1)}));
    Move(1, 2);
    EXPECT_EQ(Marked(), (CellList{CellPos(0, 0), CellPos(1, 1)})) << "blue does not join red";
    // Going back moves the head but drops no cell, so two stay marked until the release clears
    // them.
    Move(0, 0);
    EXPECT_EQ(field->SelectedCell, CellPos(0, 0));
    EXPECT_EQ(field->CountMarked(false), 2);
    Release();
    EXPECT_EQ(field->State, FieldState::Play);
    EXPECT_TRUE(Marked().empty()) << "two cells are not a chain";
}

TEST_F(ChainInput, ThreeCellsResolve) {
    Fill({"rrr"});
    Press(0, 0);
    Move(0, 1);
    Move(0, 2);
    // Three cells are enough. The marks outlive the release, since ResolveChain still needs them,
    // but the drawn line is gone.
    Release();
    EXPECT_EQ(field->State, FieldState::ResolveChain);
    EXPECT_EQ(field->CountMarked(false), 3);
    EXPECT_TRUE(field->SelectionMesh.empty());
}

TEST_F(ChainInput, WildcardPassesTheChainToTheColourItLeavesFor) {
    Fill({"r*bb", "grrg", "gbgg"});
    Press(0, 0);
    Move(0, 1);
    Move(0, 2);
    EXPECT_EQ(field->CountMarked(false), 3) << "blue joins through the wildcard";
    // The wildcard keeps both links, red behind and blue ahead. The link ahead decides which
    // colour may follow, and it is still set after the head steps back to the wildcard.
    EXPECT_EQ(field->Cells[0][1].LinkFrom, &field->Cells[0][0]);
    EXPECT_EQ(field->Cells[0][1].LinkTo, &field->Cells[0][2]);
    Move(1, 2);
    EXPECT_EQ(field->CountMarked(false), 3) << "after blue only blue or wildcards";
    Move(0, 3);
    EXPECT_EQ(field->CountMarked(false), 4);
    // Back on the wildcard: its onward colour is blue, so red is refused and blue joins.
    Move(0, 2);
    Move(0, 1);
    EXPECT_EQ(field->SelectedCell, CellPos(0, 1));
    Move(1, 1);
    EXPECT_EQ(field->Cells[1][1].Mark, CellMark::None);
    Move(2, 1, -0.1f, -0.1f);
    EXPECT_EQ(field->Cells[2][1].Mark, CellMark::None) << "not a neighbour of the wildcard";
    Move(1, 0);
    EXPECT_EQ(field->Cells[1][0].Mark, CellMark::None) << "green after a blue link";
}

struct OffCentreCase {
    // The cell the pointer moves to, and its offset from that cell's centre in tiles.
    int row, col;
    float dx, dy;
    bool joins;
};

TEST_F(ChainInput, OrthogonalStepFromAWildcardNeedsThePointerNearTheCentre) {
    // Beside the wildcard, an offset of 0.45 on one axis joins, 0.4 on both (0.57 from the centre)
    // still joins, and 0.45 on both (0.64) is refused. The diagonal cell (4, 4) joins at that same
    // 0.64, so the limit does not hold for diagonal steps.
    const std::vector<OffCentreCase> table = {{3, 4, -0.45f, 0.0f, true}, {3, 4, -0.45f, -0.45f, false},
                                              {3, 4, -0.4f, -0.4f, true}, {4, 4, -0.45f, -0.45f, true},
                                              {2, 3, 0.0f, 0.45f, true},  {2, 3, 0.45f, 0.45f, false}};
    for (const OffCentreCase& c : table) {
        // The board is built again for each row, so a chain from the case before cannot affect the
        // next.
        Fill({"gggggggg", "gggggggg", "gggggggg", "ggg*gggg"});
        Press(3, 3);
        Move(c.row, c.col, c.dx, c.dy);
        EXPECT_EQ(field->Cells[c.row][c.col].Mark == CellMark::InChain, c.joins)
            << c.row << "," << c.col << " at " << c.dx << "," << c.dy;
        Release();
    }
}

TEST_F(ChainInput, HeadJumpsBackOntoAnyChainedCell) {
    Fill({"rrrr"});
    Press(0, 0);
    Move(0, 1);
    Move(0, 2);
    Move(0, 3);
    // The first cell is no neighbour of the head at column 3, yet the jump is taken, because it is
    // already in the chain. No cell is unmarked, and the head that was left becomes PreviousCell.
    Move(0, 0);
    EXPECT_EQ(field->SelectedCell, CellPos(0, 0));
    EXPECT_EQ(field->PreviousCell, CellPos(0, 3));
    EXPECT_EQ(field->CountMarked(false), 4);
}

TEST_F(ChainInput, TutorialStepAcceptsOnlyItsOwnChain) {
    Fill({"rrrrr"});
    // The numbers are row and column pairs: the first four cells of row 0. The fifth cell is red
    // as well, so it is the step and not the colour that refuses it.
    field->SetTutorialChains({{0, 0, 0, 1, 0, 2, 0, 3}});
    field->SetState(FieldState::TutorialStep);
    Press(0, 4);
    EXPECT_FALSE(field->PointerDown) << "a cell off the step's chain";
    Press(0, 0);
    Move(0, 1);
    Move(0, 2);
    // In ordinary play these three cells would resolve; here the chain must be complete.
    Release();
    EXPECT_EQ(field->State, FieldState::TutorialStep) << "three of the four cells are refused";
    EXPECT_TRUE(Marked().empty());
    Press(0, 0);
    Move(0, 1);
    Move(0, 2);
    Move(0, 3);
    Move(0, 4);
    EXPECT_EQ(field->Cells[0][4].Mark, CellMark::None);
    Release();
    EXPECT_EQ(field->State, FieldState::ResolveChain);
}

TEST_F(ChainInput, APressWhileAChainIsHeldStartsAfresh) {
    Fill({"rrgg", "rrgg"});
    Press(0, 0);
    Move(0, 1);
    // No release comes between, so the handler itself has to drop the held chain, marks and
    // previous cell included.
    Press(1, 3);
    EXPECT_EQ(Marked(), (CellList{CellPos(1, 3)}));
    EXPECT_EQ(field->PreviousCell, CellPos());
    Press(1, 3);
    EXPECT_EQ(Marked(), (CellList{CellPos(1, 3)})) << "pressing the head again restarts on it";
    EXPECT_TRUE(field->PointerDown);
}

TEST_F(ChainInput, TapOnATargetAppliesTheActionAndStartsAChainThere) {
    Fill({"rrr"});
    Gameplay.BombBonus.list = {5};
    Gameplay.InGameActionPrice = {10, 0, 20, 30, 40, 50};
    field->SelectedAction = InGameAction::ADD_FIREBALL;
    // With an action selected, this call puts the field into ChooseTarget, where the next press on
    // a cell picks the target.
    field->CheckActionTutorial();
    EXPECT_EQ(field->State, FieldState::ChooseTarget);
    field->OnMouseDown(At(5, 5).x - 1000, 0);
    EXPECT_EQ(field->State, FieldState::ChooseTarget) << "outside the field";
    // One press does three things: it places the bonus, returns to Play with no action selected,
    // and makes the cell the start of a chain.
    Press(0, 1);
    EXPECT_EQ(field->Cells[0][1].Bonus, BonusType::Fireball3x3);
    EXPECT_EQ(field->State, FieldState::Play);
    EXPECT_EQ(field->SelectedAction, InGameAction::None);
    EXPECT_EQ(Marked(), (CellList{CellPos(0, 1)}));
    EXPECT_EQ(LevelInstance.Session.InGameActions, (std::vector<int>{InGameAction::ADD_FIREBALL}));
}

TEST_F(ChainInput, MemoryTapEndsShowField) {
    Fill({"rrr"});
    LevelInstance.Mode = LevelMode::Memory;
    field->EnterState(FieldState::ShowField, -1.0f);
    // The press that ends the showing is not used up by it; it also begins a chain.
    Press(0, 0);
    EXPECT_EQ(field->State, FieldState::Play);
    EXPECT_TRUE(field->PointerDown);
}

TEST_F(ChainInput, ClearSelectionResetsMarksLinksAndHead) {
    Fill({"r*r"});
    Press(0, 0);
    // The wildcard sits in the middle, so it has a link on each side before the clearing.
    Move(0, 1);
    Move(0, 2);
    field->ClearSelection();
    EXPECT_TRUE(Marked().empty());
    EXPECT_EQ(field->Cells[0][1].LinkFrom, nullptr);
    EXPECT_EQ(field->Cells[0][1].LinkTo, nullptr);
    EXPECT_EQ(field->SelectedCell, CellPos());
    EXPECT_EQ(field->PreviousCell, CellPos());
}

}  // namespace

namespace {

TEST_F(ChainInput, ASingleBonusChipPressedAndReleasedSetsNothingOff) {
    Fill({"rgr"});
    // The bonus is set directly on the chip. One cell is too short for a chain, so the release
    // must leave the bonus in place and spend no move.
    field->Cells[0][0].Bonus = BonusType::Fireball5x5;
    Press(0, 0);
    Release();
    EXPECT_EQ(field->State, FieldState::Play);
    EXPECT_TRUE(Marked().empty());
    EXPECT_EQ(field->Cells[0][0].Bonus, BonusType::Fireball5x5);
    EXPECT_EQ(LevelInstance.MovesUsed, 0);
}

}  // namespace
