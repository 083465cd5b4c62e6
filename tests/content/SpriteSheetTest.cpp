// Under a private X server: every chip set, bonus variant, tile frame and obstacle sprite of the packed
// data drawn side by side through the game's renderer, each checked for visible pixels. The frame is
// also written to build/content_sprites.png for a person to look at.

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/DescFile.h"
#include "engine/core/FileSystem.h"
#include "engine/core/StringUtils.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/RendererOpenGL.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/TextureManager.h"
#include "tests/support/GLTestContext.h"
#include "tests/support/TempDir.h"
#include "tests/support/Xvfb.h"

namespace {

constexpr int Width = 1024;
constexpr int Height = 768;
constexpr int Cell = 56;
constexpr int Tile = 48;

// The names the field draws: chip sets with their bonus variants, tile frames, obstacles by strength.
std::vector<std::string> SpritesToDraw() {
    std::vector<std::string> names;
    for (const char* set : {"1", "2", "3", "4", "5", "6", "7", "8", "9", "a"}) {
        names.push_back(std::string("chip") + set);
        for (int b = 0; b <= 9; ++b)
            names.push_back(std::string("chip") + set + "_bonus" + std::to_string(b));
    }
    names.push_back("chipb");
    for (const char* obstacle : {"static_a1", "static_a2", "static_a3", "lock_a1", "lock_a2", "dynamic0_a",
                                 "dynamic1_a", "dynamic3_a", "bonus9", "tutorial_cursor", "tutorial_arrow"})
        names.push_back(obstacle);
    return names;
}

class SpriteSheetTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        server = new SharedXvfb();
        sdlUp = server->Ok() && SDL_Init(SDL_INIT_VIDEO) == 0;
    }
    static void TearDownTestSuite() {
        delete server;  // no SDL_Quit: unloading the GL driver escapes the leak suppressions
        server = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(sdlUp) << SDL_GetError();
        ActiveRenderer = &renderer;
        ResetGraphicsStartValues();
        ASSERT_TRUE(InitGraphics());
        FileSystemInstance.Init(BuildDir() + "/data", save.Path());
        PreloadImageNames();
        LoadAtlases("_44", "");
        std::string text;
        FileSystemInstance.ReadText("sprites.preload", text, true);
        ReplaceLineBreaksWithSpaces(text);
        std::vector<std::string> files;
        DescFile(text).GetStringList("PreloadedSprites", files);
        for (const std::string& file : files) LoadSprites(file);
        ResolveSpriteTextures("_44");
    }
    void TearDown() override {
        FreeSprites();
        DestroyAtlases();
        DestroyTextures();
        ActiveRenderer = nullptr;
        ResetGraphicsStartValues();
    }
    static SharedXvfb* server;
    static bool sdlUp;
    WindowRenderer renderer{Width, Height, "sprites"};
    TempDir save;
};

SharedXvfb* SpriteSheetTest::server = nullptr;
bool SpriteSheetTest::sdlUp = false;

// Pixels of a cell that differ from the grey background.
int ChangedPixels(const std::vector<uint8_t>& cell) {
    int changed = 0;
    for (size_t i = 0; i + 3 < cell.size(); i += 4) {
        int d = std::abs(cell[i] - 128) + std::abs(cell[i + 1] - 128) + std::abs(cell[i + 2] - 128);
        changed += d > 24;
    }
    return changed;
}

TEST_F(SpriteSheetTest, EverySpriteOfTheFieldPutsVisiblePixels) {
    renderer.StartFrame(ColorF(128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1));
    ChangeBlendMode(BlendMode::Alpha);
    std::vector<std::string> names = SpritesToDraw();
    for (const char* frame : {"chipf0.png", "chipf1.png", "chipf2.png", "chipf3.png", "chipfs.png"})
        names.push_back(frame);
    const int perRow = Width / Cell;
    for (size_t i = 0; i < names.size(); ++i) {
        PointF centre{float((i % perRow) * Cell + Cell / 2), float((i / perRow) * Cell + Cell / 2)};
        RectF uv{0, 0, 1, 1};
        Texture* texture = nullptr;
        if (Sprite* sprite = FindSprite(names[i])) {
            texture = sprite->texture;
            sprite->GetFrameUV(0, uv);
        } else {
            texture = FindTexture(names[i]);
        }
        ASSERT_NE(texture, nullptr) << names[i];
        SetTexture(texture);
        DrawSprite(centre, PointF{float(Tile), float(Tile)}, uv);
    }
    RestoreBlendMode();
    for (size_t i = 0; i < names.size(); ++i) {
        std::vector<uint8_t> cell;
        renderer.ReadScreenPixels(int(i % perRow) * Cell, int(i / perRow) * Cell, Cell, Cell, cell);
        // The faint tile frame and the sparkle ring are meant to be light; everything else is bold.
        int wanted = names[i] == "chipf0.png" || names[i].find("_bonus0") != std::string::npos ? 40 : 200;
        EXPECT_GT(ChangedPixels(cell), wanted) << names[i] << " draws nothing visible";
    }
    std::vector<uint8_t> screen;
    renderer.ReadScreenPixels(0, 0, Width, Height, screen);
    ASSERT_EQ(screen.size(), size_t(Width) * Height * 4);
    EXPECT_TRUE(WritePng(BuildDir() + "/content_sprites.png", Width, Height, screen));
}

}  // namespace
