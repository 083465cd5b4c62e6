#pragma once
// playbot: the headless run of the whole game under a seeded random player or a script, with its
// invariant checks.

#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/graphics/Geometry.h"

class BaseScene;
class GUIElement;
struct Message;

// The options of one run, as the command line gives them.
struct PlaybotOptions {
    std::string dataFolder;
    std::string saveFolder;
    uint32_t seed = 1;
    long frames = 100000;
    bool framesGiven = false;
    int stepMs = 16;
    int displayWidth = 1280;
    int displayHeight = 1024;
    std::string scriptFile;
};

// One line of a script: its number in the file and its words.
struct ScriptStep {
    int line = 0;
    std::vector<std::string> words;
};

// The name a scene goes by in scripts and reports: its layout group, or a word of its own.
const char* SceneName(const BaseScene* scene);
// Every name SceneName gives, for --help.
std::vector<std::string> AllSceneNames();

// False with a reason for a line that is not a step.
bool ParseScript(const std::string& text, std::vector<ScriptStep>& steps, std::string& error);

// Runs the game headless for the options; returns the exit status.
int RunPlaybot(const PlaybotOptions& options, const std::vector<ScriptStep>& script);
