#include "engine/platform/RunGame.h"
#include "engine/ui/GameHooks.h"
#include "game/match/Field.h"
#include "game/match/Obstacle.h"

namespace {

void DeleteCurrentField() {
    delete CurrentField;
    CurrentField = nullptr;
}

// The engine reaches the game only through these; later parts of the game add theirs here.
void SetGameHooks() {
    GameHooks& hooks = GameHookTable;
    hooks.deleteField = DeleteCurrentField;
    hooks.destroyObstacleDescs = DestroyObstacleDescs;
}

}  // namespace

int main() {
    SetGameHooks();
    return RunGame();
}
