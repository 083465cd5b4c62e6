#include "engine/platform/Window.h"

#include <SDL.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/FileSystem.h"
#include "engine/core/Log.h"
#include "engine/core/StringUtils.h"
#include "engine/core/TileSize.h"
#include "engine/graphics/ImageDecoder.h"
#include "engine/platform/CursorFile.h"
#include "engine/platform/NativeWindow.h"
#include "engine/platform/WindowGeometry.h"
#include "engine/ui/BaseScene.h"
#include "engine/ui/GameHooks.h"

Window* MainWindow = nullptr;
Window* RendererWindow = nullptr;

namespace {

std::string CursorPath() {
    return (DataFolder.empty() ? std::string("data") : DataFolder) + "/cursor.cur";
}

SDL_Cursor* LoadCursor(int size) {
    std::ifstream file(CursorPath(), std::ios::binary);
    if (!file) return nullptr;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    CursorPicture picture;
    if (!ReadCursorFile(bytes.data(), bytes.size(), size, picture)) {
        DebugLog("Window: cannot read %s\n", CursorPath().c_str());
        return nullptr;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        picture.rgba.data(), picture.width, picture.height, 32, picture.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return nullptr;
    SDL_Cursor* cursor = SDL_CreateColorCursor(surface, picture.hotX, picture.hotY);
    SDL_FreeSurface(surface);
    return cursor;
}

// The program's icon, made by the content build.
std::string IconPath() {
    return (DataFolder.empty() ? std::string("data") : DataFolder) + "/icon.png";
}

// The pixel format of the drawing surface; must be set before the window exists.
void RequestGLFormat() {
    // SDL's own choice takes the deepest depth buffer on offer, 32 bits on a software driver, where
    // 16 are asked. A visual chosen here holds to the 16; a context without a profile is then made
    // on that visual (a legacy context, which is a compatibility one), while the profile request
    // would take SDL's choice again.
    if (const unsigned long visual = SmallDepthGLVisual()) {
        SDL_SetHint(SDL_HINT_VIDEO_X11_WINDOW_VISUALID, std::to_string(visual).c_str());
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, 0);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
}

}  // namespace

bool Window::ScreenSize(int& width, int& height) const {
    if (IsHeadless()) {
        width = headlessWidth;
        height = headlessHeight;
        return true;
    }
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return false;
    width = mode.w;
    height = mode.h;
    return true;
}

Window::Window() = default;

Window::~Window() {
    if (customCursor) SDL_FreeCursor(customCursor);
    customCursor = nullptr;
    if (arrowCursor) SDL_FreeCursor(arrowCursor);
    arrowCursor = nullptr;
    if (handle) SDL_DestroyWindow(handle);
    handle = nullptr;
    // SDL's video stays up to process exit: unloading the GL driver would hide what it leaks
    // from the leak checker's suppressions.
}

bool Window::Create() {
    // A press and its release pair up even when the button comes up outside the window.
    SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        DebugLog("Window: Window Creation Error! %s\n", SDL_GetError());
        return false;
    }
    // Without a display SDL falls back to a driver that shows nothing: the game would run
    // unseen with no way to close it. Only an explicit SDL_VIDEODRIVER asks for that.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && !SDL_getenv("SDL_VIDEODRIVER") &&
        (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0)) {
        DebugLog("Window: no display to open the window on (set DISPLAY or WAYLAND_DISPLAY)\n");
        return false;
    }
    SDL_GL_LoadLibrary(nullptr);
    arrowCursor = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    ComputeWindowedRect();
    RequestGLFormat();
    handle = SDL_CreateWindow("", 10, 10, int(clientWidth), int(clientHeight),
                              SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    const char* visual = SDL_GetHint(SDL_HINT_VIDEO_X11_WINDOW_VISUALID);
    if (!handle && visual && *visual) {
        // The visual asked for was refused: SDL's own choice then, as without one.
        DebugLog("Window: visual %s refused, taking SDL's own choice\n", visual);
        SDL_SetHintWithPriority(SDL_HINT_VIDEO_X11_WINDOW_VISUALID, "", SDL_HINT_OVERRIDE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
        handle = SDL_CreateWindow("", 10, 10, int(clientWidth), int(clientHeight),
                                  SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        SDL_ResetHint(SDL_HINT_VIDEO_X11_WINDOW_VISUALID);
    }
    if (!handle) {
        DebugLog("Window: Window Creation Error! %s\n", SDL_GetError());
        return false;
    }
    // Typed characters arrive as text events (the cursor switch counts "q").
    SDL_StartTextInput();
    return true;
}

void Window::CreateHeadless(int screenWidth, int screenHeight) {
    headlessWidth = screenWidth > 0 ? screenWidth : 1;
    headlessHeight = screenHeight > 0 ? screenHeight : 1;
    ComputeWindowedRect();
}

void Window::Show() {
    if (handle) SDL_ShowWindow(handle);
}

void Window::SetIcon() {
    if (!handle) return;
    const std::string path = IconPath();
    std::ifstream file(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    int width = 0, height = 0;
    std::unique_ptr<uint8_t[]> pixels = DecodeParticleImage(bytes.data(), bytes.size(), width, height);
    if (!pixels) {
        DebugLog("Window: no icon, cannot read %s\n", path.c_str());
        return;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.get(), width, height, 32, width * 4,
                                                              SDL_PIXELFORMAT_RGBA32);
    if (!surface) return;
    SDL_SetWindowIcon(handle, surface);
    SDL_FreeSurface(surface);
}

void Window::SetTitle(const std::u16string& title) {
    if (handle) SDL_SetWindowTitle(handle, WideToUtf8(title).c_str());
}

void Window::ComputeWindowedRect() {
    int width = 1280;
    int height = 1024;
    if (!ScreenSize(width, height)) DebugLog("Window: no screen size, %s\n", SDL_GetError());
    WindowedRect rect = ::ComputeWindowedRect(width, height);
    windowedLeft = rect.left;
    windowedTop = rect.top;
    clientWidth = uint32_t(rect.clientWidth);
    clientHeight = uint32_t(rect.clientHeight);
}

bool Window::UpdateClientSize() {
    int width = 0, height = 0;
    if (!handle || !MeasureDrawableSize(handle, width, height)) return false;
    if (uint32_t(width) == clientWidth && uint32_t(height) == clientHeight) return false;
    clientWidth = uint32_t(width);
    clientHeight = uint32_t(height);
    return true;
}

bool Window::WaitForClientSize(int width, int height) {
    // A window manager answers in its own time; without one nobody answers at all.
    const Uint32 waitMs = WindowManagerRunning(handle) ? 1000 : 0;
    const Uint32 start = SDL_GetTicks();
    for (;;) {
        UpdateClientSize();
        if (clientWidth == uint32_t(width) && clientHeight == uint32_t(height)) return true;
        if (SDL_GetTicks() - start >= waitMs) return false;
        SDL_Delay(10);
    }
}

void Window::RestoreWindowed() {
    SDL_SetWindowFullscreen(handle, 0);
    ComputeWindowedRect();
    const int width = int(clientWidth), height = int(clientHeight);
    SDL_SetWindowSize(handle, width, height);
    SDL_SetWindowPosition(handle, windowedLeft, windowedTop);
    SDL_RestoreWindow(handle);
    WaitForClientSize(width, height);
}

void Window::SetFullscreen(bool on) {
    if (on == fullscreen || (!handle && !IsHeadless())) return;
    if (IsHeadless()) {
        fullscreen = on;
        // The one display mode of a headless screen is the screen itself.
        if (on) {
            clientWidth = uint32_t(headlessWidth);
            clientHeight = uint32_t(headlessHeight);
        } else {
            ComputeWindowedRect();
        }
        return;
    }
    if (!on) {
        fullscreen = false;
        RestoreWindowed();
        return;
    }
    std::vector<SDL_DisplayMode> modes;
    std::vector<DisplayMode> choices;
    int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(0, i, &mode) != 0) continue;
        modes.push_back(mode);
        choices.push_back(DisplayMode{int(SDL_BITSPERPIXEL(mode.format)), mode.w, mode.h});
    }
    SDL_DisplayMode best;
    if (!modes.empty()) {
        best = modes[SelectBestDisplayMode(choices)];
    } else if (SDL_GetDesktopDisplayMode(0, &best) != 0) {
        DebugLog("Window: no display mode, %s\n", SDL_GetError());
        return;
    }
    SDL_SetWindowDisplayMode(handle, &best);
    bool asked = SDL_SetWindowFullscreen(handle, SDL_WINDOW_FULLSCREEN) == 0;
    if (!asked) DebugLog("Window: cannot go fullscreen, %s\n", SDL_GetError());
    // SDL records the mode's size whether or not the window got it: only the measured size counts.
    if (asked && WaitForClientSize(best.w, best.h)) {
        fullscreen = true;
        SDL_RaiseWindow(handle);
        return;
    }
    if (asked)
        DebugLog("Window: fullscreen did not take (is a window manager running?), staying in a window\n");
    RestoreWindowed();
}

void Window::LoadCustomCursor() {
    if (customCursor) SDL_FreeCursor(customCursor);
    customCursor = LoadCursor(customCursorSize);
}

void Window::ApplyCursor(bool custom) {
    SDL_Cursor* cursor = custom ? customCursor : arrowCursor;
    if (cursor) SDL_SetCursor(cursor);
}

bool Window::CustomCursorWanted() const {
    return GameHookTable.customCursorOption ? *GameHookTable.customCursorOption : customCursorOn;
}

void Window::UseCustomCursor(bool on) {
    customCursorOn = on;
    if (IsHeadless()) return;
    if (on && !customCursor) LoadCustomCursor();
    // Without a readable cursor file the cursor in use stays.
    if (!on || customCursor) ApplyCursor(on);
}

void Window::SetCursorSize(int pixels) {
    if (pixels == customCursorSize || IsHeadless()) return;
    customCursorSize = pixels;
    SDL_Cursor* old = customCursor;
    customCursor = LoadCursor(pixels);
    // The option decides which cursor shows, at every size.
    if (customCursor && CustomCursorWanted())
        ApplyCursor(true);
    else if (old && SDL_GetCursor() == old)
        ApplyCursor(false);
    // Freed only once another cursor is set, as SDL would keep drawing it.
    if (old) SDL_FreeCursor(old);
}

void Window::Minimize() {
    if (handle) SDL_MinimizeWindow(handle);
}

void Window::ShowMaximized() {
    if (handle) {
        SDL_RestoreWindow(handle);
        SDL_RaiseWindow(handle);
    }
}

void FollowWindowSize() {
    if (!MainWindow) return;
    ApplyScreenSize();
    MainWindow->SetCursorSize(CursorSizeForTile(TileSize));
}

void SetFullScreen(bool on) {
    if (!MainWindow) return;
    MainWindow->SetFullscreen(on);
    FollowWindowSize();
}
