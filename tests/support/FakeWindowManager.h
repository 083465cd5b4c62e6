#pragma once
// Test support: a stand-in window manager on the test's own X server, for the fullscreen tests.

#include <sys/types.h>

struct SDL_Window;

// A stand-in for a desktop's window manager on the test's X server (start it after XvfbServer):
// it names itself on the root window as managers do and answers fullscreen requests by
// covering the screen, after delayMs, or refuses them. No other request is managed.
class FakeWindowManager {
public:
    enum class Answer { Obey, Refuse };
    explicit FakeWindowManager(Answer answer, int delayMs = 0);
    ~FakeWindowManager();
    FakeWindowManager(const FakeWindowManager&) = delete;
    FakeWindowManager& operator=(const FakeWindowManager&) = delete;

    bool Ok() const { return pid_ > 0; }

private:
    pid_t pid_ = -1;
};

// The size of an SDL window as the X server has it, read through a connection of the test's own.
bool ServerWindowSize(SDL_Window* window, int& width, int& height);
// Resizes an SDL window from another client, as a window manager would.
bool ResizeOnServer(SDL_Window* window, int width, int height);
// The size of an SDL window's icon as a window manager reads it; false without one.
bool ServerWindowIconSize(SDL_Window* window, int& width, int& height);
