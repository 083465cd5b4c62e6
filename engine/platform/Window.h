#pragma once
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

    // The client size is known when this returns.
    void SetFullscreen(bool on);
    bool IsFullscreen() const { return fullscreen; }
    // The cursor from "data/cursor.cur", or the arrow.
    void UseCustomCursor(bool on);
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
    bool active = true;

private:
    bool ScreenSize(int& width, int& height) const;
    void ComputeWindowedRect();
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
