#include "game/GameStartup.h"

#include <gtest/gtest.h>

#include "engine/graphics/NullRenderer.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/TextureManager.h"
#include "engine/ui/GUIControl.h"
#include "engine/ui/GameHooks.h"
#include "game/field/Obstacle.h"
#include "game/level/GameTextures.h"
#include "game/progress/LoadingSteps.h"
#include "game/progress/Settings.h"
#include "game/progress/TitleScreen.h"

namespace {

// The game's hooks make a scene's release free the first background too, not only the
// textures of its layout.
TEST(GameStartupTest, SceneReleaseFreesTheFirstBackground) {
    NullRenderer renderer;
    ActiveRenderer = &renderer;
    InstallGameHooks();
    std::vector<Texture*> backgrounds;
    for (const char* name : {"back0.jpg", "back1.jpg"}) {
        Texture* texture = GetOrCreateTexture(name);
        texture->rendererId =
            renderer.CreateTexture(4, 4, nullptr, PixelFormat::RGBA, TextureWrap::Clamp, false);
        backgrounds.push_back(texture);
    }
    GameTextures::Backgrounds = backgrounds;
    SceneLayout layout;
    layout.UnloadTextures();
    EXPECT_EQ(backgrounds[0]->rendererId, -1);
    EXPECT_NE(backgrounds[1]->rendererId, -1);
    // Before the backgrounds are known there is nothing to free.
    GameTextures::Backgrounds.clear();
    renderer.ClearCalls();
    layout.UnloadTextures();
    EXPECT_EQ(renderer.CountCalls("DeleteTexture"), 0);
    DestroyTextures();
    ActiveRenderer = nullptr;
}

// Every entry of the engine's table that a frame runs is filled at start-up, each by its part.
TEST(GameStartupTest, EveryFrameHookIsInstalled) {
    GameHookTable = GameHooks();
    InstallGameHooks();
    const GameHooks& hooks = GameHookTable;
    EXPECT_EQ(hooks.runFirstLoadStep, &LoadStep);
    EXPECT_EQ(hooks.titleScreen, &TitleScreenInstance);
    EXPECT_NE(hooks.startAnalytics, nullptr);
    EXPECT_NE(hooks.updateEffects, nullptr);
    EXPECT_EQ(hooks.checkEnergyRefill, &CheckEnergyRefill);
    EXPECT_EQ(hooks.updateBoosterFromFriendsTimers, &UpdateBoosterFromFriendsTimers);
    EXPECT_NE(hooks.updateSessionSendCountdown, nullptr);
    EXPECT_EQ(hooks.addTotalGameTime, &AddTotalGameTime);
    EXPECT_NE(hooks.updateAds, nullptr);
    EXPECT_NE(hooks.drawEffectLayer, nullptr);
    EXPECT_NE(hooks.deleteField, nullptr);
    EXPECT_EQ(hooks.destroyObstacleDescs, &DestroyObstacleDescs);
}

}  // namespace
