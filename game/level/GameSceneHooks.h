#pragma once
// Level scene: the hook table through which the game scene reaches the progression and the dialogs.

#include <string>
#include <vector>

class BaseScene;

// What the game scene needs from the progression and the dialogs. The level scene may
// not include those folders, so each owner fills its entries at start-up. A null entry is skipped:
// a null scene is never switched to, a null query answers "nothing" (0, false, empty), so a level
// plays headless and in tests without any of them.
struct GameSceneHooks {
    // The scenes the level hands over to. Pop-ups get the game scene as parent.
    BaseScene* pauseScene = nullptr;
    BaseScene* boosterInfoScene = nullptr;
    BaseScene* continueScene = nullptr;
    BaseScene* notEnoughMoneyScene = nullptr;
    BaseScene* achievementScene = nullptr;
    BaseScene* comicsScene = nullptr;
    BaseScene* levelEndScene = nullptr;
    // Taken for the level end when there is no level-end scene.
    BaseScene* mapScene = nullptr;

    // Dialog state set before the switch.
    void (*clearBoosterInfoIds)() = nullptr;
    // itemId -1 keeps the dialog's previous item.
    void (*setNotEnoughMoney)(bool isGold, int itemId) = nullptr;
    void (*setAchievementAfterLevel)() = nullptr;
    // True when a comic follows the won level (the comics scene is then told to show it).
    bool (*prepareComicsAfterLevel)(const std::string& levelFileName) = nullptr;

    // The purse by ResourceKind (0 coins, 1 gold, 2 energy).
    int (*getMoney)(int kind) = nullptr;
    // Counter down (not below 0), the amount to the spent statistics, the achievements told, the
    // settings saved.
    void (*spendMoney)(int kind, int amount) = nullptr;
    // AddMoney: counter, earned statistics, achievements; the caller saves.
    void (*addMoney)(int kind, int amount) = nullptr;
    // The level start's energy: one unit spent (counted also at 0), the refill timer started when
    // idle, the settings saved, the "energyfull" notification scheduled.
    void (*takeLevelStartEnergy)() = nullptr;

    // Statistics and achievements.
    void (*onBoostersUsed)(const std::vector<int>& boosters) = nullptr;
    // The current turn's chain list and the level's six in-game action counters.
    void (*clearLevelStatistics)() = nullptr;
    void (*initAchievements)() = nullptr;
    bool (*hasPendingAchievement)() = nullptr;
    void (*onLevelEnd)(int score, bool playedOut) = nullptr;
    void (*updateAchievements)() = nullptr;
    // What became pending joins the waiting list of the settings (saved by the caller), and
    // whether that list holds anything.
    void (*keepPendingAchievements)() = nullptr;
    bool (*hasWaitingAchievement)() = nullptr;

    // Analytics events of the level (pair and list events) and purchases.
    void (*analyticsEvent)(int type, int value1, int value2) = nullptr;
    void (*analyticsListEvent)(int type, const std::vector<int>& values) = nullptr;
    void (*analyticsPurchase)(int type, int item, int price) = nullptr;
    bool (*hasLifetimeRevenue)() = nullptr;
    bool (*isPayingPlayer)() = nullptr;
    void (*lowerInterstitialCooldown)() = nullptr;

    // Level packs and progress; pack is an index into the pack list (out of range allowed).
    int (*globalLevelNumber)(int pack, int levelIndex) = nullptr;
    std::string (*levelPath)(int pack, int levelNumber) = nullptr;
    int (*getMoneyReward)(int pack, int levelIndex, int stars) = nullptr;
    // The pack's progress entry raised to at least code.
    void (*raisePackProgress)(int pack, int levelIndex, int code) = nullptr;
    // OpenNextLevel: the file name of the level opened next, empty when none.
    std::string (*openNextLevel)(int pack, int levelIndex) = nullptr;
    // Best score of the user (or the offline player) on the level.
    int (*bestScore)(const std::string& levelFileName) = nullptr;
    // Scores::UpdateCurrentPlayer, then SaveScores.
    void (*storeScore)(const std::string& levelFileName, int score) = nullptr;
    // The player's level: the furthest open level, then nextLevel when it is not empty.
    void (*updatePlayerLevel)(const std::string& nextLevel) = nullptr;
    // FirstLaunch off, RateCount up unless negative.
    void (*markLevelPlayed)() = nullptr;
    // "settings.txt", "statistics.txt" and "sessions.txt".
    void (*saveProgressFiles)() = nullptr;
};

extern GameSceneHooks GameSceneHookTable;
