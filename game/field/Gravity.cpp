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
    CellList run;
    for (int step = 0; step < 8; ++step) {
        CellPos pos = cellAt(step);
        const FieldCell& cell = cells[pos.row][pos.col];
        if (cell.IsHole()) {
            collapse(run);
            run.clear();
            continue;
        }
        run.push_back(pos);
        if (HoldsLock(cell)) {
            collapse(run);
            run.clear();
        }
    }
    collapse(run);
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

void Field::CollapseColumns(bool refill) {
    bool down = Gravity == GravityDirection::Down;
    for (int col = 0; col < 8; ++col) {
        CollapseLine(
            Cells, [&](int step) { return CellPos(down ? 7 - step : step, col); },
            [&](const CellList& run) { CollapseRun(run, refill); });
    }
}

void Field::CollapseRows(bool refill) {
    bool right = Gravity == GravityDirection::Right;
    for (int row = 0; row < 8; ++row) {
        CollapseLine(
            Cells, [&](int step) { return CellPos(row, right ? 7 - step : step); },
            [&](const CellList& run) { CollapseRun(run, refill); });
    }
}

// Marks, tile layers, obstacles and clocks stay with their cells; only chips and bonuses move.
void Field::CollapseRun(const CellList& run, bool refill) {
    if (run.empty()) return;
    bool refills = refill && !HoldsLock(*CellAt(run.back()));
    CellList survivors;
    for (const CellPos& pos : run) {
        const FieldCell& cell = *CellAt(pos);
        if (!cell.IsMarked() && cell.Kind != ChipKind::Empty) survivors.push_back(pos);
    }
    if (survivors.size() == run.size()) return;
    for (size_t i = 0; i < survivors.size(); ++i) {
        if (survivors[i] == run[i]) continue;
        FieldCell& to = *CellAt(run[i]);
        const FieldCell& from = *CellAt(survivors[i]);
        to.Kind = from.Kind;
        to.Bonus = from.Bonus;
        to.FallStart = from.Position;
    }
    float fresh = static_cast<float>(run.size() - survivors.size());
    PointF offset = EntryOffset(Gravity);
    float factor = 1.0f;
    for (size_t i = survivors.size(); i < run.size(); ++i) {
        FieldCell& cell = *CellAt(run[i]);
        cell.Kind = refills ? LevelInstance.RandomColour() : static_cast<int>(ChipKind::Empty);
        cell.Bonus = BonusType::None;
        cell.FallStart =
            PointF(cell.Position.x + fresh * factor * offset.x, cell.Position.y + fresh * factor * offset.y);
        factor *= 1.2f;
    }
}
