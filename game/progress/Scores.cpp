/*
 * Holds the best scores in one sorted vector and answers lookups, totals and the next score to
 * beat from it. Play results, records read from the file and adopted offline records all enter
 * through Raise, which keeps the order and the larger score but writes nothing itself.
 * UpdateCurrentPlayer and AdoptOfflineScores write the file, and only when a best rose. Reading
 * merges into the records already held instead of replacing them.
 */
#include "game/progress/Scores.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "engine/core/DescFile.h"
#include "engine/core/DescWriter.h"
#include "engine/core/FileSystem.h"
#include "engine/core/StringUtils.h"
#include "game/progress/SaveText.h"
#include "game/progress/Settings.h"

const char* const OfflinePlayerId = "OfflinePlayerId";
ScorePlayers ScorePlayerHooks;
std::vector<ScoreRecord> Scores::Records;

namespace {

const char* const ScoresFileName = "scores.txt";

// The sort key of Records. The searches and the insert must build it the same way, path first, or
// the binary searches miss records.
std::string KeyOf(const ScoreRecord& record) {
    return record.LevelPath + record.PlayerId;
}

bool IsFriend(const std::string& playerId) {
    if (ScorePlayerHooks.isInstalledFriend) return ScorePlayerHooks.isInstalledFriend(playerId);
    return playerId == UserPlayerId();
}

// The record of exactly this player and level; keys alone can coincide ("a.lvl" + "bc", "a.lvlb" + "c").
ScoreRecord* FindRecord(const std::string& playerId, const std::string& path) {
    const std::string key = path + playerId;
    for (size_t i = Scores::LowerBound(key); i < Scores::Records.size(); ++i) {
        ScoreRecord& record = Scores::Records[i];
        if (KeyOf(record) != key) break;
        if (record.PlayerId == playerId && record.LevelPath == path) return &record;
    }
    return nullptr;
}

}  // namespace

// An empty id from the hook counts as not logged in, so scores then go to the offline player.
std::string UserPlayerId() {
    if (ScorePlayerHooks.userId) {
        std::string id = ScorePlayerHooks.userId();
        if (!id.empty()) return id;
    }
    return OfflinePlayerId;
}

size_t Scores::LowerBound(const std::string& key) {
    auto at =
        std::lower_bound(Records.begin(), Records.end(), key,
                         [](const ScoreRecord& record, const std::string& k) { return KeyOf(record) < k; });
    return size_t(at - Records.begin());
}

// Gives 0 both for a missing record and for a stored 0; NextToBeat takes either as not played yet.
int Scores::Best(const std::string& playerId, const std::string& path) {
    const ScoreRecord* record = FindRecord(playerId, path);
    return record ? record->BestScore : 0;
}

bool Scores::Raise(const std::string& playerId, const std::string& path, int score) {
    // Both go back into "scores.txt" as list items.
    if (!IsPlainId(playerId) || !IsPlainFileName(path)) return false;
    if (ScoreRecord* record = FindRecord(playerId, path)) {
        const bool improved = score > record->BestScore;
        record->BestScore = std::max(record->BestScore, score);
        return improved;
    }
    // After the records of an equal key, so a file read back keeps its order.
    const std::string key = path + playerId;
    auto at = std::upper_bound(Records.begin(), Records.end(), key,
                               [](const std::string& k, const ScoreRecord& r) { return k < KeyOf(r); });
    Records.insert(at, ScoreRecord{playerId, path, score});
    // A first record of 0 or less is stored but not reported as a rise, so UpdateCurrentPlayer
    // does not write the file for it.
    return score > 0;
}

void Scores::UpdateCurrentPlayer(const std::string& path, int score) {
    if (Raise(UserPlayerId(), path, score)) SaveScores();
}

int Scores::PlayerTotal() {
    const std::string user = UserPlayerId();
    // Summed in 64 bits and clamped at the end, since several large bests together can pass the
    // int range.
    int64_t total = 0;
    for (const ScoreRecord& record : Records)
        if (record.PlayerId == user) total += record.BestScore;
    return int(std::clamp<int64_t>(total, INT_MIN, INT_MAX));
}

void Scores::FriendsOnLevel(const std::string& path, std::vector<std::pair<std::string, int>>& out) {
    out.clear();
    for (const ScoreRecord& record : Records)
        if (record.LevelPath == path && IsFriend(record.PlayerId))
            out.emplace_back(record.PlayerId, record.BestScore);
}

// Builds a ladder from high to low and returns the entry just above the user's best. With
// thresholds 100, 200 and 300, a friend at 250 and a best of 220, the ladder is 300, 250, 200,
// 100; the first entry not above 220 is 200, so 250 is returned. A best at or above the top
// returns the top entry, and a best of 0 the lowest. The three thresholds keep the ladder from
// being empty.
ScoreEntry Scores::NextToBeat(const std::string& path, int threshold1, int threshold2, int threshold3) {
    std::vector<std::pair<std::string, int>> friends;
    FriendsOnLevel(path, friends);
    std::vector<ScoreEntry> entries;
    for (const auto& pair : friends) entries.push_back({true, pair.first, pair.second});
    for (int threshold : {threshold1, threshold2, threshold3})
        entries.push_back({false, std::string(), threshold});
    // Stable, so a friend level with a star threshold stays ahead of it.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const ScoreEntry& a, const ScoreEntry& b) { return a.Score > b.Score; });
    const int best = Best(UserPlayerId(), path);
    if (best == 0) return entries.back();
    for (size_t i = 0; i < entries.size(); ++i)
        if (best >= entries[i].Score) return entries[i == 0 ? 0 : i - 1];
    return entries.back();
}

bool Scores::AdoptOfflineScores() {
    const std::string user = UserPlayerId();
    if (user == OfflinePlayerId) return false;
    std::vector<ScoreRecord> offline;
    auto isOffline = [](const ScoreRecord& record) { return record.PlayerId == OfflinePlayerId; };
    // Copied out before the loop below, because Raise inserts into Records and would invalidate
    // iterators over it.
    std::copy_if(Records.begin(), Records.end(), std::back_inserter(offline), isOffline);
    Records.erase(std::remove_if(Records.begin(), Records.end(), isOffline), Records.end());
    bool changed = false;
    for (const ScoreRecord& record : offline) {
        const int old = Best(user, record.LevelPath);
        Raise(user, record.LevelPath, record.BestScore);
        if (old < record.BestScore) changed = true;
    }
    if (changed) SaveScores();
    return changed;
}

bool LoadScores() {
    return ReadScoresFile(ScoresFileName);
}

bool SaveScores() {
    return WriteScoresFile(ScoresFileName);
}

bool WriteScoresFile(const std::string& fileName) {
    std::vector<std::string> items;
    items.reserve(Scores::Records.size());
    for (const ScoreRecord& record : Scores::Records)
        items.push_back("\n" + record.LevelPath + "," + record.PlayerId + "," +
                        std::to_string(record.BestScore));
    DescWriter writer;
    writer.WriteStringListKey("Scores", items);
    return FileSystemInstance.GetSaveRoot().WriteTextFile(fileName, writer.GetText(), true);
}

namespace {

// A list cut before its " }": the records followed by their ", " were read whole; the last one
// may have lost digits.
bool ReadCutScores(const DescFile& doc, std::vector<std::string>& tokens) {
    // Inside a record the commas have no space after them, so ", " marks only the gap between
    // records. A list cut at "a.lvl,p1,500, b.lvl,p1,12" keeps the first record; a single cut
    // record has no such gap and gives nothing.
    std::string rest;
    if (!doc.GetUnclosedValue("Scores", rest)) return false;
    const size_t last = rest.rfind(", ");
    if (last == std::string::npos) return false;
    return ParseStringList(rest.substr(0, last), tokens);
}

}  // namespace

bool ReadScoresFile(const std::string& fileName) {
    std::string text;
    const bool found = FileSystemInstance.ReadText(fileName, text, true);
    DescFile doc(text);
    if (doc.IsDamaged()) KeepDamagedSave(fileName);
    std::vector<std::string> tokens;
    if (!doc.GetStringList("Scores", tokens) && !ReadCutScores(doc, tokens)) return found;
    // Tokens come in threes as path, player, score; an incomplete group at the end is skipped.
    // Raise restores the sort order and, for a repeated record, keeps the larger score.
    for (size_t i = 0; i + 2 < tokens.size(); i += 3)
        Scores::Raise(tokens[i + 1], tokens[i], ReadDecimalInt(tokens[i + 2]));
    return found;
}
