/*
 * Forks a child that acts as a very small window manager on the test's X display, and gives the
 * tests a direct view of a window on the server. The child announces itself, reports through a
 * pipe that it is ready, and then answers fullscreen requests after a chosen delay or not at all.
 * The constructor waits for that report, and the destructor kills the child. The functions at the
 * end open their own connection to the display, so they ask the server rather than rely on the
 * sizes SDL remembers.
 */
#include "tests/support/FakeWindowManager.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <map>
#include <vector>

#include "tests/support/ChildProcess.h"
#include "tests/support/GameProcess.h"

// Last: Xlib's macros would break the headers above.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

// A window may be gone by the time its delayed answer is due. Xlib's default handler would end the
// process on such an error.
int IgnoreErrors(Display*, XErrorEvent*) {
    return 0;
}

// The steady clock keeps the delays right even when the wall clock is set.
long long NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

struct Geometry {
    int x, y;
    unsigned width, height;
};

// A request waiting for its answer; dueMs is on the clock of NowMs.
struct Request {
    long long dueMs;
    ::Window window;
    bool add;
};

// Runs until it is killed. Failures leave through _exit, which skips the exit handlers inherited
// from the test process.
[[noreturn]] void RunManager(FakeWindowManager::Answer answer, int delayMs, int readyFd) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) _exit(1);
    XSetErrorHandler(IgnoreErrors);
    ::Window root = DefaultRootWindow(display);
    const unsigned screenWidth = unsigned(DisplayWidth(display, DefaultScreen(display)));
    const unsigned screenHeight = unsigned(DisplayHeight(display, DefaultScreen(display)));
    Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom state = XInternAtom(display, "_NET_WM_STATE", False);
    Atom fullscreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
    Atom name = XInternAtom(display, "_NET_WM_NAME", False);
    Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    ::Window self = XCreateSimpleWindow(display, root, -1, -1, 1, 1, 0, 0, 0);
    auto selfBytes = reinterpret_cast<const unsigned char*>(&self);
    // Clients look for this property on the root and on the window it names, and believe in a
    // window manager only if both name the same window.
    XChangeProperty(display, root, check, XA_WINDOW, 32, PropModeReplace, selfBytes, 1);
    XChangeProperty(display, self, check, XA_WINDOW, 32, PropModeReplace, selfBytes, 1);
    XChangeProperty(display, self, name, utf8, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>("fake"), 4);
    // Enough to receive the messages clients send to the root. Redirection is not selected, so
    // windows still map and resize without this process.
    XSelectInput(display, root, SubstructureNotifyMask);
    // The properties must be on the server before the parent is told to go on.
    XSync(display, False);
    if (write(readyFd, "1", 1) != 1) _exit(1);
    close(readyFd);

    std::vector<Request> requests;
    // Holds the place and size each window had before fullscreen. An entry also means that a
    // toggle has to remove the state.
    std::map<::Window, Geometry> windowed;
    for (;;) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type != ClientMessage || event.xclient.message_type != state) continue;
            const long* l = event.xclient.data.l;
            // One message can name two states, so fullscreen may be in either place.
            if (Atom(l[1]) != fullscreen && Atom(l[2]) != fullscreen) continue;
            // A refusing manager is still announced, but the request gets no answer.
            if (answer == FakeWindowManager::Answer::Refuse) continue;
            // 0 removes, 1 adds, 2 toggles.
            bool add = l[0] == 1 || (l[0] == 2 && !windowed.count(event.xclient.window));
            requests.push_back({NowMs() + delayMs, event.xclient.window, add});
        }
        for (size_t i = 0; i < requests.size();) {
            Request request = requests[i];
            if (request.dueMs > NowMs()) {
                ++i;
                continue;
            }
            // The next request moves into this place, so i stays as it is. The copy made above
            // outlives the erase.
            requests.erase(requests.begin() + long(i));
            if (request.add) {
                ::Window ignoredRoot;
                Geometry g{};
                unsigned border = 0, depth = 0;
                // Only the first add stores the geometry. A repeated one would store the screen
                // size, and the window could not go back.
                if (!windowed.count(request.window) &&
                    XGetGeometry(display, request.window, &ignoredRoot, &g.x, &g.y, &g.width, &g.height,
                                 &border, &depth))
                    windowed[request.window] = g;
                XMoveResizeWindow(display, request.window, 0, 0, screenWidth, screenHeight);
                XChangeProperty(display, request.window, state, XA_ATOM, 32, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(&fullscreen), 1);
            } else {
                auto found = windowed.find(request.window);
                // A window that was never made fullscreen here has nothing to restore and only
                // loses the property.
                if (found != windowed.end()) {
                    const Geometry& g = found->second;
                    XMoveResizeWindow(display, request.window, g.x, g.y, g.width, g.height);
                    windowed.erase(found);
                }
                XDeleteProperty(display, request.window, state);
            }
            XSync(display, False);
        }
        pollfd p{ConnectionNumber(display), POLLIN, 0};
        // Wakes for new events, or after 5 ms to look for answers that have become due.
        poll(&p, 1, 5);
    }
}

}  // namespace

FakeWindowManager::FakeWindowManager(Answer answer, int delayMs) {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
        close(fds[0]);
        DetachTestChild(fds[1]);
        RunManager(answer, delayMs, fds[1]);
    }
    // With the parent's write end closed, a child that dies early ends the pipe: read returns 0 at
    // once instead of the wait lasting 10 seconds.
    close(fds[1]);
    char ready = 0;
    pollfd p{fds[0], POLLIN, 0};
    bool ok = pid_ > 0 && poll(&p, 1, 10000) > 0 && read(fds[0], &ready, 1) == 1;
    close(fds[0]);
    // A child that did not report in time is killed and reaped, and -1 keeps the destructor from
    // doing it again.
    if (!ok && pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
}

FakeWindowManager::~FakeWindowManager() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        // Reaps the child, so that no zombie process stays behind.
        waitpid(pid_, nullptr, 0);
    }
}

namespace {

// The X window under an SDL window, or 0.
::Window XWindowOf(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL checks this version and fails the call if it is not filled in.
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return 0;
    return info.info.x11.window;
}

}  // namespace

// Returns false without an X11 window or a display. width and height are written only on success.
bool ServerWindowSize(SDL_Window* window, int& width, int& height) {
    ::Window xwindow = XWindowOf(window);
    Display* display = xwindow ? XOpenDisplay(nullptr) : nullptr;
    if (!display) return false;
    XWindowAttributes attributes;
    bool ok = XGetWindowAttributes(display, xwindow, &attributes) != 0;
    if (ok) {
        width = attributes.width;
        height = attributes.height;
    }
    XCloseDisplay(display);
    return ok;
}

bool ResizeOnServer(SDL_Window* window, int width, int height) {
    ::Window xwindow = XWindowOf(window);
    Display* display = xwindow ? XOpenDisplay(nullptr) : nullptr;
    if (!display) return false;
    XResizeWindow(display, xwindow, unsigned(width), unsigned(height));
    // Waits until the server has handled the resize, so that a size read afterwards is not older
    // than this request.
    XSync(display, False);
    XCloseDisplay(display);
    return true;
}

bool ServerWindowIconSize(SDL_Window* window, int& width, int& height) {
    ::Window xwindow = XWindowOf(window);
    Display* display = xwindow ? XOpenDisplay(nullptr) : nullptr;
    if (!display) return false;
    bool found = WindowIconSize(display, xwindow, width, height);
    XCloseDisplay(display);
    return found;
}
