/*
 * Holds the records of the user and friends, loads and saves them, and applies the network's
 * replies to them. The records live in two lists sorted by Id, and AddPlayer is the way in, so
 * lookups can use binary search. UserPlayer only points at an entry of InstalledFriends, so
 * whatever removes entries must keep it valid. Text is filtered both on reading and on writing,
 * which keeps a value held in memory from breaking the saved file.
 */
#include "game/social/Player.h"

#include <algorithm>

#include "engine/core/DescFile.h"
#include "engine/core/DescWriter.h"
#include "engine/core/FileSystem.h"
#include "engine/core/Random.h"
#include "engine/core/StringTable.h"
#include "engine/core/StringUtils.h"
#include "game/field/GameplayParams.h"
#include "game/progress/SaveText.h"
#include "game/progress/Scores.h"
#include "game/progress/Settings.h"
#include "game/social/GameFacebook.h"
#include "game/social/PlayerJson.h"

Player* UserPlayer = nullptr;
std::vector<std::unique_ptr<Player>> InstalledFriends;
std::vector<std::unique_ptr<Player>> InvitableFriends;
bool UserLevelChanged = false;

namespace {

const char* const PlayersFileName = "players.txt";
const size_t MaxInvitableShown = 10;

using PlayerList = std::vector<std::unique_ptr<Player>>;

// Also gives the place to insert a missing id. It relies on the sorted order, so the Id of a
// listed record must not be changed in place.
PlayerList::iterator LowerBound(PlayerList& list, const std::string& id) {
    return std::lower_bound(
        list.begin(), list.end(), id,
        [](const std::unique_ptr<Player>& p, const std::string& key) { return p->Id < key; });
}

Player* Find(PlayerList& list, const std::string& id) {
    auto at = LowerBound(list, id);
    return at != list.end() && (*at)->Id == id ? at->get() : nullptr;
}

// The ASCII control range, DEL with the 0x80 to 0x9F block, and the Unicode line and paragraph
// separators.
bool IsControl(char16_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029;
}

}  // namespace

std::u16string CleanPlayerName(const std::u16string& name) {
    std::u16string out;
    for (char16_t c : name) {
        if (IsControl(c) || c == u'{' || c == u'}') continue;
        // Compares with the output, not the input, so two slashes with a removed character between
        // them are also joined: "a//b" becomes "a/b".
        if (c == u'/' && !out.empty() && out.back() == u'/') continue;
        out.push_back(c);
    }
    // Trimming comes last because removing a brace can bare a space: "{ Ann }" first becomes " Ann
    // " and then "Ann".
    TrimLeft(out);
    TrimRight(out);
    return out;
}

bool GameRequestTimer::HasElapsed(int64_t seconds) {
    UnixTime now;
    now.SetNow();
    if (Time.seconds > now.seconds) Time = now;
    // Strictly more: with 60 seconds, a request sent 60 seconds ago is still held back and one
    // sent 61 seconds ago is not.
    return now.seconds - Time.seconds > seconds;
}

// A missing Id, or a level that is missing or not a plain file name, leaves the field as it was.
// The timers are nested blocks, so a second reader walks the section's text for them and passes
// over other tags.
void Player::Read(const WideDescFile& section) {
    std::string id;
    if (section.GetString("Id", id)) Id = id;
    section.GetWideString("FirstName", FirstName);
    section.GetWideString("LastName", LastName);
    FirstName = CleanPlayerName(FirstName);
    LastName = CleanPlayerName(LastName);
    std::string level;
    if (section.GetString("CurrentLevel", level) && IsPlainFileName(level)) CurrentLevel = level;
    WideDescFile reader(section.GetText());
    std::string tag;
    WideDescFile block;
    while (reader.NextBlock(tag, block))
        if (tag == "<GameRequestTimer>") AddRequestTimer(block);
}

void Player::Write(WideDescWriter& writer) const {
    writer.WriteStringKey("Id", Id);
    writer.WriteWideStringKey("FirstName", CleanPlayerName(FirstName));
    writer.WriteWideStringKey("LastName", CleanPlayerName(LastName));
    writer.WriteStringKey("CurrentLevel", IsPlainFileName(CurrentLevel) ? CurrentLevel : std::string());
    for (const GameRequestTimer& timer : GameRequestTimers) {
        WideDescWriter block;
        WideDescWriter::BeginBlock(writer, block, "<GameRequestTimer>");
        block.WriteIntKey("Type", timer.Type);
        // Held at 0 before the cast, since -1 would turn into the largest unsigned value.
        block.WriteUnsignedKey("Time", uint64_t(std::max<int64_t>(timer.Time.seconds, 0)));
        WideDescWriter::EndBlock(writer, block);
    }
}

void Player::AddRequestTimer(const WideDescFile& block) {
    GameRequestTimer timer;
    int type = 0;
    if (block.GetInt("Type", type)) timer.Type = type;
    int64_t seconds = 0;
    // A time before 1970 can only come from a damaged file; held at 0, as Write puts it back.
    if (block.GetInt64("Time", seconds)) timer.Time.seconds = std::max<int64_t>(seconds, 0);
    // One sent after now can only come from a clock set back or a damaged file: it was sent now.
    UnixTime now;
    now.SetNow();
    timer.Time.seconds = std::min(timer.Time.seconds, now.seconds);
    // The first timer of a type in the file wins.
    if (FindRequestTimer(timer.Type)) return;
    GameRequestTimers.push_back(timer);
}

const GameRequestTimer* Player::FindRequestTimer(int type) const {
    for (const GameRequestTimer& timer : GameRequestTimers)
        if (timer.Type == type) return &timer;
    return nullptr;
}

GameRequestTimer* Player::FindRequestTimer(int type) {
    for (GameRequestTimer& timer : GameRequestTimers)
        if (timer.Type == type) return &timer;
    return nullptr;
}

// Restarts the timer of this type in place, and adds one only if there is none, which keeps it to
// one per type.
void Player::StartRequestTimer(int type) {
    for (GameRequestTimer& timer : GameRequestTimers) {
        if (timer.Type == type) {
            timer.Time.SetNow();
            return;
        }
    }
    GameRequestTimer timer;
    timer.Type = type;
    timer.Time.SetNow();
    GameRequestTimers.push_back(timer);
}

// The comparison is by characters, not by number. It gives the right order because the digits are
// padded: "level0102.lvl" sorts after "level0101.lvl", while "level10" would sort before "level9".
// An empty CurrentLevel sorts before every name, so the first valid one is stored.
bool Player::UpdateCurrentLevel(const std::string& name) {
    // A name from a save or a reply becomes part of "players.txt" and of level lookups.
    if (!IsPlainFileName(name) || !(CurrentLevel < name)) return false;
    CurrentLevel = name;
    return true;
}

// Returns null only for a null record. An installed friend is never added to the invitable list as
// well, but an id already invitable can still be added as installed; that is why RequestDue looks
// among the installed first.
Player* AddPlayer(std::unique_ptr<Player> record, bool installed) {
    if (!record) return nullptr;
    if (Player* existing = FindFriend(record->Id)) return existing;
    if (!installed) {
        if (Player* existing = FindInvitableFriend(record->Id)) return existing;
    }
    PlayerList& list = installed ? InstalledFriends : InvitableFriends;
    auto at = LowerBound(list, record->Id);
    // The insert may move the list's storage, so the result is taken from the iterator it returns.
    // The Player objects themselves stay where they are, and pointers to them remain valid.
    return list.insert(at, std::move(record))->get();
}

Player* FindFriend(const std::string& id) {
    return Find(InstalledFriends, id);
}

Player* FindInvitableFriend(const std::string& id) {
    return Find(InvitableFriends, id);
}

void LoadPlayers() {
    LoadPlayersFrom(PlayersFileName);
}

namespace {

// A section without a plain id is skipped: the id names files and score records.
void ReadPlayerSection(const std::string& tag, const std::u16string& body) {
    if (tag != "<UserPlayer>" && tag != "<Player>") return;
    auto record = std::make_unique<Player>();
    record->Read(WideDescFile(body));
    if (!IsPlainId(record->Id)) return;
    Player* added = AddPlayer(std::move(record), true);
    if (tag == "<UserPlayer>") UserPlayer = added;
}

}  // namespace

void LoadPlayersFrom(const std::string& fileName) {
    std::u16string text;
    FileSystemInstance.ReadWideText(fileName, text, true);
    WideDescFile doc(text);
    // Damage does not stop the load: the blocks that can still be taken from the text are read
    // below.
    if (doc.IsDamaged()) KeepDamagedSave(fileName);
    for (const WideDescPair& block : doc.Blocks()) ReadPlayerSection(block.first, block.second);
    // Without a usable user section an offline record is made, so UserPlayer is set once loading
    // is done.
    if (!UserPlayer) {
        auto offline = std::make_unique<Player>();
        offline->Id = OfflinePlayerId;
        offline->FirstName = Localize("player");
        UserPlayer = AddPlayer(std::move(offline), true);
    }
    // The flag is not part of the file, so it is set again after each load.
    UserPlayer->IsUser = 1;
}

bool SavePlayers() {
    return SavePlayersTo(PlayersFileName);
}

bool SavePlayersTo(const std::string& fileName) {
    WideDescWriter writer;
    auto section = [&writer](const std::string& tag, const Player& player) {
        WideDescWriter body;
        WideDescWriter::BeginBlock(writer, body, tag);
        player.Write(body);
        WideDescWriter::EndBlock(writer, body);
    };
    // The user gets a tag of its own and is skipped in the loop, since the same record is also in
    // InstalledFriends and would be written twice.
    if (UserPlayer) section("<UserPlayer>", *UserPlayer);
    for (const auto& player : InstalledFriends)
        if (player.get() != UserPlayer) section("<Player>", *player);
    return FileSystemInstance.GetSaveRoot().WriteWideTextFile(fileName, writer.GetText());
}

void FreePlayers() {
    // Points into the list cleared next, so it must not outlive it.
    UserPlayer = nullptr;
    InstalledFriends.clear();
    InvitableFriends.clear();
}

std::string UserId() {
    return UserPlayer ? UserPlayer->Id : std::string(OfflinePlayerId);
}

bool IsUserLoggedIn() {
    return UserId() != OfflinePlayerId;
}

std::u16string GetUserDisplayName() {
    return UserPlayer ? UserPlayer->FirstName : Localize("player");
}

void ParseUserJson(const std::string& text) {
    JsonValuePtr root = ParseJsonText(text);
    if (!root) return;
    // Read before UserPlayer changes. Only the step from offline to logged in merges the offline
    // record; a switch between two accounts just moves the IsUser mark.
    const bool wasLoggedIn = IsUserLoggedIn();
    Player* user = ParseFriendJson(*root, true);
    if (!user) return;
    if (UserPlayer && UserPlayer != user) UserPlayer->IsUser = 0;
    UserPlayer = user;
    UserPlayer->IsUser = 1;
    if (!wasLoggedIn && IsUserLoggedIn()) MergeOfflinePlayer();
}

void ParseFriendsJson(const std::string& text) {
    JsonValuePtr root = ParseJsonText(text);
    if (!root) return;
    ForEachJsonData(*root, [](const Json::Value& element) { ParseFriendJson(element, false); });
}

void ParseScoresJson(const std::string& text) {
    JsonValuePtr root = ParseJsonText(text);
    if (!root) return;
    ForEachJsonData(*root, ParseScoreJson);
}

// For the user the furthest open level counts too, so the stored level can end up beyond the one
// passed in. UserLevelChanged is set for the user even when the stored name stays the same.
void SetPlayerLevel(const std::string& id, const std::string& levelFileName) {
    Player* player = FindFriend(id);
    if (!player) return;
    bool changed = player->UpdateCurrentLevel(levelFileName);
    if (player == UserPlayer) {
        int pack = -1, level = -1;
        std::string furthest;
        FindLastOpenLevel(pack, level, furthest);
        // The update stands to the left of the "or" so that it runs even when the first one
        // already changed something.
        changed = player->UpdateCurrentLevel(furthest) || changed;
        UserLevelChanged = true;
    }
    if (changed) SavePlayers();
}

void MergeOfflinePlayer() {
    auto at = std::find_if(InstalledFriends.begin(), InstalledFriends.end(),
                           [](const std::unique_ptr<Player>& p) { return p->Id == OfflinePlayerId; });
    // Does nothing while the offline record is still the user's, so UserPlayer must point at the
    // new record before this is called. The erase frees the offline record, and pointers to it
    // must not be kept.
    if (at == InstalledFriends.end() || at->get() == UserPlayer) return;
    const std::string level = (*at)->CurrentLevel;
    SetPlayerLevel(UserId(), level);
    // SetPlayerLevel does not change the list, so the position still holds.
    InstalledFriends.erase(at);
    SavePlayers();
}

void StartGameRequestTimers(const std::vector<std::string>& ids, int requestType) {
    for (const std::string& id : ids) {
        // Looks only among installed friends; an invitable friend's id is passed over and gets no
        // timer.
        Player* player = FindFriend(id);
        if (!player) continue;
        player->StartRequestTimer(requestType);
        SavePlayers();
    }
}

bool RequestDue(const std::string& id, int requestType, int cooldownSeconds) {
    Player* player = FindFriend(id);
    if (!player) player = FindInvitableFriend(id);
    if (!player) return false;
    GameRequestTimer* timer = player->FindRequestTimer(requestType);
    return !timer || timer->HasElapsed(cooldownSeconds);
}

bool CanSendGameRequest(const std::string& id, const std::string& requestTypeName) {
    const int type = RequestTypeFromName(requestTypeName);
    const bool energyFull = GetMoney(ResourceKind::Energy) >= Gameplay.EnergyMaxValue;
    return RequestDue(id, type, GetRequestCooldownSeconds(type, energyFull));
}

void GetInvitableFriends(std::vector<std::string>& out) {
    out.clear();
    for (const auto& player : InvitableFriends) out.push_back(player->Id);
    // Swaps each entry with one at or before its own place. The whole list is shuffled before the
    // cut to 10; cutting first would always offer the lowest ids.
    for (size_t i = 1; i < out.size(); ++i) std::swap(out[i], out[size_t(Rand()) % (i + 1)]);
    if (out.size() > MaxInvitableShown) out.resize(MaxInvitableShown);
}
