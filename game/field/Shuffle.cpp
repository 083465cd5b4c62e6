#include <algorithm>

#include "game/field/Field.h"
#include "game/field/FieldHooks.h"
#include "game/field/RandomOrder.h"

namespace {

// Enough tries for any arrangement that can hold a chain; past them the shuffle has failed
// rather than hang the game.
constexpr int MaxShuffleAttempts = 1000;

bool IsMovable(const FieldCell& cell) {
    return cell.IsChip() && !cell.Obstacle;
}

}  // namespace

void Field::Shuffle(bool animate) {
    bool found = false;
    for (int attempt = 0; attempt < MaxShuffleAttempts; ++attempt) {
        ShuffleIntoSecondGrid();
        ShuffleHasTriple = ShuffledGridHasTriple();
        ShuffleHasRoom = ShapeAllowsChain();
        if (!ShuffleHasTriple || !ShuffleHasRoom) break;
        ApplyShuffle();
        RecomputeMoves();
        if (!Candidates.empty()) {
            found = true;
            break;
        }
    }
    if (found) {
        if (animate) AnimateShuffle();
        ++ShuffleCount;
    } else if (ShuffleHasTriple && ShuffleHasRoom) {
        ShuffleHasTriple = false;
    }
    ShuffleRequested = false;
}

void Field::ShuffleIntoSecondGrid() {
    CellList order;
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
            if (IsMovable(Cells[r][c])) order.emplace_back(r, c);
    RandomShuffle(order);
    size_t next = 0;
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c) {
            FieldCell& twin = ShuffleCells[r][c];
            if (!IsMovable(Cells[r][c])) {
                twin.Kind = ChipKind::NoCell;
                twin.Bonus = BonusType::None;
                continue;
            }
            const FieldCell& source = Cells[order[next].row][order[next].col];
            ++next;
            twin.Kind = source.Kind;
            twin.Bonus = source.Bonus;
            twin.Position = source.Position;
        }
    }
}

// Three of one colour, or three coloured chips and a wildcard to join them. Colour 8 counts on its
// own like every colour: with the wildcards it could only promise a chain that cannot be made.
bool Field::ShuffledGridHasTriple() const {
    int colours[MaxChipColours] = {};
    int wildcards = 0;
    for (const auto& row : ShuffleCells) {
        for (const FieldCell& cell : row) {
            if (cell.IsColour())
                ++colours[cell.Kind];
            else if (cell.Kind == ChipKind::Wildcard)
                ++wildcards;
        }
    }
    int total = 0;
    for (int count : colours) {
        if (count >= 3) return true;
        total += count;
    }
    return total >= 3 && wildcards >= 1;
}

// Some 8-connected region of three movable cells, whatever their kinds; grown on a bit board.
bool Field::ShapeAllowsChain() {
    uint64_t movable = 0;
    const FieldCell* cells = &Cells[0][0];
    for (int at = 0; at < 64; ++at)
        if (IsMovable(cells[at])) movable |= UINT64_C(1) << at;
    while (movable) {
        uint64_t region = movable & (~movable + 1);
        for (;;) {
            uint64_t grown = DilateCells(region) & movable;
            if (grown == region) break;
            region = grown;
        }
        if (CountCells(region) >= 3) return true;
        movable &= ~region;
    }
    return false;
}

void Field::ApplyShuffle() {
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c) {
            const FieldCell& twin = ShuffleCells[r][c];
            if (twin.IsHole()) continue;
            Cells[r][c].Kind = twin.Kind;
            Cells[r][c].Bonus = twin.Bonus;
        }
    }
}

// Every chip flies from where it stood through the field's centre to its new cell.
void Field::AnimateShuffle() {
    PointF centre((Cells[3][3].Position.x + Cells[4][4].Position.x) * 0.5f,
                  (Cells[3][3].Position.y + Cells[4][4].Position.y) * 0.5f);
    FieldHooks& hooks = GetFieldHooks();
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c) {
            const FieldCell& twin = ShuffleCells[r][c];
            if (!twin.IsHole())
                hooks.AddCellFlight(twin, twin.Position, centre, Cells[r][c].Position, StateTimer);
        }
    }
}
