/*
 * Turns a level that ends into a session record, converts such records to and from desc sections,
 * and keeps a bounded list of them. Loading does not fill a list here directly: each block goes as
 * a section to the statistics object, which appends it. Text and time are brought to the same form
 * on reading as on writing.
 */
#include "game/progress/Sessions.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/DescFile.h"
#include "engine/core/DescWriter.h"
#include "engine/core/FileSystem.h"
#include "game/field/Level.h"
#include "game/progress/SaveText.h"
#include "game/progress/Settings.h"
#include "game/progress/Statistics.h"

namespace {

// The fraction dropped; values a float can hold but an int cannot are held at the edge.
int Truncated(float value) {
    // NaN fails both comparisons below and would reach the int conversion, which is undefined for
    // it. 2147483520 is the largest float under 2^31.
    if (std::isnan(value)) return 0;
    if (value >= 2147483520.0f) return INT32_MAX;
    if (value <= -2147483648.0f) return INT32_MIN;
    return int(value);
}

void ReadIntKey(const DescFile& section, const char* key, int& field) {
    section.GetInt(key, field);
}

}  // namespace

// Sets only what the level knows at its end; the level name, boosters and action lists keep what
// the record already holds.
void FillSessionStat(SessionStat& stat, const Level& level) {
    stat.TimeOfDay.SetNow();
    stat.Moves = level.MovesUsed;
    stat.Time = Truncated(level.TimeUsed);
    stat.Score = level.Score;
    // A progress of 0.756 is stored as 75, and 0.999 as 99: the percentage is cut, not rounded.
    stat.PctgComplete = Truncated(level.GoalProgress() * 100.0f);
    stat.StarsNum = level.Stars();
}

void WriteSessionStat(DescWriter& writer, const SessionStat& stat) {
    // The key is written unsigned, so a negative time would turn into a huge number without the
    // floor at 0.
    writer.WriteUnsignedKey("TimeOfDay", uint64_t(std::max<int64_t>(stat.TimeOfDay.seconds, 0)));
    writer.WriteStringKey("LevelName", CleanDescValue(stat.LevelName));
    writer.WriteIntListKey("Boosters", stat.Boosters);
    writer.WriteIntKey("Moves", stat.Moves);
    writer.WriteIntKey("Time", stat.Time);
    writer.WriteIntKey("Score", stat.Score);
    writer.WriteIntKey("PctgComplete", stat.PctgComplete);
    writer.WriteIntKey("StarsNum", stat.StarsNum);
    writer.WriteIntListKey("InGameActions", stat.InGameActions);
    writer.WriteIntListKey("BuyExtraTime", stat.BuyExtraTime);
}

void ReadSessionStat(const DescFile& section, SessionStat& stat) {
    int64_t seconds = 0;
    if (section.GetInt64("TimeOfDay", seconds)) {
        // Held at 0 before 1970, as it will be written.
        stat.TimeOfDay.seconds = std::max<int64_t>(seconds, 0);
        // Only whole seconds are saved, so the fraction left from before must not survive a read.
        stat.TimeOfDay.microseconds = 0;
    }
    // Held as it will be written, so a save and a fresh read give the same record.
    if (section.GetString("LevelName", stat.LevelName)) stat.LevelName = CleanDescValue(stat.LevelName);
    section.GetIntList("Boosters", stat.Boosters);
    ReadIntKey(section, "Moves", stat.Moves);
    ReadIntKey(section, "Time", stat.Time);
    ReadIntKey(section, "Score", stat.Score);
    ReadIntKey(section, "PctgComplete", stat.PctgComplete);
    ReadIntKey(section, "StarsNum", stat.StarsNum);
    section.GetIntList("InGameActions", stat.InGameActions);
    section.GetIntList("BuyExtraTime", stat.BuyExtraTime);
}

void SessionStatHost::Tick(float frameTimeMs) {
    // The last step may take the countdown below 0, where it stops; the initial -1 therefore never
    // moves.
    if (SendCountdownMs >= 0.0f) SendCountdownMs -= frameTimeMs;
}

void SessionStatHost::KeepSession(const SessionStat& stat) {
    Sessions.push_back(stat);
    // Removes the whole excess from the front at once: 1003 sessions lose the first 3.
    if (Sessions.size() > MaxSessions) Sessions.erase(Sessions.begin(), Sessions.end() - long(MaxSessions));
}

void SessionStatHost::SendOldest() {
    if (Sessions.empty()) return;
    // The removal frees the next record to be the oldest, and the countdown restarts at 3000 ms.
    Sessions.erase(Sessions.begin());
    SendCountdownMs = 3000.0f;
}

bool LoadSessions(const std::string& fileName) {
    std::string text;
    const bool found = FileSystemInstance.ReadText(fileName, text, true);
    DescFile doc(text);
    // The records before a cut are kept; the cut one is not read.
    if (doc.IsDamaged()) KeepDamagedSave(fileName);
    for (const DescPair& block : doc.Blocks())
        if (block.first == "<SessionStat>") StatisticsInstance.AppendSession(DescFile(block.second));
    return found;
}
