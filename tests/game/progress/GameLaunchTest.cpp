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

// Pixels of a binary PPM brighter than a dark grey.
int CountLitPixels(const std::string& ppm) {
    std::ifstream in(ppm, std::ios::binary);
    std::string magic;
    int width = 0, height = 0, maxValue = 0;
    in >> magic >> width >> height >> maxValue;
    in.get();
    if (magic != "P6" || width <= 0 || height <= 0 || maxValue != 255) return -1;
    std::vector<unsigned char> pixels(size_t(width) * height * 3);
    in.read(reinterpret_cast<char*>(pixels.data()), std::streamsize(pixels.size()));
    if (!in) return -1;
    int lit = 0;
    for (size_t i = 0; i < pixels.size(); i += 3) {
        if (pixels[i] + pixels[i + 1] + pixels[i + 2] > 48) ++lit;
    }
    return lit;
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

    // The title screen and its splash come within the first second; the level some time later.
    const struct {
        int afterMs;
        const char* name;
    } shots[] = {{1000, "title_launch_1"}, {5000, "title_launch_2"}};
    int elapsed = 0;
    for (const auto& shot : shots) {
        std::this_thread::sleep_for(std::chrono::milliseconds(shot.afterMs - elapsed));
        elapsed = shot.afterMs;
        std::string png = buildDir + "/" + shot.name + ".png";
        std::string ppm = save.File(std::string(shot.name) + ".ppm");
        ASSERT_TRUE(TakeScreenshot(png, ppm)) << shot.name;
        int lit = CountLitPixels(ppm);
        EXPECT_GT(lit, 10000) << shot.name << ": the screen is black (see " << png << ")";
    }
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
