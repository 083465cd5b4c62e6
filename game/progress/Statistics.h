#pragma once
// Game progress: the lifetime play counters that the achievements test, saved in "statistics.txt".

#include <string>
#include <vector>

#include "game/progress/Sessions.h"

class DescFile;

// Lifetime play counters, tested by the achievements, and the per-level session records.
// Kept in memory during play; "statistics.txt" is written when a level is left.
class Statistics : public SessionStatHost {
public:
    static constexpr int ChainSlots = 17;

    // Per chain length, lengths above 16 at 16.
    int Chains[ChainSlots] = {};
    // Per threshold j: the longest run of consecutive chains of length j or more within a level.
    int ChainsInARow[ChainSlots] = {};
    // The chain lengths of the current level; not saved.
    std::vector<int> LevelChains;
    // Per BonusType 1 to 8, wildcards at 9.
    int Bonuses[10] = {};
    // Most in one chain: 0 all, 1 lightnings, 5 fireballs, 9 wildcards.
    int BonusesInChain[10] = {};
    // Scored chains by thousands of points, 10 and more at 10.
    int ScorePerTurn[11] = {};
    int ScorePerLevel = 0;
    int TotalScore = 0;
    // Per obstacle class.
    int Obstacles[3] = {};
    // Per InGameAction.
    int InGameActions[6] = {};
    int InGameActionsPerLevel[6] = {};
    // Uses in the current level; not saved.
    int LevelActionCounts[6] = {};
    // Per ResourceKind.
    int MoneyEarned[5] = {};
    int MoneySpent[5] = {};
    // Per BoosterType.
    int Boosters[17] = {};
    // Levels started with 0 to 4 boosters.
    int BoostersPerLevel[5] = {};
    int FBConnected = 0;
    int OutscoredFriends = 0;
    // Per request type.
    int SentRequests[3] = {};
    int AcceptedRequests[3] = {};

    // counts: per BonusType 1 to 8 the chain's cells carrying it, at 9 its wildcards.
    void OnChain(int length, const int* counts);
    void OnTurnScore(int score, int cells);
    // Records the level's bests and appends its session record.
    void OnLevelEnd(int score, bool playedOut);
    void OnBoostersUsed(const std::vector<int>& boosterIds);
    void OnRequestSent(int requestType);
    void OnObstacleDestroyed(int obstacleClass);
    void OnInGameActionUsed(int action);
    // A level starts: its chain list and action counts are cleared.
    void ClearLevelCounters();

    // Chains of six or more.
    int CountLongChains() const;
    // Chips removed in chains.
    int CountChainedChips() const;
    // Turns that scored at least score (by thousands).
    int CountTurnsWithScore(int score) const;

    // Every counter to 0; the session list stays.
    void Reset();

    bool SaveSessions(const std::string& fileName) const;
    void AppendSession(const DescFile& section);
    void SendOldest() override;

    // Set once the counters were read from "statistics.txt"; before that a write would replace
    // the player's file with zeros.
    bool Loaded = false;
    // MoneyEarned and MoneySpent as "statistics.txt" last held them.
    int SavedMoneyEarned[5] = {};
    int SavedMoneySpent[5] = {};
};

extern Statistics StatisticsInstance;

// "statistics.txt", then "sessions.txt".
void LoadStatistics();
bool LoadStatisticsFrom(const std::string& fileName);
bool SaveStatisticsTo(const std::string& fileName);
// Money changes on the map (claims, the shop) are saved with the settings, not at a level end:
// "statistics.txt" is written with them when the money counters moved since it last was.
void SaveMoneyStatistics();
