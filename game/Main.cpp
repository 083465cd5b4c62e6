#include "engine/fx/FXHost.h"
#include "engine/platform/Frame.h"
#include "engine/platform/RunGame.h"
#include "engine/ui/GameHooks.h"
#include "game/dialogs/DialogHooks.h"
#include "game/match/BonusFlights.h"
#include "game/match/Field.h"
#include "game/match/Obstacle.h"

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

// The engine reaches the game only through these; later parts of the game add theirs here.
void SetGameHooks() {
    GameHooks& hooks = GameHookTable;
    hooks.updateEffects = UpdateEffects;
    hooks.deleteField = DeleteCurrentField;
    hooks.destroyObstacleDescs = DestroyObstacleDescs;
}

}  // namespace

int main() {
    SetGameHooks();
    InstallDialogHooks();
    return RunGame();
}
