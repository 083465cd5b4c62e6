#include "engine/core/GameTimer.h"

#include "engine/core/Clock.h"
#include "engine/core/DescFile.h"
#include "engine/core/DescWriter.h"

#include <algorithm>

void UnixTime::SetNow() {
    WallTime wall = ReadWallClock();
    seconds = wall.seconds;
    microseconds = int32_t(wall.microseconds / 1000 * 1000);
}

void GameTimer::Load(const DescFile& doc) {
    int64_t seconds = 0;
    if (!doc.GetInt64("Time", seconds)) seconds = 0;
    // A start before 1970 can only come from a damaged file; held at 0, as Save writes it.
    start.seconds = std::max<int64_t>(seconds, 0);
    start.microseconds = 0;
    UnixTime wall;
    wall.SetNow();
    if (start.seconds > wall.seconds) start.seconds = wall.seconds;
}

void GameTimer::Save(DescWriter& writer) const {
    // A start before 1970 cannot be written unsigned; it can only come from a damaged file.
    writer.WriteUnsignedKey("Time", uint64_t(std::max<int64_t>(start.seconds, 0)));
}

void GameTimer::Tick() {
    now.SetNow();
    HoldStartAtNow();
}

bool GameTimer::HoldStartAtNow() {
    // Without a clock reading there is nothing to compare with.
    if (now.seconds <= 0 || start.seconds <= now.seconds) return false;
    start = now;
    return true;
}

void GameTimerAndId::Load(const DescFile& doc) {
    GameTimer::Load(doc);
    doc.GetString("Id", Id);
}

void GameTimerAndId::Save(DescWriter& writer) const {
    GameTimer::Save(writer);
    writer.WriteStringKey("Id", Id);
}
