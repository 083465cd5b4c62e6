#pragma once
// Game progress: the loading road behind the title screen, the order in which start-up reads the data.

#include <string>
#include <vector>

class BaseScene;
class Facebook;
class Notifications;

// Everything the game reads at start-up, in sixteen steps run one per frame behind the title
// screen. The order is a contract: later steps use what earlier ones loaded.

constexpr int LoadingStepCount = 16;

// The next step to run; LoadingStepCount once loading is done.
extern int LoadingStep;
// Set by step 1, cleared by step 2: the title screen starts a splash whenever none is running.
extern bool SplashPending;
// Set by step 4, cleared by step 5: the title screen starts the menu music.
extern bool TitleMusicPending;

// The options of the settings block that loading reads, at their defaults until the settings
// code answers.
struct LoadingOptions {
    bool fullScreen = true;
    bool customCursor = false;
    bool sound = true;
    bool music = true;
    bool firstLaunch = true;
    bool gpgLoginAtStart = true;
};

// The calls of the loading road into the window and into game code outside this folder. The
// game fills the table at start-up; a null entry is skipped, so loading runs headless in tests.
struct LoadingHooks {
    // The frame time in milliseconds; without it every frame counts as 1 ms.
    const float* frameTimeMs = nullptr;
    // The window (null entries without one).
    void (*setFullScreen)(bool on) = nullptr;
    void (*useCustomCursor)(bool on) = nullptr;
    void (*setWindowTitle)(const std::u16string& title) = nullptr;

    // The game's callback objects for the social network and the notifications.
    Facebook* facebook = nullptr;
    Notifications* notifications = nullptr;

    // The sound host; without it our mixer on the audio device.
    void (*createSoundHost)() = nullptr;

    // Settings, level packs and progress, statistics, achievements, players, analytics.
    void (*loadSettings)() = nullptr;
    void (*saveSettings)() = nullptr;
    LoadingOptions (*readOptions)() = nullptr;
    void (*initAnalytics)() = nullptr;
    void (*loadLevelPacks)(const std::string& fileName) = nullptr;
    void (*createLevelPackProgress)() = nullptr;
    void (*loadPlayers)() = nullptr;
    void (*loadScores)() = nullptr;
    void (*loadStatistics)() = nullptr;
    void (*createAchievements)() = nullptr;
    void (*loadAchievementRewards)(const std::string& fileName) = nullptr;

    // Dialog layouts, chip sprites, game textures and effects, the map's mode icons, tests, comics.
    void (*layoutAllDialogs)() = nullptr;
    void (*setChipBlinkOffsets)(const std::vector<float>& offsets) = nullptr;
    void (*loadCommonGameTextures)() = nullptr;
    void (*loadGameEffects)(const std::string& particleFile) = nullptr;
    void (*buildLevelModeIconNames)() = nullptr;
    void (*loadAutoTests)(const std::string& fileName) = nullptr;
    bool (*autoTestEnabled)() = nullptr;
    BaseScene* autoTestStartScene = nullptr;
    void (*loadComics)(const std::string& fileName) = nullptr;

    // The first-launch road: the pack index of a level file and its index in the pack (pack -1
    // when no pack holds it), the level globals, loading the level with its pack style, and the
    // scene that opens (the comics before the level, or the game scene; null when neither exists).
    void (*locateLevel)(const std::string& fileName, int& packIndex, int& levelIndex) = nullptr;
    int* currentPackIndex = nullptr;
    int* currentLevelNumber = nullptr;
    int* nextPackIndex = nullptr;
    // False when the level cannot be read: the first launch then stays out of the game scene.
    bool (*loadPackLevel)(int packIndex, int levelNumber) = nullptr;
    int (*globalLevelNumber)(int packIndex, int levelIndex) = nullptr;
    void (*unloadPackStyle)() = nullptr;
    void (*loadPackStyle)(int number) = nullptr;
    BaseScene* (*firstLevelScene)(const std::string& fileName) = nullptr;
    // Where loading hands over on later launches; null until the map exists.
    BaseScene* mapScene = nullptr;
};

extern LoadingHooks LoadingHookTable;

// Runs step LoadingStep, then moves on; step 0 repeats until the screen is wider than 1 pixel.
void LoadStep();
// The settings' options through the hook, or the defaults.
LoadingOptions CurrentLoadingOptions();

// A list file: read scrambled, line feeds, carriage returns and tabs turned into blanks, parsed
// as desc text; the strings under key (empty when the file or key is missing).
void ReadListFile(const std::string& fileName, const std::string& key, std::vector<std::string>& out);

// The file name the first launch starts with.
extern const std::string FirstLevelFileName;

// Tests only: loading from the start again.
void ResetLoadingSteps();
