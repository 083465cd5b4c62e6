#include "engine/core/TileSize.h"
#include "game/field/Field.h"
#include "game/field/Level.h"

namespace {

bool HoldsLock(const FieldCell& cell) {
    return cell.Obstacle && cell.Obstacle->IsLock();
}

// Holes split a line into runs; a lock closes the run it ends. cellAt(step) walks the line from
// the end the chips fall towards; each run goes to collapse as soon as it closes.
template <class CellAt, class Collapse>
void CollapseLine(const FieldCell (&cells)[8][8], CellAt cellAt, Collapse collapse) {
    CellPos run[8];
    int count = 0;
    for (int step = 0; step < 8; ++step) {
        CellPos pos = cellAt(step);
        const FieldCell& cell = cells[pos.row][pos.col];
        if (cell.IsHole()) {
            collapse(run, count);
            count = 0;
            continue;
        }
        run[count++] = pos;
        if (HoldsLock(cell)) {
            collapse(run, count);
            count = 0;
        }
    }
    collapse(run, count);
}

// Where new chips enter from, one tile beyond the run's far end.
PointF EntryOffset(int gravity) {
    switch (gravity) {
        case GravityDirection::Right:
            return PointF(-TileSize, 0.0f);
        case GravityDirection::Up:
            return PointF(0.0f, TileSize);
        case GravityDirection::Left:
            return PointF(TileSize, 0.0f);
        default:
            return PointF(0.0f, -TileSize);
    }
}

}  // namespace

void Field::ApplyGravity(bool refill) {
    if (Gravity == GravityDirection::Down || Gravity == GravityDirection::Up)
        CollapseColumns(refill);
    else if (Gravity == GravityDirection::Right || Gravity == GravityDirection::Left)
        CollapseRows(refill);
}

// The cells that leave their place: a line without one of them has nothing to collapse.
uint64_t Field::CellsToCollapse() const {
    return CellsMarked(RemovingMarks) | CellsOfKind(ChipKind::Empty);
}

void Field::CollapseColumns(bool refill) {
    bool down = Gravity == GravityDirection::Down;
    uint64_t gone = CellsToCollapse();
    for (int col = 0; col < 8; ++col) {
        if (!(gone & (UINT64_C(0x0101010101010101) << col))) continue;
        CollapseLine(
            Cells, [&](int step) { return CellPos(down ? 7 - step : step, col); },
            [&](const CellPos* run, int count) { CollapseRun(run, count, refill, gone); });
    }
}

void Field::CollapseRows(bool refill) {
    bool right = Gravity == GravityDirection::Right;
    uint64_t gone = CellsToCollapse();
    for (int row = 0; row < 8; ++row) {
        if (!(gone & (UINT64_C(0xff) << (row * 8)))) continue;
        CollapseLine(
            Cells, [&](int step) { return CellPos(row, right ? 7 - step : step); },
            [&](const CellPos* run, int count) { CollapseRun(run, count, refill, gone); });
    }
}

// Marks, tile layers, obstacles and clocks stay with their cells; only chips and bonuses move.
// gone: CellsToCollapse before the first run collapsed (a run writes only its own cells).
void Field::CollapseRun(const CellPos* run, int count, bool refill, uint64_t gone) {
    if (count <= 0) return;
    bool refills = refill && !HoldsLock(Cells[run[count - 1].row][run[count - 1].col]);
    CellPos survivors[8];
    int kept = 0;
    // Without a branch per cell: the survivor is written in any case and kept only when it stays.
    for (int i = 0; i < count; ++i) {
        survivors[kept] = run[i];
        kept += static_cast<int>(~gone >> (run[i].row * 8 + run[i].col) & 1u);
    }
    if (kept == count) return;
    for (int i = 0; i < kept; ++i) {
        if (survivors[i] == run[i]) continue;
        FieldCell& to = Cells[run[i].row][run[i].col];
        const FieldCell& from = Cells[survivors[i].row][survivors[i].col];
        to.Kind = from.Kind;
        to.Bonus = from.Bonus;
        to.FallStart = from.Position;
    }
    float fresh = static_cast<float>(count - kept);
    PointF offset = EntryOffset(Gravity);
    float factor = 1.0f;
    for (int i = kept; i < count; ++i) {
        FieldCell& cell = Cells[run[i].row][run[i].col];
        cell.Kind = refills ? LevelInstance.RandomColour() : static_cast<int>(ChipKind::Empty);
        cell.Bonus = BonusType::None;
        cell.FallStart =
            PointF(cell.Position.x + fresh * factor * offset.x, cell.Position.y + fresh * factor * offset.y);
        factor *= 1.2f;
    }
}
