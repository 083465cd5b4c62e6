#pragma once
// Field rules: the one door from the rules to effects, sound, display, statistics and purse; the level
// scene and the progression install what stands behind it.

#include <string>
#include <vector>

#include "engine/graphics/Geometry.h"
#include "game/field/SoundCue.h"  // the random cue pickers

struct ObstacleDesc;
struct FieldCell;

// What match play asks of the effects, sounds, heads-up display, statistics, achievements and the
// player's purse. Every call does nothing until the code behind it is installed with SetFieldHooks,
// so the rules run headless and in tests. Random numbers that belong to the rules are drawn by the
// field itself, never here.
class FieldHooks {
public:
    virtual ~FieldHooks() = default;

    // Sounds by file name ("level_goal.ogg"), loaded on first use; the game's effect hooks play them
    // through the sound manager.
    virtual void PlaySound(const std::string& /*name*/) {}
    virtual void PlaySoundDelayed(const std::string& /*name*/, float /*delayMs*/) {}
    virtual void PlaySoundCueNumber(int /*cue*/) {}

    // Game effects.
    virtual void ClearFieldFX() {}
    // The default answers from the bonus flights the field itself keeps (BonusFlights.h).
    virtual bool IsBonusFXFlying();
    virtual void CollectBonusFXTargets(std::vector<PointF>& /*targets*/) {}
    virtual void SpawnTutorialTrail(const std::vector<PointF>& /*points*/, bool /*button*/) {}
    virtual void AddParticleFX(const std::string& /*name*/, int /*layer*/, const PointF& /*at*/,
                               float /*scale*/, float /*lifeMs*/) {}
    // The chip, bonus and obstacle of a cell flying along the curve a, b, c in durationMs, turning once.
    virtual void AddCellFlight(const FieldCell& /*cell*/, const PointF& /*a*/, const PointF& /*b*/,
                               const PointF& /*c*/, float /*durationMs*/) {}
    // A bonus flying to its cell; the landing itself is kept by BonusFlights.h.
    virtual void ShowBonusFlight(const FieldCell& /*target*/, int /*payload*/, const PointF& /*start*/,
                                 float /*durationMs*/, float /*delayMs*/) {}
    // Three of these per lightning line, one per obstacle hit; colourKind picks the glow colour.
    virtual void AddLightningBolt(const PointF& /*start*/, const PointF& /*end*/, float /*segment*/,
                                  float /*amplitude*/, float /*coreHalfWidth*/, float /*glowHalfWidth*/,
                                  int /*colourKind*/) {}
    // The praise for a chain (text left alone when there is none) and the floating score text.
    virtual void ShowWowMessage(std::u16string& /*text*/, int /*chainLength*/, int /*score*/) {}
    virtual void ShowWowText(const std::u16string& /*text*/, const PointF& /*at*/) {}
    // The letter of the "Break Chip " effect of a chip kind; the default reads the kind's own entry of
    // the level's Subset, the game's effect hooks the entry whose sprites draw the kind.
    virtual char ChipEffectLetter(int kind);
    // The idle "shine" on a chip, placed by the chip's blink offset.
    virtual void SpawnTwinkle(const FieldCell& /*cell*/) {}
    virtual float ScreenHeight() { return 0.0f; }
    // Reassigns the chip sprite sets to the colours; the default draws the same numbers a real
    // reassignment does (the first setCount - 2 entries, wildcard and hidden sets stay).
    virtual void ShuffleChipSprites(int setCount);

    // Heads-up display.
    virtual void ShowScoreStarEffect(int /*tier*/) {}
    virtual void ReleaseActionToggle() {}
    // The wildcard and fireball bars: from and to in bar lengths (above 1 wraps round).
    virtual void SetWildcardBar(float /*from*/, float /*to*/, float /*timeLeftMs*/, float /*durationMs*/) {}
    virtual void SetFireballBar(float /*from*/, float /*to*/, float /*timeLeftMs*/, float /*durationMs*/) {}

    // Statistics and achievements.
    virtual void OnObstacleDestroyed(int /*obstacleType*/) {}
    virtual void OnTurnScore(int /*score*/, int /*chainLength*/) {}
    // counts: per BonusType of the chain's cells, wildcards under 9.
    virtual void OnChain(int /*chainLength*/, const int* /*counts*/) {}
    virtual void OnInGameActionUsed(int /*action*/) {}

    // The player's gold for in-game actions; the settings are saved by the code behind it.
    virtual void SpendGold(int /*price*/) {}
    // An analytics purchase event (type, item, price).
    virtual void PurchaseEvent(int /*type*/, int /*item*/, int /*price*/) {}
};

// The letter ChipEffectLetter gives a kind drawn by Subset entry `entry`: 'a' for the wildcard, 'b'
// for the hidden chip, '0' for an entry the level does not have.
char SubsetEffectLetter(int kind, int entry);

FieldHooks& GetFieldHooks();
// nullptr puts the do-nothing hooks back.
void SetFieldHooks(FieldHooks* hooks);
