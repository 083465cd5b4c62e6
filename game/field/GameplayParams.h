#pragma once
// Field rules: the gameplay parameters of "gameplay.desc" and the booster types they are chosen by.

#include <string>
#include <vector>

// A list read from "gameplay.desc" with the index the level and the boosters choose.
struct IntListParam {
    std::vector<int> list;
    int index = 0;
    bool HasValue() const { return index >= 0 && index < static_cast<int>(list.size()); }
    int ValueOr(int fallback) const { return HasValue() ? list[index] : fallback; }
};

struct FloatListParam {
    std::vector<float> list;
    int index = 0;
    bool HasValue() const { return index >= 0 && index < static_cast<int>(list.size()); }
    float ValueOr(float fallback) const { return HasValue() ? list[index] : fallback; }
};

struct BoosterType {
    enum : int {
        NONE = 0,
        START_2_RAINBOWS = 1,
        START_2_FIREBALLS = 2,
        START_2_LIGHTNINGS = 3,
        FIREBALL_CHAIN_5 = 4,
        FIREBALL_5X5 = 5,
        FILEBALL_TILES_18 = 6,
        MEGA = 7,
        LIGHTNING_TILES_6 = 8,
        START_2_RAIN_2_FIRE = 9,
        RAINBOW_SCORE_5300 = 10,
        RAINBOW_SCORE_4500 = 11,
        LIGHTNING_H_W = 12,
        FIREBALL_TILES_21 = 13,
        TILE_SCORE_125 = 14,
        FROM_FRIENDS = 15,
        SLOW_OBSTACLES_X2 = 16,
        Count = 17
    };
};

// The game's one block of tuning values.
struct GameplayParams {
    IntListParam ScorePerTile;
    std::vector<float> SelectedTilesMultiplier;
    IntListParam ScorePerWildcard;
    IntListParam TilesPerLightning;
    IntListParam LightningBonus;
    IntListParam TilesPerBomb;
    IntListParam BombBonus;
    IntListParam BombChain;
    FloatListParam LevelTimeAdd{{}, -1};
    IntListParam WildcardAtStart{{}, -1};
    IntListParam BombAtStart{{}, -1};
    IntListParam LightningAtStart{{}, -1};
    float EndLevelBonusTimeStep = 2.0f;
    int EndLevelBonusScoreStep = 1000;
    std::vector<int> InGameActionPrice;
    int ExtraTimeInGamePrice = 100;
    int ExtraTimeLevelFailedPrice = 100;
    int ExtraTimeValue = 15;
    int ExtraMovesInGamePrice = 100;
    int ExtraMovesLevelFailedPrice = 100;
    int ExtraMovesValue = 5;
    int EnergyMaxValue = 5;
    int EnergyRefillTime = 3600;
    int EnergyFullRefillPrice = 100;
    std::vector<float> BoosterFromFriendsRefillTime;
    float RemotePushCooldown = 4.0f;
    float SendEnergyRequestCooldown = 1.0f;
    float AskEnergyRequestCooldown = 2.0f;
    float AskEnergyWhenFullRequestCooldown = 4.0f;
    float SendBoosterRequestCooldown = 1.0f;
    int PlayerSleepTime = 72;
    std::vector<std::string> BoosterTutorialLevel;
    int BoosterFromFriendsTutorialLevel = 0;
    int InGameActionTutorialLevel = 0;
    int InGameActionFireballTutorialLevel = 0;
    float ObstacleSlowdownFactor = 1.0f;

    static void SetDefaults();
    static bool Load(const std::string& fileName);
    static void LoadFromText(const std::string& text);
    static void ResetIndices();
    static void ApplyBoosters(const std::vector<int>& boosters);
    static void Free();
};

extern GameplayParams Gameplay;

int RandomLightningType();
int RandomFireballType();
// The current fireball list names a fireball kind (ADD_FIREBALL has something to put on a chip).
bool HasFireballKind();
int GetRequestCooldownSeconds(int requestType, bool energyFull);
int FindBoosterTutorialLevel(const std::string& levelFileName);
// Multiplier for a chain of n cells: entry n, the last entry beyond the list, 1 for an empty list.
float SelectedTilesMultiplierFor(int chainLength);
// Price of an in-game action; 0 for CHANGE_GRAVITY and for a list too short to name it.
int InGameActionPriceFor(int action);
// The current value of a divisor list (fallback outside the list), or 0 when it is no usable divisor.
int BonusDivisor(const IntListParam& param, int fallback);
