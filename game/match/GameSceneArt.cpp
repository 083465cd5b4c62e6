/*
 * Connects the scene and the effects to the level's art. InstallGameSceneArtHooks puts the local
 * functions into GameSceneHookTable, through which the scene reaches field drawing, chip sprites,
 * icons, tutorial texts and effects. The GameEffectHooks methods answer the other way round,
 * giving effects their positions from the scene's controls and star marks.
 */
#include <algorithm>

#include "engine/graphics/Renderer.h"
#include "engine/graphics/Texture.h"
#include "engine/ui/GUIControl.h"
#include "game/match/ChipSprites.h"
#include "game/match/Field.h"
#include "game/match/GameEffects.h"
#include "game/match/GameScene.h"
#include "game/match/GameSceneHooks.h"
#include "game/match/GameTextures.h"
#include "game/match/LevelTexts.h"

namespace {

PointF ControlCentre(const char* name) {
    GUIControl* control = GameSceneInstance.FindControl(name);
    // Looked up at each call, so the point follows the present layout; a missing control gives a
    // default point.
    return control ? control->GetRect().GetCenter() : PointF();
}

void DrawCurrentField() {
    if (CurrentField) CurrentField->Draw();
}

void ReloadChipSprites() {
    // The old sprites go first, so Load starts afresh.
    ChipSprites::Unload();
    ChipSprites::Load();
}

void DeleteLoaded(Texture* texture) {
    if (ActiveRenderer && texture && texture->rendererId != -1) ActiveRenderer->DeleteTexture(texture);
}

void UnloadLevelTextures() {
    // Only the background now in use is dropped; it may be null, which DeleteLoaded accepts.
    DeleteLoaded(GameTextures::FieldBackground());
    ChipSprites::UnloadBonusVariants();
    GameTextures::UnloadIconTextures();
    UnloadTutorialCursorSprites();
}

void ActionIcons(int action, int gravity, Texture** normal, Texture** highlighted) {
    // GetActionIcons fills references, so it needs two real pointers even when the caller wants
    // just one icon and passes null for the other.
    Texture* a = nullptr;
    Texture* b = nullptr;
    GameTextures::GetActionIcons(action, gravity, a, b);
    if (normal) *normal = a;
    if (highlighted) *highlighted = b;
}

Texture* BoosterIcon(int booster) {
    const std::vector<Texture*>& icons = GameTextures::BoosterIcons;
    return booster >= 0 && booster < static_cast<int>(icons.size()) ? icons[booster] : nullptr;
}

void SetTutorialFXLayer(int layer) {
    auto move = [layer](FXBase* effect) {
        const std::vector<FXBase*>& active = GameFX.activeEffects;
        // The tutorial pointers may outlive their effects, so the address is first searched for
        // among the active ones and only then written through.
        if (effect && std::find(active.begin(), active.end(), effect) != active.end()) effect->layer = layer;
    };
    move(GameFX.TutorialTrailFX);
    for (FXBase* effect : GameFX.TutorialFXList) move(effect);
}

}  // namespace

PointF GameEffectHooks::BombGlowCentre() {
    return ControlCentre("bp_bomb_glow1");
}

PointF GameEffectHooks::WildcardGlowCentre() {
    return ControlCentre("bp_glow1");
}

PointF GameEffectHooks::StarMarkPosition(int star) {
    // Stars count from 1 and the array from 0; any other number gives a default point.
    return star >= 1 && star <= 3 ? GameSceneInstance.StarMarkPositions[star - 1] : PointF();
}

void InstallGameSceneArtHooks() {
    GameSceneHooks& hooks = GameSceneHookTable;
    hooks.drawField = DrawCurrentField;
    hooks.loadChipSprites = ReloadChipSprites;
    hooks.bindBonusVariants = ChipSprites::BindBonusVariants;
    hooks.unloadLevelTextures = UnloadLevelTextures;
    hooks.getActionIcons = ActionIcons;
    hooks.getBoosterIcon = BoosterIcon;
    hooks.getTutorialText = GetTutorialText;
    hooks.spawnBeamBetween = [](PointF from, PointF to) { SpawnBeamBetween(from, to); };
    hooks.setTutorialFXLayer = SetTutorialFXLayer;
}
