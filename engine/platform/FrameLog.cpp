#include "engine/platform/FrameLog.h"

#include <cstdio>

void FrameLog::AddSwap(double nowMs, const std::string& scene) {
    if (lastSwapMs_ < 0.0) {
        lastSwapMs_ = nowMs;
        lineStartMs_ = nowMs;
        scene_ = scene;
        return;
    }
    // One line per scene, so that a switch starts a new line.
    if (scene != scene_ || nowMs - lineStartMs_ >= 1000.0 || count_ == Capacity) {
        Flush();
        lineStartMs_ = nowMs;
        scene_ = scene;
    }
    times_[count_++] = uint32_t((nowMs - lastSwapMs_) * 10.0 + 0.5);
    lastSwapMs_ = nowMs;
}

std::string FrameLog::PendingLine() const {
    if (count_ == 0) return std::string();
    std::string line = "Frame times: " + (scene_.empty() ? std::string("none") : scene_);
    char number[16];
    for (size_t i = 0; i < count_; ++i) {
        std::snprintf(number, sizeof number, " %u", unsigned(times_[i]));
        line += number;
    }
    return line;
}

void FrameLog::Flush() {
    std::string line = PendingLine();
    count_ = 0;
    if (line.empty()) return;
    // The debug log cuts at 1024 characters; this line goes out whole.
    std::fprintf(stderr, "%s\n", line.c_str());
}
