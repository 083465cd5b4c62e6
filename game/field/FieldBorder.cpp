#include <cstdint>

#include "engine/core/TileSize.h"
#include "game/field/Field.h"

// The border texture is a nine-slice picture three AssetScale texels a side: corners, edges and an
// empty middle. Strips lie just outside the open sides of the inside cells; convex corners get the
// matching corner slice, concave ones (seen from the outside cell in the bend) the slice whose
// outer edges face that cell.

namespace {

constexpr float Third = 1.0f / 3.0f;

bool IsInside(const Field& field, int row, int col, bool forSelection) {
    const FieldCell* cell = field.CellAt(row, col);
    if (!cell || cell->IsHole()) return false;
    return !forSelection || cell->IsMarked();
}

// Slice (i, j) of the nine: column i, row j, each 0..2.
RectF Slice(int i, int j) {
    return RectF(i * Third, j * Third, (i + 1) * Third, (j + 1) * Third);
}

void AddPiece(std::vector<FieldQuad>& mesh, float x1, float y1, float x2, float y2, const RectF& uv) {
    FieldQuad quad;
    quad.corners[0] = PointF(x1, y1);
    quad.corners[1] = PointF(x2, y1);
    quad.corners[2] = PointF(x1, y2);
    quad.corners[3] = PointF(x2, y2);
    quad.uv = uv;
    mesh.push_back(quad);
}

struct Sides {
    bool top, right, bottom, left;
    bool topLeft, topRight, bottomRight, bottomLeft;
};

Sides NeighboursInside(const Field& field, const CellPos& pos, bool forSelection) {
    int r = pos.row, c = pos.col;
    auto in = [&](int dr, int dc) { return IsInside(field, r + dr, c + dc, forSelection); };
    return Sides{in(-1, 0), in(0, 1), in(1, 0), in(0, -1), in(-1, -1), in(-1, 1), in(1, 1), in(1, -1)};
}

// The same from a board of the inside cells (bit row * 8 + col).
Sides NeighboursOnBoard(uint64_t inside, int r, int c) {
    auto in = [&](int dr, int dc) {
        int row = r + dr, col = c + dc;
        return static_cast<unsigned>(row) < 8 && static_cast<unsigned>(col) < 8 &&
               (inside >> (row * 8 + col) & 1);
    };
    return Sides{in(-1, 0), in(0, 1), in(1, 0), in(0, -1), in(-1, -1), in(-1, 1), in(1, 1), in(1, -1)};
}

int EdgeMaskOf(const Sides& in) {
    int mask = 0;
    if (!in.top) mask |= EdgeBits::Top;
    if (!in.right) mask |= EdgeBits::Right;
    if (!in.bottom) mask |= EdgeBits::Bottom;
    if (!in.left) mask |= EdgeBits::Left;
    if (!in.top && !in.left && !in.topLeft) mask |= EdgeBits::TopLeftEnd;
    if (!in.top && !in.right && !in.topRight) mask |= EdgeBits::TopRightEnd;
    if (!in.bottom && !in.right && !in.bottomRight) mask |= EdgeBits::BottomRightEnd;
    if (!in.bottom && !in.left && !in.bottomLeft) mask |= EdgeBits::BottomLeftEnd;
    return mask;
}

int CornerMaskOf(const Sides& in) {
    int mask = 0;
    if (in.top && in.left) mask |= CornerBits::TopLeft;
    if (in.top && in.right) mask |= CornerBits::TopRight;
    if (in.bottom && in.right) mask |= CornerBits::BottomRight;
    if (in.bottom && in.left) mask |= CornerBits::BottomLeft;
    return mask;
}

void AddEdgePieces(std::vector<FieldQuad>& mesh, int mask, float x1, float y1, float t, float a) {
    float x2 = x1 + t, y2 = y1 + t;
    if (mask & EdgeBits::Top) AddPiece(mesh, x1, y1 - a, x2, y1, Slice(1, 0));
    if (mask & EdgeBits::Bottom) AddPiece(mesh, x1, y2, x2, y2 + a, Slice(1, 2));
    if (mask & EdgeBits::Left) AddPiece(mesh, x1 - a, y1, x1, y2, Slice(0, 1));
    if (mask & EdgeBits::Right) AddPiece(mesh, x2, y1, x2 + a, y2, Slice(2, 1));
    if (mask & EdgeBits::TopLeftEnd) AddPiece(mesh, x1 - a, y1 - a, x1, y1, Slice(0, 0));
    if (mask & EdgeBits::TopRightEnd) AddPiece(mesh, x2, y1 - a, x2 + a, y1, Slice(2, 0));
    if (mask & EdgeBits::BottomRightEnd) AddPiece(mesh, x2, y2, x2 + a, y2 + a, Slice(2, 2));
    if (mask & EdgeBits::BottomLeftEnd) AddPiece(mesh, x1 - a, y2, x1, y2 + a, Slice(0, 2));
}

// A concave corner piece sits in the outside cell's corner; its outer edges face that cell.
void AddCornerPieces(std::vector<FieldQuad>& mesh, int mask, float x1, float y1, float t, float a) {
    float x2 = x1 + t, y2 = y1 + t;
    if (mask & CornerBits::TopLeft) AddPiece(mesh, x1, y1, x1 + a, y1 + a, Slice(2, 2));
    if (mask & CornerBits::TopRight) AddPiece(mesh, x2 - a, y1, x2, y1 + a, Slice(0, 2));
    if (mask & CornerBits::BottomRight) AddPiece(mesh, x2 - a, y2 - a, x2, y2, Slice(0, 0));
    if (mask & CornerBits::BottomLeft) AddPiece(mesh, x1, y2 - a, x1 + a, y2, Slice(2, 0));
}

}  // namespace

int Field::EdgeMask(const CellPos& cell, bool forSelection) const {
    if (!IsInside(*this, cell.row, cell.col, forSelection)) return 0;
    return EdgeMaskOf(NeighboursInside(*this, cell, forSelection));
}

int Field::CornerMask(const CellPos& cell, bool forSelection) const {
    if (!cell.IsInside() || IsInside(*this, cell.row, cell.col, forSelection)) return 0;
    return CornerMaskOf(NeighboursInside(*this, cell, forSelection));
}

// The texture only maps the uv at draw time (DrawQuadList), so the mesh does not depend on it.
void Field::BuildBorderMesh(std::vector<FieldQuad>& mesh, Texture* /*texture*/, bool forSelection) {
    mesh.clear();
    const float t = TileSize;
    const float a = AssetScale;
    // The masks of EdgeMask and CornerMask, from one look at each cell rather than nine.
    uint64_t inside = 0;
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
            if (IsInside(*this, r, c, forSelection)) inside |= uint64_t{1} << (r * 8 + c);
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c) {
            Sides in = NeighboursOnBoard(inside, r, c);
            bool isInside = inside >> (r * 8 + c) & 1;
            int edges = isInside ? EdgeMaskOf(in) : 0;
            int corners = isInside ? 0 : CornerMaskOf(in);
            if (edges == 0 && corners == 0) continue;
            PointF centre = CellCentre(r, c);
            float x1 = centre.x - t * 0.5f, y1 = centre.y - t * 0.5f;
            AddEdgePieces(mesh, edges, x1, y1, t, a);
            AddCornerPieces(mesh, corners, x1, y1, t, a);
        }
    }
}
