/*
 * Launches the game as a child process with its own save folder, cache and log, then lets a test
 * find and steer it from outside through Xlib. A test that wants a window writes the settings
 * before StartGame, then asks FindGameWindow, by the returned pid, until the window is mapped. The
 * window found can be passed to WindowIconSize or SendCloseRequest. The caller owns the pid and
 * has to wait for the process itself.
 */
#include "tests/support/GameProcess.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

#include "engine/core/DescWriter.h"
#include "engine/core/FileSystem.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"

// Last: Xlib's macros would break the headers above.
#include <X11/Xatom.h>

std::string GameCacheHome(const std::string& saveDir) {
    return saveDir + "-cache";
}

pid_t StartGame(const std::string& buildDir, const std::string& saveDir, const std::string& logFile) {
    pid_t pid = fork();
    // The parent leaves here, with the child's pid or with -1 when fork failed; everything below
    // runs in the child.
    if (pid != 0) return pid;
    // _exit skips the exit handlers and stdio buffers copied from the test program, which would
    // otherwise run or be flushed twice. Status 126 tells a bad build folder from 127, a failed
    // exec.
    if (chdir(buildDir.c_str()) != 0) _exit(126);
    int log = open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // When the log can't be opened, the game keeps the output it inherited and still starts.
    if (log >= 0) {
        dup2(log, STDOUT_FILENO);
        dup2(log, STDERR_FILENO);
    }
    DetachTestChild();
    setenv("CORBALUNE_SAVE_DIR", saveDir.c_str(), 1);
    // Beside the save folder: a later launch with the same save folder finds what this one left.
    setenv("XDG_CACHE_HOME", GameCacheHome(saveDir).c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("CORBALUNE_LOG_FRAMES", "1", 1);
    // The system libraries' own leaks would turn a clean exit into a failure status.
    if (!getenv("LSAN_OPTIONS")) {
        // A source folder of /src gives suppressions=/src/tests/lsan.supp; without one, leak
        // detection is turned off.
        const char* source = getenv("CORBALUNE_SOURCE_DIR");
        std::string options =
            source ? "suppressions=" + std::string(source) + "/tests/lsan.supp" : "detect_leaks=0";
        setenv("LSAN_OPTIONS", options.c_str(), 1);
    }
    execl("./bin/corbalune", "corbalune", static_cast<char*>(nullptr));
    _exit(127);
}

void WriteWindowedSettings(const TempDir& dir, const std::string& saveDir) {
    DescWriter writer;
    writer.WriteBoolKey("FullScreen", false);
    FileSystem files;
    // Nothing here creates the no-data folder; the settings go through the save root.
    files.Init(dir.File("no-data"), saveDir);
    files.GetSaveRoot().WriteTextFile("settings.txt", writer.GetText(), true);
}

int IgnoreXError(Display*, XErrorEvent*) {
    return 0;
}

namespace {

long WindowPid(Display* display, ::Window window) {
    // True means the atom is looked up but not created. If no client has made it yet, no window
    // can carry the property.
    Atom pidAtom = XInternAtom(display, "_NET_WM_PID", True);
    if (pidAtom == None) return -1;
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    long pid = -1;
    // Success is also returned for a window without the property, with count 0, so the count must
    // be checked. Xlib hands over 32-bit items as longs, hence the cast to unsigned long.
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data) == Success &&
        data && count == 1)
        pid = long(*reinterpret_cast<unsigned long*>(data));
    if (data) XFree(data);
    return pid;
}

}  // namespace

::Window FindGameWindow(Display* display, pid_t pid) {
    ::Window root, parent;
    ::Window* children = nullptr;
    unsigned int count = 0;
    ::Window found = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return 0;
    // Looks at direct children of the root, so a window that a manager has put inside a frame of
    // its own isn't found. Unmapped windows are passed over, and the first match ends the search.
    for (unsigned int i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable &&
            WindowPid(display, children[i]) == long(pid))
            found = children[i];
    }
    if (children) XFree(children);
    return found;
}

void SendCloseRequest(Display* display, ::Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window. The flush pushes it out now, since no reply is awaited.
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

bool WindowIconSize(Display* display, ::Window window, int& width, int& height) {
    Atom icon = XInternAtom(display, "_NET_WM_ICON", True);
    if (icon == 0) return false;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // Asks for the first two items, the width and height that precede the pixels. A 64 by 64 icon
    // yields 64 and 64, and its 4096 pixels stay unread.
    bool found = XGetWindowProperty(display, window, icon, 0, 2, False, XA_CARDINAL, &type, &format, &count,
                                    &after, &data) == Success &&
                 data && format == 32 && count == 2;
    if (found) {
        // Format 32 comes as longs, whatever their size.
        const long* values = reinterpret_cast<const long*>(data);
        width = int(values[0]);
        height = int(values[1]);
    }
    if (data) XFree(data);
    return found;
}
