#pragma once
#include <string>
#include <sys/types.h>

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
