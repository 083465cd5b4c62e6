#pragma once
// Level scene: what stands behind FieldHooks while a level is played.

#include "game/level/GameEffects.h"

// The field's hooks while the game scene is up: the effects, plus the anchors and bars of the
// scene's display. Installed once at start-up; the progression's hooks wrap it afterwards.
class GameSceneFieldHooks : public GameEffectHooks {
public:
    void ReleaseActionToggle() override;
    void SetWildcardBar(float from, float to, float timeLeftMs, float durationMs) override;
    void SetFireballBar(float from, float to, float timeLeftMs, float durationMs) override;
    PointF BombGlowCentre() override;
    PointF WildcardGlowCentre() override;
    PointF StarMarkPosition(int star) override;
};

// Makes the one GameSceneFieldHooks object the field's hooks.
void InstallGameSceneFieldHooks();
