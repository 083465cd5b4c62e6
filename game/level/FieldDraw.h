#pragma once
// Level scene: the field's drawing, the cell edges and corners and their quads.

#include <vector>

#include "engine/graphics/Graphics.h"
#include "game/field/Field.h"
#include "game/field/Obstacle.h"

// A quad of the tile and chip lists: its uv spans the texture's own image (0..1), which the draw
// maps into the atlas the texture lives in.
struct CellQuad {
    Texture* texture = nullptr;
    FontQuad quad;
};

// The frame of the sprite that draws an obstacle with this many hit points at its animation clock;
// null (uv untouched) without a sprite or texture.
Texture* GetObstacleFrame(const ObstacleDesc& desc, int hitPoints, float clock, RectF& uv);

// Draws the quads in order, one batch per run of quads sharing an image.
void DrawCellQuads(const std::vector<CellQuad>& quads);
// Binds the texture and draws the mesh with the texture's uv transform; nothing without a texture.
void DrawQuadList(const std::vector<FieldQuad>& mesh, Texture* texture);
