/*
 * Fills the hook tables through which the engine, the dialogs, the level, the map and loading
 * reach the menu scenes without naming them. The tables keep addresses of global scene objects,
 * which last as long as the program, so nothing here is owned or released. One comics scene serves
 * loading, the dialogs and the level's end; the PrepareComics call made beforehand settles which
 * moment it plays for.
 */
#include "game/dialogs/MenuHooks.h"

#include "engine/ui/GameHooks.h"
#include "game/dialogs/AchievementScene.h"
#include "game/dialogs/AddMoneyScene.h"
#include "game/dialogs/ComicsScene.h"
#include "game/dialogs/CreditsScene.h"
#include "game/dialogs/DialogHooks.h"
#include "game/dialogs/RateGameScene.h"
#include "game/dialogs/RefillEnergyScene.h"
#include "game/dialogs/SettingsScene.h"
#include "game/level/GameScene.h"
#include "game/level/GameSceneHooks.h"
#include "game/progress/LoadingSteps.h"
#include "game/progress/MapScene.h"

namespace {

// The first launch goes through the first level's comic when it has one.
BaseScene* FirstLevelScene(const std::string& fileName) {
    // PrepareComics has to run before the comics scene is handed out; when it returns false the
    // level starts directly.
    if (PrepareComics(fileName, ComicsBeforeLevel)) return &ComicsSceneInstance;
    return &GameSceneInstance;
}

}  // namespace

void InstallMenuHooks() {
    GameHooks& engine = GameHookTable;
    engine.shopScene = &AddMoneySceneInstance;
    engine.refillEnergyScene = &RefillEnergySceneInstance;
    engine.setShopGoldTab = [](bool goldTab) { AddMoneySceneInstance.GoldTab = goldTab; };

    DialogHooks& dialogs = DialogHookTable;
    dialogs.settingsScene = &SettingsSceneInstance;
    dialogs.creditsScene = &CreditsSceneInstance;
    dialogs.comicsScene = &ComicsSceneInstance;
    dialogs.rateScene = &RateGameSceneInstance;
    dialogs.prepareComicsBeforeLevel = [](const std::string& path) {
        return PrepareComics(path, ComicsBeforeLevel);
    };

    GameSceneHooks& game = GameSceneHookTable;
    game.achievementScene = &AchievementSceneInstance;
    game.comicsScene = &ComicsSceneInstance;
    // This hook only raises the flag; nothing here lowers it again.
    game.setAchievementAfterLevel = [] { AchievementSceneInstance.AfterLevel = true; };
    game.prepareComicsAfterLevel = [](const std::string& name) {
        return PrepareComics(name, ComicsAfterWin);
    };

    MapSceneHookTable.settingsScene = &SettingsSceneInstance;
    MapSceneHookTable.achievementScene = &AchievementSceneInstance;

    LoadingHookTable.loadComics = LoadComics;
    LoadingHookTable.firstLevelScene = FirstLevelScene;
}
