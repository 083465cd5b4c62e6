#pragma once
// Engine platform: the game window over SDL (or a headless stand-in), its size, fullscreen and cursor.

#include <cstdint>
#include <string>

struct SDL_Window;
struct SDL_Cursor;

// The one game window, over SDL. Created hidden, shown by RunGame, placed at (10, 10), not
// resizable; the drawing context is the renderer's.
class Window {
public:
    Window();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // False (and logged) when SDL's video or the window cannot be made.
    bool Create();
    // No SDL window at all, for headless drivers: the size rules see a screen of this size,
    // fullscreen takes it whole, and the cursor and title calls do nothing.
    void CreateHeadless(int screenWidth, int screenHeight);
    bool IsHeadless() const { return headlessWidth > 0; }
    void Show();
    void SetTitle(const std::u16string& title);
    // The program's icon from "data/icon.png"; without a readable one the window keeps none.
    void SetIcon();

    // The client size is the measured one when this returns. Where fullscreen does not take
    // (no window manager, or one that refuses), the window stays as it was, windowed.
    void SetFullscreen(bool on);
    // Reads the drawing surface's real size into the client size; true when it changed.
    bool UpdateClientSize();
    bool IsFullscreen() const { return fullscreen; }
    // The cursor from "data/cursor.cur", or the arrow.
    void UseCustomCursor(bool on);
    // Reloads the custom cursor at that size; it shows only while the option asks for it.
    void SetCursorSize(int pixels);

    void Minimize();
    void ShowMaximized();

    SDL_Window* GetHandle() const { return handle; }
    uint32_t GetClientWidth() const { return clientWidth; }
    uint32_t GetClientHeight() const { return clientHeight; }

    std::string className = "Corbalune";
    bool fullscreen = false;
    // The windowed client rectangle, centred on the screen.
    int windowedLeft = 10;
    int windowedTop = 10;
    uint32_t clientWidth = 0;
    uint32_t clientHeight = 0;
    SDL_Cursor* arrowCursor = nullptr;
    SDL_Cursor* customCursor = nullptr;
    int customCursorSize = 32;
    // The last UseCustomCursor; stands for the option where the game has not hooked it in.
    bool customCursorOn = false;
    bool active = true;

private:
    bool ScreenSize(int& width, int& height) const;
    void ComputeWindowedRect();
    // Measures until the client size is the one given or the window manager had its time.
    bool WaitForClientSize(int width, int height);
    void RestoreWindowed();
    bool CustomCursorWanted() const;
    void LoadCustomCursor();
    void ApplyCursor(bool custom);

    SDL_Window* handle = nullptr;
    int headlessWidth = 0;
    int headlessHeight = 0;
};

// Both point to the one window while RunGame runs; null before and after.
extern Window* MainWindow;
extern Window* RendererWindow;

// Does nothing without MainWindow; otherwise switches, re-lays out for the new size and picks
// the cursor size for the new tile size.
void SetFullScreen(bool on);
// After any change of the real window size: re-lays out and picks the cursor size.
void FollowWindowSize();
