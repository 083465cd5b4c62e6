#pragma once
// Game dialogs: the hook table that hands the dialogs what they need from the other game folders;
// filled at start-up, faked by tests.

#include <string>
#include <utility>
#include <vector>

#include "engine/graphics/Geometry.h"

class BaseScene;
class Texture;

// One slot of a level's booster offer: BoosterType, price and the ResourceKind it costs.
struct DialogBoosterOffer {
    int type = 0;
    int price = 0;
    int kind = 0;
};

// The next score to beat on a level: a friend's best, or a star threshold (no friend).
struct DialogTarget {
    bool hasFriend = false;
    std::string friendId;
    int score = 0;
};

// What the dialogs need from the progression, the map, the comics, the social side and the game
// effects. InstallDialogHooks fills it from those folders; tests fill it with fakes. A null
// entry is skipped: a null scene is never switched to, a null query answers 0, false or empty.
struct DialogHooks {
    BaseScene* mapScene = nullptr;
    BaseScene* comicsScene = nullptr;
    // The other scenes of the loading-time layout pass (the shop and the energy refill come from
    // the engine's hooks).
    BaseScene* settingsScene = nullptr;
    BaseScene* outscoreScene = nullptr;
    BaseScene* messagesScene = nullptr;
    BaseScene* creditsScene = nullptr;
    BaseScene* rateScene = nullptr;

    // The purse by ResourceKind (0 coins, 1 gold, 2 energy, 3 boosters from friends).
    int (*getMoney)(int kind) = nullptr;
    // A spending site: counter down (never below 0), spent statistics, achievements, settings saved.
    void (*spendMoney)(int kind, int amount) = nullptr;
    void (*saveSettings)() = nullptr;
    bool* soundOption = nullptr;
    bool* musicOption = nullptr;

    // Boosters from friends: kept one in hand or on its way, and their refill timers (seconds).
    void (*topUpBoosterFromFriends)() = nullptr;
    int (*boosterFromFriendsTimerCount)() = nullptr;
    void (*startBoosterFromFriendsTimer)() = nullptr;
    int (*minBoosterFromFriendsRemaining)() = nullptr;
    int (*maxBoosterFromFriendsRemaining)() = nullptr;

    // Level packs; pack is an index into the pack list (out of range allowed), level 0-based.
    DialogBoosterOffer (*getBoosterOffer)(int pack, int levelIndex, int slot) = nullptr;
    int (*globalLevelNumber)(int pack, int levelIndex) = nullptr;
    // The level's file name for a 1-based number; empty without a pack.
    std::string (*levelPath)(int pack, int levelNumber) = nullptr;
    int (*getMoneyReward)(int pack, int levelIndex, int stars) = nullptr;
    int (*packCount)() = nullptr;
    void (*getLastOpenLevelIndices)(int& pack, int& levelIndex) = nullptr;

    // Scores of the user and the friends.
    int (*bestScore)(const std::string& levelPath) = nullptr;
    DialogTarget (*nextToBeat)(const std::string& levelPath, int complete, int silver, int gold) = nullptr;
    void (*friendsOnLevel)(const std::string& levelPath,
                           std::vector<std::pair<std::string, int>>& out) = nullptr;
    void (*adoptOfflineScores)() = nullptr;
    // The texture of a friend's picture, null when there is none.
    Texture* (*friendPicture)(const std::string& friendId) = nullptr;

    // Analytics: pair, list and two-text events.
    void (*analyticsEvent)(int type, int value1, int value2) = nullptr;
    void (*analyticsListEvent)(int type, const std::vector<int>& values) = nullptr;
    void (*analyticsTextEvent)(int type, const std::string& first, const std::string& second) = nullptr;

    // Social side: game requests to a known friend, ads and local notifications.
    bool (*isKnownFriend)(const std::string& friendId) = nullptr;
    // True when no request of the type went to the friend within the cooldown.
    bool (*requestDue)(const std::string& friendId, int requestType, int cooldownSeconds) = nullptr;
    void (*sendGameRequest)(const std::string& friendId, int requestType) = nullptr;
    void (*showInterstitial)() = nullptr;
    void (*showVideo)() = nullptr;
    void (*scheduleNotification)(int type, int seconds) = nullptr;
    void (*registerNotificationHandler)() = nullptr;

    // Comics before a level: true when one is found for the level and the comics scene is set to it.
    bool (*prepareComicsBeforeLevel)(const std::string& levelPath) = nullptr;
    // The map walks the avatar from one level to another (then opens booster selection when told).
    void (*requestAvatarMove)(int fromPack, int fromLevel, int toPack, int toLevel) = nullptr;
    void (*setStartLevelAfterMove)(bool start) = nullptr;

    // Level art and effects.
    void (*loadPackStyle)(int globalLevelNumber) = nullptr;
    void (*showStarEffectInRect)(int star, const RectF& rect) = nullptr;
    void (*showFireworksInRect)(const RectF& rect) = nullptr;
};

extern DialogHooks DialogHookTable;

// Connects the dialogs to the game scene's hand-over hooks and the dialog hooks to the
// progression. Call once at start-up, after the progression's hooks.
void InstallDialogHooks();

// The map scene of the dialog hooks, else the one the game scene was given.
BaseScene* DialogMapScene();
