#include "game/FrameHooks.h"

#include "engine/platform/Frame.h"
#include "engine/ui/GameHooks.h"
#include "game/field/Field.h"
#include "game/field/Obstacle.h"
#include "game/level/GameEffects.h"
#include "game/progress/Analytics.h"
#include "game/progress/LoadingSteps.h"
#include "game/progress/Settings.h"
#include "game/progress/Statistics.h"
#include "game/progress/TitleScreen.h"
#include "game/social/GameAdHost.h"

namespace {

void DeleteCurrentField() {
    delete CurrentField;
    CurrentField = nullptr;
}

}  // namespace

// Each entry has a slot of its own and no installer reads another's, so this order is the
// reader's, not a constraint; it is the order engine/platform/Frame.cpp calls them.
void InstallFrameHooks() {
    GameHooks& hooks = GameHookTable;

    // StartGame, once: loading step 0 (its later steps run in the title screen's update), the
    // title screen made current, then the analytics start event.
    hooks.runFirstLoadStep = LoadStep;
    hooks.titleScreen = &TitleScreenInstance;
    // Decoded while the window and its drawing context are made.
    hooks.firstPicture = FirstSplashFile;
    hooks.startAnalytics = [] { Analytics::EventText(0, "", ""); };

    // UpdateFrame, after the pending switch, the scene's own Update and the GUI elements: the
    // game's effect host, then the bonus flights.
    hooks.updateEffects = [] { UpdateGameEffects(FrameTimeMs); };
    // After the store service: the energy given back by the clock, the friends' boosters.
    hooks.checkEnergyRefill = CheckEnergyRefill;
    hooks.updateBoosterFromFriendsTimers = UpdateBoosterFromFriendsTimers;
    // After the sounds: the session statistics' send countdown, the total play time, then every
    // advertising provider and the video and interstitial timers.
    hooks.updateSessionSendCountdown = [](float frameTimeMs) { StatisticsInstance.Tick(frameTimeMs); };
    hooks.addTotalGameTime = AddTotalGameTime;
    hooks.updateAds = [](float frameTimeMs) { GameAdHostInstance.Update(frameTimeMs); };

    // RenderFrame, after the scene's Draw and the covered elements (layers 0 to 2), and after its
    // overlay and the other elements (layer 3): the game's effect layers.
    hooks.drawEffectLayer = [](int layer) { GameFX.DrawLayer(layer); };

    // ShutdownGame: the level's field before the particles and services go, the obstacle kinds
    // after the fonts.
    hooks.deleteField = DeleteCurrentField;
    hooks.destroyObstacleDescs = DestroyObstacleDescs;
}
