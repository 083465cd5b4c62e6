#pragma once
#include <string>
#include <vector>

#include "engine/graphics/Geometry.h"
#include "game/match/SoundCues.h"  // the random cue pickers

class Sprite;
class Texture;
struct ObstacleDesc;
struct FieldCell;

// What match play asks of the effects, sounds, heads-up display, statistics, achievements and the
// player's purse. Every call does nothing until the code behind it is installed with SetFieldHooks,
// so the rules run headless and in tests. Random numbers that belong to the rules are drawn by the
// field itself, never here.
class FieldHooks {
public:
    virtual ~FieldHooks() = default;

    // Sounds, by file name ("level_goal.ogg").
    virtual void PlaySound(const std::string& /*name*/) {}
    virtual void PlaySoundDelayed(const std::string& /*name*/, float /*delayMs*/) {}
    virtual void PlaySoundCueNumber(int /*cue*/) {}

    // Game effects.
    virtual void ClearFieldFX() {}
    virtual bool IsBonusFXFlying() { return false; }
    virtual void CollectBonusFXTargets(std::vector<PointF>& /*targets*/) {}
    virtual void SpawnTutorialTrail(const std::vector<PointF>& /*points*/, bool /*button*/) {}
    virtual void AddParticleFX(const std::string& /*name*/, int /*layer*/, const PointF& /*at*/,
                               float /*scale*/, float /*lifeMs*/) {}
    // The chip, bonus and obstacle of a cell flying along the curve a, b, c in durationMs, turning once.
    virtual void AddCellFlight(const FieldCell& /*cell*/, const PointF& /*a*/, const PointF& /*b*/,
                               const PointF& /*c*/, float /*durationMs*/) {}
    // The idle "shine" on a chip, placed by the chip's blink offset.
    virtual void SpawnTwinkle(const FieldCell& /*cell*/) {}
    virtual float ScreenHeight() { return 0.0f; }
    // Reassigns the chip sprite sets to the colours; the default draws the same numbers a real
    // reassignment does (the first setCount - 2 entries, wildcard and hidden sets stay).
    virtual void ShuffleChipSprites(int setCount);

    // Sprites by name for the obstacle descriptions.
    virtual Sprite* FindSprite(const std::string& /*name*/) { return nullptr; }
    virtual int SpritePeriod(const Sprite* /*sprite*/) { return 0; }
    virtual Texture* SpriteFrame(const Sprite* /*sprite*/, int /*timeMs*/, RectF& /*uv*/) { return nullptr; }

    // Heads-up display.
    virtual void ShowScoreStarEffect(int /*tier*/) {}
    virtual void ReleaseActionToggle() {}

    // Statistics and achievements.
    virtual void OnObstacleDestroyed(int /*obstacleType*/) {}
    virtual void OnTurnScore(int /*score*/, int /*chainLength*/) {}
    virtual void OnInGameActionUsed(int /*action*/) {}

    // The player's gold for in-game actions; the settings are saved by the code behind it.
    virtual void SpendGold(int /*price*/) {}
};

FieldHooks& GetFieldHooks();
// nullptr puts the do-nothing hooks back.
void SetFieldHooks(FieldHooks* hooks);
