#pragma once
// Engine platform: the frame-time log that the benchmarks read (CORBALUNE_LOG_FRAMES).

#include <cstddef>
#include <cstdint>
#include <string>

// For measurements (CORBALUNE_LOG_FRAMES): the time between swaps, written once a second as one
// line "Frame times: SCENE T T ...", each T in tenths of a millisecond, so that a benchmark can
// take rates and percentiles over the scene it wants. Holds no memory that grows.
class FrameLog {
public:
    // Takes the swap that just happened; emits the line when a second has gathered.
    void AddSwap(double nowMs, const std::string& scene);
    // The line as it would be written now; empty with no frames.
    std::string PendingLine() const;

private:
    void Flush();

    static constexpr size_t Capacity = 2000;
    double lastSwapMs_ = -1.0;
    double lineStartMs_ = 0.0;
    std::string scene_;
    uint32_t times_[Capacity] = {};
    size_t count_ = 0;
};
