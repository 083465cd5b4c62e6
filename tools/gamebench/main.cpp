// gamebench: runs the built game on a private X server and measures it from outside, as a player's
// desktop would see it: frame rate and processor use on the map after the title screen and in the
// first level, resident memory in that level, the time from launch to the first picture and from a
// close request to the exit. Used by scripts/bench.sh; figures only, no verdicts.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/DescWriter.h"
#include "engine/core/FileSystem.h"

// Last: Xlib's macros (None, Bool, Status) would break the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void SleepMs(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

struct Options {
    std::string buildDir = "build-release";
    int seconds = 10;
    int launches = 10;
    // Only the launches: for comparing first pictures of two builds in turn.
    bool scenes = true;
};

// A private server: Xvfb picks a free display itself and writes its number.
class XServer {
public:
    // Leaves name_ empty when the pipe, the fork or Xvfb itself fails, and main takes that as
    // failure. The child keeps the pipe's write end through exec, for Xvfb to write the display
    // number to.
    XServer() {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            // Takes the server down with gamebench even when gamebench is killed and the
            // destructor never runs; the setting survives exec.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            int devNull = open("/dev/null", O_RDWR);
            dup2(devNull, STDOUT_FILENO);
            dup2(devNull, STDERR_FILENO);
            std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten",
                   "tcp", "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        // The parent must drop its own write end: only then does read see end of file, instead of
        // poll waiting out its limit, when Xvfb dies without writing.
        close(fds[1]);
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        while (poll(&p, 1, 10000) > 0) {
            char c;
            if (read(fds[0], &c, 1) != 1 || c == '\n') break;
            number += c;
        }
        close(fds[0]);
        if (!number.empty()) name_ = ":" + number;
    }
    ~XServer() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    const std::string& Name() const { return name_; }

private:
    pid_t pid_ = -1;
    std::string name_;
};

// Xlib's default handler ends the process on an error. Here a window may vanish between being
// listed and being queried, so errors are dropped and callers go by return values.
int IgnoreXError(Display*, XErrorEvent*) {
    return 0;
}

// Streams to the end instead of asking for the size first, since files under /proc report a size
// of zero. A file that cannot be opened gives an empty string.
std::string ReadAll(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// A save folder with the window mode chosen; firstLaunch false goes to the map after loading.
void WriteSettings(const std::string& saveDir, bool firstLaunch) {
    // Starts from an empty folder, so no state of an earlier run carries over. The path is put in
    // single quotes for the shell and must not contain one itself.
    std::system(("rm -rf '" + saveDir + "' && mkdir -p '" + saveDir + "'").c_str());
    DescWriter writer;
    writer.WriteBoolKey("FullScreen", false);
    if (!firstLaunch) writer.WriteBoolKey("FirstLaunch", false);
    FileSystem files;
    files.Init(saveDir + "/no-data", saveDir);
    files.GetSaveRoot().WriteTextFile("settings.txt", writer.GetText(), true);
}

// One run of the game as a child process, owned by the object: whichever way the caller leaves,
// the destructor kills and reaps a game that WaitForExit has not seen end.
class Game {
public:
    Game(const Options& options, const std::string& display, const std::string& saveDir,
         const std::string& logFile)
        : logFile_(logFile) {
        started_ = Clock::now();
        pid_ = fork();
        // The parent leaves here, also when fork failed and pid_ is -1. Everything below runs in
        // the child and ends in exec or _exit.
        if (pid_ != 0) return;
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (chdir(options.buildDir.c_str()) != 0) _exit(126);
        // Opened after the chdir, so the path has to be absolute, as the callers' /tmp paths are.
        int log = open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(log, STDOUT_FILENO);
        dup2(log, STDERR_FILENO);
        setenv("DISPLAY", display.c_str(), 1);
        setenv("CORBALUNE_SAVE_DIR", saveDir.c_str(), 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("CORBALUNE_LOG_FRAMES", "1", 1);
        execl("./bin/corbalune", "corbalune", static_cast<char*>(nullptr));
        _exit(127);
    }
    ~Game() {
        // Once WaitForExit has reaped the child, its number may belong to another process, so it
        // must not be signalled any more.
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    pid_t Pid() const { return pid_; }
    Clock::time_point Started() const { return started_; }
    std::string Log() const { return ReadAll(logFile_); }

    // Processor time of every thread of the game so far, in seconds.
    double CpuSeconds() const {
        std::string stat = ReadAll("/proc/" + std::to_string(pid_) + "/stat");
        // The second field is the program name in parentheses and may itself hold spaces or
        // brackets, so counting starts after the last bracket. Two characters on is the state.
        size_t close = stat.rfind(')');
        if (close == std::string::npos) return 0.0;
        std::istringstream fields(stat.substr(close + 2));
        std::string field;
        double ticks = 0.0;
        // Fields 14 and 15 of the line (user and system time); the state is field 3.
        for (int i = 3; i <= 15 && fields >> field; ++i)
            if (i >= 14) ticks += std::atof(field.c_str());
        return ticks / double(sysconf(_SC_CLK_TCK));
    }

    // The VmRSS line is in kB, so 204800 gives 200 MB. Returns 0 when the line is missing, as it
    // is once the process has ended.
    double ResidentMb() const {
        std::istringstream status(ReadAll("/proc/" + std::to_string(pid_) + "/status"));
        std::string line;
        while (std::getline(status, line))
            if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
        return 0.0;
    }

    // Milliseconds from the call to the exit, or -1 when it did not end within the limit.
    double WaitForExit(int limitMs) {
        auto start = Clock::now();
        while (MsSince(start) < limitMs) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                exited_ = true;
                return MsSince(start);
            }
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return -1.0;
    }

private:
    std::string logFile_;
    pid_t pid_ = -1;
    bool exited_ = false;
    Clock::time_point started_;
};

long WindowPid(Display* display, ::Window window) {
    Atom pidAtom = XInternAtom(display, "_NET_WM_PID", True);
    if (pidAtom == None) return -1;
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    long pid = -1;
    // Xlib returns 32-bit properties as an array of long, eight bytes each on 64-bit Linux, hence
    // the cast to unsigned long and not to a 32-bit type.
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data) == Success &&
        data && count == 1)
        pid = long(*reinterpret_cast<unsigned long*>(data));
    if (data) XFree(data);
    return pid;
}

::Window FindGameWindow(Display* display, pid_t pid) {
    ::Window root, parent;
    ::Window* children = nullptr;
    unsigned int count = 0;
    ::Window found = 0;
    // Only direct children of the root are searched. That is enough because no window manager is
    // started on the private server that could put the window inside a frame.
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

::Window WaitForWindow(Display* display, pid_t pid, int limitMs) {
    auto start = Clock::now();
    while (MsSince(start) < limitMs) {
        if (::Window window = FindGameWindow(display, pid)) return window;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return 0;
}

// Sends the message a window manager sends when the user closes a window, since none runs here.
// The game then shuts down by itself and WaitForExit can time it.
void SendCloseRequest(Display* display, ::Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    // Requests wait in Xlib's buffer, and the callers next wait on the process without talking to
    // the server, so without the flush the message might never leave.
    XFlush(display);
}

// A left click at the window's centre, as the server would deliver it.
void ClickCentre(Display* display, ::Window window) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) return;
    for (int type : {ButtonPress, ButtonRelease}) {
        XEvent event{};
        event.xbutton.type = type;
        event.xbutton.display = display;
        event.xbutton.window = window;
        event.xbutton.root = DefaultRootWindow(display);
        event.xbutton.x = attributes.width / 2;
        event.xbutton.y = attributes.height / 2;
        // The window's parent is the root, so the positions simply add up: an 800x600 window at
        // 100,50 is clicked at 400,300, which is 500,350 on the screen.
        event.xbutton.x_root = attributes.x + event.xbutton.x;
        event.xbutton.y_root = attributes.y + event.xbutton.y;
        event.xbutton.button = Button1;
        event.xbutton.same_screen = True;
        // The state field describes the buttons just before the event: none for the press, button
        // 1 for the release.
        event.xbutton.state = type == ButtonRelease ? Button1Mask : 0;
        event.xbutton.time = CurrentTime;
        XSendEvent(display, window, True, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &event);
        XFlush(display);
        SleepMs(30);
    }
}

// True when the middle row or column of the window holds something brighter than a dark grey.
bool ShowsAPicture(Display* display, ::Window window, int width, int height) {
    int lit = 0;
    for (int strip = 0; strip < 2; ++strip) {
        bool row = strip == 0;
        // Fetches strips one pixel thick instead of the whole window: FirstPicture calls this in a
        // tight loop, and full copies would slow it and take processor time from the game.
        XImage* image = XGetImage(display, window, row ? 0 : width / 2, row ? height / 2 : 0, row ? width : 1,
                                  row ? 1 : height, AllPlanes, ZPixmap);
        if (!image) return false;
        int n = row ? width : height;
        for (int i = 0; i < n; ++i) {
            unsigned long pixel = XGetPixel(image, row ? i : 0, row ? 0 : i);
            // Takes eight bits per colour with red on top, which fits the 24-bit screen Xvfb is
            // started with. Grey 16,16,16 sums to 48 and stays dark; 17,17,17 sums to 51 and is
            // lit.
            int sum = int((pixel >> 16) & 0xFF) + int((pixel >> 8) & 0xFF) + int(pixel & 0xFF);
            if (sum > 48) ++lit;
        }
        XDestroyImage(image);
    }
    return lit > 32;
}

struct FrameFigures {
    double framesPerSecond = 0.0;
    double medianMs = 0.0;
    double p99Ms = 0.0;
    size_t frames = 0;
};

// The frame times the game wrote for one scene, from the first line that starts after skipLines
// lines of that scene; each line covers about a second.
FrameFigures ReadFrameTimes(const std::string& log, const std::string& scene, size_t skipLines,
                            size_t maxLines) {
    std::istringstream lines(log);
    std::string line;
    std::vector<double> times;
    size_t seen = 0;
    const std::string prefix = "Frame times: " + scene + " ";
    while (std::getline(lines, line)) {
        if (line.rfind(prefix, 0) != 0) continue;
        if (seen++ < skipLines) continue;
        if (seen > skipLines + maxLines) break;
        std::istringstream numbers(line.substr(prefix.size()));
        double tenths;
        while (numbers >> tenths) times.push_back(tenths / 10.0);
    }
    FrameFigures figures;
    figures.frames = times.size();
    if (times.empty()) return figures;
    double total = 0.0;
    for (double t : times) total += t;
    // Frames divided by their total time, not a mean of single rates: frames of 10, 10 and 30 ms
    // are 3 in 50 ms, or 60 a second.
    figures.framesPerSecond = 1000.0 * double(times.size()) / total;
    std::sort(times.begin(), times.end());
    figures.medianMs = times[times.size() / 2];
    // Of 600 sorted times this takes index 594, which leaves five at or above it. The bound keeps
    // the index inside the list.
    figures.p99Ms = times[std::min(times.size() - 1, times.size() * 99 / 100)];
    return figures;
}

size_t CountSceneLines(const std::string& log, const std::string& scene) {
    std::istringstream lines(log);
    std::string line;
    size_t count = 0;
    while (std::getline(lines, line))
        if (line.rfind("Frame times: " + scene + " ", 0) == 0) ++count;
    return count;
}

// Takes a copy because it sorts. An even count gives the upper of the two middle values: 3, 5, 8,
// 9 gives 8. An empty list gives -1.
double Median(std::vector<double> values) {
    if (values.empty()) return -1.0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The defaults describe a failed run, so MeasureScene can return early with them: ok stays false
// and exitMs keeps -1, as for an exit that missed its limit.
struct SceneRun {
    FrameFigures frames;
    double cpuPercent = 0.0;
    double residentMb = 0.0;
    double exitMs = -1.0;
    bool ok = false;
};

// Waits for the scene to have drawn for a second or two, then measures it for the given time.
SceneRun MeasureScene(Game& game, Display* display, ::Window window, const std::string& scene, int seconds,
                      bool clickThrough) {
    SceneRun run;
    auto start = Clock::now();
    size_t settled = 2;
    while (CountSceneLines(game.Log(), scene) < settled) {
        if (MsSince(start) > 60000) return run;
        if (clickThrough) ClickCentre(display, window);
        SleepMs(clickThrough ? 700 : 100);
    }
    // Counted again, because more lines may have come since the loop's test. All lines up to here
    // are left out of the frame figures.
    size_t before = CountSceneLines(game.Log(), scene);
    double cpuStart = game.CpuSeconds();
    auto measureStart = Clock::now();
    SleepMs(seconds * 1000);
    double cpu = game.CpuSeconds() - cpuStart;
    // Uses the time that really passed, as a sleep can overrun. 2.5 s of processor time in 10 s is
    // 25 %; several busy threads can exceed 100.
    double wall = MsSince(measureStart) / 1000.0;
    // Must be read before the close request: once the game has ended, /proc no longer gives its
    // memory.
    run.residentMb = game.ResidentMb();
    run.cpuPercent = 100.0 * cpu / wall;
    SendCloseRequest(display, window);
    run.exitMs = game.WaitForExit(10000);
    // Read after the wait for the exit, so lines the game writes late are included, up to one line
    // for each second measured.
    run.frames = ReadFrameTimes(game.Log(), scene, before, size_t(seconds));
    run.ok = run.frames.frames > 0;
    return run;
}

bool RunScene(const Options& options, Display* display, const std::string& server, bool level,
              SceneRun& run) {
    // The process number keeps two gamebench runs apart. The level flag sets four things together:
    // folder name, first launch or not, scene name and clicking.
    std::string save = "/tmp/gamebench-" + std::to_string(getpid()) + (level ? "-level" : "-map");
    WriteSettings(save, level);
    Game game(options, server, save, save + ".log");
    ::Window window = WaitForWindow(display, game.Pid(), 30000);
    if (!window) {
        std::fprintf(stderr, "gamebench: no game window; log:\n%s", game.Log().c_str());
        return false;
    }
    // On a first launch the intro comic comes before the level; a click turns each page.
    run = MeasureScene(game, display, window, level ? "gamescene" : "map", options.seconds, level);
    if (!run.ok) std::fprintf(stderr, "gamebench: no frames of the scene; log:\n%s", game.Log().c_str());
    std::system(("rm -rf '" + save + "' '" + save + ".log'").c_str());
    return run.ok;
}

// Launch to the first frame that is not black; then a close request, to time the exit.
bool FirstPicture(const Options& options, Display* display, const std::string& server, double& pictureMs,
                  double& exitMs) {
    std::string save = "/tmp/gamebench-" + std::to_string(getpid()) + "-launch";
    WriteSettings(save, false);
    Game game(options, server, save, save + ".log");
    ::Window window = WaitForWindow(display, game.Pid(), 30000);
    if (!window) return false;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) return false;
    // Marks that no picture came within the limit. The exit is still timed then, but main drops
    // both figures of that launch.
    pictureMs = -1.0;
    while (MsSince(game.Started()) < 30000) {
        if (ShowsAPicture(display, window, attributes.width, attributes.height)) {
            pictureMs = MsSince(game.Started());
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    SleepMs(500);
    SendCloseRequest(display, window);
    exitMs = game.WaitForExit(10000);
    std::system(("rm -rf '" + save + "' '" + save + ".log'").c_str());
    return pictureMs >= 0.0;
}

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if ((arg == "--seconds" || arg == "--launches") && i + 1 < argc) {
            int value = std::atoi(argv[++i]);
            // atoi gives 0 for text that is not a number, so this also rejects "--seconds abc".
            if (value <= 0) return false;
            (arg == "--seconds" ? options.seconds : options.launches) = value;
        } else if (arg == "--launches-only") {
            options.scenes = false;
        } else if (!arg.empty() && arg[0] != '-') {
            options.buildDir = arg;
        } else {
            return false;
        }
    }
    // buildDir cannot be empty here, since an empty argument is refused above. Started from /work,
    // "build-release" becomes "/work/build-release".
    if (options.buildDir[0] != '/') {
        char cwd[4096];
        if (getcwd(cwd, sizeof cwd)) options.buildDir = std::string(cwd) + "/" + options.buildDir;
    }
    return true;
}

void PrintScene(const char* name, const SceneRun& run) {
    std::printf("%s: %.1f frames/s, cpu %.0f %% of a core (frame ms median %.1f, p99 %.1f; %zu frames)\n",
                name, run.frames.framesPerSecond, run.cpuPercent, run.frames.medianMs, run.frames.p99Ms,
                run.frames.frames);
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: gamebench [--seconds N] [--launches N] [--launches-only] BUILD_DIR\n");
        return 2;
    }
    XServer server;
    if (server.Name().empty()) {
        std::fprintf(stderr, "gamebench: cannot start Xvfb\n");
        return 1;
    }
    Display* display = nullptr;
    // Tries for about five seconds, 100 times 50 ms, in case the server does not take connections
    // yet.
    for (int i = 0; i < 100 && !display; ++i) {
        display = XOpenDisplay(server.Name().c_str());
        if (!display) SleepMs(50);
    }
    if (!display) {
        std::fprintf(stderr, "gamebench: cannot open %s\n", server.Name().c_str());
        return 1;
    }
    XSetErrorHandler(IgnoreXError);

    SceneRun map, level;
    if (options.scenes) {
        // A failed scene ends the whole run with 1, while a failed launch further down is only
        // left out of the figures.
        if (!RunScene(options, display, server.Name(), false, map)) return 1;
        PrintScene("title: map after the title screen", map);
        if (!RunScene(options, display, server.Name(), true, level)) return 1;
        PrintScene("level: first level", level);
        std::printf("level: resident memory %.1f MB\n", level.residentMb);
    }

    std::vector<double> pictures, exits;
    for (int i = 0; i < options.launches; ++i) {
        double pictureMs = 0.0, exitMs = 0.0;
        if (!FirstPicture(options, display, server.Name(), pictureMs, exitMs)) {
            std::fprintf(stderr, "gamebench: launch %d showed no picture\n", i + 1);
            continue;
        }
        pictures.push_back(pictureMs);
        // An exit that ran over the limit is left out while its picture still counts, so the two
        // lists can differ in length.
        if (exitMs >= 0.0) exits.push_back(exitMs);
    }
    std::printf("launch to first picture: median %.0f ms of %zu launches (min %.0f, max %.0f)\n",
                Median(pictures), pictures.size(),
                pictures.empty() ? -1.0 : *std::min_element(pictures.begin(), pictures.end()),
                pictures.empty() ? -1.0 : *std::max_element(pictures.begin(), pictures.end()));
    if (options.scenes) {
        exits.push_back(map.exitMs);
        exits.push_back(level.exitMs);
    }
    if (options.scenes)
        std::printf("exit after a close request: median %.0f ms of %zu (map %.0f, level %.0f)\n",
                    Median(exits), exits.size(), map.exitMs, level.exitMs);
    else
        std::printf("exit after a close request: median %.0f ms of %zu\n", Median(exits), exits.size());
    // Has to come before the return, where the destructor of server stops Xvfb: Xlib ends a
    // process that uses a connection whose server has gone.
    XCloseDisplay(display);
    return 0;
}
