#include "engine/fx/FXHost.h"
#include "engine/platform/Frame.h"
#include "engine/platform/RunGame.h"
#include "engine/services/Services.h"
#include "engine/ui/GameHooks.h"
#include "game/match/BonusFlights.h"
#include "game/match/Field.h"
#include "game/match/GameScene.h"
#include "game/match/GameSceneFieldHooks.h"
#include "game/match/GameSceneHooks.h"
#include "game/match/Obstacle.h"
#include "game/progress/LevelPack.h"
#include "game/progress/LoadingSteps.h"
#include "game/progress/ProgressHooks.h"
#include "game/progress/TitleScreen.h"

namespace {

void DeleteCurrentField() {
    delete CurrentField;
    CurrentField = nullptr;
}

// The effect host's frame step: its effects, then the bonuses in the air, which land here.
void UpdateEffects() {
    if (ActiveFXHost) ActiveFXHost->Update(FrameTimeMs);
    UpdateBonusFlights(FrameTimeMs);
}

// The game scene reads its level through the packs. Filled here only while no owner has.
void SetLevelPackHooks() {
    GameSceneHooks& hooks = GameSceneHookTable;
    if (!hooks.levelPath) hooks.levelPath = LevelPackPath;
    if (!hooks.globalLevelNumber)
        hooks.globalLevelNumber = [](int pack, int index) {
            return GlobalLevelNumber(GetLevelPack(pack), index);
        };
}

// The engine reaches the game only through these; later parts of the game add theirs here.
// StartGame runs loading step 0 and makes the title screen current; its update runs the rest.
void SetGameHooks() {
    GameHooks& hooks = GameHookTable;
    hooks.runFirstLoadStep = LoadStep;
    hooks.titleScreen = &TitleScreenInstance;
    hooks.updateEffects = UpdateEffects;
    hooks.deleteField = DeleteCurrentField;
    hooks.destroyObstacleDescs = DestroyObstacleDescs;
}

}  // namespace

int main() {
    SetGameHooks();
    InstallGameSceneFieldHooks();
    InstallProgressHooks();
    SetLevelPackHooks();
    int status = RunGame();
    // Each facade owns its provider; none exists on the desktop, but a platform layer may add one.
    DeleteServiceProviders();
    return status;
}
