// Under a private X server: the first level of the packed data played up to Play through the game
// scene, then one frame drawn by the scene as the frame loop draws it. The frame goes to
// build/game_scene.png for a person to look at; the test checks the chips on their cells, and the
// panels and two of their texts where the layout puts them.

#include <SDL.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/DescFile.h"
#include "engine/core/FileSystem.h"
#include "engine/core/StringTable.h"
#include "engine/core/StringUtils.h"
#include "engine/core/TileSize.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/RendererOpenGL.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/TextureManager.h"
#include "engine/platform/Frame.h"
#include "engine/ui/GUIElementList.h"
#include "game/field/Field.h"
#include "game/field/GameplayParams.h"
#include "game/field/Level.h"
#include "game/field/Obstacle.h"
#include "game/level/ChipSprites.h"
#include "game/level/GameEffects.h"
#include "game/level/GameScene.h"
#include "game/level/GameSceneHooks.h"
#include "game/level/GameTextures.h"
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
    ChooseTileSize(ScreenWidth, ScreenHeight);
    LoadAtlases(GetTileSizeSuffix(), GetLargeTileSuffix());
    for (const char* name : {"strings.txt", "tutorial.txt"}) LoadStrings(name);
    LoadFonts(ListFile("fonts.desc", "Fonts"));
    GameplayParams::Load("gameplay.desc");
    BindTextures(ListFile("textures.preload", "PreloadedTextures"));
    for (const std::string& file : ListFile("sprites.preload", "PreloadedSprites")) LoadSprites(file);
    ResolveSpriteTextures(GetTileSizeSuffix());
    SetObstacleSpriteLookup(FindSprite);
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

bool Inside(const RectF& rect, int x, int y) {
    return x >= std::min(rect.x1, rect.x2) && x < std::max(rect.x1, rect.x2) &&
           y >= std::min(rect.y1, rect.y2) && y < std::max(rect.y1, rect.y2);
}

// Pixels of the rectangle (clipped to the screen) for which the test holds, and the area looked at.
template <class Test>
std::pair<int, int> CountIn(const RectF& rect, Test test) {
    int hits = 0, area = 0;
    for (int y = std::max(0, int(std::min(rect.y1, rect.y2)));
         y < std::min(Height, int(std::max(rect.y1, rect.y2))); ++y)
        for (int x = std::max(0, int(std::min(rect.x1, rect.x2)));
             x < std::min(Width, int(std::max(rect.x1, rect.x2))); ++x) {
            ++area;
            hits += test(size_t(y) * Width + x) ? 1 : 0;
        }
    return {hits, area};
}

bool Differs(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, size_t pixel) {
    const size_t i = pixel * 4;
    return std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2]) > 24;
}

// Text is drawn white; nothing else on the level screen is that bright in all three channels.
bool White(const std::vector<uint8_t>& rgba, size_t pixel) {
    const size_t i = pixel * 4;
    return rgba[i] > 200 && rgba[i + 1] > 200 && rgba[i + 2] > 200;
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

    // The background alone, the field over it, then the whole frame.
    renderer.StartFrame(ColorF(0.0f, 0.0f, 0.0f, 1.0f));
    SetTexture(GameTextures::FieldBackground());
    DrawBackground(PointF(Width * 0.5f, Height * 0.5f));
    std::vector<uint8_t> bare;
    renderer.ReadScreenPixels(0, 0, Width, Height, bare);
    renderer.StartFrame(ColorF(0.0f, 0.0f, 0.0f, 1.0f));
    GameSceneInstance.Draw();
    std::vector<uint8_t> fieldOnly;
    renderer.ReadScreenPixels(0, 0, Width, Height, fieldOnly);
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
    ASSERT_EQ(bare.size(), screen.size());
    ASSERT_EQ(fieldOnly.size(), screen.size());

    // Every chip stands on its cell: each cell with a chip differs from the bare background.
    const Field& field = *CurrentField;
    const float tile = TileSize;
    const RectF board(field.Origin.x, field.Origin.y, field.Origin.x + 8 * tile, field.Origin.y + 8 * tile);
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) {
            if (!field.Cells[r][c].IsChip()) continue;
            const RectF cell(board.x1 + c * tile + 2, board.y1 + r * tile + 2, board.x1 + (c + 1) * tile - 2,
                             board.y1 + (r + 1) * tile - 2);
            auto [changed, area] = CountIn(cell, [&](size_t p) { return Differs(bare, fieldOnly, p); });
            EXPECT_GT(changed, area / 4) << "no chip drawn at " << r << "," << c;
        }

    // The two panels of the heads-up display are drawn where the layout puts them, and outside them
    // and the field (with its frame, the tutorial over it) nothing is added to the field's frame.
    std::vector<RectF> drawnAreas = {RectF(board.x1 - tile * 0.25f, board.y1 - tile * 0.25f,
                                           board.x2 + tile * 0.25f, board.y2 + tile * 0.25f)};
    for (const char* name : {"mount_up", "mount_down"}) {
        GUIControl* panel = GameSceneInstance.FindControl(name);
        ASSERT_NE(panel, nullptr) << name;
        drawnAreas.push_back(panel->GetRect());
        auto [changed, area] =
            CountIn(panel->GetRect(), [&](size_t p) { return Differs(fieldOnly, screen, p); });
        EXPECT_GT(changed, area / 2) << name << " is not drawn where the layout puts it";
    }
    auto inDrawnArea = [&](size_t p) {
        for (const RectF& rect : drawnAreas)
            if (Inside(rect, int(p % Width), int(p / Width))) return true;
        return false;
    };
    auto [strays, screenArea] = CountIn(RectF(0, 0, Width, Height), [&](size_t p) {
        return !inDrawnArea(p) && Differs(fieldOnly, screen, p);
    });
    EXPECT_LT(strays, screenArea / 1000) << "drawn outside the panels and the field";

    // The moves and the target are written inside their places of the upper panel.
    for (const char* name : {"tp_mount", "rect_goal"}) {
        GUIControl* place = GameSceneInstance.FindControl(name);
        ASSERT_NE(place, nullptr) << name;
        EXPECT_GT(CountIn(place->GetRect(), [&](size_t p) { return White(screen, p); }).first, 40)
            << "no text in " << name;
    }
}

}  // namespace
