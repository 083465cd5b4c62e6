#pragma once
// Test support: a private X server per test, for everything that needs a window.

#include <sys/types.h>
#include <string>

// A private X server for tests that need a window. Xvfb picks a free display
// itself (-displayfd), so tests running in parallel never share one.
class XvfbServer {
public:
    XvfbServer();
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    bool Ok() const { return pid_ > 0 && !display_.empty(); }
    // ":N", also put into DISPLAY while the server runs.
    const std::string& Display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
    std::string oldDisplay_;
    bool hadDisplay_ = false;
};

// The test program's one X server, for tests that bring SDL's video up in the test process: SDL
// keeps its connection to the first server it meets until the program ends, so a server of a
// test's own would go away under the tests after it. Started on first use, stopped at exit;
// DISPLAY names it while a SharedXvfb lives, and is put back after.
class SharedXvfb {
public:
    SharedXvfb();
    ~SharedXvfb();
    SharedXvfb(const SharedXvfb&) = delete;
    SharedXvfb& operator=(const SharedXvfb&) = delete;

    bool Ok() const;
    const std::string& Display() const;

private:
    std::string oldDisplay_;
    bool hadDisplay_ = false;
};
