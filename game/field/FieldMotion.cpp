/*
 * Places the cells on screen and starts the whole-field flights and the idle twinkles. Layout
 * stores the cell centres that the other methods build on, so it must run before them and again
 * when Origin or TileSize changes. FlyIn and FlyOut take their timing from StateTimer, which
 * EnterState sets before the entry code runs.
 */
#include "engine/core/Random.h"
#include "engine/core/TileSize.h"
#include "game/field/Field.h"
#include "game/field/FieldHooks.h"

PointF Field::CellCentre(int row, int col) const {
    return PointF(Origin.x + (col + 0.5f) * TileSize, Origin.y + (row + 0.5f) * TileSize);
}

void Field::Layout() {
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c) {
            Cells[r][c].Position = CellCentre(r, c);
            Cells[r][c].FallStart = Cells[r][c].Position;
        }
    }
    BuildBorderMesh(BorderMesh, nullptr, false);
}

RectF Field::GetFieldRect() const {
    // Positions are cell centres, so half a tile more on each side reaches the outer edges.
    float half = TileSize * 0.5f;
    const PointF& first = Cells[0][0].Position;
    const PointF& last = Cells[7][7].Position;
    return RectF(first.x - half, first.y - half, last.x + half, last.y + half);
}

PointF Field::RandomBorderPoint() const {
    RectF rect = GetFieldRect();
    float midX = (rect.x1 + rect.x2) * 0.5f;
    float midY = (rect.y1 + rect.y2) * 0.5f;
    switch (Rand() % 8) {
        case 0:
            return PointF(rect.x1, midY);
        case 1:
            return PointF(midX, rect.y1);
        case 2:
            return PointF(rect.x2, midY);
        case 3:
            return PointF(midX, rect.y2);
        case 4:
            return PointF(rect.x1, rect.y1);
        case 5:
            return PointF(rect.x2, rect.y1);
        case 6:
            return PointF(rect.x1, rect.y2);
        default:
            return PointF(rect.x2, rect.y2);
    }
}

namespace {

// Eight rows and columns have no middle cell, so this averages the two cells diagonally around the
// centre.
PointF FieldCentre(const Field& field) {
    const PointF& a = field.Cells[3][3].Position;
    const PointF& b = field.Cells[4][4].Position;
    return PointF((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f);
}

}  // namespace

void Field::FlyIn() {
    // Cell and obstacle clocks are advanced in batches; pending steps must be applied before the
    // cells are handed to the hooks.
    CatchUpClocks();
    PointF centre = FieldCentre(*this);
    for (auto& row : Cells) {
        for (FieldCell& cell : row) {
            if (cell.IsHole()) continue;
            PointF start = RandomBorderPoint();
            GetFieldHooks().AddCellFlight(cell, start, centre, cell.Position, StateTimer);
        }
    }
}

void Field::FlyOut() {
    CatchUpClocks();
    FieldHooks& hooks = GetFieldHooks();
    // One tile below the screen, so a chip is completely out of sight when its flight ends.
    float bottom = hooks.ScreenHeight() + TileSize;
    for (auto& row : Cells) {
        for (FieldCell& cell : row) {
            if (cell.IsHole()) continue;
            PointF above(cell.Position.x, cell.Position.y - TileSize);
            // Sideways drift of up to 2.5 tiles either way.
            float drift = Rand() * 5.0f / 32767.0f - 2.5f;
            PointF end(cell.Position.x + drift * TileSize, bottom);
            // Between 0.6 and 0.9 of the state's time: 600 to 900 ms for a timer of 1000, so the
            // flights end before the state does.
            float duration = StateTimer * (0.6f + Rand() * 0.3f / 32767.0f);
            hooks.AddCellFlight(cell, cell.Position, above, end, duration);
        }
    }
}

void Field::UpdateIdleTwinkle(float dt) {
    TwinkleTimer -= dt;
    if (TwinkleTimer > 0.0f) return;
    // Set before the search, so a field with no suitable chip also waits 500 to 1500 ms before
    // trying again.
    TwinkleTimer = 500.0f + Rand() * 1000.0f / 32767.0f;
    // Six random picks bound the work per call; if all of them miss, no chip twinkles this time.
    for (int attempt = 0; attempt < 6; ++attempt) {
        int col = Rand() % 8;
        int row = Rand() % 8;
        const FieldCell& cell = Cells[row][col];
        bool fireball = cell.Bonus >= BonusType::Fireball3x3 && cell.Bonus <= BonusType::Fireball5x5;
        if (!cell.IsChip() || cell.Obstacle || cell.Mark == CellMark::InChain ||
            cell.Mark == CellMark::Detonated || fireball)
            continue;
        GetFieldHooks().SpawnTwinkle(cell);
        return;
    }
}
