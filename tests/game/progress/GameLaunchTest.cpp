// Starts the real game on a private X server, as a player would from build/, and looks at the
// screen: the title screen (or its splash) first, then the first level. Skipped without the
// game, its data folder or ImageMagick's "import" to read the screen.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/FileSystem.h"
#include "tests/support/TempDir.h"
#include "tests/support/Xvfb.h"

// Last: Xlib's macros (None, Bool, Status) would break the headers above.
#include "tests/support/GameProcess.h"

namespace {

bool Exists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

// What a window manager's close button sends; false without the game's window.
bool CloseGameWindow(const std::string& displayName, pid_t pid) {
    Display* display = XOpenDisplay(displayName.c_str());
    if (!display) return false;
    XSetErrorHandler(IgnoreXError);
    ::Window window = FindGameWindow(display, pid);
    if (window) SendCloseRequest(display, window);
    XCloseDisplay(display);
    return window != 0;
}

// The exit status, or -1 when the game did not end within the time.
int WaitForExit(pid_t pid, int seconds) {
    for (int i = 0; i < seconds * 20; ++i) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
}

// The root window into a PNG for people and a PPM for the test; false when either fails.
bool TakeScreenshot(const std::string& png, const std::string& ppm) {
    std::string grab = "import -window root '" + png + "' 2>/dev/null";
    std::string convert = "convert '" + png + "' -depth 8 '" + ppm + "' 2>/dev/null";
    return std::system(grab.c_str()) == 0 && std::system(convert.c_str()) == 0;
}

// A binary PPM's pixels, three bytes each; empty when it cannot be read.
std::vector<unsigned char> ReadPpm(const std::string& ppm) {
    std::ifstream in(ppm, std::ios::binary);
    std::string magic;
    int width = 0, height = 0, maxValue = 0;
    in >> magic >> width >> height >> maxValue;
    in.get();
    if (magic != "P6" || width <= 0 || height <= 0 || maxValue != 255) return {};
    std::vector<unsigned char> pixels(size_t(width) * height * 3);
    in.read(reinterpret_cast<char*>(pixels.data()), std::streamsize(pixels.size()));
    if (!in) return {};
    return pixels;
}

// Pixels brighter than a dark grey.
int CountLitPixels(const std::vector<unsigned char>& pixels) {
    int lit = 0;
    for (size_t i = 0; i + 2 < pixels.size(); i += 3) {
        if (pixels[i] + pixels[i + 1] + pixels[i + 2] > 48) ++lit;
    }
    return lit;
}

// Pixels that differ clearly between two pictures of the same size.
int CountChangedPixels(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
    if (a.size() != b.size()) return int(a.size() / 3);
    int changed = 0;
    for (size_t i = 0; i + 2 < a.size(); i += 3) {
        int difference =
            std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2]);
        if (difference > 60) ++changed;
    }
    return changed;
}

using Clock = std::chrono::steady_clock;

// Screenshots until one passes the check or the deadline passes; the last one is kept as png.
bool WaitForScreen(const std::string& png, const std::string& ppm, std::chrono::seconds limit,
                   const std::function<bool(const std::vector<unsigned char>&)>& check,
                   std::vector<unsigned char>& last) {
    const auto deadline = Clock::now() + limit;
    do {
        last.clear();
        if (TakeScreenshot(png, ppm)) last = ReadPpm(ppm);
        if (!last.empty() && check(last)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    } while (Clock::now() < deadline);
    return false;
}

TEST(GameLaunchTest, TitleScreenThenTheFirstLevelAppearAndTheWindowCloses) {
    const char* build = getenv("CORBALUNE_BUILD_DIR");
    if (!build) GTEST_SKIP() << "CORBALUNE_BUILD_DIR not set";
    std::string buildDir = build;
    if (!Exists(buildDir + "/bin/corbalune") || !Exists(buildDir + "/data/levelpacks.desc"))
        GTEST_SKIP() << "no game or no data folder in " << buildDir;
    if (std::system("command -v import >/dev/null 2>&1 && command -v convert >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "ImageMagick's import and convert are needed to read the screen";
    XvfbServer xvfb;
    if (!xvfb.Ok()) GTEST_SKIP() << "no Xvfb";
    TempDir save;
    // The window mode chosen, so that the whole frame lies inside the 1024 x 768 window.
    WriteWindowedSettings(save, save.Path());
    std::string log = buildDir + "/title_launch.log";
    pid_t game = StartGame(buildDir, save.Path(), log);
    ASSERT_GT(game, 0);

    // The title screen (or its splash) first; then, the data loaded, the next scene replaces it.
    // A busy machine only makes either take longer.
    constexpr int Lit = 10000;
    std::vector<unsigned char> title, next;
    const std::string titlePng = buildDir + "/title_launch_1.png";
    const std::string nextPng = buildDir + "/title_launch_2.png";
    ASSERT_TRUE(WaitForScreen(
        titlePng, save.File("title.ppm"), std::chrono::seconds(90),
        [](const std::vector<unsigned char>& shot) { return CountLitPixels(shot) > Lit; }, title))
        << "the screen is black (see " << titlePng << ")";
    // Loading has ended once it saved the whole settings block over the one option written here;
    // the first lit screen may have been the splash, so both are waited for.
    auto loaded = [&] {
        std::string settings;
        FileSystem files;
        files.Init(save.File("no-data"), save.Path());
        return files.ReadText("settings.txt", settings, true) &&
               settings.find("FirstLaunch") != std::string::npos;
    };
    const bool moved = WaitForScreen(
        nextPng, save.File("next.ppm"), std::chrono::seconds(90),
        [&](const std::vector<unsigned char>& shot) {
            return CountLitPixels(shot) > Lit && CountChangedPixels(title, shot) > 100000 && loaded();
        },
        next);
    EXPECT_TRUE(moved) << "the title screen stays, or the screen went black (see " << nextPng << ")";
    // Closed as a window manager's close button would; the loop ends and the game exits cleanly.
    bool closeSent = CloseGameWindow(xvfb.Display(), game);
    if (!closeSent) kill(game, SIGTERM);
    EXPECT_TRUE(closeSent) << "no game window";
    EXPECT_EQ(WaitForExit(game, 30), 0) << "see " << log;
    // Loading saved the whole settings block over the one option written here.
    std::string settings;
    FileSystem files;
    files.Init(save.File("no-data"), save.Path());
    ASSERT_TRUE(files.ReadText("settings.txt", settings, true));
    EXPECT_NE(settings.find("FirstLaunch"), std::string::npos);
}

}  // namespace
