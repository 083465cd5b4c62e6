/*
 * Forks an Xvfb process, learns its display number through a pipe and points DISPLAY at it,
 * putting the earlier value back on destruction. SharedXvfb does the same switch for one server
 * kept for the whole program, created on first use and deleted by an exit handler. DISPLAY is
 * shared by the process, so these objects must be destroyed in reverse order of creation.
 */
#include "tests/support/Xvfb.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstdlib>

#include "tests/support/ChildProcess.h"

XvfbServer::XvfbServer() {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
        close(fds[0]);
        DetachTestChild(fds[1]);
        // Off the test's output too: ctest waits for every holder of that pipe.
        int devNull = open("/dev/null", O_RDWR);
        if (devNull >= 0) {
            dup2(devNull, STDOUT_FILENO);
            dup2(devNull, STDERR_FILENO);
            // If /dev/null itself landed on descriptor 0, 1 or 2, closing it would take away a
            // standard stream.
            if (devNull > STDERR_FILENO) close(devNull);
        }
        std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
               "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    // With the parent's write end closed, a child that dies gives end of file at once instead of a
    // ten-second wait.
    close(fds[1]);
    if (pid_ < 0) {
        close(fds[0]);
        return;
    }
    // Xvfb writes the display number and a line feed once it accepts clients.
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    // The ten seconds apply to each byte. Reading 9, 9 and a line feed gives display :99.
    while (poll(&p, 1, 10000) > 0) {
        char c;
        if (read(fds[0], &c, 1) != 1 || c == '\n') break;
        number += c;
    }
    close(fds[0]);
    // Without a number DISPLAY stays untouched and Ok is false, yet pid_ is kept so that the
    // destructor still stops and reaps the child.
    if (number.empty()) return;
    display_ = ":" + number;
    if (const char* old = getenv("DISPLAY")) {
        hadDisplay_ = true;
        oldDisplay_ = old;
    }
    setenv("DISPLAY", display_.c_str(), 1);
}

XvfbServer::~XvfbServer() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    if (hadDisplay_)
        setenv("DISPLAY", oldDisplay_.c_str(), 1);
    else if (!display_.empty())
        unsetenv("DISPLAY");
}

namespace {

XvfbServer* ProgramServer = nullptr;

void StopProgramServer() {
    delete ProgramServer;
    ProgramServer = nullptr;
}

XvfbServer& TheProgramServer() {
    if (!ProgramServer) {
        ProgramServer = new XvfbServer();
        // Registered along with the creation, so the handler is added once.
        std::atexit(StopProgramServer);
    }
    return *ProgramServer;
}

}  // namespace

SharedXvfb::SharedXvfb() {
    if (const char* old = getenv("DISPLAY")) {
        hadDisplay_ = true;
        oldDisplay_ = old;
    }
    if (TheProgramServer().Ok()) setenv("DISPLAY", TheProgramServer().Display().c_str(), 1);
}

SharedXvfb::~SharedXvfb() {
    if (hadDisplay_)
        setenv("DISPLAY", oldDisplay_.c_str(), 1);
    else
        unsetenv("DISPLAY");
}

bool SharedXvfb::Ok() const {
    return TheProgramServer().Ok();
}

const std::string& SharedXvfb::Display() const {
    return TheProgramServer().Display();
}
