#pragma once
// Level scene: the game's named textures, loaded per pack style.

#include <string>
#include <vector>

#include "game/RequiredAssets.h"

class Field;

class Sprite;
class Texture;

// The game's named textures. The records belong to the texture manager and stay registered for
// the whole run; unloading only drops their renderer copies, which the next bind reloads.
namespace GameTextures {

constexpr int BackgroundCount = RequiredBackgroundCount;
constexpr int BoosterIconCount = RequiredBoosterIconCount;
constexpr int FieldFrameCount = 5;  // "f0".."f3", then the selected frame "fs"

extern std::vector<Texture*> Backgrounds;
// Normal, highlighted, grey.
extern Texture* AskEnergyButton[3];
extern Texture* SendEnergyButton[3];
extern Texture* Border;
extern Texture* BorderHighlighted;
extern Texture* LockedTile;
extern Texture* Avatar;
extern Texture* MapClouds;
extern Texture* ChipAtlasTexture;
extern Texture* ObstacleAtlasTexture;
// The argument of the last LoadPackStyle minus 1.
extern int BackgroundNumber;
extern std::vector<Texture*> FieldFrames;
extern std::vector<Texture*> BoosterIcons;
extern std::vector<Texture*> BoosterIconsHighlighted;

void LoadCommon();
void LoadBackgrounds();
void LoadEnergyButtons();
// n: the level's global number (booster selection, auto-tests) or its index in the pack (first launch).
void LoadPackStyle(int n);
void LoadAtlases();
void LoadFieldFrames();
void LoadBoosterIcons();
void UnloadPackStyle();
// Obstacles come only with a level's own layout (and from each other): a field that starts
// without one never draws the obstacle atlas, which is freed then and loads again at its next draw.
void FreeObstacleAtlasUnlessUsed(const Field& field);
void UnloadIconTextures();
void UnloadPersistent();
// "ingame" + action (+ gravity for CHANGE_GRAVITY) + ".png" and + "_hl.png"; null when missing.
void GetActionIcons(int action, int gravity, Texture*& normal, Texture*& highlighted);
// The picture behind the field: entry (BackgroundNumber mod 8) + 1, the number taken unsigned.
Texture* FieldBackground();
// A field frame by index (0..3 tile layers, 4 selected), null when missing.
Texture* FieldFrame(int index);
void Free();

}  // namespace GameTextures

Sprite* GetTutorialCursorSprite();
// i: 0 or 1.
Sprite* GetTutorialButtonCursorSprite(int i);
void UnloadTutorialCursorSprites();
