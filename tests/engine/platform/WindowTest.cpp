/*
 * Opens real SDL windows on an X server of its own and compares what the server, SDL and OpenGL
 * report with what the window says of itself. The tests cover size and fullscreen under differing
 * window managers, the relayout that follows a size change, cursors, the icon and the drawing
 * context. One server is shared by the whole suite, and every test is skipped when it did not
 * start. Tests that set program globals such as MainWindow, CurrentScene or DataFolder put them
 * back at their end, since these would otherwise point at locals that are gone.
 */
#include "engine/platform/Window.h"

#include <GL/gl.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include <memory>
#include <vector>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "engine/core/FileSystem.h"
#include "engine/core/TileSize.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Renderer.h"
#include "engine/platform/MessageLoop.h"
#include "engine/platform/RendererGLDesktop.h"
#include "engine/platform/WindowGeometry.h"
#include "engine/platform/WindowProc.h"
#include "engine/ui/BaseScene.h"
#include "engine/ui/GameHooks.h"
#include "tests/support/FakeWindowManager.h"
#include "tests/support/TempDir.h"
#include "tests/support/Xvfb.h"

namespace {

// The program's X server for the window tests: 1280 x 1024, so the window is 1024 x 768.
class WindowTest : public ::testing::Test {
protected:
    // The server is started once for all the tests of the suite, so anything left on it by one
    // test is seen by the next.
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
    // The client size is already the final one while the window is still hidden. Show makes it
    // visible without changing that size.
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

// The size on the X server, not the window's record of it.
void ExpectServerSize(const Window& window, int width, int height, const char* what) {
    int w = 0, h = 0;
    // A failed ASSERT leaves only this helper, and the calling test goes on. The window's own
    // record is compared with the measured size, so a record that merely repeats the request
    // fails.
    ASSERT_TRUE(ServerWindowSize(window.GetHandle(), w, h)) << what;
    EXPECT_EQ(w, width) << what;
    EXPECT_EQ(h, height) << what;
    EXPECT_EQ(window.GetClientWidth(), uint32_t(w)) << what;
    EXPECT_EQ(window.GetClientHeight(), uint32_t(h)) << what;
}

TEST_F(WindowTest, FullscreenTakesTheBestModeAndKnowsItsSizeAtOnce) {
    // Declared before the window, so the manager is still running when the window is destroyed.
    FakeWindowManager manager(FakeWindowManager::Answer::Obey);
    ASSERT_TRUE(manager.Ok());
    Window window;
    ASSERT_TRUE(window.Create());
    window.Show();
    window.SetFullscreen(true);
    EXPECT_TRUE(window.IsFullscreen());
    // No event is pumped between the request and this check, so SetFullscreen must itself return
    // with the size settled.
    ExpectServerSize(window, 1280, 1024, "fullscreen");
    window.SetFullscreen(false);
    EXPECT_FALSE(window.IsFullscreen());
    ExpectServerSize(window, 1024, 768, "windowed");
    // Back from fullscreen the window is centred on the screen: (1280 - 1024) / 2 = 128 across and
    // (1024 - 768) / 2 = 128 down.
    EXPECT_EQ(window.windowedLeft, 128);
    EXPECT_EQ(window.windowedTop, 128);
}

// Fullscreen counts only where the window got the screen; elsewhere it stays a window of the
// windowed size, and the client size is always the one measured.
TEST_F(WindowTest, FullscreenIsMeasuredAndFallsBackToTheWindow) {
    enum class Manager { None, Obeys, ObeysLate, Refuses };
    const struct {
        const char* what;
        Manager manager;
        bool takes;
    } cases[] = {
        {"no window manager", Manager::None, false},
        {"a manager that obeys", Manager::Obeys, true},
        {"a manager that takes its time", Manager::ObeysLate, true},
        {"a manager that refuses", Manager::Refuses, false},
    };
    for (const auto& c : cases) {
        // Stays null for the bare server. The manager lasts for one case only, so the next case
        // starts without it.
        std::unique_ptr<FakeWindowManager> manager;
        if (c.manager != Manager::None) {
            manager = std::make_unique<FakeWindowManager>(c.manager == Manager::Refuses
                                                              ? FakeWindowManager::Answer::Refuse
                                                              : FakeWindowManager::Answer::Obey,
                                                          c.manager == Manager::ObeysLate ? 300 : 0);
            ASSERT_TRUE(manager->Ok()) << c.what;
        }
        Window window;
        ASSERT_TRUE(window.Create()) << c.what;
        window.Show();
        window.SetFullscreen(true);
        EXPECT_EQ(window.IsFullscreen(), c.takes) << c.what;
        ExpectServerSize(window, c.takes ? 1280 : 1024, c.takes ? 1024 : 768, c.what);
        // Leaving fullscreen is also asked for where it was never granted, and there it must
        // change nothing.
        window.SetFullscreen(false);
        EXPECT_FALSE(window.IsFullscreen()) << c.what;
        ExpectServerSize(window, 1024, 768, c.what);
    }
}

// A 2 x 2 opaque cursor file with its hot spot at (1, 1).
std::string TinyCursor() {
    // Built by hand as a 6-byte directory, one 16-byte entry and then the image. All numbers are
    // little-endian, so put32 writes its low half first.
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
    // The size of the image data: a 40-byte header, 2 x 2 pixels of 4 bytes = 16, and a mask of
    // two rows padded to 4 bytes each = 8. The offset that follows is 6 + 16 = 22.
    put32(40 + 16 + 8);
    put32(22);
    put32(40);
    put32(2);
    // The header counts the colour rows and the mask rows together, so a picture 2 high is entered
    // as 4.
    put32(4);
    put16(1);
    put16(32);
    // Six zero words fill the rest of the header: 16 bytes are written so far, and 16 + 24 = 40.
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
    // Compared with the field as it is now, so the test holds whether or not the new size made a
    // new cursor object.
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
    // Puts the arrow in use first, so that the failed load has a known cursor to leave in place.
    // Nothing was written to the folder, so there is no file to find.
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
    FakeWindowManager manager(FakeWindowManager::Answer::Obey);
    ASSERT_TRUE(manager.Ok());
    Window window;
    ASSERT_TRUE(window.Create());
    window.Show();
    // Both pointers refer to a local window and must be set before the renderer is created. The
    // end of the test undoes this in reverse, destroying the renderer while its window still
    // exists.
    MainWindow = RendererWindow = &window;
    SetRendererFactory(MakeDesktopRenderer);
    CreateRenderer();
    RelayoutRecorder scene;
    CurrentScene = &scene;
    SetFullScreen(true);
    EXPECT_EQ(ScreenWidth, 1280.0f);
    EXPECT_EQ(ScreenHeight, 1024.0f);
    EXPECT_EQ(scene.relayouts, 1);
    // TileSize is read after the switch, so the expected cursor size belongs to the layout now in
    // force.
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

// Fullscreen under a bare X server: the game lays out for the window it really has.
TEST_F(WindowTest, SetFullScreenWhereItDoesNotTakeLaysOutForTheWindow) {
    Window window;
    ASSERT_TRUE(window.Create());
    window.Show();
    MainWindow = RendererWindow = &window;
    SetRendererFactory(MakeDesktopRenderer);
    CreateRenderer();
    RelayoutRecorder scene;
    CurrentScene = &scene;
    // No window manager is running to grant the request. The layout must then use the measured
    // 1024 x 768 and not the 1280 x 1024 of the screen.
    SetFullScreen(true);
    EXPECT_FALSE(window.IsFullscreen());
    EXPECT_EQ(ScreenWidth, 1024.0f);
    EXPECT_EQ(ScreenHeight, 768.0f);
    ExpectServerSize(window, 1024, 768, "after the request");
    CurrentScene = nullptr;
    DestroyRenderer();
    SetRendererFactory(nullptr);
    MainWindow = RendererWindow = nullptr;
}

// A window manager may change the size at any time: every real change is laid out for, once
// its event comes through the loop.
TEST_F(WindowTest, ARealSizeChangeIsLaidOutForWhenItsEventArrives) {
    Window window;
    ASSERT_TRUE(window.Create());
    window.Show();
    MainWindow = RendererWindow = &window;
    SetRendererFactory(MakeDesktopRenderer);
    CreateRenderer();
    RelayoutRecorder scene;
    CurrentScene = &scene;
    // Brings the screen size in line with the window first, so that the count taken next is a
    // baseline and only the resize below can add to it.
    ApplyScreenSize();
    const int before = scene.relayouts;
    ASSERT_TRUE(ResizeOnServer(window.GetHandle(), 800, 600));
    const Uint32 start = SDL_GetTicks();
    // The event arrives in its own time, so the loop polls for up to 20 seconds and sleeps 5 ms
    // when the queue is empty. On a timeout it simply ends, and the checks below fail.
    while (ScreenWidth != 800.0f && SDL_GetTicks() - start < 20000) {
        if (!PumpOneEvent()) SDL_Delay(5);
    }
    EXPECT_EQ(ScreenWidth, 800.0f);
    EXPECT_EQ(ScreenHeight, 600.0f);
    EXPECT_EQ(window.GetClientWidth(), 800u);
    EXPECT_EQ(scene.relayouts, before + 1);
    EXPECT_EQ(window.customCursorSize, CursorSizeForTile(TileSize));
    // The same size again changes nothing.
    while (PumpOneEvent()) {
    }
    // With the queue drained, a resize message is sent by hand although the size is still 800 x
    // 600. The count must not move.
    WindowProc(Message{MessageType::Resize});
    EXPECT_EQ(scene.relayouts, before + 1);
    CurrentScene = nullptr;
    DestroyRenderer();
    SetRendererFactory(nullptr);
    MainWindow = RendererWindow = nullptr;
}

// What the drawing context of a window from Create is: the depth buffer asked for, no deeper,
// in a context where the fixed-function calls work. Also when the visual asked for is refused.
TEST_F(WindowTest, TheDrawingContextHasTheSmallDepthBufferAndTheFixedFunctions) {
    const struct {
        const char* what;
        const char* forcedVisual;  // the variable SDL reads, or none
        int depthBits;             // 0: whatever SDL's own choice gives
    } cases[] = {
        {"chosen visual", nullptr, 16},
        {"a visual the server does not have", "0x1", 0},
    };
    for (const auto& c : cases) {
        if (c.forcedVisual) setenv("SDL_VIDEO_X11_WINDOW_VISUALID", c.forcedVisual, 1);
        Window window;
        const bool created = window.Create();
        // The variable is removed before the result is checked, because a failing ASSERT returns
        // at once and would leave it set for later tests.
        unsetenv("SDL_VIDEO_X11_WINDOW_VISUALID");
        ASSERT_TRUE(created) << c.what;
        MainWindow = RendererWindow = &window;
        SetRendererFactory(MakeDesktopRenderer);
        ASSERT_TRUE(CreateRenderer()->Init()) << c.what;
        ASSERT_NE(SDL_GL_GetCurrentContext(), nullptr) << c.what;
        GLint depth = 0;
        glGetIntegerv(GL_DEPTH_BITS, &depth);
        // Where SDL chooses by itself the exact depth is not fixed, and only the lower bound of 16
        // below applies.
        if (c.depthBits) {
            EXPECT_EQ(depth, c.depthBits) << c.what;
        }
        EXPECT_GE(depth, 16) << c.what;
        const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        ASSERT_NE(version, nullptr) << c.what;
        // A core profile has no fixed-function calls and answers the old GL_EXTENSIONS query with
        // null, so these two checks tell such a context apart.
        EXPECT_EQ(std::strstr(version, "Core"), nullptr) << version;
        EXPECT_NE(glGetString(GL_EXTENSIONS), nullptr) << c.what;
        // Empties the error queue, so that the check after glEnd reports only the calls made in
        // between.
        while (glGetError() != GL_NO_ERROR) {
        }
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glBegin(GL_TRIANGLES);
        glColor4ub(255, 0, 0, 255);
        glVertex2f(0, 0);
        glVertex2f(1, 0);
        glVertex2f(0, 1);
        glEnd();
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << c.what;
        DestroyRenderer();
        SetRendererFactory(nullptr);
        MainWindow = RendererWindow = nullptr;
    }
}

// A frame of what the game draws most, into the current context: a stretched, filtered picture
// blended over the clear colour, and a half-transparent shape over it, read back whole.
std::vector<uint8_t> DrawSampleFrame() {
    // The projection maps one unit to one pixel with y running down, so the vertex coordinates
    // below are pixel positions in a 64 x 64 frame. Matrices and clear colour are left changed,
    // which is harmless because both callers delete the context afterwards.
    constexpr int side = 64;
    glViewport(0, 0, side, side);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, side, side, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0.1f, 0.2f, 0.3f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    std::vector<uint8_t> pattern(8 * 8 * 4);
    // Gives neighbouring bytes and pixels different values, so a change in filtering shows up.
    // Byte 5, for example, is (485 + 1 * 31) & 0xff = 516 & 0xff = 4.
    for (size_t i = 0; i < pattern.size(); ++i) pattern[i] = uint8_t((i * 97 + i / 4 * 31) & 0xff);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 8, 8, 0, GL_RGBA, GL_UNSIGNED_BYTE, pattern.data());
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(1.0f, 1.0f, 1.0f, 0.75f);
    // The 8 x 8 texture is stretched to 47 x 36 pixels, which is no whole multiple, so most pixels
    // are a blend of several texels.
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(3, 5);
    glTexCoord2f(1, 0);
    glVertex2f(50, 5);
    glTexCoord2f(1, 1);
    glVertex2f(50, 41);
    glTexCoord2f(0, 1);
    glVertex2f(3, 41);
    glEnd();
    glDisable(GL_TEXTURE_2D);
    glColor4f(0.2f, 0.4f, 0.6f, 0.5f);
    glBegin(GL_TRIANGLES);
    // Corners off the pixel grid make the result depend on how edges are rasterised.
    glVertex2f(10.3f, 60.0f);
    glVertex2f(33.7f, 12.2f);
    glVertex2f(61.0f, 47.5f);
    glEnd();
    glDisable(GL_BLEND);
    std::vector<uint8_t> pixels(size_t(side) * side * 4);
    glReadPixels(0, 0, side, side, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glDeleteTextures(1, &texture);
    return pixels;
}

// The window's own visual draws every pixel as SDL's choice of visual would.
TEST_F(WindowTest, TheSmallDepthVisualDrawsThePixelsOfSdlsOwnChoice) {
    std::vector<uint8_t> frames[2];
    GLint depths[2] = {};
    {
        SDL_SetHintWithPriority(SDL_HINT_VIDEO_X11_WINDOW_VISUALID, "", SDL_HINT_OVERRIDE);
        // SDL picks the visual when the window is created, so the attributes have to be set before
        // that.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
        SDL_Window* window = SDL_CreateWindow("", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        // The hint was set at override priority, so it is reset once this window exists. Otherwise
        // it would also govern the window created in the second block.
        SDL_ResetHint(SDL_HINT_VIDEO_X11_WINDOW_VISUALID);
        ASSERT_NE(window, nullptr);
        SDL_GLContext context = SDL_GL_CreateContext(window);
        ASSERT_NE(context, nullptr);
        glGetIntegerv(GL_DEPTH_BITS, &depths[0]);
        frames[0] = DrawSampleFrame();
        SDL_GL_DeleteContext(context);
        SDL_DestroyWindow(window);
    }
    {
        Window window;
        ASSERT_TRUE(window.Create());
        SDL_GLContext context = SDL_GL_CreateContext(window.GetHandle());
        ASSERT_NE(context, nullptr);
        glGetIntegerv(GL_DEPTH_BITS, &depths[1]);
        frames[1] = DrawSampleFrame();
        // The context goes before the window it was made for, which is destroyed at the end of
        // this block.
        SDL_GL_DeleteContext(context);
    }
    // Only the window's own depth is pinned. SDL's choice may be deeper, and the failure message
    // below prints both.
    EXPECT_EQ(depths[1], 16);
    ASSERT_EQ(frames[0].size(), frames[1].size());
    size_t differing = 0;
    // Each differing byte adds 1, so a failure tells how far the frames are apart. The size check
    // above keeps the index within both.
    for (size_t i = 0; i < frames[0].size(); ++i) differing += frames[0][i] != frames[1][i];
    EXPECT_EQ(differing, 0u) << "depth bits " << depths[0] << " and " << depths[1];
}

// An RGBA PNG of the given size, every pixel opaque.
std::string OpaquePng(int side) {
    std::vector<uint8_t> rgba(size_t(side) * side * 4, 0xC0);
    std::string out;
    // The encoder hands over its output through a plain function pointer, so the lambda captures
    // nothing and reaches the string through the context argument.
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            static_cast<std::string*>(context)->append(static_cast<const char*>(data), size_t(size));
        },
        &out, side, side, 4, rgba.data(), side * 4);
    return out;
}

// The window carries the program's icon from the data folder, as a window manager reads it.
TEST_F(WindowTest, TheIconFromTheDataFolderIsTheWindowsIcon) {
    const struct {
        const char* what;
        std::string file;  // empty: none
        int side;          // 0: no icon expected
    } cases[] = {
        {"icon", OpaquePng(24), 24},
        {"no icon file", "", 0},
        {"not an image", "not a picture", 0},
    };
    for (const auto& c : cases) {
        // A fresh folder for each case, so the icon of the first case cannot be found by the next
        // two.
        TempDir dir;
        if (!c.file.empty()) dir.Write("data/icon.png", c.file);
        std::string oldData = DataFolder;
        DataFolder = dir.File("data");
        Window window;
        ASSERT_TRUE(window.Create()) << c.what;
        window.SetIcon();
        window.Show();
        int w = 0, h = 0;
        // The answer is read back from the server. A missing file and one that cannot be decoded
        // both leave the window without an icon, and neither keeps it from opening.
        EXPECT_EQ(ServerWindowIconSize(window.GetHandle(), w, h), c.side != 0) << c.what;
        if (c.side) {
            EXPECT_EQ(w, c.side) << c.what;
            EXPECT_EQ(h, c.side) << c.what;
        }
        DataFolder = oldData;
    }
}

// A new cursor size shows the custom cursor only while the option asks for it.
TEST_F(WindowTest, TheCursorFollowsTheOptionAtEverySize) {
    TempDir dir;
    dir.Write("data/cursor.cur", TinyCursor());
    std::string oldData = DataFolder;
    DataFolder = dir.File("data");
    const struct {
        const char* what;
        bool hooked;  // the game's option is known to the window
        bool option;
        bool custom;
    } cases[] = {
        {"option off", true, false, false},
        {"option on", true, true, true},
        {"switched off, not hooked", false, false, false},
        {"switched on, not hooked", false, true, true},
    };
    for (const auto& c : cases) {
        bool option = c.option;
        // The window is declared after the option, so it is destroyed while this pointer is still
        // valid. With no hook, the last UseCustomCursor call decides.
        GameHookTable.customCursorOption = c.hooked ? &option : nullptr;
        Window window;
        ASSERT_TRUE(window.Create()) << c.what;
        window.UseCustomCursor(c.option);
        // The sizes go up and then down again, so a cursor that sneaks back on any change is
        // caught.
        for (int size : {64, 96, 32}) {
            window.SetCursorSize(size);
            EXPECT_EQ(SDL_GetCursor(), c.custom ? window.customCursor : window.arrowCursor)
                << c.what << " " << size;
        }
    }
    GameHookTable.customCursorOption = nullptr;
    DataFolder = oldData;
}

}  // namespace
