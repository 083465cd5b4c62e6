#include "engine/platform/Window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/FileSystem.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/TileSize.h"
#include "engine/platform/RendererGLDesktop.h"
#include "engine/platform/WindowGeometry.h"
#include "engine/ui/BaseScene.h"
#include "tests/support/TempDir.h"
#include "tests/support/Xvfb.h"

namespace {

// The program's X server for the window tests: 1280 x 1024, so the window is 1024 x 768.
class WindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Server = new SharedXvfb; }
    static void TearDownTestSuite() {
        delete Server;
        Server = nullptr;
    }
    void SetUp() override {
        if (!Server->Ok()) GTEST_SKIP() << "no Xvfb";
    }
    static SharedXvfb* Server;
};

SharedXvfb* WindowTest::Server = nullptr;

TEST_F(WindowTest, OpensHiddenAt10x10WithTheClientSizeOfTheScreen) {
    Window window;
    ASSERT_TRUE(window.Create());
    Uint32 flags = SDL_GetWindowFlags(window.GetHandle());
    EXPECT_TRUE(flags & SDL_WINDOW_HIDDEN);
    EXPECT_FALSE(flags & SDL_WINDOW_RESIZABLE);
    EXPECT_TRUE(flags & SDL_WINDOW_OPENGL);
    EXPECT_EQ(window.GetClientWidth(), 1024u);
    EXPECT_EQ(window.GetClientHeight(), 768u);
    window.Show();
    int w = 0, h = 0;
    SDL_GetWindowSize(window.GetHandle(), &w, &h);
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(h, 768);
    int x = 0, y = 0;
    SDL_GetWindowPosition(window.GetHandle(), &x, &y);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 10);
    EXPECT_FALSE(SDL_GetWindowFlags(window.GetHandle()) & SDL_WINDOW_HIDDEN);
}

TEST_F(WindowTest, FullscreenTakesTheBestModeAndKnowsItsSizeAtOnce) {
    Window window;
    ASSERT_TRUE(window.Create());
    window.Show();
    window.SetFullscreen(true);
    EXPECT_TRUE(window.IsFullscreen());
    EXPECT_EQ(window.GetClientWidth(), 1280u);
    EXPECT_EQ(window.GetClientHeight(), 1024u);
    window.SetFullscreen(false);
    EXPECT_FALSE(window.IsFullscreen());
    EXPECT_EQ(window.GetClientWidth(), 1024u);
    EXPECT_EQ(window.GetClientHeight(), 768u);
    EXPECT_EQ(window.windowedLeft, 128);
    EXPECT_EQ(window.windowedTop, 128);
}

// A 2 x 2 opaque cursor file with its hot spot at (1, 1).
std::string TinyCursor() {
    std::string f;
    auto put16 = [&](unsigned v) {
        f += char(v & 0xFF);
        f += char((v >> 8) & 0xFF);
    };
    auto put32 = [&](uint32_t v) {
        put16(v & 0xFFFF);
        put16(v >> 16);
    };
    put16(0);
    put16(2);
    put16(1);
    f += char(2);
    f += char(2);
    f += char(0);
    f += char(0);
    put16(1);
    put16(1);
    put32(40 + 16 + 8);
    put32(22);
    put32(40);
    put32(2);
    put32(4);
    put16(1);
    put16(32);
    for (int i = 0; i < 6; ++i) put32(0);
    for (int i = 0; i < 4; ++i) put32(0xFF808080);
    for (int i = 0; i < 2; ++i) put32(0);
    return f;
}

TEST_F(WindowTest, CustomCursorFromTheDataFolderAndBackToTheArrow) {
    TempDir dir;
    dir.Write("data/cursor.cur", TinyCursor());
    std::string oldData = DataFolder;
    DataFolder = dir.File("data");
    Window window;
    ASSERT_TRUE(window.Create());
    window.UseCustomCursor(true);
    ASSERT_NE(window.customCursor, nullptr);
    EXPECT_EQ(SDL_GetCursor(), window.customCursor);
    window.SetCursorSize(64);
    EXPECT_EQ(window.customCursorSize, 64);
    EXPECT_EQ(SDL_GetCursor(), window.customCursor);
    window.UseCustomCursor(false);
    EXPECT_EQ(SDL_GetCursor(), window.arrowCursor);
    DataFolder = oldData;
}

TEST_F(WindowTest, MissingCursorFileKeepsTheCursorInUse) {
    TempDir dir;
    std::string oldData = DataFolder;
    DataFolder = dir.File("data");
    Window window;
    ASSERT_TRUE(window.Create());
    window.UseCustomCursor(false);
    window.UseCustomCursor(true);
    EXPECT_EQ(window.customCursor, nullptr);
    EXPECT_EQ(SDL_GetCursor(), window.arrowCursor);
    window.SetCursorSize(96);
    EXPECT_EQ(SDL_GetCursor(), window.arrowCursor);
    DataFolder = oldData;
}

class RelayoutRecorder : public BaseScene {
public:
    void Relayout() override { ++relayouts; }
    int relayouts = 0;
};

TEST_F(WindowTest, SetFullScreenRelaysOutForTheNewSizeAndPicksTheCursorSize) {
    Window window;
    ASSERT_TRUE(window.Create());
    window.Show();
    MainWindow = RendererWindow = &window;
    SetRendererFactory(MakeDesktopRenderer);
    CreateRenderer();
    RelayoutRecorder scene;
    CurrentScene = &scene;
    SetFullScreen(true);
    EXPECT_EQ(ScreenWidth, 1280.0f);
    EXPECT_EQ(ScreenHeight, 1024.0f);
    EXPECT_EQ(scene.relayouts, 1);
    EXPECT_EQ(window.customCursorSize, CursorSizeForTile(TileSize));
    SetFullScreen(false);
    EXPECT_EQ(ScreenWidth, 1024.0f);
    EXPECT_EQ(ScreenHeight, 768.0f);
    EXPECT_EQ(scene.relayouts, 2);
    EXPECT_EQ(window.customCursorSize, CursorSizeForTile(TileSize));
    CurrentScene = nullptr;
    DestroyRenderer();
    SetRendererFactory(nullptr);
    MainWindow = RendererWindow = nullptr;
}

}  // namespace
