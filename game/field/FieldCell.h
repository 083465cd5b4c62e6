#pragma once
// Field rules: a cell of the field (chip, bonus, tile layers, obstacle, marks) and its token in level rows.

#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/Geometry.h"
#include "game/field/Obstacle.h"

enum class FieldState : int;
struct CellQuad;

// A cell of the grid; (-1, -1) names no cell.
struct CellPos {
    int row = -1;
    int col = -1;
    CellPos() = default;
    CellPos(int row_, int col_) : row(row_), col(col_) {}
    bool operator==(const CellPos& other) const { return row == other.row && col == other.col; }
    bool operator!=(const CellPos& other) const { return !(*this == other); }
    // Compared unsigned so that negatives fall outside too.
    bool IsInside() const { return static_cast<unsigned>(row) < 8 && static_cast<unsigned>(col) < 8; }
};

bool CellPosLess(const CellPos& a, const CellPos& b);
// The 8-neighbourhood; a cell is its own neighbour.
bool IsNeighbourCell(const CellPos& a, const CellPos& b);

// FieldCell::Kind: 0..8 are colours (indices into the level's Subset).
struct ChipKind {
    enum : int { Wildcard = 100, Empty = 150, NoCell = 200, Hidden = 250 };
};
constexpr int MaxChipColours = 9;

struct BonusType {
    enum : int {
        None = 0,
        LightningRow = 1,
        LightningColumn = 2,
        LightningCross = 3,
        LightningDiagonals = 4,
        Fireball3x3 = 5,
        Fireball3x5 = 6,
        Fireball5x3 = 7,
        Fireball5x5 = 8,
        // Only the payload of a flying bonus and the counter index of wildcards.
        MakeWildcard = 9,
        Count = 10
    };
};

struct CellMark {
    enum : int { None = 0, InChain = 1, HitByBonus = 2, Preview = 3, Detonated = 4 };
};

// One bit per CellMark value, for Field::CellsMarked.
constexpr unsigned MarkBit(int mark) {
    return 1u << mark;
}
// InChain, HitByBonus and Detonated: the marks that remove the cell.
constexpr unsigned RemovingMarks =
    MarkBit(CellMark::InChain) | MarkBit(CellMark::HitByBonus) | MarkBit(CellMark::Detonated);
// The marks of the drawn chain: InChain and Detonated.
constexpr unsigned ChainMarks = MarkBit(CellMark::InChain) | MarkBit(CellMark::Detonated);

struct FieldCell {
    int Kind = ChipKind::NoCell;
    int Bonus = BonusType::None;
    int TileLayers = 0;
    int Mark = CellMark::None;
    // For a wildcard in the chain: where the chain came from and where it went on.
    FieldCell* LinkFrom = nullptr;
    FieldCell* LinkTo = nullptr;
    PointF Position;
    PointF FallStart;
    std::unique_ptr<::Obstacle> Obstacle;
    float Clock = 0.0f;

    // InChain, HitByBonus and Detonated: the marks that remove the cell.
    bool IsMarked() const {
        return Mark == CellMark::InChain || Mark == CellMark::HitByBonus || Mark == CellMark::Detonated;
    }
    bool IsColour() const { return Kind >= 0 && Kind < MaxChipColours; }
    bool IsChip() const { return Kind != ChipKind::NoCell && Kind != ChipKind::Empty; }
    bool IsHole() const { return Kind == ChipKind::NoCell; }

    // One cell token of a level row.
    void Parse(const std::string& token);
    void SetObstacle(const std::string& name);
    void UpdateObstacle(float dt);

    // Drawing, on the level's side (game/level/FieldDraw.cpp): progress is the state's progress
    // (Field::StateProgress).
    void DrawTile(float size, float progress, FieldState state, std::vector<CellQuad>& out) const;
    void DrawChip(float size, float scale, float progress, FieldState state, bool bonusPass,
                  std::vector<CellQuad>& out, bool faceDown) const;
    void DrawObstacle(float size, FieldState state) const;
};
