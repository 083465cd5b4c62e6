#pragma once
// Game progress: the best scores per player and level ("scores.txt") and the next score to beat.

#include <string>
#include <utility>
#include <vector>

// The user's id before any social login.
extern const char* const OfflinePlayerId;

struct ScoreRecord {
    std::string PlayerId;
    std::string LevelPath;
    int BestScore = 0;
};

// One entry of the score ladder: a player's best, or a star threshold (no player).
struct ScoreEntry {
    bool HasPlayer = false;
    std::string PlayerId;
    int Score = 0;
};

// Who the user is and who the installed friends are come from the social side; until it installs
// these, the user is OfflinePlayerId and the user is the only friend.
struct ScorePlayers {
    std::string (*userId)() = nullptr;
    bool (*isInstalledFriend)(const std::string& playerId) = nullptr;
};

extern ScorePlayers ScorePlayerHooks;
std::string UserPlayerId();

// Best scores per player and level, sorted by level path followed by player id (byte order), so
// the records of one level lie together. Saved in "scores.txt".
class Scores {
public:
    static std::vector<ScoreRecord> Records;

    static size_t LowerBound(const std::string& key);
    static int Best(const std::string& playerId, const std::string& path);
    // Keeps the larger score; true when it rose (a new record: when the score is above 0).
    // Ids and paths that could not be saved safely are refused.
    static bool Raise(const std::string& playerId, const std::string& path, int score);
    // Raise for the user; writes the file when it rose.
    static void UpdateCurrentPlayer(const std::string& path, int score);
    static int PlayerTotal();
    // The installed friends' (and the user's) bests on the level, in record order.
    static void FriendsOnLevel(const std::string& path, std::vector<std::pair<std::string, int>>& out);
    // The friend or star threshold the user should beat next.
    static ScoreEntry NextToBeat(const std::string& path, int threshold1, int threshold2, int threshold3);
    // After a social login the offline records move to the user; true when a best rose.
    static bool AdoptOfflineScores();
};

bool LoadScores();
bool SaveScores();
// False when the file is missing; the records read are raised into the list.
bool ReadScoresFile(const std::string& fileName);
bool WriteScoresFile(const std::string& fileName);
