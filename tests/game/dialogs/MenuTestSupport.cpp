/*
 * Builds the state behind the menu tests: a settable clock, fresh settings, statistics and
 * achievements, no level packs, and hooks bound to the real globals. SetUp resets these before
 * each test and TearDown clears most of them again. The other helpers hand a scene a layout
 * without a file, add a pack, run frames, or read the saved settings back from disk.
 */
#include "tests/game/dialogs/MenuTestSupport.h"

#include <memory>

#include "engine/graphics/Texture.h"
#include "engine/platform/Frame.h"
#include "engine/ui/GameHooks.h"
#include "game/dialogs/MenuHooks.h"
#include "game/progress/Settings.h"

int64_t MenuTest::now = 1700000000;

namespace {

// Reads now at call time, so a test moves the clock by assigning MenuTest::now.
WallTime FakeClock() {
    return {MenuTest::now, 0};
}

}  // namespace

void MenuTest::SetUp() {
    DialogTest::SetUp();
    now = 1700000000;
    SetWallClockSource(FakeClock);
    SettingsInstance.Reset();
    StatisticsInstance.Reset();
    DestroyAchievements();
    // The old registry is destroyed first, and the rewards are then blanked, so achievements pay
    // out nothing the tests did not set.
    CreateAchievements();
    for (AchievementReward& reward : AchievementRegistryInstance.Rewards) reward = AchievementReward();
    EnergyRefillTimerInstance = EnergyRefillTimer();
    DestroyLevelPacks();
    CurrentPackIndex = -1;
    CurrentLevelNumber = 0;
    InstallMenuHooks();
    // The menus play on the real level globals, reached through the engine's table as the game
    // wires them.
    GameHookTable.currentPackIndex = &CurrentPackIndex;
    GameHookTable.currentLevelNumber = &CurrentLevelNumber;
    // The real purse behind the resource panels.
    DialogHookTable.getMoney = GetMoney;
    DialogHookTable.mapScene = &map;
}

void MenuTest::TearDown() {
    DialogTest::TearDown();
    SetWallClockSource(nullptr);
    DestroyAchievements();
    DestroyLevelPacks();
    SettingsInstance.Reset();
}

void MenuTest::SetLayout(BaseScene& scene, const std::vector<NamedRect>& controls) {
    scene.layout.controls.clear();
    for (const NamedRect& entry : controls) {
        GUIControl control;
        control.Name = entry.name;
        control.rect = entry.rect;
        scene.layout.controls.push_back(control);
    }
    // Recording the current screen size marks the layout as up to date, so the scene keeps these
    // controls.
    scene.layout.lastScreenWidth = ScreenWidth;
    scene.layout.lastScreenHeight = ScreenHeight;
}

Texture* MenuTest::MakeTexture(const std::string& name) {
    return GetOrCreateTexture(name);
}

// Index 0 is the new pack only while LevelPacks is empty, as SetUp leaves it.
void MenuTest::UseFirstPack(int levelNumber) {
    auto pack = std::make_unique<LevelPack>();
    pack->Name = "level01";
    pack->LevelsNum = 6;
    LevelPacks.push_back(std::move(pack));
    CurrentPackIndex = 0;
    CurrentLevelNumber = levelNumber;
}

namespace {

// Capture and Restore must cover the same fields: one missing from Restore would keep the value
// read from disk.
SavedSettings Capture() {
    SavedSettings out;
    const Settings& s = SettingsInstance;
    out.Sound = s.Sound;
    out.Music = s.Music;
    out.FullScreen = s.FullScreen;
    out.CustomCursor = s.CustomCursor;
    out.RateCount = s.RateCount;
    for (int i = 0; i < ResourceKind::Count; ++i) out.Money[i] = s.Money[i];
    return out;
}

void Restore(const SavedSettings& in) {
    Settings& s = SettingsInstance;
    s.Sound = in.Sound;
    s.Music = in.Music;
    s.FullScreen = in.FullScreen;
    s.CustomCursor = in.CustomCursor;
    s.RateCount = in.RateCount;
    for (int i = 0; i < ResourceKind::Count; ++i) s.Money[i] = in.Money[i];
}

}  // namespace

SavedSettings MenuTest::ReadSavedSettings() {
    SavedSettings kept = Capture();
    // Resetting before the load makes a value absent from the file read as its default, not as
    // what memory held.
    SettingsInstance.Reset();
    FileSystemInstance.Init(dir.File("data/"), dir.File("save/"));
    LoadSettings();
    SavedSettings read = Capture();
    Restore(kept);
    return read;
}

// The step stays in FrameTimeMs after the call. The scene updates before the element list, so the
// elements see what the scene has just set.
void MenuTest::Frames(BaseScene& scene, int count, float stepMs) {
    FrameTimeMs = stepMs;
    for (int i = 0; i < count; ++i) {
        scene.Update();
        GUIElementList::Update();
    }
}
