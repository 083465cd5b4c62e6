#include "game/dialogs/DialogHooks.h"

#include "game/dialogs/BoosterInfoScene.h"
#include "game/dialogs/ContinueGameScene.h"
#include "game/dialogs/LevelEndScene.h"
#include "game/dialogs/NotEnoughMoneyScene.h"
#include "game/dialogs/PauseGameScene.h"
#include "game/match/GameSceneHooks.h"

DialogHooks DialogHookTable;

BaseScene* DialogMapScene() {
    return DialogHookTable.mapScene ? DialogHookTable.mapScene : GameSceneHookTable.mapScene;
}

namespace {

void SetNotEnoughMoney(bool isGold, int itemId) {
    NotEnoughMoneySceneInstance.IsGold = isGold;
    if (itemId >= 0) NotEnoughMoneySceneInstance.ItemId = itemId;
}

void InstallGameSceneHooks() {
    GameSceneHooks& hooks = GameSceneHookTable;
    hooks.pauseScene = &PauseGameSceneInstance;
    hooks.boosterInfoScene = &BoosterInfoSceneInstance;
    hooks.continueScene = &ContinueGameSceneInstance;
    hooks.notEnoughMoneyScene = &NotEnoughMoneySceneInstance;
    hooks.levelEndScene = &LevelEndSceneInstance;
    hooks.clearBoosterInfoIds = [] { BoosterInfoSceneInstance.ids.clear(); };
    hooks.setNotEnoughMoney = SetNotEnoughMoney;
}

}  // namespace

void InstallDialogHooks() {
    InstallGameSceneHooks();
}
