#pragma once
// Engine core: the size of a field cell on this screen, and the art variant suffixes it selects.

#include <string>

// Pixels per field cell, chosen from the screen so that the 8 x 8 field fits the shorter side.
extern float TileSize;
// Selects the second family of art variants (the field borders): 4, 8 or 16.
extern float AssetScale;

// The side, in pixels, of the square a screen of this size leaves for the field with its border;
// 0 when nothing but the screen limits it.
using FieldRoomSource = float (*)(float screenWidth, float screenHeight);
// Set by the game, whose panels take part of the screen; null leaves the table's choice alone.
void SetFieldRoomSource(FieldRoomSource source);

// Sets TileSize and AssetScale from a screen size (fractions are dropped first): the size the
// table gives the screen, or the largest smaller one whose field fits the room left for it.
void ChooseTileSize(float screenWidth, float screenHeight);

// "_98" and so on for the current TileSize; empty for sizes without their own art.
std::string GetTileSizeSuffix();
// "_156" from a TileSize of 117 up: the large art serves every big screen.
std::string GetLargeTileSuffix();
// "_4", "_8" or "_16" for the current AssetScale.
std::string GetAssetScaleSuffix();
