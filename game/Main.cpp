#include "engine/platform/Frame.h"
#include "engine/platform/MessageBox.h"
#include "engine/platform/RunGame.h"
#include "engine/platform/Window.h"
#include "engine/services/AdHost.h"
#include "engine/services/Services.h"
#include "engine/services/WarningBox.h"
#include "engine/ui/GameHooks.h"
#include "game/match/Field.h"
#include "game/match/Obstacle.h"
#include "game/progress/LoadingSteps.h"
#include "game/progress/TitleScreen.h"

namespace {

void DeleteCurrentField() {
    delete CurrentField;
    CurrentField = nullptr;
}

void UseCustomCursor(bool on) {
    if (MainWindow) MainWindow->UseCustomCursor(on);
}

void SetWindowTitle(const std::u16string& title) {
    if (MainWindow) MainWindow->SetTitle(title);
}

// The engine reaches the game only through these; later parts of the game add theirs here.
// StartGame runs loading step 0 and makes the title screen current; its update runs the rest.
void SetGameHooks() {
    GameHooks& hooks = GameHookTable;
    hooks.runFirstLoadStep = LoadStep;
    hooks.titleScreen = &TitleScreenInstance;
    hooks.deleteField = DeleteCurrentField;
    hooks.destroyObstacleDescs = DestroyObstacleDescs;
}

void SetLoadingHooks() {
    LoadingHooks& hooks = LoadingHookTable;
    hooks.frameTimeMs = &FrameTimeMs;
    hooks.setFullScreen = SetFullScreen;
    hooks.useCustomCursor = UseCustomCursor;
    hooks.setWindowTitle = SetWindowTitle;
}

}  // namespace

int main() {
    SetWarningBoxHandler(ShowPlatformWarningBox);
    SetGameHooks();
    SetLoadingHooks();
    int status = RunGame();
    // Each facade owns its provider; none exists on the desktop, but a platform layer may add one.
    DeleteServiceProviders();
    GameAdHostObject->DeleteProviders();
    return status;
}
