#pragma once
#include <vector>

#include "engine/graphics/Graphics.h"
#include "game/match/Field.h"

// Bits of Field::EdgeMask: the open sides of an inside cell, then the convex corners at the ends
// of those sides (the side's strip is lengthened there by a corner piece).
struct EdgeBits {
    enum : int {
        Top = 1,
        Right = 2,
        Bottom = 4,
        Left = 8,
        TopLeftEnd = 16,
        TopRightEnd = 32,
        BottomRightEnd = 64,
        BottomLeftEnd = 128
    };
};

// Bits of Field::CornerMask: the concave corners of an outside cell (inside cells on both sides).
struct CornerBits {
    enum : int { TopLeft = 1, TopRight = 2, BottomRight = 4, BottomLeft = 8 };
};

// A quad of the tile and chip lists: its uv spans the texture's own image (0..1), which the draw
// maps into the atlas the texture lives in.
struct CellQuad {
    Texture* texture = nullptr;
    FontQuad quad;
};

// Draws the quads in order, one batch per run of quads sharing an image.
void DrawCellQuads(const std::vector<CellQuad>& quads);
// Binds the texture and draws the mesh with the texture's uv transform; nothing without a texture.
void DrawQuadList(const std::vector<FieldQuad>& mesh, Texture* texture);
