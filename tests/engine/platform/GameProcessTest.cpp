/*
 * Runs the built game as a separate process on a virtual X server and judges it from outside, by
 * its window, its exit status, its error log and the files it leaves. A test prepares a temporary
 * save folder, starts the game, finds the window by process id, waits for a drawn frame, sends a
 * close request and then reads the log. Every wait has a time limit, and a process that overruns
 * it is killed and reaped, so a hung game fails its test without outliving it.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/FileSystem.h"
#include "tests/support/TempDir.h"
#include "tests/support/Xvfb.h"

// Last: Xlib's macros (None, Bool, Status) would break the headers above.
#include <X11/Xutil.h>
#include "tests/support/GameProcess.h"

namespace {

using Clock = std::chrono::steady_clock;

// A variable that is set but empty counts as unset and gives the fallback.
std::string EnvOr(const char* name, const char* fallback) {
    const char* value = getenv(name);
    return value && *value ? value : fallback;
}

// Polls, because waitpid itself has no time limit. True means that the child is reaped and status
// filled in, so its pid must not be waited for again. After false the child is still there, and
// the caller has to kill and reap it.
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
    // The body runs before the time is checked, so the window is looked at least once even with a
    // limit of zero.
    do {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, window, &attributes)) {
            // Gives null if the window can't be read. Xlib's default handler would end the test
            // program on such an error, so callers install IgnoreXError first.
            XImage* image =
                XGetImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
            bool drawn = false;
            // Every eighth pixel both ways is enough: 128 x 96 points for a window of 1024 x 768.
            // The mask drops the top byte, which holds no colour and may be set on a black pixel.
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

// A missing file reads as empty text, so failure messages can include a log that was never
// written.
std::string ReadAll(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

struct Launch {
    pid_t pid = -1;
    ::Window window = 0;
};

// The game started with that save folder, and its window once mapped; no window: killed, and 0.
Launch StartAndFindWindow(Display* display, const std::string& buildDir, const std::string& saveDir,
                          const std::string& logFile) {
    Launch launch;
    launch.pid = StartGame(buildDir, saveDir, logFile);
    // Nothing to clean up, and the pid must not reach the kill below: 0 or -1 there would signal a
    // whole set of processes.
    if (launch.pid <= 0) return launch;
    auto end = Clock::now() + std::chrono::seconds(30);
    while (!launch.window && Clock::now() < end) {
        launch.window = FindGameWindow(display, launch.pid);
        if (!launch.window) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (!launch.window) {
        int status = 0;
        // SIGKILL can't be ignored, so the wait without a limit will end. The pid stays in the
        // result but is no longer valid, so callers must test the window first.
        kill(launch.pid, SIGKILL);
        waitpid(launch.pid, &status, 0);
    }
    return launch;
}

// Once it has drawn, closes it as a window manager would; then a clean exit after frames ran.
testing::AssertionResult DrawCloseAndExit(Display* display, const Launch& launch,
                                          const std::string& logFile) {
    bool drawn = WaitForDrawnFrame(display, launch.window, std::chrono::seconds(60));
    // Sent even if nothing was drawn, so that the game ends and its log is complete before it is
    // read.
    SendCloseRequest(display, launch.window);
    // Shutting down under the sanitizers (the leak check last) takes seconds on a busy machine.
    int status = 0;
    bool exited = WaitForExit(launch.pid, std::chrono::seconds(60), status);
    if (!exited) {
        kill(launch.pid, SIGKILL);
        waitpid(launch.pid, &status, 0);
    }
    std::string log = ReadAll(logFile);
    // The earliest failure is reported first: a window that stayed black says more than the exit
    // status that followed it.
    if (!drawn) return testing::AssertionFailure() << "the window stays black; log:\n" << log;
    if (!exited)
        return testing::AssertionFailure() << "still running a minute after the close request; log:\n" << log;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return testing::AssertionFailure() << "exit status " << status << "; log:\n" << log;
    // The prefix is six characters long, hence the + 6. atol stops at the first character that
    // isn't a digit, so "Game: 12" followed by other text gives 12, and text without a number
    // gives 0 and fails.
    size_t at = log.find("Game: ");
    if (at == std::string::npos || std::atol(log.c_str() + at + 6) <= 0)
        return testing::AssertionFailure() << "no frames ran; log:\n" << log;
    return testing::AssertionSuccess();
}

TEST(GameProcessTest, OpensItsWindowRunsFramesAndQuitsOnACloseRequest) {
    XvfbServer server;
    ASSERT_TRUE(server.Ok());
    std::string buildDir = EnvOr("CORBALUNE_BUILD_DIR", ".");
    ASSERT_EQ(access((buildDir + "/bin/corbalune").c_str(), X_OK), 0) << "no game program in " << buildDir;
    TempDir dir;
    // The settings must be in the save folder before the launch, as the size checked below depends
    // on the game opening in a window.
    CreateFolder(dir.File("save"));
    WriteWindowedSettings(dir, dir.File("save"));

    Display* display = XOpenDisplay(server.Display().c_str());
    ASSERT_NE(display, nullptr);
    // The handler holds for the whole process. The game may close its window between two requests,
    // and the resulting error must not end the test.
    XSetErrorHandler(IgnoreXError);
    Launch launch = StartAndFindWindow(display, buildDir, dir.File("save"), dir.File("stderr.txt"));
    if (!launch.window) {
        XCloseDisplay(display);
        FAIL() << "no game window; log:\n" << ReadAll(dir.File("stderr.txt"));
    }
    XWindowAttributes attributes;
    ASSERT_TRUE(XGetWindowAttributes(display, launch.window, &attributes));
    EXPECT_EQ(attributes.width, 1024);
    EXPECT_EQ(attributes.height, 768);
    // The program's icon, from the data folder, comes just after the window shows.
    int iconWidth = 0, iconHeight = 0;
    auto iconEnd = Clock::now() + std::chrono::seconds(30);
    // On a timeout the sizes keep their last values, so the two checks below report the missing
    // icon.
    while (!WindowIconSize(display, launch.window, iconWidth, iconHeight) && Clock::now() < iconEnd)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(iconWidth, 64) << "the window has no icon";
    EXPECT_EQ(iconHeight, 64);
    EXPECT_TRUE(DrawCloseAndExit(display, launch, dir.File("stderr.txt")));
    XCloseDisplay(display);
}

// In order: the order of a list follows what loaded first.
std::vector<std::string> SortedLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    std::string line;
    while (std::getline(stream, line)) lines.push_back(line);
    std::sort(lines.begin(), lines.end());
    return lines;
}

// The first launch notes the GL driver's libraries; the next loads them early, passing over lines
// that are not plain library names and names that load nothing, and notes the list afresh.
TEST(GameProcessTest, TheNextLaunchLoadsTheDriverLibrariesTheLastOneNoted) {
    XvfbServer server;
    ASSERT_TRUE(server.Ok());
    std::string buildDir = EnvOr("CORBALUNE_BUILD_DIR", ".");
    ASSERT_EQ(access((buildDir + "/bin/corbalune").c_str(), X_OK), 0) << "no game program in " << buildDir;
    TempDir dir;
    std::string save = dir.File("save");
    CreateFolder(save);
    WriteWindowedSettings(dir, save);
    const std::string list = GameCacheHome(save) + "/Tamberlinworks/Corbalune/driver-libraries.txt";
    Display* display = XOpenDisplay(server.Display().c_str());
    ASSERT_NE(display, nullptr);
    XSetErrorHandler(IgnoreXError);

    Launch first = StartAndFindWindow(display, buildDir, save, dir.File("first.txt"));
    ASSERT_NE(first.window, 0u) << ReadAll(dir.File("first.txt"));
    // Fatal on failure: the list is compared only after a run that ended properly, since the
    // second half of the test builds on it.
    ASSERT_TRUE(DrawCloseAndExit(display, first, dir.File("first.txt")));
    std::vector<std::string> noted = SortedLines(ReadAll(list));
    ASSERT_FALSE(noted.empty()) << "no driver libraries noted";
    for (const std::string& name : noted) EXPECT_EQ(name.find('/'), std::string::npos) << name;

    {
        // The four lines are an absolute path, a relative path, text that is no library name, and
        // a well-formed name with no library behind it. The block closes the stream, so they are
        // on disk before the second launch.
        std::ofstream append(list, std::ios::app);
        append << "/tmp/not-a-plain-name.so\n../libc.so.6\nnot a library\nlibnothing-by-this-name.so.9\n";
    }
    Launch second = StartAndFindWindow(display, buildDir, save, dir.File("second.txt"));
    ASSERT_NE(second.window, 0u) << ReadAll(dir.File("second.txt"));
    EXPECT_TRUE(DrawCloseAndExit(display, second, dir.File("second.txt")));
    XCloseDisplay(display);
    // The added lines are gone again, which shows that the list was rewritten and not appended to.
    EXPECT_EQ(SortedLines(ReadAll(list)), noted);
}

struct NoPictureCase {
    const char* name;
    const char* videoDriver;  // null: none asked for
    bool withDisplay;
    // Text that must appear in the error log, so that an exit for another reason doesn't pass.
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
    // Libraries to load early: the message box's helper must not meet that worker.
    const std::string cache = GameCacheHome(dir.File("save")) + "/Tamberlinworks/Corbalune";
    CreateFolder(cache);
    // The temporary stream closes at the end of this statement, so the list is complete before the
    // game starts.
    std::ofstream(cache + "/driver-libraries.txt") << "libGLX.so.0\nlibm.so.6\n";
    std::string oldDisplay = EnvOr("DISPLAY", "");
    std::string oldWayland = EnvOr("WAYLAND_DISPLAY", "");
    // The game takes these variables from the test's own environment. They are changed just before
    // the start and put back right after it, ahead of the first assertion that could leave the
    // test early.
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
    // The exit code has a meaning only if the process ended by itself. A crash by a signal stops
    // the test here, with the log shown.
    ASSERT_TRUE(WIFEXITED(status)) << log;
    EXPECT_EQ(WEXITSTATUS(status), 1) << log;
    EXPECT_NE(log.find(c.message), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(GameProcessTest, NoPictureTest, testing::ValuesIn(NoPictureCases));

}  // namespace
