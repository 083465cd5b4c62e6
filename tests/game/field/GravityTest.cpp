/*
 * Checks how chips settle and new ones enter after cells are removed, for all four directions and
 * around locks, holes and empty cells. Each test builds a board from text, marks cells as removed,
 * calls ApplyGravity once, then reads the kinds and the fall starts. Chips have distinct kinds, so
 * a moved chip can be told from one that stayed.
 */
#include "tests/game/field/MatchTestSupport.h"

namespace {

// Column 0 holds colour r in row r (digits 1..8), so every chip can be followed.
std::vector<std::string> NumberedColumn(const std::vector<std::string>& overrides = {}) {
    std::vector<std::string> rows;
    for (int r = 0; r < 8; ++r) {
        std::string first = r < static_cast<int>(overrides.size()) && !overrides[r].empty()
                                ? overrides[r]
                                : std::to_string(r + 1);
        rows.push_back(first + " - - - - - - -");
    }
    return rows;
}

class Gravity : public MatchTest {
protected:
    void Start(const std::vector<std::string>& rows, int mode = LevelMode::Score) {
        // Loaded before the level, whose cell text may name an obstacle, as "5g" does.
        LoadObstacleDescsFromText(ObstacleDescsText());
        StartLevel(LevelText("Mode = " + std::to_string(mode) +
                                 "\nSubset = a, b, c, d, e, f, g, h, i\nRandom = 1, 1, 1, 1, 1, 1, 1, 1, 1\n"
                                 "FullMoves = 5",
                             rows));
    }
    // Only marks the cells; their chips stay on the board until ApplyGravity treats them as gone.
    void Remove(std::initializer_list<int> rows, int col = 0) {
        for (int r : rows) field->Cells[r][col].Mark = CellMark::InChain;
    }
    int KindAt(int r, int c = 0) const { return field->Cells[r][c].Kind; }
    // How many tiles above its cell the chip's fall starts.
    float TilesAbove(int r, int c = 0) const {
        const FieldCell& cell = field->Cells[r][c];
        // Screen y grows downwards, so a start above the cell is positive and a chip rising from
        // below gives a negative number.
        return (cell.Position.y - cell.FallStart.y) / TileSize;
    }
};

TEST_F(Gravity, TwoRemovedCellsAreRefilledFromTwoAndTwoPointFourTilesAbove) {
    Start(NumberedColumn());
    Remove({5, 6});
    PointF row4 = field->Cells[4][0].Position;
    // A value no layout would give, written so that any later change to the start of the resting
    // chip shows.
    float row7Start = field->Cells[7][0].FallStart.y = -1.0f;
    field->ApplyGravity(true);
    EXPECT_EQ(KindAt(7), 7);
    for (int r = 2; r <= 6; ++r) EXPECT_EQ(KindAt(r), r - 2) << "row " << r;
    EXPECT_FLOAT_EQ(field->Cells[6][0].FallStart.y, row4.y);
    // The new chip for row 1 starts at row 1 - 2 = -1, just outside the field. The one for row 0
    // starts at 0 - 2.4 = -2.4, so the second follows 1.4 tiles behind the first.
    EXPECT_FLOAT_EQ(TilesAbove(1), 2.0f);
    EXPECT_FLOAT_EQ(TilesAbove(0), 2.4f);
    for (int r = 0; r <= 1; ++r) EXPECT_TRUE(field->Cells[r][0].IsColour());
    EXPECT_EQ(field->Cells[7][0].FallStart.y, row7Start) << "a chip already in place is left alone";
}

TEST_F(Gravity, ALockEndsItsRunAndLetsNoChipThrough) {
    // The lock sits at row 4, so rows 4 to 7 form one run and rows 0 to 3 another. Chips 5 and 4
    // each drop one row, and row 4 stays Empty even though refilling is on.
    Start(NumberedColumn({"", "", "", "", "5g"}));
    Remove({6});
    field->ApplyGravity(true);
    EXPECT_EQ(KindAt(7), 7);
    EXPECT_EQ(KindAt(6), 5);
    EXPECT_EQ(KindAt(5), 4) << "the chip of the lock cell falls like any other";
    EXPECT_EQ(KindAt(4), ChipKind::Empty) << "nothing enters through the lock";
    ASSERT_TRUE(field->Cells[4][0].Obstacle);
    for (int r = 0; r <= 3; ++r) EXPECT_EQ(KindAt(r), r) << "the run above is untouched";
}

TEST_F(Gravity, ARunAboveALockRefills) {
    Start(NumberedColumn({"", "", "", "", "5g"}));
    // Rows 0 to 3 reach the upper edge, so this run gets a new chip as usual, and the lock below
    // does not hinder it.
    Remove({2});
    field->ApplyGravity(true);
    EXPECT_EQ(KindAt(3), 3);
    EXPECT_EQ(KindAt(2), 1);
    EXPECT_EQ(KindAt(1), 0);
    EXPECT_TRUE(field->Cells[0][0].IsColour());
    EXPECT_FLOAT_EQ(TilesAbove(0), 1.0f);
}

TEST_F(Gravity, AHoleSplitsTheColumnIntoRunsThatRefillApart) {
    // Unlike a lock, a hole does not stop the refill below it: the new chip of row 4 starts one
    // tile up, at the hole's own row 3.
    Start(NumberedColumn({"", "", "", "-"}));
    Remove({5, 1});
    field->ApplyGravity(true);
    EXPECT_EQ(KindAt(3), ChipKind::NoCell);
    EXPECT_EQ(KindAt(7), 7);
    EXPECT_EQ(KindAt(6), 6);
    EXPECT_EQ(KindAt(5), 4);
    EXPECT_TRUE(field->Cells[4][0].IsColour());
    EXPECT_FLOAT_EQ(TilesAbove(4), 1.0f) << "enters above the run, below the hole";
    EXPECT_EQ(KindAt(2), 2);
    EXPECT_EQ(KindAt(1), 0);
    EXPECT_FLOAT_EQ(TilesAbove(0), 1.0f);
}

TEST_F(Gravity, ClearFieldLeavesEmptyCellsThatChipsFallThrough) {
    Start(NumberedColumn({"", "", "", "b"}), LevelMode::ClearField);
    Remove({6});
    field->ApplyGravity(false);
    // Six chips are left: 0, 1, 2, 4, 5 and 7. They settle in rows 2 to 7 in their old order,
    // passing the Empty cell that was at row 3, and the two gaps gather at the top.
    const int expected[8] = {ChipKind::Empty, ChipKind::Empty, 0, 1, 2, 4, 5, 7};
    for (int r = 0; r < 8; ++r) EXPECT_EQ(KindAt(r), expected[r]) << "row " << r;
}

TEST_F(Gravity, GravityOneSettlesToTheRightAndEntersFromTheLeft) {
    Start({"1 2 3 4 5 6 7 8", "- - - - - - - -", "- - - - - - - -", "- - - - - - - -", "- - - - - - - -",
           "- - - - - - - -", "- - - - - - - -", "- - - - - - - -"});
    field->Gravity = GravityDirection::Right;
    // Row 0, column 3. Chips 0 to 2 move one column right, those beyond the gap stay, and column 0
    // is refilled from one tile outside the left edge at the same height.
    Remove({0}, 3);
    field->ApplyGravity(true);
    EXPECT_EQ(KindAt(0, 3), 2);
    EXPECT_EQ(KindAt(0, 2), 1);
    EXPECT_EQ(KindAt(0, 1), 0);
    EXPECT_EQ(KindAt(0, 4), 4);
    const FieldCell& fresh = field->Cells[0][0];
    EXPECT_TRUE(fresh.IsColour());
    EXPECT_FLOAT_EQ(fresh.Position.x - fresh.FallStart.x, TileSize);
    EXPECT_FLOAT_EQ(fresh.FallStart.y, fresh.Position.y);
}

TEST_F(Gravity, GravityUpSettlesUpwardsAndEntersFromBelow) {
    Start(NumberedColumn());
    field->Gravity = GravityDirection::Up;
    Remove({3});
    field->ApplyGravity(true);
    for (int r = 0; r < 3; ++r) EXPECT_EQ(KindAt(r), r) << r;
    // Chips 4 to 7 each rise one row, which leaves row 7 for the new chip; it starts one tile
    // below the field.
    for (int r = 3; r < 7; ++r) EXPECT_EQ(KindAt(r), r + 1) << r;
    const FieldCell& fresh = field->Cells[7][0];
    EXPECT_TRUE(fresh.IsColour());
    EXPECT_FLOAT_EQ(fresh.FallStart.y - fresh.Position.y, TileSize);
    EXPECT_FLOAT_EQ(fresh.FallStart.x, fresh.Position.x);
    EXPECT_FLOAT_EQ(TilesAbove(3), -1.0f) << "the chip below rises one tile";
}

TEST_F(Gravity, GravityLeftSettlesToTheLeftAndEntersFromTheRight) {
    Start({"1 2 3 4 5 6 7 8", "- - - - - - - -", "- - - - - - - -", "- - - - - - - -", "- - - - - - - -",
           "- - - - - - - -", "- - - - - - - -", "- - - - - - - -"});
    field->Gravity = GravityDirection::Left;
    Remove({0}, 3);
    field->ApplyGravity(true);
    for (int c = 0; c < 3; ++c) EXPECT_EQ(KindAt(0, c), c) << c;
    // The mirror of the rightward case: chips 4 to 7 each move one column left, and the gap ends
    // up at column 7.
    for (int c = 3; c < 7; ++c) EXPECT_EQ(KindAt(0, c), c + 1) << c;
    const FieldCell& fresh = field->Cells[0][7];
    EXPECT_TRUE(fresh.IsColour());
    EXPECT_FLOAT_EQ(fresh.FallStart.x - fresh.Position.x, TileSize);
    EXPECT_FLOAT_EQ(fresh.FallStart.y, fresh.Position.y);
}

TEST_F(Gravity, BonusesMoveWithTheirChipsAndNewChipsHaveNone) {
    Start(NumberedColumn({"", "", "", "4p"}));
    Remove({7});
    field->ApplyGravity(true);
    // The fireball chip drops from row 3 to row 4 with its bonus. Row 3 now holds the chip from
    // row 2, so a bonus left behind there would show.
    EXPECT_EQ(field->Cells[4][0].Bonus, BonusType::Fireball3x3);
    EXPECT_EQ(field->Cells[3][0].Bonus, BonusType::None);
    EXPECT_EQ(field->Cells[0][0].Bonus, BonusType::None);
}

}  // namespace
