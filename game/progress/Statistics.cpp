/*
 * Adds up play events in fixed arrays, runs achievement checks on the new totals, and keeps those
 * totals as named lists in a text file. The event methods mostly add through Raise, which ignores
 * an index outside the array and holds the sum in int range. ClearLevelCounters has to run when a
 * level starts, because the chain runs and the per-level action bests build on lists that belong
 * to one level. Loading and a successful save both copy the money counters aside, and
 * SaveMoneyStatistics compares against that copy to decide whether to write.
 */
#include "game/progress/Statistics.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "engine/core/DescFile.h"
#include "engine/core/DescWriter.h"
#include "engine/core/FileSystem.h"
#include "game/field/Level.h"
#include "game/progress/AchievementRegistry.h"
#include "game/progress/Settings.h"

Statistics StatisticsInstance;

namespace {

template <size_t N>
void Raise(int (&counter)[N], int index, int64_t amount) {
    if (index >= 0 && index < int(N)) counter[index] = AddClamped(counter[index], amount);
}

template <size_t N>
void Zero(int (&counter)[N]) {
    std::fill(std::begin(counter), std::end(counter), 0);
}

template <size_t N>
std::vector<int> AsList(const int (&counter)[N]) {
    return std::vector<int>(std::begin(counter), std::end(counter));
}

int ClampToInt(int64_t value) {
    return int(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

// Value k of the list goes to entry k for k in [first, last], except skipped.
template <size_t N>
void ReadList(const DescFile& doc, const char* key, int (&counter)[N], int first, int last,
              int skipped = -1) {
    std::vector<int> values;
    if (!doc.GetIntList(key, values)) return;
    // A short list sets only the entries it has: ten values for Chains fill 0 to 9 and leave 10 to
    // 16 as they were. Surplus values are ignored. Only the list's size is checked here, so last
    // must stay below N.
    for (int k = first; k <= last && k < int(values.size()); ++k)
        if (k != skipped) counter[k] = values[k];
}

}  // namespace

void Statistics::OnChain(int length, const int* counts) {
    // A length of 20 is counted at 16 and a negative one at 0, which keeps n valid as an index.
    const int n = std::clamp(length, 0, ChainSlots - 1);
    Raise(Chains, n, 1);
    LevelChains.push_back(n);
    // Only the run that ends with this chain can have grown.
    for (int j = 0; j < ChainSlots; ++j) {
        int run = 0;
        // Walks back from the newest chain until one is shorter than j. With 3, 7, 6, 8 in the
        // list, the run is 3 for j = 6, 1 for j = 8 and 4 for j = 3. The new chain must already be
        // in the list.
        for (auto it = LevelChains.rbegin(); it != LevelChains.rend() && *it >= j; ++it) ++run;
        ChainsInARow[j] = std::max(ChainsInARow[j], run);
    }
    // Runs before the bonuses below are added, so Bonuses and BonusesInChain do not yet include
    // this chain.
    AchievementsOnChain(n);
    int64_t lightnings = 0, fireballs = 0;
    // counts needs at least ten entries; entry 0 is not read.
    for (int t = 1; t <= 9; ++t) Raise(Bonuses, t, counts[t]);
    for (int t = 1; t <= 4; ++t) lightnings += counts[t];
    for (int t = 5; t <= 8; ++t) fireballs += counts[t];
    const int64_t wildcards = counts[9];
    // Each group keeps its best under its first type's index, and 0 holds the best of all
    // together. Two at 1, one at 3, one at 6 and one at 9 give lightnings 3, fireballs 1,
    // wildcards 1 and a total of 5.
    BonusesInChain[5] = std::max(BonusesInChain[5], ClampToInt(fireballs));
    BonusesInChain[1] = std::max(BonusesInChain[1], ClampToInt(lightnings));
    BonusesInChain[9] = std::max(BonusesInChain[9], ClampToInt(wildcards));
    BonusesInChain[0] = std::max(BonusesInChain[0], ClampToInt(lightnings + fireballs + wildcards));
    AchievementsOnBonuses();
}

void Statistics::OnTurnScore(int score, int cells) {
    // A score of 2999 goes to slot 2 and 12500 to slot 10. With no cells the score still enters
    // TotalScore but no slot is raised.
    if (cells > 0) Raise(ScorePerTurn, std::clamp(score / 1000, 0, 10), 1);
    TotalScore = AddClamped(TotalScore, score);
    AchievementsOnTurnScore();
}

void Statistics::OnLevelEnd(int score, bool playedOut) {
    // Only the score record depends on playedOut; the action bests below are taken from an
    // abandoned level too.
    if (playedOut) ScorePerLevel = std::max(ScorePerLevel, score);
    for (int i = 0; i < 6; ++i)
        InGameActionsPerLevel[i] = std::max(InGameActionsPerLevel[i], LevelActionCounts[i]);
    FillSessionStat(LevelInstance.Session, LevelInstance);
    KeepSession(LevelInstance.Session);
}

void Statistics::OnBoostersUsed(const std::vector<int>& boosterIds) {
    for (int id : boosterIds)
        if (id >= 1 && id <= 16) Raise(Boosters, id, 1);
    // Starting with no boosters counts in slot 0; five or more are left out of this table, though
    // each id was counted above.
    if (boosterIds.size() < 5) Raise(BoostersPerLevel, int(boosterIds.size()), 1);
}

void Statistics::OnRequestSent(int requestType) {
    // The cast turns a negative type into a huge number, so one comparison rejects both sides
    // before any achievement check runs.
    if (unsigned(requestType) > 2) return;
    Raise(SentRequests, requestType, 1);
    AchievementsOnRequestSent();
    CheckAchievement(AchievementRegistryInstance.Social);
}

void Statistics::OnObstacleDestroyed(int obstacleClass) {
    Raise(Obstacles, obstacleClass, 1);
    AchievementsOnObstacles();
}

void Statistics::OnInGameActionUsed(int action) {
    Raise(InGameActions, action, 1);
    Raise(LevelActionCounts, action, 1);
}

void Statistics::ClearLevelCounters() {
    LevelChains.clear();
    Zero(LevelActionCounts);
}

int Statistics::CountLongChains() const {
    int64_t sum = 0;
    for (int n = 6; n <= 16; ++n) sum += Chains[n];
    return ClampToInt(sum);
}

int Statistics::CountChainedChips() const {
    int64_t sum = 0;
    // Chains longer than 16 sit in slot 16 and add only 16 chips each, so the sum can fall short
    // of the chips really removed.
    for (int n = 1; n <= 16; ++n) sum += int64_t(n) * Chains[n];
    return ClampToInt(sum);
}

int Statistics::CountTurnsWithScore(int score) const {
    // Works in whole thousands: 3500 gives t = 3 and so also counts a turn of 3200. From 11000 up
    // the answer is 0, because slot 10 cannot tell higher scores apart.
    const int t = score / 1000;
    if (t > 10) return 0;
    int64_t sum = 0;
    for (int i = std::max(t, 0); i <= 10; ++i) sum += ScorePerTurn[i];
    return ClampToInt(sum);
}

void Statistics::Reset() {
    // Turns SaveMoneyStatistics off until a load has finished.
    Loaded = false;
    Zero(SavedMoneyEarned);
    Zero(SavedMoneySpent);
    Zero(Chains);
    Zero(ChainsInARow);
    LevelChains.clear();
    Zero(Bonuses);
    Zero(BonusesInChain);
    Zero(ScorePerTurn);
    ScorePerLevel = TotalScore = 0;
    Zero(Obstacles);
    Zero(InGameActions);
    Zero(InGameActionsPerLevel);
    Zero(LevelActionCounts);
    Zero(MoneyEarned);
    Zero(MoneySpent);
    Zero(Boosters);
    Zero(BoostersPerLevel);
    FBConnected = OutscoredFriends = 0;
    Zero(SentRequests);
    Zero(AcceptedRequests);
}

bool Statistics::SaveSessions(const std::string& fileName) const {
    DescWriter writer;
    for (const SessionStat& stat : Sessions) {
        DescWriter block;
        DescWriter::BeginBlock(writer, block, "<SessionStat>");
        WriteSessionStat(block, stat);
        DescWriter::EndBlock(writer, block);
    }
    return FileSystemInstance.GetSaveRoot().WriteTextFile(fileName, writer.GetText(), true);
}

void Statistics::AppendSession(const DescFile& section) {
    SessionStat stat;
    ReadSessionStat(section, stat);
    KeepSession(stat);
}

void Statistics::SendOldest() {
    SessionStatHost::SendOldest();
    // Written after the base class step, so the file matches the list as that step left it.
    SaveSessions("sessions.txt");
}

void LoadStatistics() {
    LoadStatisticsFrom("statistics.txt");
    LoadSessions("sessions.txt");
}

namespace {

void RememberSavedMoney(Statistics& s) {
    std::copy(std::begin(s.MoneyEarned), std::end(s.MoneyEarned), s.SavedMoneyEarned);
    std::copy(std::begin(s.MoneySpent), std::end(s.MoneySpent), s.SavedMoneySpent);
}

}  // namespace

bool LoadStatisticsFrom(const std::string& fileName) {
    std::string text;
    const bool found = FileSystemInstance.ReadText(fileName, text, true);
    DescFile doc(text);
    if (doc.IsDamaged()) KeepDamagedSave(fileName);
    Statistics& s = StatisticsInstance;
    // Clears first, so a key the file lacks reads as 0 instead of keeping an earlier value.
    s.Reset();
    ReadList(doc, "Chains", s.Chains, 0, 16);
    ReadList(doc, "ChainsInARow", s.ChainsInARow, 0, 16);
    ReadList(doc, "Bonuses", s.Bonuses, 1, 9);
    ReadList(doc, "BonusesInChain", s.BonusesInChain, 0, 9);
    ReadList(doc, "ScorePerTurn", s.ScorePerTurn, 0, 10);
    ReadList(doc, "Obstacles", s.Obstacles, 0, 2);
    // Entry 1 is passed over here and in the per-level bests, so both start at 0 after a load
    // although the save writes them.
    ReadList(doc, "InGameActions", s.InGameActions, 0, 5, 1);
    ReadList(doc, "InGameActionsPerLevel", s.InGameActionsPerLevel, 0, 5, 1);
    ReadList(doc, "MoneyEarned", s.MoneyEarned, 0, 4);
    ReadList(doc, "MoneySpent", s.MoneySpent, 0, 4);
    ReadList(doc, "Boosters", s.Boosters, 0, 16);
    ReadList(doc, "BoostersPerLevel", s.BoostersPerLevel, 0, 4);
    ReadList(doc, "SentRequests", s.SentRequests, 0, 2);
    ReadList(doc, "AcceptedRequests", s.AcceptedRequests, 0, 2);
    doc.GetInt("ScorePerLevel", s.ScorePerLevel);
    doc.GetInt("TotalScore", s.TotalScore);
    doc.GetInt("FBConnected", s.FBConnected);
    doc.GetInt("OutscoredFriends", s.OutscoredFriends);
    RememberSavedMoney(s);
    // Set even when no file was found, so that a new player's money counters can be saved.
    s.Loaded = true;
    return found;
}

bool SaveStatisticsTo(const std::string& fileName) {
    const Statistics& s = StatisticsInstance;
    DescWriter w;
    w.WriteIntListKey("Chains", AsList(s.Chains));
    w.WriteIntListKey("ChainsInARow", AsList(s.ChainsInARow));
    w.WriteIntListKey("Bonuses", AsList(s.Bonuses));
    w.WriteIntListKey("BonusesInChain", AsList(s.BonusesInChain));
    w.WriteIntListKey("ScorePerTurn", AsList(s.ScorePerTurn));
    w.WriteIntKey("ScorePerLevel", s.ScorePerLevel);
    w.WriteIntKey("TotalScore", s.TotalScore);
    w.WriteIntListKey("Obstacles", AsList(s.Obstacles));
    w.WriteIntListKey("InGameActions", AsList(s.InGameActions));
    w.WriteIntListKey("InGameActionsPerLevel", AsList(s.InGameActionsPerLevel));
    w.WriteIntListKey("MoneyEarned", AsList(s.MoneyEarned));
    w.WriteIntListKey("MoneySpent", AsList(s.MoneySpent));
    w.WriteIntListKey("Boosters", AsList(s.Boosters));
    w.WriteIntListKey("BoostersPerLevel", AsList(s.BoostersPerLevel));
    w.WriteIntKey("FBConnected", s.FBConnected);
    w.WriteIntKey("OutscoredFriends", s.OutscoredFriends);
    w.WriteIntListKey("SentRequests", AsList(s.SentRequests));
    w.WriteIntListKey("AcceptedRequests", AsList(s.AcceptedRequests));
    // A failed write returns before the money copy is renewed, so the next SaveMoneyStatistics
    // still sees a difference and tries again.
    if (!FileSystemInstance.GetSaveRoot().WriteTextFile(fileName, w.GetText(), true)) return false;
    RememberSavedMoney(StatisticsInstance);
    return true;
}

void SaveMoneyStatistics() {
    const Statistics& s = StatisticsInstance;
    if (!s.Loaded) return;
    if (std::equal(std::begin(s.MoneyEarned), std::end(s.MoneyEarned), s.SavedMoneyEarned) &&
        std::equal(std::begin(s.MoneySpent), std::end(s.MoneySpent), s.SavedMoneySpent))
        return;
    // Writes the whole file, so the other counters raised since the last save go out with the
    // money.
    SaveStatisticsTo("statistics.txt");
}
