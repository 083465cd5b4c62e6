// Under a private X server: the first level of the packed data played up to Play through the game
// scene, then one frame drawn by the scene as the frame loop draws it. The frame goes to
// build/game_scene.png for a person to look at; the test checks that the field and panels lit it.

#include <SDL.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <string>
#include <vector>

#include "engine/core/DescFile.h"
#include "engine/core/FileSystem.h"
#include "engine/core/StringTable.h"
#include "engine/core/StringUtils.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/RendererOpenGL.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/TextureManager.h"
#include "engine/graphics/TileSize.h"
#include "engine/platform/Frame.h"
#include "engine/ui/GUIElementList.h"
#include "game/match/ChipSprites.h"
#include "game/match/Field.h"
#include "game/match/GameEffects.h"
#include "game/match/GameScene.h"
#include "game/match/GameSceneHooks.h"
#include "game/match/GameTextures.h"
#include "game/match/GameplayParams.h"
#include "game/match/Level.h"
#include "game/match/Obstacle.h"
#include "tests/support/GLTestContext.h"
#include "tests/support/TempDir.h"
#include "tests/support/Xvfb.h"

namespace {

constexpr int Width = 1024;
constexpr int Height = 768;

bool DataExists() {
    struct stat info {};
    return stat((BuildDir() + "/data/level0101.lvl").c_str(), &info) == 0;
}

std::vector<std::string> ListFile(const std::string& name, const std::string& key) {
    std::string text;
    FileSystemInstance.ReadText(name, text, true);
    ReplaceLineBreaksWithSpaces(text);
    std::vector<std::string> values;
    DescFile(text).GetStringList(key, values);
    return values;
}

// The loading steps the game scene relies on, in their order.
void LoadGameData() {
    PreloadImageNames();
    ChooseTileSize();
    LoadAtlases(GetTileSizeSuffix(), GetLargeTileSuffix());
    for (const char* name : {"strings.txt", "tutorial.txt"}) LoadStrings(name);
    LoadFonts(ListFile("fonts.desc", "Fonts"));
    GameplayParams::Load("gameplay.desc");
    BindTextures(ListFile("textures.preload", "PreloadedTextures"));
    for (const std::string& file : ListFile("sprites.preload", "PreloadedSprites")) LoadSprites(file);
    ResolveSpriteTextures(GetTileSizeSuffix());
    LoadObstacleDescs("obstacles.desc");
    GameTextures::LoadCommon();
    GameTextures::LoadPackStyle(1);
}

int Gold(int) {
    return 500;
}

int LitPixels(const std::vector<uint8_t>& rgba) {
    int lit = 0;
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) lit += rgba[i] + rgba[i + 1] + rgba[i + 2] > 60;
    return lit;
}

TEST(GameSceneScreenshot, TheFirstLevelDrawsItsFieldAndPanels) {
    if (!DataExists()) GTEST_SKIP() << "no packed data in " << BuildDir() << "/data";
    SharedXvfb server;
    ASSERT_TRUE(server.Ok());
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    WindowRenderer renderer{Width, Height, "game"};
    ActiveRenderer = &renderer;
    // Everything the scene loaded goes with the test, whatever assertion ends it: the field's
    // textures would otherwise point at freed textures in the tests after it.
    struct Cleanup {
        ~Cleanup() {
            if (CurrentScene == &GameSceneInstance) GameSceneInstance.Release(false);
            delete CurrentField;
            CurrentField = nullptr;
            CurrentScene = nullptr;
            PendingScene = nullptr;
            GUIElementList::DeleteAll();
            GameSceneHookTable = GameSceneHooks();
            ChipSprites::Unload();
            GameTextures::UnloadPackStyle();
            GameTextures::Free();
            FreeSprites();
            DestroyFonts();
            DestroyAtlases();
            DestroyTextures();
            ActiveRenderer = nullptr;
            ResetGraphicsStartValues();
        }
    } cleanup;
    ResetGraphicsStartValues();
    ASSERT_TRUE(InitGraphics());
    UpdateScreenSize();
    TempDir save;
    FileSystemInstance.Init(BuildDir() + "/data", save.Path());
    LoadGameData();
    ASSERT_TRUE(LoadLevel("level0101.lvl"));
    GameSceneHookTable = GameSceneHooks();
    GameSceneHookTable.getMoney = Gold;
    CurrentScene = nullptr;
    PendingScene = nullptr;
    GameSceneInstance.SwitchTo();
    ASSERT_NE(CurrentField, nullptr);
    FrameTimeMs = 16.0f;
    for (int frame = 0; frame < 1000 && CurrentField->State != FieldState::Play &&
                        CurrentField->State != FieldState::TutorialStep;
         ++frame) {
        GameSceneInstance.Update();
        GUIElementList::Update();
    }
    EXPECT_TRUE(CurrentField->State == FieldState::Play || CurrentField->State == FieldState::TutorialStep);
    // The tutorial panel slides in over the first 300 ms of its step.
    for (int frame = 0; frame < 40; ++frame) {
        GameSceneInstance.Update();
        GUIElementList::Update();
    }

    renderer.StartFrame(ColorF(0.0f, 0.0f, 0.0f, 1.0f));
    GameSceneInstance.Draw();
    GUIElementList::DrawCovered();
    GameSceneInstance.DrawOverlay();
    GUIElementList::DrawUncovered();
    std::vector<uint8_t> screen;
    renderer.ReadScreenPixels(0, 0, Width, Height, screen);
    ASSERT_EQ(screen.size(), size_t(Width) * Height * 4);
    EXPECT_TRUE(WritePng(BuildDir() + "/game_scene.png", Width, Height, screen));
    // The field covers 8 x 8 tiles; the panels and the field together light a good part of the screen.
    EXPECT_GT(LitPixels(screen), int(64 * TileSize * TileSize * 0.5f));
}

}  // namespace
