/*
 * Builds the world the dialog tests run in and takes it down again. SetUp writes scrambled layout
 * and level files to a temporary folder, points the file system at them, resets FakeWorld and
 * fills three hook tables with functions that read and write its statics. A test therefore sets
 * its input in FakeWorld, drives a scene, and reads the effects from the same place. Scenes are
 * global objects, so their state is cleared both before and after a test. TearDown releases the
 * current scene while its elements, hooks and renderer still exist.
 */
#include "tests/game/dialogs/DialogTestSupport.h"

#include <initializer_list>

#include "engine/platform/Frame.h"
#include "game/dialogs/AchievementScene.h"
#include "game/dialogs/AddMoneyScene.h"
#include "game/dialogs/BoosterInfoScene.h"
#include "game/dialogs/ComicsScene.h"
#include "game/dialogs/ContinueGameScene.h"
#include "game/dialogs/CreditsScene.h"
#include "game/dialogs/LevelEndScene.h"
#include "game/dialogs/NotEnoughMoneyScene.h"
#include "game/dialogs/PauseGameScene.h"
#include "game/dialogs/QuitGameScene.h"
#include "game/dialogs/RateGameScene.h"
#include "game/dialogs/RefillEnergyScene.h"
#include "game/dialogs/SelectBoosterScene.h"
#include "game/dialogs/SettingsScene.h"
#include "game/progress/MapScene.h"

// Indexed by the kind of money; the tests keep gold in slot 1.
int FakeWorld::money[5];
std::vector<Spend> FakeWorld::spent;
std::vector<Spend> FakeWorld::added;
DialogBoosterOffer FakeWorld::offers[3];
std::vector<ListEventRecord> FakeWorld::listEvents;
std::vector<std::pair<int, int>> FakeWorld::events;
// Counts spends as well as saved settings, since both hooks raise it.
int FakeWorld::saves;
bool FakeWorld::sound;
bool FakeWorld::music;
int FakeWorld::packLevels[2];
int FakeWorld::packIndex;
int FakeWorld::levelNumber;
int FakeWorld::nextPack;
// The pack first, then the level index, as the hook hands them out.
int FakeWorld::lastOpen[2];
std::vector<std::pair<std::string, int>> FakeWorld::friends;

// These statics outlive a test, so each one gets its starting value here; a new member needs a
// line too.
void FakeWorld::Reset() {
    for (int& m : money) m = 0;
    spent.clear();
    added.clear();
    for (DialogBoosterOffer& offer : offers) offer = DialogBoosterOffer();
    listEvents.clear();
    events.clear();
    saves = 0;
    // Both options start on, so a first click on a switch turns it off.
    sound = true;
    music = true;
    // Six levels in each pack agrees with the factor 6 in the globalLevelNumber hook; change them
    // together.
    packLevels[0] = packLevels[1] = 6;
    packIndex = 0;
    levelNumber = 1;
    nextPack = -1;
    lastOpen[0] = lastOpen[1] = 0;
    friends.clear();
}

namespace {

// Writes one control block of the layout text. std::to_string prints six decimals, so 524 becomes
// 524.000000.
std::string Control(const std::string& name, float x1, float y1, float x2, float y2) {
    return "<GUIControl>\n{\n    Name = " + name + "\n    Rect = " + std::to_string(x1) + ", " +
           std::to_string(y1) + ", " + std::to_string(x2) + ", " + std::to_string(y2) + "\n}\n";
}

// Buttons and rectangles of every dialog; a name and its "_hl" twin share a rectangle.
std::string CommonLayout() {
    // Corners are in pixels of the 2048 x 1536 screen. The on and off forms of a switch share a
    // rectangle, so a click at its centre hits whichever is shown.
    struct Entry {
        const char* name;
        float x1, y1, x2, y2;
        bool twin;
    } entries[] = {
        {"common_mount", 524, 268, 1524, 1268, false},
        {"common_mount_medium", 524, 268, 1524, 1268, false},
        {"button_play", 600, 1100, 700, 1200, true},
        {"common_button_close", 1400, 300, 1500, 400, true},
        {"booster_info_button", 900, 1100, 1000, 1200, true},
        {"rect_bff_video_button", 10, 10, 20, 20, false},
        {"button_replay", 750, 1100, 850, 1200, true},
        {"button_next", 1150, 1100, 1250, 1200, true},
        {"button_map", 1000, 900, 1100, 1000, true},
        {"button_sound_on", 1150, 900, 1250, 1000, true},
        {"button_sound_off", 1150, 900, 1250, 1000, true},
        {"button_music_on", 1300, 900, 1400, 1000, true},
        {"button_music_off", 1300, 900, 1400, 1000, true},
        {"rect_booster1", 600, 600, 700, 700, false},
        {"rect_booster2", 750, 600, 850, 700, false},
        {"rect_booster3", 900, 600, 1000, 700, false},
        {"rect_booster4", 1050, 600, 1150, 700, false},
        {"fol_mount", 0, 1300, 2048, 1536, false},
        {"rect_fol_friend1", 0, 1300, 100, 1400, false},
        {"rect_fol_friend2", 0, 1400, 100, 1500, false},
        {"fol_button_energy", 0, 1300, 50, 1350, true},
        {"fol_button_wake", 50, 1300, 100, 1350, true},
        {"res_mount", 900, 0, 1148, 100, false},
        {"rect_res_gold", 950, 20, 1100, 80, false},
        {"rect_clip", 600, 400, 1400, 1000, false},
        {"ls_tutorial_mount", 1200, 200, 1600, 400, false},
        {"rect_booster_mount_1", 580, 580, 720, 720, false},
        {"rect_mount_desc", 600, 400, 1400, 550, false},
    };
    std::string text;
    for (const Entry& e : entries) {
        text += Control(e.name, e.x1, e.y1, e.x2, e.y2);
        if (e.twin) text += Control(std::string(e.name) + "_hl", e.x1, e.y1, e.x2, e.y2);
    }
    return text;
}

// Fills the tables with lambdas that capture nothing and reach their data through the FakeWorld
// statics.
void InstallFakeHooks() {
    DialogHooks& hooks = DialogHookTable;
    // Puts the whole dialog table back to its defaults, so entries set before this call are gone.
    // The other two tables are overwritten entry by entry and keep the rest.
    hooks = DialogHooks();
    // A kind outside 0 to 4 reads as an empty purse.
    hooks.getMoney = [](int kind) { return kind >= 0 && kind < 5 ? FakeWorld::money[kind] : 0; };
    hooks.spendMoney = [](int kind, int amount) {
        // The purse stops at zero, but the record keeps the amount asked for: spending 50 of 30
        // leaves 0 and records 50.
        FakeWorld::money[kind] = std::max(0, FakeWorld::money[kind] - amount);
        FakeWorld::spent.push_back({kind, amount});
        ++FakeWorld::saves;
    };
    hooks.saveSettings = [] { ++FakeWorld::saves; };
    // The dialogs get pointers, so a switch changes the fake option directly and the test can read
    // it there.
    hooks.soundOption = &FakeWorld::sound;
    hooks.musicOption = &FakeWorld::music;
    // The slot is used as an index unchecked, so it must be 0 to 2.
    hooks.getBoosterOffer = [](int, int, int slot) { return FakeWorld::offers[slot]; };
    // The pack and the level index count from 0 and the result from 1: pack 1, index 2 gives 1 * 6
    // + 2 + 1 = 9.
    hooks.globalLevelNumber = [](int pack, int levelIndex) { return pack * 6 + levelIndex + 1; };
    // Here the level counts from 1 while the pack still counts from 0: pack 1, level 6 gives
    // level0206.lvl.
    hooks.levelPath = [](int pack, int level) {
        return "level0" + std::to_string(pack + 1) + "0" + std::to_string(level) + ".lvl";
    };
    // No stars pay 10, three stars pay 40.
    hooks.getMoneyReward = [](int, int, int stars) { return 10 * (stars + 1); };
    hooks.packCount = [] { return 2; };
    hooks.getLastOpenLevelIndices = [](int& pack, int& level) {
        pack = FakeWorld::lastOpen[0];
        level = FakeWorld::lastOpen[1];
    };
    // The path is ignored, so every level has the same friends.
    hooks.friendsOnLevel = [](const std::string&, std::vector<std::pair<std::string, int>>& out) {
        out = FakeWorld::friends;
    };
    // Keeps the type and the first value; the last argument is dropped.
    hooks.analyticsEvent = [](int type, int a, int) { FakeWorld::events.push_back({type, a}); };
    hooks.analyticsListEvent = [](int type, const std::vector<int>& values) {
        FakeWorld::listEvents.push_back({type, values});
    };

    GameSceneHooks& scene = GameSceneHookTable;
    // The game scene shares these functions with the dialogs, so both work on one purse.
    scene.getMoney = hooks.getMoney;
    scene.spendMoney = hooks.spendMoney;
    // Unlike a spend, this does not count as a save.
    scene.addMoney = [](int kind, int amount) {
        FakeWorld::money[kind] += amount;
        FakeWorld::added.push_back({kind, amount});
    };
    scene.globalLevelNumber = hooks.globalLevelNumber;
    scene.levelPath = hooks.levelPath;
    scene.getMoneyReward = hooks.getMoneyReward;

    GameHooks& engine = GameHookTable;
    engine.getPackCount = [] { return 2; };
    // A pack outside 0 and 1 answers -1.
    engine.getPackLevelsNum = [](int pack) {
        return pack >= 0 && pack < 2 ? FakeWorld::packLevels[pack] : -1;
    };
    engine.currentPackIndex = &FakeWorld::packIndex;
    engine.currentLevelNumber = &FakeWorld::levelNumber;
    engine.nextPackIndex = &FakeWorld::nextPack;
}

}  // namespace

namespace {

// The scenes are single objects that keep the controls of their last layout read (until the
// screen size changes), their parent and their bar buttons; each test starts them afresh, on the
// layout files it writes.
void ForgetSceneState() {
    // A scene missing from this list would carry its controls and buttons from one test into the
    // next, so a new global dialog scene belongs here.
    for (BaseScene* scene : std::initializer_list<BaseScene*>{
             &AchievementSceneInstance, &BoosterInfoSceneInstance, &ComicsSceneInstance,
             &ContinueGameSceneInstance, &CreditsSceneInstance, &RefillEnergySceneInstance,
             &LevelEndSceneInstance, &NotEnoughMoneySceneInstance, &PauseGameSceneInstance,
             &QuitGameSceneInstance, &RateGameSceneInstance, &SelectBoosterSceneInstance,
             &SettingsSceneInstance, &AddMoneySceneInstance, &MapSceneInstance}) {
        scene->layout.controls.clear();
        // No screen has a size of -1, so the next layout load sees a change and reads the files
        // again.
        scene->layout.lastScreenWidth = scene->layout.lastScreenHeight = -1.0f;
        scene->Parent = nullptr;
        scene->socialButton = scene->goldButton = scene->coinsButton = nullptr;
        scene->energyButton = nullptr;
        scene->covered = false;
    }
}

}  // namespace

void DialogTest::SetUp() {
    ForgetSceneState();
    CreateRenderer();
    // The cast is unchecked and relies on CreateRenderer having made a NullRenderer.
    renderer = static_cast<NullRenderer*>(ActiveRenderer);
    // Needs the renderer pointer from the line above, as the size is written through it.
    SetScreen(2048, 1536);
    std::string layout = CommonLayout();
    // Scrambles the text in place, giving the file the form in which the game's data is stored.
    ScrambleText(layout);
    dir.Write("data/layouts/common.desc", layout);
    dir.Write("save/.keep", "");
    // The levels booster selection reads (scrambled, as in the data folder).
    for (const char* name :
         {"level0101.lvl", "level0102.lvl", "level0103.lvl", "level0106.lvl", "level0206.lvl"}) {
        std::string level = "<Level>\n{\nMode = 0\nFullMoves = 10\nCompleteScore = 1000\n}\n";
        ScrambleText(level);
        dir.Write(std::string("data/levels/") + name, level);
    }
    FileSystemInstance.Init(dir.File("data/"), dir.File("save/"));
    FakeWorld::Reset();
    // The real wiring first, then the fakes over its progression entries.
    InstallDialogHooks();
    InstallFakeHooks();
    // Has to come after InstallFakeHooks, which resets the dialog table and would clear this
    // entry.
    DialogHookTable.mapScene = &map;
    GameSceneHookTable.mapScene = &map;
    CurrentScene = nullptr;
    PendingScene = nullptr;
    FrameTimeMs = 16.0f;
    GameplayParams::SetDefaults();
    // A test that needs goals or used moves sets them after this fresh level is in place.
    LevelInstance = Level();
}

void DialogTest::TearDown() {
    // Scenes forget their elements only when they leave.
    PendingScene = nullptr;
    // The scene holds pointers to its buttons and may call hooks as it leaves, so it goes before
    // the elements are deleted and the tables emptied.
    if (CurrentScene) CurrentScene->Release(false);
    // A test that puts a field here hands over ownership and must not delete it itself. Deleting
    // null does nothing.
    delete CurrentField;
    CurrentField = nullptr;
    CurrentScene = nullptr;
    PendingScene = nullptr;
    GUIElementList::DeleteAll();
    // Run again because the buttons are now deleted and the global scenes must not keep pointers
    // to them.
    ForgetSceneState();
    // The tables point at the map scene, a member of this fixture that is about to go.
    DialogHookTable = DialogHooks();
    GameSceneHookTable = GameSceneHooks();
    GameHookTable = GameHooks();
    DestroyTextures();
    DestroyRenderer();
}

// Call it after CreateRenderer. UpdateScreenSize then makes the engine take over the size stored
// in the null renderer.
void DialogTest::SetScreen(int width, int height) {
    renderer->width = width;
    renderer->height = height;
    UpdateScreenSize();
}

void DialogTest::Click(BaseScene& scene, Button* button) {
    // A failed ASSERT leaves this function alone; the calling test carries on after the click.
    ASSERT_NE(button, nullptr);
    scene.OnMouseDown(button->centre.x, button->centre.y);
    scene.OnMouseUp(button->centre.x, button->centre.y);
}

// With no current scene there is nothing to leave, so the switch takes effect at once, without a
// frame. The scene that was current gets neither a suspend nor a release.
void DialogTest::StartScene(BaseScene& scene) {
    CurrentScene = nullptr;
    scene.SwitchTo();
}
