/*
 * Exercises how a drawn chain is resolved: which bonuses it earns, which cells they mark, how
 * obstacles are hit, and how moves and cuts are counted. Most tests skip the mouse and set marks,
 * bonuses and configuration lists by hand, call one step of the field and compare the cells and
 * the level counters. A recorder installed as the field hooks turns the requested flights, delayed
 * sounds and wildcard bar into plain data. The lists in Gameplay must be filled before the step
 * that reads them, and marks add up until the selection is cleared.
 */
#include <algorithm>

#include "game/field/BonusFlights.h"
#include "tests/game/field/MatchTestSupport.h"

namespace {

// Keeps the target as a position rather than a cell pointer, so that it can be compared with
// SelectedCell.
struct Flight {
    CellPos target;
    int payload;
    float delay;
};

class ResolutionHooks : public RecordingHooks {
public:
    void ShowBonusFlight(const FieldCell& target, int payload, const PointF&, float, float delay) override {
        // The position is looked up through CurrentField, so that must be the field that owns the
        // target cell when the hook is called.
        flights.push_back({CurrentField->PosOf(&target), payload, delay});
    }
    void PlaySoundDelayed(const std::string& name, float delay) override {
        delayed.emplace_back(name, delay);
    }
    void SetWildcardBar(float from, float to, float, float duration) override {
        // A new call replaces the old values, and without a call the vector stays empty; a size of
        // 3 therefore proves that the bar was set.
        wildcardBar = {from, to, duration};
    }
    std::vector<Flight> flights;
    std::vector<std::pair<std::string, float>> delayed;
    std::vector<float> wildcardBar;
};

class Resolution : public MatchTest {
protected:
    void SetUp() override {
        MatchTest::SetUp();
        // Installed after the base setup and before the level starts, so that this recorder is the
        // one in use for the level.
        SetFieldHooks(&recorder);
        StartLevel(LevelText("Mode = 0\nSubset = a, b, c\nRandom = 1, 1, 1\nFullMoves = 20", MixedRows()));
    }
    // Marks the first n cells in row-major order as a drawn chain whose head is the last one.
    void MarkChain(int n) {
        // Rows are 8 cells wide, so n = 12 marks all of row 0 and columns 0 to 3 of row 1. Marks
        // from before are left in place.
        for (int i = 0; i < n; ++i) field->Cells[i / 8][i % 8].Mark = CellMark::InChain;
        // The head has index n - 1: 7 gives (0, 6) and 12 gives (1, 3). n must be at least 1,
        // since 0 would give column -1.
        field->SelectedCell = CellPos((n - 1) / 8, (n - 1) % 8);
    }
    int CountMarks() const {
        // Counts whatever IsMarked reports, so cells hit by a bonus are included along with those
        // of the drawn chain.
        int count = 0;
        for (auto& row : field->Cells)
            for (auto& cell : row) count += cell.IsMarked() ? 1 : 0;
        return count;
    }
    ResolutionHooks recorder;
};

TEST_F(Resolution, LightningsComePerTilesPerLightningAndTheHeadGetsTheFirst) {
    Gameplay.LightningBonus.list = {3};
    Gameplay.TilesPerLightning.list = {6};
    // With 6 tiles per lightning the remainder earns nothing: 5 / 6 = 0, 7 / 6 = 1 and 12 / 6 = 2.
    const struct {
        int chain;
        size_t lightnings;
    } cases[] = {{5, 0}, {7, 1}, {12, 2}};
    for (const auto& c : cases) {
        // Both the recorded flights and the marks are cleared, because MarkChain would otherwise
        // extend the chain of the previous case.
        recorder.flights.clear();
        field->ClearSelection();
        MarkChain(c.chain);
        CellPos head = field->SelectedCell;
        field->CreateBonusesFromChain();
        ASSERT_EQ(recorder.flights.size(), c.lightnings) << "chain of " << c.chain;
        for (const Flight& flight : recorder.flights) EXPECT_EQ(flight.payload, BonusType::LightningCross);
        if (c.lightnings > 0) {
            EXPECT_EQ(recorder.flights[0].target, head);
        }
        // The flights of this case are discarded so that they are not still on their way when the
        // next chain is resolved.
        DropBonusFlights(field.get());
    }
}

TEST_F(Resolution, ALightningLandsOnItsCellWhenItsFlightEnds) {
    Gameplay.LightningBonus.list = {3};
    Gameplay.TilesPerLightning.list = {6};
    MarkChain(7);
    CellPos head = field->SelectedCell;
    field->CreateBonusesFromChain();
    // Reset here so that a true value below can only come from the landing.
    field->MovesDirty = false;
    // The two updates add up to 550 and use up the flight time, but landing is left to the
    // following update. That is why the cell is still without a bonus after them.
    UpdateBonusFlights(549.0f);
    UpdateBonusFlights(1.0f);
    EXPECT_EQ(field->CellAt(head)->Bonus, BonusType::None) << "lands in the frame after its time ran out";
    EXPECT_TRUE(IsBonusFXFlying());
    UpdateBonusFlights(16.0f);
    EXPECT_EQ(field->CellAt(head)->Bonus, BonusType::LightningCross);
    EXPECT_TRUE(field->MovesDirty);
    EXPECT_FALSE(IsBonusFXFlying());
}

// 4000 to 9500 crosses 4500 and 9000: two wildcards, flying when the bar reaches its end.
TEST_F(Resolution, AScoreCrossingTwoMultiplesEarnsTwoWildcardsWithTheBarTime) {
    Gameplay.ScorePerWildcard.list = {4500};
    // The score already includes the last chain, so the score before it is 9500 - 5500 = 4000.
    LevelInstance.Score = 9500;
    LevelInstance.LastChainScore = 5500;
    MarkChain(3);
    // Turning the head into a wildcard makes the usual first target unsuitable, so both flights
    // have to find other cells.
    field->CellAt(field->SelectedCell)->Kind = ChipKind::Wildcard;
    field->CreateBonusesFromChain();
    // g is how full the bar was before the chain, about 0.889; f is the end value with two whole
    // bars added, about 2.111.
    float g = 4000.0f / 4500.0f, f = 500.0f / 4500.0f + 2.0f;
    // The bar covers f - g = 11/9 in 350, and 1 - g = 1/9 is left to its first end. That is one
    // eleventh of the time, about 31.8.
    float barTime = (1.0f - g) * 350.0f / (f - g);
    ASSERT_EQ(recorder.flights.size(), 2u);
    for (const Flight& flight : recorder.flights) {
        EXPECT_EQ(flight.payload, BonusType::MakeWildcard);
        EXPECT_FLOAT_EQ(flight.delay, barTime);
        EXPECT_NE(flight.target, field->SelectedCell) << "a wildcard head is skipped";
        EXPECT_NE(field->CellAt(flight.target)->Kind, ChipKind::Wildcard);
    }
    ASSERT_EQ(recorder.wildcardBar.size(), 3u);
    EXPECT_FLOAT_EQ(recorder.wildcardBar[0], g);
    EXPECT_FLOAT_EQ(recorder.wildcardBar[1], f);
    // Both wildcards share one sound, which starts together with their flights.
    ASSERT_EQ(recorder.delayed.size(), 1u);
    EXPECT_EQ(recorder.delayed[0].first, "bonus_fly.ogg");
    EXPECT_FLOAT_EQ(recorder.delayed[0].second, barTime);
    EXPECT_FALSE(IsBonusFXFlying()) << "delayed flights have not started";
}

// A fireball list entry that names no fireball kind gives nothing: no flight, no delay, no sound.
TEST_F(Resolution, ABonusTypeOfZeroPlacesNothing) {
    Gameplay.BombBonus.list = {3};
    Gameplay.TilesPerBomb.list = {5};
    // The charge rose from 10 - 6 = 4 to 10 and so passed 5 and 10, the multiples of TilesPerBomb.
    // The lack of flights is thus not due to too little charge.
    LevelInstance.FireballCharge = 10;
    LevelInstance.LastFireballCharge = 6;
    MarkChain(6);
    field->CreateBonusesFromChain();
    EXPECT_TRUE(recorder.flights.empty());
    EXPECT_TRUE(recorder.delayed.empty());

    // The list holds one entry, so index 4 lies outside it. BombAtStart still asks for two
    // fireballs, which means that placing them is attempted.
    Gameplay.BombBonus.index = 4;
    Gameplay.BombAtStart = {{2}, 0};
    field->PlaceStartBonuses();
    EXPECT_TRUE(recorder.flights.empty()) << "an index outside the list names no fireball";
    EXPECT_TRUE(recorder.delayed.empty());
}

TEST_F(Resolution, FireballAreasAtACorner) {
    // The corner cuts each area down to the part inside the field: 3 x 3 leaves 2 x 2 = 4 cells,
    // the two oblong ones leave 2 x 3 = 6, and 5 x 5 leaves 3 x 3 less its own corner = 8.
    const struct {
        int type;
        int marked;
    } cases[] = {{BonusType::Fireball3x3, 4},
                 {BonusType::Fireball3x5, 6},
                 {BonusType::Fireball5x3, 6},
                 {BonusType::Fireball5x5, 8}};
    for (const auto& c : cases) {
        field->ClearSelection();
        field->Cells[0][0].Bonus = c.type;
        field->Cells[0][0].Mark = CellMark::InChain;
        field->ExpandBonuses(false);
        EXPECT_EQ(CountMarks(), c.marked) << "type " << c.type;
    }
    // These checks read the marks left by the last case, so the 5 x 5 entry has to stay at the end
    // of the table.
    EXPECT_FALSE(field->Cells[2][2].IsMarked()) << "the 5 x 5 fireball leaves out its corners";
    EXPECT_TRUE(field->Cells[2][1].IsMarked());
    EXPECT_TRUE(field->Cells[1][2].IsMarked());
}

TEST_F(Resolution, AnObstacleNextToThreeRemovedCellsLosesThreeHitPoints) {
    LoadObstacleDescsFromText(ObstacleDescsText());
    field->Cells[3][3].Parse("1f5");
    ASSERT_EQ(field->Cells[3][3].Obstacle->HitPoints, 5);
    // Marks the cell above the obstacle and the two diagonal to it; each of the three counts as
    // one hit.
    for (int c = 2; c <= 4; ++c) field->Cells[2][c].Mark = CellMark::InChain;
    EXPECT_EQ(field->HitObstacles(true), 3);
    EXPECT_EQ(field->Cells[3][3].Obstacle->HitPoints, 5) << "counting only";
    EXPECT_EQ(field->HitObstacles(false), 3);
    EXPECT_EQ(field->Cells[3][3].Obstacle->HitPoints, 2);
    // The row above is still marked, so a fourth neighbour and the obstacle's own cell bring the
    // hits to 3 + 1 + 1 = 5. The returned count is not limited to the 2 hit points that were left.
    field->Cells[3][2].Mark = CellMark::HitByBonus;
    field->Cells[3][3].Mark = CellMark::HitByBonus;
    EXPECT_EQ(field->HitObstacles(false), 5);
    EXPECT_FALSE(field->Cells[3][3].Obstacle) << "destroyed and freed";
}

// The row lightning hits the fireball in its row, which goes off in the second pass.
TEST_F(Resolution, ACascadeInTwoPassesCountsAsOneMove) {
    field->Cells[4][0].Bonus = BonusType::LightningRow;
    field->Cells[4][6].Bonus = BonusType::Fireball3x3;
    // The chain runs down column 0 and starts on the row lightning; its head is set below as if
    // the player had drawn it.
    for (int r = 4; r <= 6; ++r) field->Cells[r][0].Mark = CellMark::InChain;
    field->SelectedCell = CellPos(6, 0);
    field->State = FieldState::Play;
    field->OnMouseUp();
    ASSERT_EQ(field->State, FieldState::ResolveChain);
    EXPECT_EQ(LevelInstance.MovesUsed, 1);
    EXPECT_TRUE(field->BonusSoundFlags[BonusType::LightningRow]);
    EXPECT_TRUE(field->BonusSoundFlags[BonusType::Fireball3x3]);
    for (int r = 3; r <= 5; ++r)
        for (int c = 5; c <= 7; ++c) EXPECT_TRUE(field->Cells[r][c].IsMarked()) << r << "," << c;
    // The chain has 3 cells, the lightning adds the other 7 of row 4, and the fireball adds 6,
    // because 3 of its 9 cells lie in that row.
    EXPECT_EQ(CountMarks(), 3 + 7 + 6);
    // The score takes the length of the drawn chain, 3, separately from the 16 cells removed in
    // total.
    EXPECT_EQ(LevelInstance.Score, ChainScore(3, 16));
    EXPECT_NE(std::find(recorder.sounds.begin(), recorder.sounds.end(), "apply_bonus5.ogg"),
              recorder.sounds.end());
}

TEST_F(Resolution, DetonationsDoNotCountAsMoves) {
    field->Cells[2][2].Bonus = BonusType::Fireball3x3;
    field->EnterState(FieldState::Detonate, 50.0f);
    EXPECT_EQ(field->SelectedCell, CellPos(2, 2));
    // Runs past the 50 given to EnterState, so that the detonation has gone off and its bonuses
    // have been expanded.
    field->RunUntil(60.0f);
    EXPECT_EQ(field->State, FieldState::ResolveChain);
    EXPECT_EQ(LevelInstance.MovesUsed, 0);
    // The fireball at (2, 2) is far enough from the edges to mark its full 3 x 3 area.
    EXPECT_EQ(CountMarks(), 9);
}

TEST_F(Resolution, AShortChainChargesNoFireball) {
    Gameplay.BombChain.list = {5};
    LevelInstance.FireballCharge = 7;
    LevelInstance.LastFireballCharge = 3;
    MarkChain(4);
    field->ChargeFireball();
    EXPECT_EQ(LevelInstance.FireballCharge, 7);
    // The last charge is reset even when the chain is too short, so that an earlier chain's 3 is
    // not counted again.
    EXPECT_EQ(LevelInstance.LastFireballCharge, 0);
    // Adds a fifth cell to the four already marked, which reaches the BombChain length: 7 + 5 =
    // 12.
    MarkChain(5);
    field->ChargeFireball();
    EXPECT_EQ(LevelInstance.FireballCharge, 12);
    EXPECT_EQ(LevelInstance.LastFireballCharge, 5);
}

TEST_F(Resolution, RemovedChipsAndBonusesCountAsCuts) {
    field->Cells[0][0].Bonus = BonusType::LightningColumn;
    field->Cells[0][1].Kind = ChipKind::Wildcard;
    for (int c = 0; c < 3; ++c) field->Cells[0][c].Mark = CellMark::InChain;
    field->AddRemovedToCuts();
    // Row 0 of the stripes holds colours 0, 1, 2: the wildcard took colour 1's place.
    EXPECT_EQ(LevelInstance.ChipsCut, (std::vector<int>{1, 0, 1}));
    // The cell with the lightning counts twice, as a chip of its colour and as a bonus.
    EXPECT_EQ(LevelInstance.BonusesCut[BonusType::LightningColumn], 1);
    // The wildcard is a chip kind and not a bonus on the cell, yet it is counted under
    // MakeWildcard.
    EXPECT_EQ(LevelInstance.BonusesCut[BonusType::MakeWildcard], 1);
}

// Two diagonals through the field share the key sum 2828; a line drawn twice is drawn once.
TEST_F(Resolution, LineEffectsAreDeduplicatedByTheirCells) {
    CellList diagonal, anti;
    field->CollectDiagonal(0, 0, diagonal);
    field->CollectAntiDiagonal(0, 7, anti);
    // The third effect starts from another cell but covers the same cells as the first, so it is
    // the one to go. The anti-diagonal must survive although its key sum is equal.
    field->LineEffects = {LineFX{diagonal, CellPos(0, 0), LineFX::Diagonal},
                          LineFX{anti, CellPos(0, 7), LineFX::AntiDiagonal},
                          LineFX{diagonal, CellPos(3, 3), LineFX::Diagonal}};
    field->SortLineFX();
    ASSERT_EQ(field->LineEffects.size(), 2u);
    EXPECT_EQ(field->LineEffects[0].cells, diagonal);
    EXPECT_EQ(field->LineEffects[1].cells, anti);
}

TEST_F(Resolution, TwoRowLightningsOnOneRowDrawOneLine) {
    field->Cells[3][1].Bonus = BonusType::LightningRow;
    field->Cells[3][5].Bonus = BonusType::LightningRow;
    // Only the left lightning is in the chain; the right one goes off because the first hits its
    // row. Expansion keeps both lines, and SortLineFX then merges them.
    field->Cells[3][1].Mark = CellMark::InChain;
    field->ExpandBonuses(false);
    ASSERT_EQ(field->LineEffects.size(), 2u);
    field->SortLineFX();
    EXPECT_EQ(field->LineEffects.size(), 1u);
}

TEST_F(Resolution, DetonateMarksEveryBonusAndSelectsTheLast) {
    field->Cells[1][1].Bonus = BonusType::Fireball3x3;
    field->Cells[5][2].Bonus = BonusType::LightningRow;
    field->Cells[5][2].Mark = CellMark::InChain;
    field->MarkAllBonuses();
    EXPECT_EQ(field->Cells[1][1].Mark, CellMark::Detonated);
    EXPECT_EQ(field->Cells[5][2].Mark, CellMark::InChain) << "a removal mark stays";
    // The last bonus in row order becomes the head, even though its own mark was left unchanged.
    EXPECT_EQ(field->SelectedCell, CellPos(5, 2));
}

}  // namespace
