#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "engine/core/FileSystem.h"
#include "tests/support/TempDir.h"
#include "tests/support/Xvfb.h"

// Last: Xlib's macros (None, Bool, Status) would break the headers above.
#include <X11/Xutil.h>
#include "tests/support/GameProcess.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string EnvOr(const char* name, const char* fallback) {
    const char* value = getenv(name);
    return value && *value ? value : fallback;
}

bool WaitForExit(pid_t pid, std::chrono::milliseconds limit, int& status) {
    auto end = Clock::now() + limit;
    while (Clock::now() < end) {
        if (waitpid(pid, &status, WNOHANG) == pid) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// True once the window shows anything but black: the game has drawn a frame.
bool WaitForDrawnFrame(Display* display, ::Window window, std::chrono::seconds limit) {
    auto end = Clock::now() + limit;
    do {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, window, &attributes)) {
            XImage* image =
                XGetImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
            bool drawn = false;
            for (int y = 0; image && y < attributes.height && !drawn; y += 8)
                for (int x = 0; x < attributes.width && !drawn; x += 8)
                    drawn = (XGetPixel(image, x, y) & 0xFFFFFF) != 0;
            if (image) XDestroyImage(image);
            if (drawn) return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (Clock::now() < end);
    return false;
}

std::string ReadAll(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(GameProcessTest, OpensItsWindowRunsFramesAndQuitsOnACloseRequest) {
    XvfbServer server;
    ASSERT_TRUE(server.Ok());
    std::string buildDir = EnvOr("CORBALUNE_BUILD_DIR", ".");
    ASSERT_EQ(access((buildDir + "/bin/corbalune").c_str(), X_OK), 0) << "no game program in " << buildDir;
    TempDir dir;
    CreateFolder(dir.File("save"));
    WriteWindowedSettings(dir, dir.File("save"));
    pid_t pid = StartGame(buildDir, dir.File("save"), dir.File("stderr.txt"));
    ASSERT_GT(pid, 0);

    Display* display = XOpenDisplay(server.Display().c_str());
    ASSERT_NE(display, nullptr);
    XSetErrorHandler(IgnoreXError);
    ::Window window = 0;
    int status = 0;
    auto end = Clock::now() + std::chrono::seconds(30);
    while (!window && Clock::now() < end) {
        window = FindGameWindow(display, pid);
        if (!window) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (!window) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        XCloseDisplay(display);
        FAIL() << "no game window; log:\n" << ReadAll(dir.File("stderr.txt"));
    }
    XWindowAttributes attributes;
    ASSERT_TRUE(XGetWindowAttributes(display, window, &attributes));
    EXPECT_EQ(attributes.width, 1024);
    EXPECT_EQ(attributes.height, 768);
    // The program's icon, from the data folder, comes just after the window shows.
    int iconWidth = 0, iconHeight = 0;
    auto iconEnd = Clock::now() + std::chrono::seconds(30);
    while (!WindowIconSize(display, window, iconWidth, iconHeight) && Clock::now() < iconEnd)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(iconWidth, 64) << "the window has no icon";
    EXPECT_EQ(iconHeight, 64);

    // Once it has drawn, close it as a window manager would.
    EXPECT_TRUE(WaitForDrawnFrame(display, window, std::chrono::seconds(60))) << "the window stays black";
    SendCloseRequest(display, window);
    // Shutting down under the sanitizers (the leak check last) takes seconds on a busy machine.
    bool exited = WaitForExit(pid, std::chrono::seconds(60), status);
    XCloseDisplay(display);
    if (!exited) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    std::string log = ReadAll(dir.File("stderr.txt"));
    ASSERT_TRUE(exited) << "still running a minute after the close request; log:\n" << log;
    ASSERT_TRUE(WIFEXITED(status)) << log;
    EXPECT_EQ(WEXITSTATUS(status), 0) << log;
    size_t at = log.find("Game: ");
    ASSERT_NE(at, std::string::npos) << log;
    EXPECT_GT(std::atol(log.c_str() + at + 6), 0L) << log;
}

struct NoPictureCase {
    const char* name;
    const char* videoDriver;  // null: none asked for
    bool withDisplay;
    const char* message;
};

// Without a display, or with SDL's dummy video driver (no OpenGL), the player is told and the
// program ends with a failure status instead of running on unseen.
const NoPictureCase NoPictureCases[] = {
    {"dummy driver", "dummy", true, "no OpenGL drawing context"},
    {"no display at all", nullptr, false, "no display to open the window on"},
};

class NoPictureTest : public testing::TestWithParam<NoPictureCase> {};

TEST_P(NoPictureTest, SaysSoAndExitsWithAFailure) {
    const NoPictureCase& c = GetParam();
    std::string buildDir = EnvOr("CORBALUNE_BUILD_DIR", ".");
    ASSERT_EQ(access((buildDir + "/bin/corbalune").c_str(), X_OK), 0) << "no game program in " << buildDir;
    TempDir dir;
    CreateFolder(dir.File("save"));
    std::string oldDisplay = EnvOr("DISPLAY", "");
    std::string oldWayland = EnvOr("WAYLAND_DISPLAY", "");
    if (c.videoDriver) setenv("SDL_VIDEODRIVER", c.videoDriver, 1);
    if (!c.withDisplay) {
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
    }
    pid_t pid = StartGame(buildDir, dir.File("save"), dir.File("stderr.txt"));
    unsetenv("SDL_VIDEODRIVER");
    if (!oldDisplay.empty()) setenv("DISPLAY", oldDisplay.c_str(), 1);
    if (!oldWayland.empty()) setenv("WAYLAND_DISPLAY", oldWayland.c_str(), 1);
    ASSERT_GT(pid, 0);
    int status = 0;
    bool exited = WaitForExit(pid, std::chrono::seconds(30), status);
    if (!exited) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    std::string log = ReadAll(dir.File("stderr.txt"));
    ASSERT_TRUE(exited) << c.name << ": still running without a picture; log:\n" << log;
    ASSERT_TRUE(WIFEXITED(status)) << log;
    EXPECT_EQ(WEXITSTATUS(status), 1) << log;
    EXPECT_NE(log.find(c.message), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(GameProcessTest, NoPictureTest, testing::ValuesIn(NoPictureCases));

}  // namespace
