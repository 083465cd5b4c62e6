/*
 * Owns the global Gameplay and turns the chosen boosters into positions within its lists.
 * ResetIndices puts each indexed list back to its starting entry, ApplyBoosters then moves the
 * indices, and the free functions at the end read the resulting bonuses, prices, cooldowns and
 * multipliers. That order matters, because FROM_FRIENDS counts up from the current index while the
 * other boosters set theirs outright.
 */
#include "game/field/GameplayParams.h"

#include "engine/core/Random.h"
#include "game/field/InGameAction.h"

GameplayParams Gameplay;

// This empties the lists as well, so a load has to come after it, not before.
void GameplayParams::SetDefaults() {
    Gameplay = GameplayParams();
}

void GameplayParams::ResetIndices() {
    for (IntListParam* param :
         {&Gameplay.ScorePerTile, &Gameplay.ScorePerWildcard, &Gameplay.TilesPerLightning,
          &Gameplay.LightningBonus, &Gameplay.TilesPerBomb, &Gameplay.BombBonus, &Gameplay.BombChain})
        param->index = 0;
    // Unlike the lists above, these four start with no entry chosen: -1 keeps HasValue false until
    // something moves the index.
    Gameplay.LevelTimeAdd.index = -1;
    Gameplay.WildcardAtStart.index = -1;
    Gameplay.BombAtStart.index = -1;
    Gameplay.LightningAtStart.index = -1;
    Gameplay.ObstacleSlowdownFactor = 1.0f;
}

namespace {

// Each outcome hands out two steps in total, on top of what is already chosen: from -1, one step
// selects entry 0.
void ApplyFromFriends() {
    GameplayParams& g = Gameplay;
    switch (Rand() % 4) {
        case 0:
            ++g.LightningAtStart.index;
            ++g.BombAtStart.index;
            break;
        case 1:
            ++g.LightningAtStart.index;
            ++g.WildcardAtStart.index;
            break;
        case 2:
            ++g.BombAtStart.index;
            ++g.WildcardAtStart.index;
            break;
        default:
            // Both steps go to one list: -1 becomes 1, the same index START_2_RAINBOWS sets.
            g.WildcardAtStart.index += 2;
            break;
    }
}

// On a shared list the later booster wins: FILEBALL_TILES_18 followed by FIREBALL_TILES_21 leaves
// TilesPerBomb at 1. Unknown numbers change nothing.
void ApplyBooster(int booster) {
    GameplayParams& g = Gameplay;
    switch (booster) {
        case BoosterType::START_2_RAINBOWS:
            g.WildcardAtStart.index = 1;
            break;
        case BoosterType::START_2_FIREBALLS:
            g.BombAtStart.index = 1;
            break;
        case BoosterType::START_2_LIGHTNINGS:
            g.LightningAtStart.index = 1;
            break;
        case BoosterType::FIREBALL_CHAIN_5:
            g.BombChain.index = 1;
            break;
        case BoosterType::FIREBALL_5X5:
            g.BombBonus.index = 2;
            break;
        case BoosterType::FILEBALL_TILES_18:
            g.TilesPerBomb.index = 2;
            break;
        case BoosterType::MEGA:
            // The same indices as RAINBOW_SCORE_4500, LIGHTNING_H_W, LIGHTNING_TILES_6,
            // FILEBALL_TILES_18, FIREBALL_5X5 and FIREBALL_CHAIN_5 together; a change to one of
            // those belongs here too.
            g.ScorePerWildcard.index = 2;
            g.LightningBonus.index = 1;
            g.TilesPerLightning.index = 1;
            g.TilesPerBomb.index = 2;
            g.BombBonus.index = 2;
            g.BombChain.index = 1;
            break;
        case BoosterType::LIGHTNING_TILES_6:
            g.TilesPerLightning.index = 1;
            break;
        case BoosterType::START_2_RAIN_2_FIRE:
            g.WildcardAtStart.index = 1;
            g.BombAtStart.index = 1;
            break;
        case BoosterType::RAINBOW_SCORE_5300:
            g.ScorePerWildcard.index = 1;
            break;
        case BoosterType::RAINBOW_SCORE_4500:
            g.ScorePerWildcard.index = 2;
            break;
        case BoosterType::LIGHTNING_H_W:
            g.LightningBonus.index = 1;
            break;
        case BoosterType::FIREBALL_TILES_21:
            g.TilesPerBomb.index = 1;
            break;
        case BoosterType::TILE_SCORE_125:
            g.ScorePerTile.index = 1;
            break;
        case BoosterType::FROM_FRIENDS:
            ApplyFromFriends();
            break;
        case BoosterType::SLOW_OBSTACLES_X2:
            // The factor is set, not multiplied, so applying the booster twice still gives 2.
            g.ObstacleSlowdownFactor = 2.0f;
            break;
        default:
            break;
    }
}

}  // namespace

void GameplayParams::ApplyBoosters(const std::vector<int>& boosters) {
    for (int booster : boosters) ApplyBooster(booster);
}

// The loaded lists go too, so from here on ValueOr returns its fallbacks until the next load.
void GameplayParams::Free() {
    Gameplay = GameplayParams();
}

int RandomLightningType() {
    if (!Gameplay.LightningBonus.HasValue()) return 0;
    int value = Gameplay.LightningBonus.ValueOr(0);
    // Types 1 and 2 form a pair: either value draws one of the two. A 3 is returned as it is, and
    // anything else becomes 0.
    if (value == 1 || value == 2) return 1 + Rand() % 2;
    if (value == 3) return 3;
    return 0;
}

int RandomFireballType() {
    if (!Gameplay.BombBonus.HasValue()) return 0;
    int value = Gameplay.BombBonus.ValueOr(0);
    if (value == 5 || value == 8) return value;
    // The two oblong kinds are a pair in the same way, while 5 and 8 are returned unchanged.
    if (value == 6 || value == 7) return 6 + Rand() % 2;
    return 0;
}

// The fireball kinds are the bonus types 5 to 8 (3x3, 3x5, 5x3, 5x5).
bool HasFireballKind() {
    int value = Gameplay.BombBonus.ValueOr(0);
    return value >= 5 && value <= 8;
}

int GetRequestCooldownSeconds(int requestType, bool energyFull) {
    float hours;
    switch (requestType) {
        case 0:
            hours = Gameplay.SendEnergyRequestCooldown;
            break;
        case 1:
            hours =
                energyFull ? Gameplay.AskEnergyWhenFullRequestCooldown : Gameplay.AskEnergyRequestCooldown;
            break;
        case 2:
            hours = Gameplay.SendBoosterRequestCooldown;
            break;
        default:
            return 0;
    }
    // The settings are in hours, and fractions of a second are cut off: 0.5 gives 1800.
    return static_cast<int>(hours * 3600.0f);
}

int FindBoosterTutorialLevel(const std::string& levelFileName) {
    const auto& levels = Gameplay.BoosterTutorialLevel;
    // The first match wins, and the result counts from 1 so that 0 can mean no match.
    for (size_t i = 0; i < levels.size(); ++i)
        if (levels[i] == levelFileName) return static_cast<int>(i) + 1;
    return 0;
}

// Without a multiplier table a chain scores its plain tile value.
float SelectedTilesMultiplierFor(int chainLength) {
    const auto& list = Gameplay.SelectedTilesMultiplier;
    if (list.empty()) return 1.0f;
    // A negative length would pass the signed comparison below and index before the list, so it
    // uses entry 0.
    if (chainLength < 0) chainLength = 0;
    if (chainLength >= static_cast<int>(list.size())) return list.back();
    return list[chainLength];
}

// A price list shorter than the actions makes the missing ones free rather than reading past it.
int InGameActionPriceFor(int action) {
    // None has the same value as Count, 6, so it costs 0 as well.
    if (action == InGameAction::CHANGE_GRAVITY || action < 0 || action >= InGameAction::Count) return 0;
    const auto& prices = Gameplay.InGameActionPrice;
    return action < static_cast<int>(prices.size()) ? prices[action] : 0;
}

// A divisor of 0 or less would divide by zero or flip signs: such a list gives no bonus.
int BonusDivisor(const IntListParam& param, int fallback) {
    int value = param.ValueOr(fallback);
    return value > 0 ? value : 0;
}
