#pragma once
// Game progress: the player's persistent state in "settings.txt" (money, energy, options, pack progress,
// achievements waiting) and the money and level helpers around it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameTimer.h"
#include "game/progress/LevelPackProgress.h"

class DescFile;
class DescWriter;

// The index of the resource counters (and of the money statistics and booster offer prices).
struct ResourceKind {
    enum : int { Coins = 0, Gold = 1, Energy = 2, BoostersFromFriends = 3, Count = 5 };
};

// The one block of the player's persistent state, saved whole in "settings.txt".
struct Settings {
    Settings();
    // Everything back to the state of a first launch (the energy at the gameplay's maximum).
    void Reset();

    bool Sound = true;
    bool Music = true;
    bool PushNotifications = true;
    bool FullScreen = true;
    bool CustomCursor = false;
    bool FirstLaunch = true;
    // Milliseconds of play.
    int TotalGameTime = 0;
    int RateCount = 0;
    bool GPGLoginAtStart = true;
    int Money[ResourceKind::Count] = {};
    std::vector<std::unique_ptr<LevelPackProgress>> Progress;
    // Reached and not yet claimed.
    std::vector<int> JustAchievedAchievements;
    // Only read and written back; above 0 marks a paying player.
    int LifetimeRevenue = 0;
    int PaymentsNum = 0;
};

extern Settings SettingsInstance;

bool IsResourceKind(int kind);
int GetMoney(int kind);
// The counter, the earned statistics, then the achievements; the caller saves.
void AddMoney(int kind, int amount);
// What every spending site does: the counter down (never below 0), the amount to the spent
// statistics, the achievements told, the settings saved.
void SpendMoney(int kind, int amount);
// Keeps one booster from friends in hand or on its way; saves when it adds one.
void TopUpBoosterFromFriends();
bool IsPayingPlayer();

// "settings.txt", scrambled, written through a temporary file.
bool SaveSettings();
bool LoadSettings();
bool SaveSettingsTo(const std::string& fileName);
// False when the file is missing; a missing or broken file leaves the defaults.
bool LoadSettingsFrom(const std::string& fileName);

// Energy comes back one unit per EnergyRefillTime seconds until the maximum.
class EnergyRefillTimer : public GameTimer {
public:
    void Tick() override;
    void Refill();
};

extern EnergyRefillTimer EnergyRefillTimerInstance;
// The frame loop's step: the clock, then Refill when a period has passed.
void CheckEnergyRefill();
// The frame loop's step: the frame's milliseconds added to TotalGameTime, held in range.
void AddTotalGameTime(int milliseconds);

// One timer per booster from friends still to come.
extern std::vector<GameTimer> BoosterFromFriendsTimers;
int BoosterFromFriendsPeriod();
void UpdateBoosterFromFriendsTimers();
// Seconds; 2147483647 without a timer.
int MinBoosterFromFriendsRemaining();
// Seconds; 0 without a timer.
int MaxBoosterFromFriendsRemaining();
void EraseBoosterFromFriendsTimer(int position);
void SaveBoosterFromFriendsTimers(DescWriter& writer, const std::string& tag);

// The remote-push cooldowns, one per friend id, kept here because they live in "settings.txt".
extern std::vector<GameTimerAndId> RemotePushTimers;
void SaveRemotePushTimers(DescWriter& writer, const std::string& tag);
// Ignores a timer whose id is not a plain id.
void AppendRemotePushTimer(const GameTimerAndId& timer);

// The advertising host's entries of "settings.txt". Until the host installs its own, the
// entries read are kept and written back unchanged.
class SettingsAdEntries {
public:
    virtual ~SettingsAdEntries() = default;
    // "<ShowVideoTimer>", "<ShowInterstitialTimer>", then "ShowInterstitialCooldownLevels".
    virtual void WriteSettings(DescWriter& writer);
    // Called with the whole settings document.
    virtual void ReadSettings(const DescFile& doc);

    GameTimer VideoTimer;
    GameTimer InterstitialTimer;
    int InterstitialCooldownLevels = 2;
};

SettingsAdEntries& GetSettingsAdEntries();
// nullptr puts the built-in keeper back.
void SetSettingsAdEntries(SettingsAdEntries* entries);

// The achievement list's pending claims: appended when it opens, removed one by one when
// claimed; each saves the settings.
void AddJustAchievedAchievements();
// The same without the save, for a caller that saves the settings right after.
void KeepPendingAchievements();
bool HasWaitingAchievement();
void RemoveJustAchievedAchievement(int id);
// Every copy of the id off the list, unsaved: a claim takes it off before the reward is added,
// so that the one save that pays also forgets the id.
void DropJustAchievedAchievement(int id);

// After a won level whose code was raised: opens the next level (or the next pack's first) and
// names it; fileName is unchanged when nothing opens.
void OpenNextLevel(const std::string& packName, int levelIndex, std::string& fileName);
// The furthest level the player may play; outputs unchanged when none is open.
void FindLastOpenLevel(int& packIndex, int& levelIndex, std::string& fileName);
void GetLastOpenLevelIndices(int& packIndex, int& levelIndex);

// A save file that read badly (cut short) is copied to fileName + ".bad" in the save folder, with
// one log line, before anything rewrites it: what it held is not lost for good.
void KeepDamagedSave(const std::string& fileName);

// The save-folder file of a friend's picture. A name of its own: the save tree shadows the data
// tree, so "<id>.jpg" let a friend called "back0" or "titlescreen" replace the game's pictures.
// Empty for an id that is not plain. The data folder holds no "avatar_*.jpg".
std::string FriendPictureName(const std::string& id);
// value + amount, held inside the 32-bit range: counters read from a damaged file may sit at its edge.
int AddClamped(int value, int64_t amount);
