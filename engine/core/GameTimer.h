#pragma once
// Engine core: wall-clock time in whole seconds, and the saved timers (cooldowns, refills) built on it.

#include <cstdint>
#include <string>

class DescFile;
class DescWriter;

// Seconds since 1970 (64-bit) and the sub-second part in whole milliseconds.
struct UnixTime {
    int64_t seconds = 0;
    int32_t microseconds = 0;
    // From the wall clock of engine/core/Clock.h.
    void SetNow();
};

// A cooldown or refill that survives a restart: saved as the start second under "Time".
// A start of 0 seconds means stopped.
class GameTimer {
public:
    virtual ~GameTimer() = default;
    virtual void Load(const DescFile& doc);
    virtual void Save(DescWriter& writer) const;
    // The clock to now; a start after it then counts as now.
    virtual void Tick();
    // A start after now (a clock set back, a damaged file) would stall the timer for as long:
    // it counts as now instead. True when the start moved.
    bool HoldStartAtNow();

    UnixTime start;
    UnixTime now;
};

// A timer that belongs to something, saved with "Id".
class GameTimerAndId : public GameTimer {
public:
    void Load(const DescFile& doc) override;
    void Save(DescWriter& writer) const override;

    std::string Id;
};
