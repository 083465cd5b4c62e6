/*
 * Passes what the field asks of its hooks to the scene that plays the level: bar animations are
 * stored there for the HUD to draw, and anchor points are read back from its layout and its last
 * drawn star marks.
 */
#include "game/level/GameSceneFieldHooks.h"

#include "game/field/Field.h"
#include "game/level/AutoTests.h"
#include "game/level/GameScene.h"

namespace {

GameSceneFieldHooks SceneHooks;

// The scene that plays the level: its layout places the glows and stars.
GameScene& PlayingScene() {
    if (AutoTestEnabled) return RunAutoTestSceneInstance;
    return GameSceneInstance;
}

PointF ControlCentre(const char* name) {
    GUIControl* control = PlayingScene().FindControl(name);
    // A missing control yields a default point.
    return control ? control->GetRect().GetCenter() : PointF();
}

}  // namespace

void GameSceneFieldHooks::ReleaseActionToggle() {
    PlayingScene().ReleaseActionToggle(InGameAction::None);
}

void GameSceneFieldHooks::SetWildcardBar(float from, float to, float timeLeftMs, float durationMs) {
    PlayingScene().WildcardBarAnimation = {from, to, timeLeftMs, durationMs};
}

void GameSceneFieldHooks::SetFireballBar(float from, float to, float timeLeftMs, float durationMs) {
    PlayingScene().FireballBarAnimation = {from, to, timeLeftMs, durationMs};
}

PointF GameSceneFieldHooks::BombGlowCentre() {
    return ControlCentre("bp_bomb_glow1");
}

PointF GameSceneFieldHooks::WildcardGlowCentre() {
    return ControlCentre("bp_glow1");
}

PointF GameSceneFieldHooks::StarMarkPosition(int star) {
    // Stars are numbered from 1, so star 2 reads index 1. The positions are those DrawStarProgress
    // stored when it last ran.
    if (star < 1 || star > 3) return PointF();
    return PlayingScene().StarMarkPositions[star - 1];
}

void InstallGameSceneFieldHooks() {
    SetFieldHooks(&SceneHooks);
}
