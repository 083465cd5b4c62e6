#include "game/GameStartup.h"

#include "engine/core/TileSize.h"
#include "engine/platform/Frame.h"
#include "engine/platform/Window.h"
#include "engine/services/Store.h"
#include "engine/ui/GUIControl.h"
#include "game/FrameHooks.h"
#include "game/dialogs/DialogHooks.h"
#include "game/dialogs/MenuHooks.h"
#include "game/field/Field.h"
#include "game/level/AutoTests.h"
#include "game/level/ChipSprites.h"
#include "game/level/GameEffects.h"
#include "game/level/GameScene.h"
#include "game/level/GameSceneFieldHooks.h"
#include "game/level/GameTextures.h"
#include "game/progress/Analytics.h"
#include "game/progress/LevelPack.h"
#include "game/progress/LoadingSteps.h"
#include "game/progress/MapScene.h"
#include "game/progress/ProgressHooks.h"
#include "game/social/SocialHooks.h"

namespace {

void UseCustomCursor(bool on) {
    if (MainWindow) MainWindow->UseCustomCursor(on);
}

void SetWindowTitle(const std::u16string& title) {
    if (MainWindow) MainWindow->SetTitle(title);
}

Texture* FirstBackground() {
    return GameTextures::Backgrounds.empty() ? nullptr : GameTextures::Backgrounds.front();
}

void SetLoadingHooks() {
    LoadingHooks& hooks = LoadingHookTable;
    hooks.frameTimeMs = &FrameTimeMs;
    hooks.setFullScreen = SetFullScreen;
    hooks.useCustomCursor = UseCustomCursor;
    hooks.setWindowTitle = SetWindowTitle;
    hooks.loadPackLevel = LoadPackLevel;
    hooks.setChipBlinkOffsets = ChipSprites::SetBlinkOffsets;
    hooks.loadCommonGameTextures = GameTextures::LoadCommon;
    hooks.loadGameEffects = LoadGameEffects;
    hooks.unloadPackStyle = GameTextures::UnloadPackStyle;
    hooks.loadPackStyle = GameTextures::LoadPackStyle;
    hooks.buildLevelModeIconNames = BuildLevelModeIconNames;
    // "autotests.desc" can turn the whole session into automatic test runs.
    hooks.loadAutoTests = LoadAutoTests;
    hooks.autoTestEnabled = [] { return AutoTestEnabled; };
    hooks.autoTestStartScene = &StartAutoTestSceneInstance;
    AutoTestHookTable.findPackIndex = [](const std::string& name) {
        return LevelPackIndex(FindLevelPack(name));
    };
    // Later launches open the map.
    hooks.mapScene = &MapSceneInstance;
}

}  // namespace

void InstallGameHooks() {
    // What one frame runs of the game, top to bottom; the tables below are what the scenes and the
    // loading steps read when those hooks reach them.
    InstallFrameHooks();
    // Every scene's release frees the first background along with its layout's own textures.
    SetLayoutBackgroundSource(FirstBackground);
    // The field's hooks: plain effect hooks first, then the game scene's over them.
    InstallGameEffectFieldHooks();
    InstallGameSceneFieldHooks();
    // The field must fit between the level's panels, not just on the screen.
    SetFieldRoomSource(GameSceneFieldRoom);
    SetLoadingHooks();
    // A tracked store purchase reaches every analytics sink as text event 6.
    Store::SetPurchaseTracker(Analytics::StorePurchase);
    // After the scene's field hooks, which it wraps.
    InstallProgressHooks();
    // After the progression's hooks, which the dialogs read.
    InstallDialogHooks();
    // The menus: shop, energy refill, settings, credits, comics, achievements; the first level's comic.
    InstallMenuHooks();
    // The social side: players, requests, notifications, the ad host.
    InstallSocialHooks();
}
