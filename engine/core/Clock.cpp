/*
 * Reads the time through a replaceable source function, and from gettimeofday as long as no such
 * function is set.
 */
#include "engine/core/Clock.h"

#include <sys/time.h>

namespace {
WallClockSource clockSource = nullptr;
}

WallTime ReadWallClock() {
    if (clockSource) return clockSource();
    timeval now{};
    gettimeofday(&now, nullptr);
    WallTime t;
    t.seconds = now.tv_sec;
    t.microseconds = now.tv_usec;
    return t;
}

void SetWallClockSource(WallClockSource source) {
    clockSource = source;
}
