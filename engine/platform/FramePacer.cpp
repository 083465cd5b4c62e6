#include "engine/platform/FramePacer.h"

#include <bitset>

namespace {

// Of the last 32 frames, this many faster than half a refresh: the swap does not wait.
constexpr int FastFramesForSleeping = 8;

}  // namespace

void FramePacer::Start(double periodMs, bool swapMayWait) {
    periodMs_ = periodMs;
    enabled_ = periodMs > 0.0;
    sleeping_ = !swapMayWait;
    dueMs_ = 0.0;
    lastSwapMs_ = -1.0;
    fastFrames_ = 0;
}

void FramePacer::Stop() {
    enabled_ = false;
    sleeping_ = false;
}

double FramePacer::NextFrameAt(double nowMs) {
    if (!enabled_) return nowMs;
    if (!sleeping_) {
        bool fast = lastSwapMs_ >= 0.0 && nowMs - lastSwapMs_ < periodMs_ * 0.5;
        lastSwapMs_ = nowMs;
        fastFrames_ = (fastFrames_ << 1) | (fast ? 1u : 0u);
        if (std::bitset<32>(fastFrames_).count() < FastFramesForSleeping) return nowMs;
        sleeping_ = true;
        dueMs_ = nowMs;
    }
    // Due times follow one another by whole periods, so a late wake-up is not carried into the
    // next frame; after a stall of more than a period (a slow frame, an inactive window) the pace
    // starts again from now instead of hurrying to catch up.
    dueMs_ += periodMs_;
    if (dueMs_ < nowMs - periodMs_) dueMs_ = nowMs;
    return dueMs_;
}

double RefreshPeriodMs(int refreshHz) {
    return 1000.0 / (refreshHz > 0 ? refreshHz : 60);
}
