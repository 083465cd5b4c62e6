#pragma once
// Engine core: where time comes from. Every clock of the game reads this one source, so tests can set it.

#include <cstdint>

// The one wall clock behind UnixTime and the frame clock, replaceable by tests.
struct WallTime {
    int64_t seconds = 0;
    int64_t microseconds = 0;
};

using WallClockSource = WallTime (*)();

WallTime ReadWallClock();
// nullptr puts the system clock back.
void SetWallClockSource(WallClockSource source);
