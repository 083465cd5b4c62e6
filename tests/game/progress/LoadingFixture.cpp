/*
 * Gives tests of the loading steps a world of their own: temporary data and save folders, a
 * renderer that needs no display, and fresh loading state. A test writes its data files, replaces
 * the hooks with InstallRecordingHooks if it wants to see the calls, and then advances with
 * RunStepsUntil. The hooks append one line per call to Calls, so the order of loading can be
 * compared as text. Nearly everything touched is global, which is why TearDown undoes it step by
 * step.
 */
#include "tests/game/progress/LoadingFixture.h"

#include "engine/audio/SoundManager.h"
#include "engine/core/FileSystem.h"
#include "engine/core/StringTable.h"
#include "engine/core/StringUtils.h"
#include "engine/core/TileSize.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/TextureManager.h"
#include "engine/platform/Frame.h"
#include "engine/ui/BaseScene.h"
#include "game/field/Obstacle.h"
#include "game/level/ChipSprites.h"
#include "game/level/GameEffects.h"
#include "game/level/GameTextures.h"
#include "game/progress/AchievementRegistry.h"
#include "game/progress/LevelPack.h"
#include "game/progress/Settings.h"
#include "game/progress/Statistics.h"

// Static because the hook lambdas capture nothing and can reach only shared state. SetUp resets
// both for each test.
std::vector<std::string> LoadingFixture::Calls;
LoadingOptions LoadingFixture::Options;

void LoadingFixture::SetUp() {
    Calls.clear();
    Options = LoadingOptions();
    // Puts the default hooks back, so recording hooks have to be installed after SetUp.
    LoadingHookTable = LoadingHooks();
    ResetLoadingSteps();
    dir.Write("data/.keep", "");
    dir.Write("save/.keep", "");
    DataFolder = dir.File("data");
    SaveFolder = dir.File("save");
    CreateRenderer();
    // An unchecked cast: it holds only while CreateRenderer makes a NullRenderer in the tests.
    // SetScreen writes through this pointer, so it must be set first.
    renderer = static_cast<NullRenderer*>(ActiveRenderer);
    SetScreen(1024, 768);
}

void LoadingFixture::TearDown() {
    // Only the pointers are cleared; a scene made by a test is not deleted here.
    CurrentScene = nullptr;
    PendingScene = nullptr;
    LoadingHookTable = LoadingHooks();
    ResetLoadingSteps();
    ShutdownSoundManager();
    DestroyObstacleDescs();
    FreeSprites();
    DestroyFonts();
    DestroyTextures();
    DestroyAtlases();
    ClearStrings();
    // Comes after the fonts, textures and atlases, which are released while the renderer still
    // exists.
    DestroyRenderer();
    FileSystemInstance.SetLanguageSuffix("");
    // Empty folders keep the next test from looking into this one's directory.
    FileSystemInstance.Init("", "");
    DataFolder.clear();
    SaveFolder.clear();
    TileSize = 78.0f;
}

void LoadingFixture::SetScreen(int width, int height) {
    // The size is stored first, because UpdateScreenSize takes no arguments and has to find the
    // new values in the renderer.
    renderer->width = width;
    renderer->height = height;
    UpdateScreenSize();
}

void LoadingFixture::WriteScrambled(const std::string& name, const std::string& text) {
    // ScrambleText works in place, so it gets a copy and the caller's text stays readable.
    std::string scrambled = text;
    ScrambleText(scrambled);
    dir.Write(dataSub + "/" + name, scrambled);
}

void LoadingFixture::WriteWide(const std::string& name, const std::u16string& text) {
    // The two bytes FF FE mark the text as UTF-16 with the low byte first. Each unit follows in
    // that order, so the letter A is written as 41 00.
    std::string bytes = "\xff\xfe";
    for (char16_t unit : text) {
        bytes += char(unit & 0xff);
        bytes += char(unit >> 8);
    }
    dir.Write(dataSub + "/" + name, bytes);
}

void LoadingFixture::WritePlain(const std::string& name, const std::string& bytes) {
    dir.Write(dataSub + "/" + name, bytes);
}

namespace {

void Record(const std::string& call) {
    LoadingFixture::Calls.push_back(call);
}

// Fractions are cut off, not rounded: 1.5 and 20 become "1,20". The comma goes before each value
// except the first.
std::string JoinFloats(const std::vector<float>& values) {
    std::string text;
    for (float value : values) text += (text.empty() ? "" : ",") + std::to_string(int(value));
    return text;
}

}  // namespace

void LoadingFixture::InstallRecordingHooks() {
    LoadingHooks& h = LoadingHookTable;
    h.setFullScreen = [](bool on) { Record(on ? "setFullScreen 1" : "setFullScreen 0"); };
    h.useCustomCursor = [](bool on) { Record(on ? "useCustomCursor 1" : "useCustomCursor 0"); };
    h.setWindowTitle = [](const std::u16string& title) { Record("setWindowTitle " + WideToUtf8(title)); };
    h.loadSettings = [] { Record("loadSettings"); };
    h.saveSettings = [] { Record("saveSettings"); };
    // Not recorded. Options is copied when the hook runs, so a test may still change it after
    // installing the hooks.
    h.readOptions = [] { return Options; };
    h.initAnalytics = [] { Record("initAnalytics"); };
    h.loadLevelPacks = [](const std::string& name) { Record("loadLevelPacks " + name); };
    h.createLevelPackProgress = [] { Record("createLevelPackProgress"); };
    h.loadPlayers = [] { Record("loadPlayers"); };
    h.loadScores = [] { Record("loadScores"); };
    h.loadStatistics = [] { Record("loadStatistics"); };
    h.createAchievements = [] { Record("createAchievements"); };
    h.loadAchievementRewards = [](const std::string& name) { Record("loadAchievementRewards " + name); };
    h.layoutAllDialogs = [] { Record("layoutAllDialogs"); };
    h.setChipBlinkOffsets = [](const std::vector<float>& offsets) {
        Record("setChipBlinkOffsets " + JoinFloats(offsets));
    };
    h.loadCommonGameTextures = [] { Record("loadCommonGameTextures"); };
    // The brackets make an empty name visible in the record.
    h.loadGameEffects = [](const std::string& name) { Record("loadGameEffects [" + name + "]"); };
    h.buildLevelModeIconNames = [] { Record("buildLevelModeIconNames"); };
    h.loadAutoTests = [](const std::string& name) { Record("loadAutoTests " + name); };
    // Answers false after recording the question, so loading goes on as if auto tests were off.
    h.autoTestEnabled = [] {
        Record("autoTestEnabled");
        return false;
    };
    h.loadComics = [](const std::string& name) { Record("loadComics " + name); };
}

void LoadingFixture::RunStepsUntil(int step) {
    while (LoadingStep < step) {
        int before = LoadingStep;
        LoadStep();
        // A step that waits for something leaves the counter where it was. Returning then avoids
        // an endless loop, but the caller must check LoadingStep to know whether the target was
        // reached.
        if (LoadingStep == before) return;
    }
}
