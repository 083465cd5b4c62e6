#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>

#include "engine/core/Random.h"
#include "engine/core/TileSize.h"
#include "game/field/Field.h"
#include "game/field/FieldHooks.h"
#include "game/field/GameplayParams.h"
#include "game/field/Level.h"
#include "game/field/SoundCue.h"

namespace {

int LineKey(const LineFX& line) {
    int key = 0;
    for (const CellPos& pos : line.cells) key += pos.col * 100 + pos.row;
    return key;
}

bool CellListLess(const CellList& a, const CellList& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), CellPosLess);
}

// Random amount in -0.3 .. +0.3 tiles by which a bolt's end leaves its line.
float BoltJitter() {
    float r = static_cast<float>(Rand() * 2 - RandMax);
    return r * (0.3f * TileSize) / static_cast<float>(RandMax);
}

void LineEnds(const Field& field, const LineFX& line, PointF& start, PointF& end) {
    const FieldCell* first = field.CellAt(line.cells.front());
    float minX = first->Position.x, maxX = minX, minY = first->Position.y, maxY = minY;
    for (const CellPos& pos : line.cells) {
        const PointF& p = field.CellAt(pos)->Position;
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    float e = AssetScale * 0.5f + TileSize * 0.5f;
    switch (line.LineType) {
        case LineFX::Row:
            start = PointF(minX - e, minY);
            end = PointF(maxX + e, maxY);
            break;
        case LineFX::Column:
            start = PointF(minX, minY - e);
            end = PointF(maxX, maxY + e);
            break;
        case LineFX::AntiDiagonal:
            start = PointF(minX - e, maxY + e);
            end = PointF(maxX + e, minY - e);
            break;
        default:
            start = PointF(minX - e, minY - e);
            end = PointF(maxX + e, maxY + e);
            break;
    }
}

}  // namespace

// Lines are ordered by the sum of their cells' keys, then by the cells themselves, so that equal
// lines sit side by side even when another line shares their sum (two diagonals can).
bool LineFXLess(const LineFX& a, const LineFX& b) {
    int ka = LineKey(a), kb = LineKey(b);
    if (ka != kb) return ka < kb;
    if (a.cells != b.cells) return CellListLess(a.cells, b.cells);
    return a.LineType < b.LineType;
}

bool LineFXSame(const LineFX& a, const LineFX& b) {
    return a.LineType == b.LineType && a.cells == b.cells;
}

void Field::RunChainResolution() {
    FieldHooks& hooks = GetFieldHooks();
    if (HasTutorialStepLeft()) hooks.ClearFieldFX();
    std::fill(std::begin(BonusSoundFlags), std::end(BonusSoundFlags), false);
    ExpandBonuses(false);
    // From here on only the obstacles, layers and score change.
    HoldMarks();
    SpawnLineFX();
    HitObstacles(false);
    BreakTileLayers();
    RecordChainStatistics();
    SpawnChipBreakEffects();
    ScoreChain(true);
    ReleaseMarks();
    StartScoreBarAnimation();
    TickObstacleMoveCounters();
    if (!EndDetonation && !DetonateAction) ++LevelInstance.MovesUsed;
    DetonateAction = false;
    GetFieldHooks().PlaySoundCueNumber(PickRandomMatchCue());
    PlayMoveSounds();
}

// Each pass applies the marked bonus cells not yet applied, in row order; a bonus caught in
// another's area goes off in the next pass. The passes end when a pass finds no more marked bonus
// cells than have been applied (a preview can unmark an applied one).
void Field::ExpandBonuses(bool preview) {
    uint64_t applied = 0;
    int appliedCount = 0;
    const FieldCell* cells = &Cells[0][0];
    for (;;) {
        uint64_t listed = 0;
        int listedCount = 0;
        for (uint64_t marked = CellsMarked(RemovingMarks); marked; marked &= marked - 1) {
            int at = __builtin_ctzll(marked);
            if (cells[at].Bonus != BonusType::None) {
                listed |= UINT64_C(1) << at;
                ++listedCount;
            }
        }
        if (listedCount == appliedCount) return;
        for (uint64_t rest = listed & ~applied; rest; rest &= rest - 1) {
            int at = __builtin_ctzll(rest);
            ApplyBonus(CellPos(at / 8, at % 8), preview);
            applied |= UINT64_C(1) << at;
            ++appliedCount;
        }
    }
}

void Field::ApplyBonus(const CellPos& cell, bool preview) {
    const FieldCell* bonusCell = CellAt(cell);
    if (!bonusCell) return;
    int type = bonusCell->Bonus;
    auto apply = [&](const CellList& area, int lineType) {
        if (preview) {
            MarkPreview(area);
            return;
        }
        MarkHitByBonus(area);
        if (lineType != 0) AddLineFX(area, cell, lineType);
    };
    // Kept with its memory: every area fits in the field's 64 cells.
    CellList& area = BonusArea;
    switch (type) {
        case BonusType::LightningRow:
        case BonusType::LightningColumn:
        case BonusType::LightningCross:
            if (type != BonusType::LightningColumn) {
                CollectRow(cell.row, area);
                apply(area, LineFX::Row);
            }
            if (type != BonusType::LightningRow) {
                CollectColumn(cell.col, area);
                apply(area, LineFX::Column);
            }
            break;
        case BonusType::LightningDiagonals:
            CollectDiagonal(cell.row, cell.col, area);
            apply(area, LineFX::Diagonal);
            CollectAntiDiagonal(cell.row, cell.col, area);
            apply(area, LineFX::AntiDiagonal);
            break;
        case BonusType::Fireball3x3:
        case BonusType::Fireball3x5:
        case BonusType::Fireball5x3:
        case BonusType::Fireball5x5: {
            int halfRows = (type == BonusType::Fireball5x3 || type == BonusType::Fireball5x5) ? 2 : 1;
            int halfCols = (type == BonusType::Fireball3x5 || type == BonusType::Fireball5x5) ? 2 : 1;
            CollectRect(cell, halfRows, halfCols, type != BonusType::Fireball5x5, area);
            apply(area, 0);
            if (!preview) SpawnBlastEffect(cell, type);
            break;
        }
        default:
            return;
    }
    if (!preview) BonusSoundFlags[type] = true;
}

void Field::CollectRow(int row, CellList& out) const {
    out.clear();
    for (int c = 0; c < 8; ++c)
        if (CellAt(row, c) && !Cells[row][c].IsHole()) out.emplace_back(row, c);
}

void Field::CollectColumn(int col, CellList& out) const {
    out.clear();
    for (int r = 0; r < 8; ++r)
        if (CellAt(r, col) && !Cells[r][col].IsHole()) out.emplace_back(r, col);
}

void Field::CollectDiagonal(int row, int col, CellList& out) const {
    out.clear();
    for (int r = 0; r < 8; ++r) {
        const FieldCell* cell = CellAt(r, r - row + col);
        if (cell && !cell->IsHole()) out.emplace_back(r, r - row + col);
    }
}

void Field::CollectAntiDiagonal(int row, int col, CellList& out) const {
    out.clear();
    for (int r = 0; r < 8; ++r) {
        const FieldCell* cell = CellAt(r, row + col - r);
        if (cell && !cell->IsHole()) out.emplace_back(r, row + col - r);
    }
}

void Field::CollectRect(const CellPos& cell, int halfRows, int halfCols, bool includeCorners,
                        CellList& out) const {
    out.clear();
    for (int dr = -halfRows; dr <= halfRows; ++dr) {
        for (int dc = -halfCols; dc <= halfCols; ++dc) {
            bool corner = (dr == -halfRows || dr == halfRows) && (dc == -halfCols || dc == halfCols);
            if (corner && !includeCorners) continue;
            const FieldCell* target = CellAt(cell.row + dr, cell.col + dc);
            if (target && !target->IsHole()) out.emplace_back(cell.row + dr, cell.col + dc);
        }
    }
}

void Field::MarkHitByBonus(const CellList& cells) {
    for (const CellPos& pos : cells) {
        FieldCell* cell = CellAt(pos);
        if (cell && !cell->IsMarked()) cell->Mark = CellMark::HitByBonus;
    }
}

void Field::MarkPreview(const CellList& cells) {
    for (const CellPos& pos : cells)
        if (FieldCell* cell = CellAt(pos)) cell->Mark = CellMark::Preview;
}

void Field::SpawnBlastEffect(const CellPos& cell, int type) {
    const char* name = type == BonusType::Fireball3x3   ? "fireball_small"
                       : type == BonusType::Fireball5x5 ? "fireball_large"
                                                        : "";
    const FieldCell* target = CellAt(cell);
    if (!target || !*name) return;
    GetFieldHooks().AddParticleFX(name, 2, target->Position, TileSize / 156.0f, 0.0f);
}

// A line takes a spare one's memory: a line holds at most the eight cells of a row, column or
// diagonal, and the lines go back to the spares once drawn.
void Field::AddLineFX(const CellList& cells, const CellPos& origin, int lineType) {
    if (SpareLineEffects.empty()) {
        LineEffects.emplace_back();
        LineEffects.back().cells.reserve(8);
    } else {
        LineEffects.push_back(std::move(SpareLineEffects.back()));
        SpareLineEffects.pop_back();
    }
    LineFX& line = LineEffects.back();
    line.cells.assign(cells.begin(), cells.end());
    line.origin = origin;
    line.LineType = lineType;
}

// Sorted in place by a stable insertion sort (a chain rarely sets off more than a few lines), the
// repeats swapped to the end and put back with the spares, so nothing is freed or taken.
void Field::SortLineFX() {
    std::vector<LineFX>& lines = LineEffects;
    for (size_t i = 1; i < lines.size(); ++i)
        for (size_t j = i; j > 0 && LineFXLess(lines[j], lines[j - 1]); --j)
            std::swap(lines[j], lines[j - 1]);
    size_t kept = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (kept > 0 && LineFXSame(lines[kept - 1], lines[i])) continue;
        if (kept != i) std::swap(lines[kept], lines[i]);
        ++kept;
    }
    while (lines.size() > kept) {
        SpareLineEffects.push_back(std::move(lines.back()));
        lines.pop_back();
    }
}

void Field::SpawnLineFX() {
    SortLineFX();
    FieldHooks& hooks = GetFieldHooks();
    for (const LineFX& line : LineEffects) {
        if (line.cells.empty()) continue;
        PointF start, end;
        LineEnds(*this, line, start, end);
        const FieldCell* origin = CellAt(line.origin);
        int kind = origin ? origin->Kind : ChipKind::NoCell;
        for (int bolt = 0; bolt < 3; ++bolt) {
            PointF a = start, b = end;
            if (line.LineType == LineFX::Row) {
                a.y += BoltJitter();
                b.y += BoltJitter();
            } else if (line.LineType == LineFX::Column) {
                a.x += BoltJitter();
                b.x += BoltJitter();
            }
            hooks.AddLightningBolt(a, b, TileSize * 0.25f, TileSize * 0.25f, 3.0f, 9.0f, kind);
        }
    }
    while (!LineEffects.empty()) {
        SpareLineEffects.push_back(std::move(LineEffects.back()));
        LineEffects.pop_back();
    }
}

namespace {

// Made once: a hit can play it several times a chain.
const std::string ObstacleHitSound = "obstacle_hit.ogg";

}  // namespace

int Field::HitObstacles(bool countOnly) {
    FieldHooks& hooks = GetFieldHooks();
    int hits = 0;
    auto hit = [&](FieldCell& cell) {
        if (!cell.Obstacle) return;
        cell.Obstacle->Hit();
        if (cell.Obstacle->HitPoints <= 0) cell.Obstacle.reset();
    };
    // Only the cells that held an obstacle at the start can hold one here: hits only destroy them.
    // Hits change no mark: the marked cells are read once, and each obstacle's marked neighbours
    // come in row order, as a walk over its 3 x 3 block meets them.
    KnowObstacleCells();
    uint64_t marked = CellsMarked(RemovingMarks);
    FieldCell* cells = &Cells[0][0];
    for (uint64_t rest = ObstacleCells; rest; rest &= rest - 1) {
        int at = __builtin_ctzll(rest);
        uint64_t bit = UINT64_C(1) << at;
        FieldCell& cell = cells[at];
        if (!cell.Obstacle) continue;
        if (marked & bit) {
            ++hits;
            if (!countOnly) hit(cell);
        }
        for (uint64_t near = DilateCells(bit) & ~bit & marked; near; near &= near - 1) {
            const FieldCell& next = cells[__builtin_ctzll(near)];
            ++hits;
            if (countOnly) continue;
            hit(cell);
            hooks.AddLightningBolt(next.Position, cell.Position, TileSize / 8.0f, TileSize / 6.0f, 2.0f, 7.0f,
                                   next.Kind);
            hooks.PlaySound(ObstacleHitSound);
        }
    }
    return hits;
}

void Field::BreakTileLayers() {
    FieldHooks& hooks = GetFieldHooks();
    FieldCell* cells = &Cells[0][0];
    for (uint64_t marked = CellsMarked(RemovingMarks); marked; marked &= marked - 1) {
        FieldCell& cell = cells[__builtin_ctzll(marked)];
        if (cell.TileLayers <= 0) continue;
        int layers = cell.TileLayers;
        cell.TileLayers = layers - 1;
        if (layers <= 3)
            hooks.AddParticleFX("Break Tile " + std::to_string(layers), 1, cell.Position, TileSize / 156.0f,
                                0.0f);
    }
}

void Field::SpawnChipBreakEffects() {
    FieldHooks& hooks = GetFieldHooks();
    // "Break Chip " and the chip's letter; the name is built once and its letter changed.
    std::string name = "Break Chip ";
    size_t letter = name.size();
    const FieldCell* cells = &Cells[0][0];
    for (uint64_t marked = CellsMarked(RemovingMarks); marked; marked &= marked - 1) {
        const FieldCell& cell = cells[__builtin_ctzll(marked)];
        name.resize(letter);
        name += hooks.ChipEffectLetter(cell.Kind);
        hooks.AddParticleFX(name, 1, cell.Position, TileSize / 156.0f, 0.0f);
    }
}

void Field::PlayMoveSounds() {
    FieldHooks& hooks = GetFieldHooks();
    // Entry 9 (wildcards) has no sound of its own.
    static const std::string names[] = {"",
                                        "apply_bonus1.ogg",
                                        "apply_bonus2.ogg",
                                        "apply_bonus3.ogg",
                                        "apply_bonus4.ogg",
                                        "apply_bonus5.ogg",
                                        "apply_bonus6.ogg",
                                        "apply_bonus7.ogg",
                                        "apply_bonus8.ogg"};
    static_assert(std::size(names) == BonusType::Fireball5x5 + 1, "one name per bonus type");
    for (int type = BonusType::LightningRow; type <= BonusType::Fireball5x5; ++type)
        if (BonusSoundFlags[type]) hooks.PlaySound(names[type]);
}
