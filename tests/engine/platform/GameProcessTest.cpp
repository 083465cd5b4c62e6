#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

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

using Clock = std::chrono::steady_clock;

std::string EnvOr(const char* name, const char* fallback) {
    const char* value = getenv(name);
    return value && *value ? value : fallback;
}

// The game started from the build folder, as the README's play command does.
pid_t StartGame(const std::string& buildDir, const std::string& saveDir, const std::string& logFile) {
    pid_t pid = fork();
    if (pid != 0) return pid;
    if (chdir(buildDir.c_str()) != 0) _exit(126);
    int log = open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (log >= 0) dup2(log, 2);
    setenv("CORBALUNE_SAVE_DIR", saveDir.c_str(), 1);
    setenv("CORBALUNE_LOG_FRAMES", "1", 1);
    // The system libraries' own leaks would turn a clean exit into a failure status.
    if (!getenv("LSAN_OPTIONS")) {
        const char* source = getenv("CORBALUNE_SOURCE_DIR");
        std::string options =
            source ? "suppressions=" + std::string(source) + "/tests/lsan.supp" : "detect_leaks=0";
        setenv("LSAN_OPTIONS", options.c_str(), 1);
    }
    execl("./bin/corbalune", "corbalune", static_cast<char*>(nullptr));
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

// What a window manager's close button sends.
void SendCloseRequest(Display* display, ::Window window) {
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

bool WaitForExit(pid_t pid, std::chrono::milliseconds limit, int& status) {
    auto end = Clock::now() + limit;
    while (Clock::now() < end) {
        if (waitpid(pid, &status, WNOHANG) == pid) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

std::string ReadAll(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The player's options with the window mode chosen (fullscreen is the game's default).
void WriteWindowedSettings(const TempDir& dir, const std::string& saveDir) {
    DescWriter writer;
    writer.WriteBoolKey("FullScreen", false);
    FileSystem files;
    files.Init(dir.File("no-data"), saveDir);
    files.GetSaveRoot().WriteTextFile("settings.txt", writer.GetText(), true);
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

    // Let it run frames, then close it as a window manager would.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    SendCloseRequest(display, window);
    bool exited = WaitForExit(pid, std::chrono::milliseconds(1000), status);
    XCloseDisplay(display);
    if (!exited) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    std::string log = ReadAll(dir.File("stderr.txt"));
    ASSERT_TRUE(exited) << "still running a second after the close request; log:\n" << log;
    ASSERT_TRUE(WIFEXITED(status)) << log;
    EXPECT_EQ(WEXITSTATUS(status), 0) << log;
    size_t at = log.find("Game: ");
    ASSERT_NE(at, std::string::npos) << log;
    EXPECT_GT(std::atol(log.c_str() + at + 6), 0L) << log;
}

}  // namespace
