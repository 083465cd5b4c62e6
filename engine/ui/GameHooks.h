#pragma once
// Engine UI: the engine's hook table, the only way the engine calls up into the game.

class BaseScene;

// The engine's calls into the game. The engine never includes game headers: the game fills this
// table at start-up, before RunGame. A null entry is skipped (and reads as "nothing there").
struct GameHooks {
    // StartGame: loading step 0, the first scene, then the analytics start event.
    void (*runFirstLoadStep)() = nullptr;
    BaseScene* titleScreen = nullptr;
    void (*startAnalytics)() = nullptr;
    // The data file the first frame most likely shows, decoded while the window is made.
    const char* firstPicture = nullptr;

    // UpdateFrame: the effect host's update, when the game wants other than ActiveFXHost's.
    void (*updateEffects)() = nullptr;
    // UpdateFrame, in this order after the effect host and the store service.
    void (*checkEnergyRefill)() = nullptr;
    void (*updateBoosterFromFriendsTimers)() = nullptr;
    void (*updateSessionSendCountdown)(float frameTimeMs) = nullptr;
    void (*addTotalGameTime)(int milliseconds) = nullptr;
    // Every advertising provider's update, then the video and interstitial timers.
    void (*updateAds)(float frameTimeMs) = nullptr;

    // RenderFrame: effect layers 0 to 3, when the game wants other than ActiveFXHost's drawing.
    void (*drawEffectLayer)(int layer) = nullptr;

    // ShutdownGame, in this order among the engine's own releases.
    void (*deleteField)() = nullptr;
    void (*destroyObstacleDescs)() = nullptr;

    // The "CustomCursor" option of the settings: typing "q" five times clears it, unsaved.
    bool* customCursorOption = nullptr;

    // The resource bar of the scene base.
    BaseScene* shopScene = nullptr;
    BaseScene* refillEnergyScene = nullptr;
    void (*setShopGoldTab)(bool goldTab) = nullptr;
    int (*getEnergy)() = nullptr;
    int (*getEnergyMaxValue)() = nullptr;

    // The level packs behind AdvanceLevel: their count, and a pack's level count (-1 when the
    // entry is empty); the three level globals live in the game.
    int (*getPackCount)() = nullptr;
    int (*getPackLevelsNum)(int packIndex) = nullptr;
    int* currentPackIndex = nullptr;
    int* currentLevelNumber = nullptr;
    int* nextPackIndex = nullptr;
};

extern GameHooks GameHookTable;

// The level globals read through the table, the one way every layer may take: the pack index and
// the 1-based level number of the level being played, -1 and 0 while the game installed none.
int PlayedPackIndex();
int PlayedLevelNumber();
