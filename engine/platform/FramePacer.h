#pragma once
// Engine platform: frame pacing for the message loop, so a quiet scene does not burn a core.

#include <cstdint>

// Decides when the next frame is due, so that a casual scene never spends more than a fraction
// of a core. A swap that waits for the display sets the pace by itself; where it returns at once
// (software GL, or the swap interval refused) the loop sleeps until the next refresh is due.
class FramePacer {
public:
    // periodMs: one refresh of the display. swapMayWait: the driver accepted a swap interval,
    // which is trusted until frames are seen to follow faster than the display.
    void Start(double periodMs, bool swapMayWait);
    // Frames follow as fast as the loop runs.
    void Stop();

    // Called after each swap with a monotonic clock in milliseconds; returns when the next frame
    // should begin on that clock (nowMs or earlier: at once).
    double NextFrameAt(double nowMs);

    bool IsEnabled() const { return enabled_; }
    // True once the loop itself keeps the pace.
    bool IsSleeping() const { return sleeping_; }

private:
    double periodMs_ = 0.0;
    bool enabled_ = false;
    bool sleeping_ = false;
    double dueMs_ = 0.0;
    double lastSwapMs_ = -1.0;
    // One bit per recent frame, set when it came in less than half a refresh.
    uint32_t fastFrames_ = 0;
};

// The display's refresh period for a rate in Hz; 60 Hz when the rate is unknown (0 or less).
double RefreshPeriodMs(int refreshHz);
