/*
 * Fills the level scene's global texture slots by file name and drops renderer copies that are no
 * longer needed. LoadCommon covers what does not depend on the level, while LoadPackStyle names
 * its files after LevelInstance.SetName and the tile size, so both must be settled before it runs.
 * The unload functions for the slots work through DeleteLoaded; Free only forgets the pointers and
 * makes no renderer call. The tutorial cursor sprites have no slots and are looked up by name at
 * each call.
 */
#include "game/level/GameTextures.h"

#include "engine/core/TileSize.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/TextureAtlas.h"
#include "engine/graphics/TextureManager.h"
#include "game/RequiredAssets.h"
#include "game/field/Field.h"
#include "game/field/InGameAction.h"
#include "game/field/Level.h"

namespace GameTextures {

std::vector<Texture*> Backgrounds;
Texture* AskEnergyButton[3] = {};
Texture* SendEnergyButton[3] = {};
Texture* Border = nullptr;
Texture* BorderHighlighted = nullptr;
Texture* LockedTile = nullptr;
Texture* Avatar = nullptr;
Texture* MapClouds = nullptr;
Texture* ChipAtlasTexture = nullptr;
Texture* ObstacleAtlasTexture = nullptr;
int BackgroundNumber = 0;
std::vector<Texture*> FieldFrames;
std::vector<Texture*> BoosterIcons;
std::vector<Texture*> BoosterIconsHighlighted;

}  // namespace GameTextures

namespace {

using namespace GameTextures;

// The order is the index FieldFrame takes, so reordering the names would change which frame is
// drawn for a tile layer.
const char* const FrameNames[FieldFrameCount] = {"f0", "f1", "f2", "f3", "fs"};
// Same order as the three entries of each energy button array: normal, highlighted, grey.
const char* const ButtonSuffixes[3] = {".png", "_hl.png", "_gray.png"};

// Passes over null slots, runs without a renderer, and textures whose rendererId is -1, which have
// no renderer copy to delete.
void DeleteLoaded(Texture* texture) {
    if (ActiveRenderer && texture && texture->rendererId != -1) ActiveRenderer->DeleteTexture(texture);
}

void DeleteLoaded(const std::vector<Texture*>& list) {
    for (Texture* texture : list) DeleteLoaded(texture);
}

// The atlas of the tile size first, else the plain one; its image is bound and its members' uv set.
Texture* LoadAtlasTexture(const std::string& name) {
    TextureAtlas* atlas = nullptr;
    std::string suffix = GetTileSizeSuffix();
    // With an empty suffix both lookups would ask for the same name, so the first is skipped.
    if (!suffix.empty()) atlas = FindAtlas(name + suffix);
    if (!atlas) atlas = FindAtlas(name);
    // A null result leaves the slot empty, which DeleteLoaded accepts later.
    if (!atlas || !atlas->image) return nullptr;
    // Bound like any texture: loaded on its first bind only, not decoded again for every level.
    SetTexture(atlas->image);
    atlas->UpdateUVs();
    return atlas->image;
}

}  // namespace

namespace GameTextures {

void LoadCommon() {
    LoadBackgrounds();
    LockedTile = FindTexture(LockedTileFile);
    Avatar = FindTexture(AvatarFile);
    MapClouds = FindTextureVariantOrPlain(MapCloudsFile, GetLargeTileSuffix());
    LoadEnergyButtons();
}

void LoadBackgrounds() {
    // Emptied first, so a second call replaces the list instead of doubling it; FieldBackground's
    // modulo depends on its length.
    Backgrounds.clear();
    for (int i = 0; i < BackgroundCount; ++i)
        Backgrounds.push_back(
            FindTextureVariantOrPlain("back" + std::to_string(i) + ".jpg", GetLargeTileSuffix()));
}

void LoadEnergyButtons() {
    for (int i = 0; i < 3; ++i) {
        AskEnergyButton[i] = FindTexture(std::string("button_ask_energy") + ButtonSuffixes[i]);
        SendEnergyButton[i] = FindTexture(std::string("button_send_energy") + ButtonSuffixes[i]);
    }
}

void LoadPackStyle(int n) {
    std::string border = "border" + GetAssetScaleSuffix();
    Border = FindTexture(border + ".png");
    BorderHighlighted = FindTexture(border + "_hl.png");
    LoadAtlases();
    LoadFieldFrames();
    LoadBoosterIcons();
    // Level 1 gives 0, which FieldBackground turns into entry 1.
    BackgroundNumber = n - 1;
}

void LoadAtlases() {
    ChipAtlasTexture = LoadAtlasTexture(LevelInstance.SetName);
    ObstacleAtlasTexture = LoadAtlasTexture("obstacles");
}

void LoadFieldFrames() {
    // Always the five frames of one set, even for a caller that did not unload first.
    FieldFrames.clear();
    std::string suffix = GetTileSizeSuffix();
    for (const char* frame : FrameNames) {
        std::string name = LevelInstance.SetName + frame + ".png";
        // Pushed without a null check, so a frame that is not found cannot shift the index of
        // those after it.
        FieldFrames.push_back(FindTextureVariantOrPlain(name, suffix));
    }
}

void LoadBoosterIcons() {
    BoosterIcons.clear();
    BoosterIconsHighlighted.clear();
    // Both lists grow together, one entry per id, so the booster's id is the index into either.
    for (int id = 0; id < BoosterIconCount; ++id) {
        std::string name = "booster" + std::to_string(id);
        BoosterIcons.push_back(FindTexture(name + ".png"));
        BoosterIconsHighlighted.push_back(FindTexture(name + "_hl.png"));
    }
}

void UnloadPackStyle() {
    Border = BorderHighlighted = nullptr;
    ChipAtlasTexture = ObstacleAtlasTexture = nullptr;
    FieldFrames.clear();
    // The renderer copies go before the lists are cleared; afterwards there would be no pointers
    // left to walk.
    DeleteLoaded(BoosterIcons);
    DeleteLoaded(BoosterIconsHighlighted);
    BoosterIcons.clear();
    BoosterIconsHighlighted.clear();
    UnloadPersistent();
}

// Stops at the first cell with an obstacle. The slot keeps its pointer after the delete, so the
// atlas can be bound again.
void FreeObstacleAtlasUnlessUsed(const Field& field) {
    for (const auto& row : field.Cells) {
        for (const FieldCell& cell : row)
            if (cell.Obstacle) return;
    }
    DeleteLoaded(ObstacleAtlasTexture);
}

// Unlike UnloadPackStyle, this keeps the booster lists filled, so the icons can still be bound and
// drawn afterwards.
void UnloadIconTextures() {
    DeleteLoaded(BoosterIcons);
    DeleteLoaded(BoosterIconsHighlighted);
    for (int action = 0; action < InGameAction::Count; ++action) {
        Texture* normal = nullptr;
        Texture* highlighted = nullptr;
        GetActionIcons(action, 0, normal, highlighted);
        DeleteLoaded(normal);
        DeleteLoaded(highlighted);
    }
}

void UnloadPersistent() {
    for (int i = 0; i < 3; ++i) {
        DeleteLoaded(AskEnergyButton[i]);
        DeleteLoaded(SendEnergyButton[i]);
    }
}

void GetActionIcons(int action, int gravity, Texture*& normal, Texture*& highlighted) {
    std::string name = "ingame" + std::to_string(action);
    if (action == InGameAction::CHANGE_GRAVITY) name += std::to_string(gravity);
    normal = FindTexture(name + ".png");
    highlighted = FindTexture(name + "_hl.png");
}

Texture* FieldBackground() {
    // With one picture the modulo below would divide by 0, and with none the size minus 1 would
    // wrap round.
    if (Backgrounds.size() < 2) return nullptr;
    unsigned number = static_cast<unsigned>(BackgroundNumber);
    // Entry 0 is left out of the cycle: with 9 pictures, number 10 gives 10 % 8 + 1 = 3. The
    // unsigned number keeps the remainder from going negative: -1 gives 7, hence entry 8.
    size_t index = number % (Backgrounds.size() - 1) + 1;
    return Backgrounds[index];
}

Texture* FieldFrame(int index) {
    // Also covers the time before loading and after unloading, when the list is empty.
    if (index < 0 || index >= static_cast<int>(FieldFrames.size())) return nullptr;
    return FieldFrames[index];
}

// The slots forget their textures too: the records go with the texture manager.
void Free() {
    for (int i = 0; i < 3; ++i) AskEnergyButton[i] = SendEnergyButton[i] = nullptr;
    Border = BorderHighlighted = LockedTile = Avatar = MapClouds = nullptr;
    ChipAtlasTexture = ObstacleAtlasTexture = nullptr;
    BackgroundNumber = 0;
    // Swapping with an empty vector gives back the storage as well, which clear() would keep.
    std::vector<Texture*>().swap(Backgrounds);
    std::vector<Texture*>().swap(FieldFrames);
    std::vector<Texture*>().swap(BoosterIcons);
    std::vector<Texture*>().swap(BoosterIconsHighlighted);
}

}  // namespace GameTextures

namespace {

Sprite* CursorSprite(const std::string& name) {
    return FindSprite(name + "_cursor");
}

}  // namespace

Sprite* GetTutorialCursorSprite() {
    return CursorSprite("tutorial");
}

Sprite* GetTutorialButtonCursorSprite(int i) {
    // Any i other than 0 picks the second button.
    return CursorSprite(i == 0 ? "tutorial_button1" : "tutorial_button2");
}

void UnloadTutorialCursorSprites() {
    for (Sprite* sprite :
         {GetTutorialCursorSprite(), GetTutorialButtonCursorSprite(0), GetTutorialButtonCursorSprite(1)}) {
        if (sprite && sprite->texture && sprite->texture->rendererId != -1 && ActiveRenderer)
            ActiveRenderer->DeleteTexture(sprite->texture);
    }
}
