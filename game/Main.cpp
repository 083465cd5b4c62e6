#include "engine/platform/RunGame.h"
#include "engine/services/Services.h"
#include "game/GameStartup.h"

int main() {
    InstallGameHooks();
    int status = RunGame();
    // Each facade owns its provider; none exists on the desktop, but a platform layer may add one.
    DeleteServiceProviders();
    return status;
}
