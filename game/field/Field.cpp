#include "game/field/Field.h"

#include <cstdlib>

#include "game/field/BonusFlights.h"

Field* CurrentField = nullptr;
float PressHeldTime = 0.0f;
bool AutoTestEnabled = false;

bool CellPosLess(const CellPos& a, const CellPos& b) {
    return a.row * 100 + a.col < b.row * 100 + b.col;
}

bool IsNeighbourCell(const CellPos& a, const CellPos& b) {
    if (!a.IsInside() || !b.IsInside()) return false;
    return std::abs(a.row - b.row) <= 1 && std::abs(a.col - b.col) <= 1;
}

Field::Field() = default;

// The cells' obstacles, the meshes and the lists go with their owners.
Field::~Field() {
    DropBonusFlights(this);
}

void Field::GetChainHistograms(std::array<int, 9>& /*unique*/, std::array<int, 9>& /*total*/) {}

CellPos Field::PosOf(const FieldCell* cell) const {
    const FieldCell* first = &Cells[0][0];
    if (!cell || cell < first || cell >= first + 64) return CellPos();
    int index = static_cast<int>(cell - first);
    return CellPos(index / 8, index % 8);
}

void Field::Clear() {
    for (auto& row : Cells) {
        for (FieldCell& cell : row) {
            cell.Kind = ChipKind::NoCell;
            cell.Bonus = BonusType::None;
            cell.Mark = CellMark::None;
            cell.Clock = 0.0f;
            cell.LinkFrom = nullptr;
            cell.LinkTo = nullptr;
            cell.Obstacle.reset();
        }
    }
    NoChainPossible = false;
    // Every clock was just set.
    ClockStepCount = 0;
}

int Field::CountMarked(bool inChainOnly) const {
    // What each mark adds: InChain and Detonated always, HitByBonus unless chain only.
    static_assert(CellMark::None == 0 && CellMark::InChain == 1 && CellMark::HitByBonus == 2 &&
                      CellMark::Preview == 3 && CellMark::Detonated == 4,
                  "the tables follow the marks");
    const int chainOnly[5] = {0, 1, 0, 0, 1};
    const int removing[5] = {0, 1, 1, 0, 1};
    const int* adds = inChainOnly ? chainOnly : removing;
    int count = 0;
    for (const auto& row : Cells) {
        for (const FieldCell& cell : row) {
            unsigned mark = static_cast<unsigned>(cell.Mark);
            count += mark < 5 ? adds[mark] : 0;
        }
    }
    return count;
}

uint64_t Field::CellsMarked(unsigned marks) const {
    uint64_t found = 0;
    const FieldCell* cells = &Cells[0][0];
    for (int at = 0; at < 64; ++at) {
        unsigned mark = static_cast<unsigned>(cells[at].Mark);
        uint64_t in = mark < 32 ? (marks >> mark) & 1u : 0u;
        found |= in << at;
    }
    return found;
}

void Field::CollectMarkedCells(bool chainOnly, bool previewOnly, CellList& out) const {
    out.clear();
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c) {
            int mark = Cells[r][c].Mark;
            bool take;
            if (chainOnly)
                take = mark == CellMark::InChain || mark == CellMark::Detonated;
            else if (previewOnly)
                take = mark == CellMark::Preview;
            else
                take = Cells[r][c].IsMarked();
            if (take) out.emplace_back(r, c);
        }
    }
}

int Field::CountPlayableCells() const {
    int count = 0;
    for (const auto& row : Cells)
        for (const FieldCell& cell : row)
            if (cell.IsChip()) ++count;
    return count;
}

void Field::CountCellsByLayers(int out[4]) const {
    for (int i = 0; i < 4; ++i) out[i] = 0;
    for (const auto& row : Cells) {
        for (const FieldCell& cell : row) {
            if (cell.IsHole()) continue;
            if (cell.TileLayers >= 0 && cell.TileLayers < 4) ++out[cell.TileLayers];
        }
    }
}

// Holes never carry layers that count: a hole token keeps whatever layer value the cell had.
int Field::CountLayeredCells() const {
    int count = 0;
    for (const auto& row : Cells)
        for (const FieldCell& cell : row)
            if (!cell.IsHole() && cell.TileLayers > 0) ++count;
    return count;
}

bool Field::NoTileLayersLeft() const {
    return CountLayeredCells() == 0;
}

bool Field::IsFieldEmpty() const {
    return CountPlayableCells() == 0;
}

bool Field::HasBonusTile() const {
    for (const auto& row : Cells)
        for (const FieldCell& cell : row)
            if (cell.Bonus != BonusType::None) return true;
    return false;
}
