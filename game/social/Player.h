#pragma once
// Game social: the user and the friends of the social network, kept in "players.txt", with the request
// timers and the parsing of the network's replies.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameTimer.h"

class Texture;
class WideDescFile;
class WideDescWriter;

// The moment a request of one type was last sent to a friend.
struct GameRequestTimer {
    int32_t Type = 0;
    UnixTime Time;

    // More whole seconds than seconds have passed since Time. A Time after now (a clock set
    // back) counts as now and is kept so, or the friend could not be sent to for as long.
    bool HasElapsed(int64_t seconds);
};

// One person of the social network: the user or a friend.
class Player {
public:
    std::string Id;
    std::u16string FirstName;
    std::u16string LastName;
    int32_t IsUser = 0;
    // From the last scores reply; not saved.
    int32_t Score = 0;
    // The furthest level's file name, as "level0101.lvl"; empty while none was recorded.
    std::string CurrentLevel;
    // Found by the social scenes' drawing; not saved, not owned.
    Texture* Avatar = nullptr;
    // At most one per request type.
    std::vector<GameRequestTimer> GameRequestTimers;

    void Read(const WideDescFile& section);
    void Write(WideDescWriter& writer) const;
    // A second timer of a type already held is dropped.
    void AddRequestTimer(const WideDescFile& block);
    void StartRequestTimer(int type);
    const GameRequestTimer* FindRequestTimer(int type) const;
    GameRequestTimer* FindRequestTimer(int type);
    // True (and stored) when name sorts after the stored level.
    bool UpdateCurrentLevel(const std::string& name);
};

// The user's record, also an entry of InstalledFriends.
extern Player* UserPlayer;
// Sorted by Id (byte order); the user and the friends who have the game.
extern std::vector<std::unique_ptr<Player>> InstalledFriends;
// Sorted by Id; friends without the game. Never saved.
extern std::vector<std::unique_ptr<Player>> InvitableFriends;
// Set whenever the user's level is recorded; the map reads and clears it.
extern bool UserLevelChanged;

// "players.txt" in the save folder.
void LoadPlayers();
void LoadPlayersFrom(const std::string& fileName);
bool SavePlayers();
bool SavePlayersTo(const std::string& fileName);
// Deletes every record and empties both lists.
void FreePlayers();

// The record now in effect for the id: an existing one wins and the new one is dropped.
Player* AddPlayer(std::unique_ptr<Player> record, bool installed);
Player* FindFriend(const std::string& id);
Player* FindInvitableFriend(const std::string& id);

// The user's id, OfflinePlayerId when there is no user record.
std::string UserId();
bool IsUserLoggedIn();
std::u16string GetUserDisplayName();

// The social network's replies (UTF-8 JSON); a reply that does not parse changes nothing.
void ParseUserJson(const std::string& text);
void ParseFriendsJson(const std::string& text);
void ParseScoresJson(const std::string& text);

// The player's furthest level; writes "players.txt" when it changed.
void SetPlayerLevel(const std::string& id, const std::string& levelFileName);
// After the first login: the offline record's level goes to the user and the record goes.
void MergeOfflinePlayer();
void StartGameRequestTimers(const std::vector<std::string>& ids, int requestType);
// A friend (installed or invitable) whose timer of that request type is unset or has run the
// cooldown; false for anyone else.
bool RequestDue(const std::string& id, int requestType, int cooldownSeconds);
// RequestDue with the type's own cooldown, which depends on whether the energy is full.
bool CanSendGameRequest(const std::string& id, const std::string& requestTypeName);
// At most 10 invitable friends' ids, shuffled.
void GetInvitableFriends(std::vector<std::string>& out);

// A name from outside made safe as one desc value: no control characters, braces or "//", trimmed.
std::u16string CleanPlayerName(const std::u16string& name);
