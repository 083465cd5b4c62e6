// Starts the real game on a private X server, as a player would from build/, and looks at the
// screen: the title screen (or its splash) first, then the first level. Skipped without the
// game, its data folder or ImageMagick's "import" to read the screen.
#include <gtest/gtest.h>

#include <fcntl.h>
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

#include "engine/core/DescWriter.h"
#include "engine/core/FileSystem.h"
#include "tests/support/TempDir.h"
#include "tests/support/Xvfb.h"

// Last: Xlib's macros (None, Bool, Status) would break the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

// The game's windows may come and go between a tree query and an attribute read; the default
// handler would end the test program over such a race.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

bool Exists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

pid_t StartGame(const std::string& buildDir, const std::string& saveDir, const std::string& logFile) {
    pid_t pid = fork();
    if (pid != 0) return pid;
    if (chdir(buildDir.c_str()) != 0) _exit(126);
    setenv("CORBALUNE_SAVE_DIR", saveDir.c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("CORBALUNE_LOG_FRAMES", "1", 1);
    // The system libraries' own leaks would turn a clean exit into a failure status.
    if (!getenv("LSAN_OPTIONS")) setenv("LSAN_OPTIONS", "detect_leaks=0", 1);
    int log = open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (log >= 0) {
        dup2(log, STDOUT_FILENO);
        dup2(log, STDERR_FILENO);
    }
    execl("bin/corbalune", "corbalune", static_cast<char*>(nullptr));
    _exit(127);
}

long WindowPid(Display* display, ::Window window) {
    Atom pidAtom = XInternAtom(display, "_NET_WM_PID", True);
    if (pidAtom == None) return -1;
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    long pid = -1;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data) == Success &&
        data && count == 1)
        pid = long(*reinterpret_cast<unsigned long*>(data));
    if (data) XFree(data);
    return pid;
}

// The game's mapped top-level window, or 0.
::Window FindGameWindow(Display* display, pid_t pid) {
    ::Window root, parent;
    ::Window* children = nullptr;
    unsigned int count = 0;
    ::Window found = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return 0;
    for (unsigned int i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable &&
            WindowPid(display, children[i]) == long(pid))
            found = children[i];
    }
    if (children) XFree(children);
    return found;
}

// What a window manager's close button sends; false without the game's window.
bool SendCloseRequest(const std::string& displayName, pid_t pid) {
    Display* display = XOpenDisplay(displayName.c_str());
    if (!display) return false;
    XSetErrorHandler(IgnoreXError);
    ::Window window = FindGameWindow(display, pid);
    if (window) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display, window, False, NoEventMask, &event);
        XFlush(display);
    }
    XCloseDisplay(display);
    return window != 0;
}

// The window mode chosen, so that the whole frame lies inside the 1024 x 768 window.
void WriteWindowedSettings(const TempDir& dir) {
    DescWriter writer;
    writer.WriteBoolKey("FullScreen", false);
    FileSystem files;
    files.Init(dir.File("no-data"), dir.Path());
    files.GetSaveRoot().WriteTextFile("settings.txt", writer.GetText(), true);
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
    WriteWindowedSettings(save);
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
    bool closeSent = SendCloseRequest(xvfb.Display(), game);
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
