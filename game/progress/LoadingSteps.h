#pragma once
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

// The calls of the loading road into parts of the game that build on this folder (players,
// dialogs, automatic tests, comics). Their owners fill the table at start-up; a null entry is
// skipped.
struct LoadingHooks {
    // The game's callback objects for the social network and the notifications; objects that
    // ignore every answer stand in for null ones.
    Facebook* facebook = nullptr;
    Notifications* notifications = nullptr;
    void (*loadPlayers)() = nullptr;
    void (*layoutAllDialogs)() = nullptr;
    void (*loadAutoTests)(const std::string& fileName) = nullptr;
    // Opened instead of the title flow when the automatic tests are enabled.
    BaseScene* autoTestStartScene = nullptr;
    void (*loadComics)(const std::string& fileName) = nullptr;
    // The comics scene, told to show the comic before the level, when the level has one; else null.
    BaseScene* (*comicsBeforeLevel)(const std::string& levelFileName) = nullptr;
};

extern LoadingHooks LoadingHookTable;

// Runs step LoadingStep, then moves on; step 0 repeats until the screen is wider than 1 pixel.
void LoadStep();

// A list file: read scrambled, line feeds, carriage returns and tabs turned into blanks, parsed
// as desc text; the strings under key (empty when the file or key is missing).
void ReadListFile(const std::string& fileName, const std::string& key, std::vector<std::string>& out);

// The file name the first launch starts with.
extern const std::string FirstLevelFileName;

// Tests only: loading from the start again.
void ResetLoadingSteps();
