#pragma once
// Test support: the whole game started as a process on the test's X server, and its windows found.

#include <sys/types.h>

#include <string>

// Include this header last: Xlib's macros (None, Bool, Status) would break headers that follow.
#include <X11/Xlib.h>

class TempDir;

// The game started from the build folder, as the README's play command does, with its own save
// folder and a cache home beside it; standard output and error go to logFile.
pid_t StartGame(const std::string& buildDir, const std::string& saveDir, const std::string& logFile);

// The cache home a game started with that save folder uses.
std::string GameCacheHome(const std::string& saveDir);

// The player's options with the window mode chosen (fullscreen is the game's default).
void WriteWindowedSettings(const TempDir& dir, const std::string& saveDir);

// The game's windows may come and go between a tree query and an attribute read; the default
// handler would end the test program over such a race.
int IgnoreXError(Display*, XErrorEvent*);

// The game's mapped top-level window, or 0.
::Window FindGameWindow(Display* display, pid_t pid);

// What a window manager's close button sends.
void SendCloseRequest(Display* display, ::Window window);

// The first picture of a window's icon as a window manager reads it (_NET_WM_ICON); false
// without one.
bool WindowIconSize(Display* display, ::Window window, int& width, int& height);
