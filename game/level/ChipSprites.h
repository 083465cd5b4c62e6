#pragma once
// Level scene: the sprites that draw the chips of the current level, per colour and bonus.

#include <string>
#include <vector>

#include "engine/graphics/Geometry.h"

class Sprite;
class Texture;

// The sprites that draw one chip kind: the chip itself and its overlay per BonusType (0..9).
struct ChipSpriteSet {
    Sprite* main = nullptr;
    // Missing overlays stay null.
    std::vector<Sprite*> variants;
};

// The chip sprites of the current level: one set per Subset entry, then the wildcard set ("a"),
// then the hidden set ("b"). Chip kind k is drawn by Sets[Permutation[k]], so a restart can give
// the colours new pictures without touching the field.
namespace ChipSprites {

extern std::vector<ChipSpriteSet> Sets;
extern std::vector<int> Permutation;
// In pixels of the current tile size, relative to the tile's centre.
extern std::vector<PointF> BlinkOffsets;

void Load();
void Unload();
// Keeps the wildcard and hidden sets (the last two entries) where they are.
void Shuffle();
// The set drawing a chip kind (wildcard 100, hidden 250 included), or null.
const ChipSpriteSet* SetForKind(int kind);
// The Subset entry whose sprites draw a colour kind now (the kind itself before any shuffle and
// for kinds the permutation does not cover).
int SubsetEntryForKind(int kind);
// Null (uv untouched) when the kind has no sprite or the sprite no texture.
Texture* GetChip(int kind, int frameCounter, RectF& uv);
Texture* GetBonusVariant(int kind, int bonus, int frameCounter, RectF& uv);
// One frame's size in texels; out is left alone when there is no such variant.
void GetBonusVariantFrameSize(int kind, int bonus, PointF& out);
// The colour of the kind's main sprite (the lightning glow), white without one.
ColorF GetChipColour(int kind);
// Pairs authored for 78-pixel tiles with (39, 39) at the tile's centre.
void SetBlinkOffsets(const std::vector<float>& values);
PointF GetBlinkOffset(int kind);
void BindBonusVariants();
void UnloadBonusVariants();
void Free();

}  // namespace ChipSprites

// The wildcard flight's picture: sprite "bonus9", its texture and first frame; null when missing.
Texture* GetWildcardBonusSprite(RectF& uv);
