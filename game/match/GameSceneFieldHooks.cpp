/*
 * Passes the field's requests on to the game scene: releasing the action toggle, starting bar
 * animations and finding points on the screen. InstallGameSceneFieldHooks must run before these
 * reach the scene.
 */
#include "game/match/GameSceneFieldHooks.h"

#include "game/match/GameScene.h"

namespace {

// Lives as long as the program, so the pointer kept by SetFieldHooks stays valid during play.
GameSceneFieldHooks SceneHooks;

PointF ControlCentre(const char* name) {
    GUIControl* control = GameSceneInstance.FindControl(name);
    return control ? control->GetRect().GetCenter() : PointF();
}

}  // namespace

void GameSceneFieldHooks::ReleaseActionToggle() {
    GameSceneInstance.ReleaseActionToggle(InGameAction::None);
}

void GameSceneFieldHooks::SetWildcardBar(float from, float to, float timeLeftMs, float durationMs) {
    // Replaces all four values at once, so a running animation is dropped, not continued.
    GameSceneInstance.WildcardBarAnimation = {from, to, timeLeftMs, durationMs};
}

void GameSceneFieldHooks::SetFireballBar(float from, float to, float timeLeftMs, float durationMs) {
    GameSceneInstance.FireballBarAnimation = {from, to, timeLeftMs, durationMs};
}

PointF GameSceneFieldHooks::BombGlowCentre() {
    return ControlCentre("bp_bomb_glow1");
}

PointF GameSceneFieldHooks::WildcardGlowCentre() {
    return ControlCentre("bp_glow1");
}

PointF GameSceneFieldHooks::StarMarkPosition(int star) {
    // Checked before the subtraction below, which would otherwise index outside the three marks.
    if (star < 1 || star > 3) return PointF();
    return GameSceneInstance.StarMarkPositions[star - 1];
}

void InstallGameSceneFieldHooks() {
    SetFieldHooks(&SceneHooks);
}
