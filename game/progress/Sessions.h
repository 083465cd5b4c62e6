#pragma once
// Game progress: the records of played levels, written when a level ends.

#include <string>
#include <vector>

#include "game/field/SessionStat.h"

class DescFile;
class DescWriter;
class Level;

// The record of a level as it ends: time of day, moves, seconds, score, goal percent and stars.
void FillSessionStat(SessionStat& stat, const Level& level);
void WriteSessionStat(DescWriter& writer, const SessionStat& stat);
// Absent keys keep the record's values.
void ReadSessionStat(const DescFile& section, SessionStat& stat);

// The list of played levels (oldest first) and the countdown of handing them on one by one;
// nothing hands them on here, so the countdown stays at -1.
class SessionStatHost {
public:
    virtual ~SessionStatHost() = default;
    // The frame loop's step: counts down while the countdown is not negative.
    virtual void Tick(float frameTimeMs);
    virtual void SendOldest();

    // Nothing sends the records on, and the file is rewritten whole at every level end: only the
    // newest are kept.
    static constexpr size_t MaxSessions = 1000;
    // Appends and drops the oldest beyond MaxSessions.
    void KeepSession(const SessionStat& stat);

    std::vector<SessionStat> Sessions;
    float SendCountdownMs = -1.0f;
};

// Appends every "<SessionStat>" block of the file (scrambled); false when the file is missing.
bool LoadSessions(const std::string& fileName);
