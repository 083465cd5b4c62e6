/*
 * Holds the player's options, purse, timers and waiting achievements, and saves them together with
 * the pack progress as one desc text. Loading runs through the same keys and block tags, so a tag
 * changed on one side must change on the other. Money changes go through AddMoney and SpendMoney,
 * which also update the statistics and notify the achievements. The refill timers feed the purse
 * from the frame steps and save when something changed. The rest opens levels after a win and
 * finds the furthest open one.
 */
#include "game/progress/Settings.h"

#include <algorithm>
#include <climits>

#include "engine/core/DescFile.h"
#include "engine/core/DescWriter.h"
#include "engine/core/FileSystem.h"
#include "engine/core/Log.h"
#include "engine/core/StringUtils.h"
#include "game/field/GameplayParams.h"
#include "game/progress/AchievementRegistry.h"
#include "game/progress/LevelPack.h"
#include "game/progress/SaveText.h"
#include "game/progress/Statistics.h"

Settings SettingsInstance;
EnergyRefillTimer EnergyRefillTimerInstance;
std::vector<GameTimer> BoosterFromFriendsTimers;
std::vector<GameTimerAndId> RemotePushTimers;

namespace {

const char* const SettingsFileName = "settings.txt";

SettingsAdEntries BuiltInAdEntries;
// Never null: SetSettingsAdEntries puts the built-in entries back when given null, so
// GetSettingsAdEntries can return a reference.
SettingsAdEntries* InstalledAdEntries = &BuiltInAdEntries;

// The slots follow the ResourceKind order. A kind added at the end starts at 0 here; removing one
// stops the list from compiling.
void ResetMoney(Settings& settings, int energyMax) {
    const int money[ResourceKind::Count] = {0, 0, energyMax, 1, 0};
    std::copy(std::begin(money), std::end(money), settings.Money);
}

int ClampToInt(int64_t value) {
    return int(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

// A missing key leaves the field as it is, so options that an older save lacks keep their current
// value.
void ReadBoolKey(const DescFile& doc, const char* key, bool& field) {
    std::string value;
    if (doc.GetString(key, value)) ParseBool(value, field);
}

// The child writer collects the block's keys between BeginBlock and EndBlock; the callback must
// write to the child, not to the outer writer.
template <class Writer>
void WriteBlock(DescWriter& writer, const std::string& tag, Writer write) {
    DescWriter child;
    DescWriter::BeginBlock(writer, child, tag);
    write(child);
    DescWriter::EndBlock(writer, child);
}

void WriteOptions(DescWriter& w, const Settings& s) {
    w.WriteBoolKey("Sound", s.Sound);
    w.WriteBoolKey("Music", s.Music);
    w.WriteBoolKey("PushNotifications", s.PushNotifications);
    w.WriteBoolKey("FullScreen", s.FullScreen);
    w.WriteBoolKey("CustomCursor", s.CustomCursor);
    w.WriteBoolKey("FirstLaunch", s.FirstLaunch);
    w.WriteIntKey("TotalGameTime", s.TotalGameTime);
    w.WriteIntKey("RateCount", s.RateCount);
    w.WriteBoolKey("GPGLoginAtStart", s.GPGLoginAtStart);
    w.WriteIntKey("LifetimeRevenue", s.LifetimeRevenue);
    w.WriteIntKey("PaymentsNum", s.PaymentsNum);
}

void ReadOptions(const DescFile& doc, Settings& s) {
    ReadBoolKey(doc, "Sound", s.Sound);
    ReadBoolKey(doc, "Music", s.Music);
    ReadBoolKey(doc, "PushNotifications", s.PushNotifications);
    ReadBoolKey(doc, "FullScreen", s.FullScreen);
    ReadBoolKey(doc, "CustomCursor", s.CustomCursor);
    ReadBoolKey(doc, "FirstLaunch", s.FirstLaunch);
    doc.GetInt("TotalGameTime", s.TotalGameTime);
    doc.GetInt("RateCount", s.RateCount);
    ReadBoolKey(doc, "GPGLoginAtStart", s.GPGLoginAtStart);
    doc.GetInt("LifetimeRevenue", s.LifetimeRevenue);
    doc.GetInt("PaymentsNum", s.PaymentsNum);
}

// Booster and push timers are appended to the global lists, which are not cleared first, so
// loading a second time adds them again. Blocks with another tag are passed over here; the ad
// timers are read by the ad entries.
void ReadBlocks(const DescFile& doc) {
    for (const DescPair& block : doc.Blocks()) {
        const std::string& tag = block.first;
        DescFile body(block.second);
        if (tag == "<LevelPackProgress>") {
            LoadLevelPackProgress(body);
        } else if (tag == "<EnergyRefillTimer>") {
            EnergyRefillTimerInstance.Load(body);
        } else if (tag == "<BoosterFromFriendsRefillTimer>") {
            GameTimer timer;
            timer.Load(body);
            BoosterFromFriendsTimers.push_back(timer);
        } else if (tag == "<RemotePushTimer>") {
            GameTimerAndId timer;
            timer.Load(body);
            AppendRemotePushTimer(timer);
        }
    }
}

// A damaged list may name an id twice; the first stays, so a claim clears it for good.
void DropDuplicateIds(std::vector<int>& ids) {
    std::vector<int> kept;
    for (int id : ids)
        if (std::find(kept.begin(), kept.end(), id) == kept.end()) kept.push_back(id);
    ids.swap(kept);
}

// Starts from the reset purse and overwrites slot by slot. A list of "5, -3, 2" gives 5 in the
// first slot, the reset value in the second and 2 in the third; slots beyond the list stay reset,
// and surplus values are ignored.
void ReadMoney(const DescFile& doc, Settings& s) {
    ResetMoney(s, Gameplay.EnergyMaxValue);
    std::vector<int> money;
    if (!doc.GetIntList("Money", money)) return;
    // The game never holds a counter below 0; one in the file was damaged or edited, and keeps
    // its reset value as a missing one does.
    for (size_t i = 0; i < money.size() && i < size_t(ResourceKind::Count); ++i)
        if (money[i] >= 0) s.Money[i] = money[i];
}

}  // namespace

Settings::Settings() {
    // Built before "gameplay.desc" is read: the gameplay's built-in maximum.
    ResetMoney(*this, GameplayParams().EnergyMaxValue);
}

// Covers the settings object alone: the energy, booster, push and ad timers live outside it and
// keep running.
void Settings::Reset() {
    Sound = Music = PushNotifications = FullScreen = FirstLaunch = GPGLoginAtStart = true;
    CustomCursor = false;
    TotalGameTime = RateCount = LifetimeRevenue = PaymentsNum = 0;
    ResetMoney(*this, Gameplay.EnergyMaxValue);
    Progress.clear();
    JustAchievedAchievements.clear();
}

// Adds in 64 bits and stops at the int limits, so INT_MAX plus 1 stays INT_MAX instead of wrapping
// to a negative balance.
int AddClamped(int value, int64_t amount) {
    return ClampToInt(int64_t(value) + amount);
}

bool IsResourceKind(int kind) {
    // One comparison covers both ends: as unsigned, -1 becomes 4294967295 and lies above the
    // count.
    return unsigned(kind) < unsigned(ResourceKind::Count);
}

int GetMoney(int kind) {
    return IsResourceKind(kind) ? SettingsInstance.Money[kind] : 0;
}

// Does not save, unlike SpendMoney, so a caller can add several amounts and write the file once.
// The purse and the statistics are updated before the achievements are told, so these see the new
// totals.
void AddMoney(int kind, int amount) {
    if (!IsResourceKind(kind)) return;
    SettingsInstance.Money[kind] = AddClamped(SettingsInstance.Money[kind], amount);
    StatisticsInstance.MoneyEarned[kind] = AddClamped(StatisticsInstance.MoneyEarned[kind], amount);
    AchievementRegistry::OnMoneyEarned(kind);
}

void SpendMoney(int kind, int amount) {
    if (!IsResourceKind(kind)) return;
    // Widened before the sign change, because negating INT_MIN as an int overflows. The balance
    // stops at 0.
    SettingsInstance.Money[kind] = std::max(0, AddClamped(SettingsInstance.Money[kind], -int64_t(amount)));
    StatisticsInstance.MoneySpent[kind] = AddClamped(StatisticsInstance.MoneySpent[kind], amount);
    AchievementRegistry::OnMoneySpent(kind);
    SaveSettings();
}

void TopUpBoosterFromFriends() {
    // One booster should be either in the purse or on its way. With none held and no timer running
    // 1 is missing; one held or one running timer gives 0, and nothing is added.
    const int64_t missing = 1 - int64_t(BoosterFromFriendsTimers.size()) -
                            SettingsInstance.Money[ResourceKind::BoostersFromFriends];
    if (missing <= 0) return;
    AddMoney(ResourceKind::BoostersFromFriends, int(missing));
    SaveSettings();
}

bool IsPayingPlayer() {
    return SettingsInstance.LifetimeRevenue > 0;
}

// The result speaks for the settings file alone, not for the statistics written after it.
bool SaveSettings() {
    const bool saved = SaveSettingsTo(SettingsFileName);
    // Every money change is saved here; its statistics must not wait for the next level end.
    SaveMoneyStatistics();
    return saved;
}

bool LoadSettings() {
    return LoadSettingsFrom(SettingsFileName);
}

bool SaveSettingsTo(const std::string& fileName) {
    const Settings& s = SettingsInstance;
    DescWriter w;
    WriteOptions(w, s);
    for (const auto& record : s.Progress)
        WriteBlock(w, "<LevelPackProgress>", [&record](DescWriter& b) { record->Save(b); });
    w.WriteIntListKey("Money", std::vector<int>(std::begin(s.Money), std::end(s.Money)));
    WriteBlock(w, "<EnergyRefillTimer>", [](DescWriter& b) { EnergyRefillTimerInstance.Save(b); });
    SaveBoosterFromFriendsTimers(w, "<BoosterFromFriendsRefillTimer>");
    SaveRemotePushTimers(w, "<RemotePushTimer>");
    GetSettingsAdEntries().WriteSettings(w);
    // Left out when empty; on reading, an absent key leaves the list as it is.
    if (!s.JustAchievedAchievements.empty())
        w.WriteIntListKey("JustAchievedAchievements", s.JustAchievedAchievements);
    return FileSystemInstance.GetSaveRoot().WriteTextFile(fileName, w.GetText(), true);
}

// The steps also run when the file is not found, so the purse is still reset to the energy maximum
// that the gameplay parameters hold by now.
bool LoadSettingsFrom(const std::string& fileName) {
    std::string text;
    const bool found = FileSystemInstance.ReadText(fileName, text, true);
    DescFile doc(text);
    // Copied aside before anything else, since the next save replaces the damaged file.
    if (doc.IsDamaged()) KeepDamagedSave(fileName);
    Settings& s = SettingsInstance;
    ReadOptions(doc, s);
    ReadBlocks(doc);
    GetSettingsAdEntries().ReadSettings(doc);
    ReadMoney(doc, s);
    doc.GetIntList("JustAchievedAchievements", s.JustAchievedAchievements);
    DropDuplicateIds(s.JustAchievedAchievements);
    return found;
}

void EnergyRefillTimer::Tick() {
    // The clock must be read first: both the hold on the start and the due check compare with it.
    now.SetNow();
    if (HoldStartAtNow()) SaveSettings();
    // A start of 0 means that no refill is running. With a start of 1000 and a refill time of 600,
    // the refill is due from 1600 on.
    if (start.seconds > 0 && start.seconds + Gameplay.EnergyRefillTime - now.seconds <= 0) Refill();
}

// Adds the units that are due and moves the start by just the time they used. With energy 2 of 5,
// a start of 1000, a period of 600 and a clock at 2300, 1300 seconds have passed: 2 units are
// added, the start becomes 2200 and the other 100 seconds count towards the next unit.
void EnergyRefillTimer::Refill() {
    int& energy = SettingsInstance.Money[ResourceKind::Energy];
    const int max = Gameplay.EnergyMaxValue;
    const int64_t period = Gameplay.EnergyRefillTime;
    HoldStartAtNow();
    if (energy < max) {
        // All whole periods at once: the same as one unit per period, without a long loop for a
        // long absence. A period of 0 or less fills up at once.
        const int64_t elapsed = now.seconds - start.seconds;
        const int64_t room = int64_t(max) - energy;
        const int64_t due = period > 0 ? std::max<int64_t>(elapsed / period, 0) : room;
        const int64_t units = std::min(due, room);
        if (units > 0) {
            AddMoney(ResourceKind::Energy, int(units));
            if (period > 0) start.seconds += units * period;
        }
    }
    // The reference sees what AddMoney just stored, so energy filled up above stops the timer in
    // the same call.
    if (energy >= max) {
        start.seconds = 0;
        start.microseconds = 0;
    }
    SaveSettings();
}

void CheckEnergyRefill() {
    EnergyRefillTimerInstance.Tick();
}

void AddTotalGameTime(int milliseconds) {
    // Counted in milliseconds, the int is full after about 24 days of play; the total then stays
    // at INT_MAX.
    SettingsInstance.TotalGameTime = AddClamped(SettingsInstance.TotalGameTime, milliseconds);
}

// No entry means one day, a single entry is used as it is, and with more the second one counts.
// The entries are hours: 4.5 gives 16200 seconds.
int BoosterFromFriendsPeriod() {
    const std::vector<float>& hours = Gameplay.BoosterFromFriendsRefillTime;
    if (hours.empty()) return 86400;
    const double seconds = double(hours.size() == 1 ? hours[0] : hours[1]) * 3600.0;
    // Written as a negated range so that NaN lands here too and gives 0, as a hugely negative
    // value does; a huge positive one gives INT_MAX.
    if (!(seconds > double(INT_MIN) && seconds < double(INT_MAX))) return seconds > 0 ? INT_MAX : 0;
    return int(seconds);
}

namespace {

// A start after the clock counts as now: never more than one period.
int64_t Remaining(const GameTimer& timer, int period) {
    return int64_t(period) - std::max<int64_t>(timer.now.seconds - timer.start.seconds, 0);
}

}  // namespace

void UpdateBoosterFromFriendsTimers() {
    const int period = BoosterFromFriendsPeriod();
    bool erased = false;
    bool moved = false;
    // Runs from the back, so erasing a timer does not shift those still to be visited. The
    // reference is not used after the erase.
    for (size_t i = BoosterFromFriendsTimers.size(); i-- > 0;) {
        GameTimer& timer = BoosterFromFriendsTimers[i];
        const int64_t start = timer.start.seconds;
        timer.Tick();
        moved = moved || timer.start.seconds != start;
        if (Remaining(timer, period) > 0) continue;
        AddMoney(ResourceKind::BoostersFromFriends, 1);
        BoosterFromFriendsTimers.erase(BoosterFromFriendsTimers.begin() + i);
        erased = true;
    }
    // One write for the whole pass, since AddMoney leaves saving to its caller. A moved start is
    // saved too, so that the next load begins from it.
    if (erased || moved) SaveSettings();
}

// Without timers the result is INT_MAX, while MaxBoosterFromFriendsRemaining gives 0 then. Both
// use the clock value each timer last took and do not refresh it.
int MinBoosterFromFriendsRemaining() {
    const int period = BoosterFromFriendsPeriod();
    int64_t least = INT_MAX;
    for (const GameTimer& timer : BoosterFromFriendsTimers) least = std::min(least, Remaining(timer, period));
    return ClampToInt(least);
}

int MaxBoosterFromFriendsRemaining() {
    if (BoosterFromFriendsTimers.empty()) return 0;
    const int period = BoosterFromFriendsPeriod();
    int64_t most = INT64_MIN;
    for (const GameTimer& timer : BoosterFromFriendsTimers) most = std::max(most, Remaining(timer, period));
    return ClampToInt(most);
}

// A position outside the list is ignored. The file is not written here.
void EraseBoosterFromFriendsTimer(int position) {
    if (position < 0 || position >= int(BoosterFromFriendsTimers.size())) return;
    BoosterFromFriendsTimers.erase(BoosterFromFriendsTimers.begin() + position);
}

void SaveBoosterFromFriendsTimers(DescWriter& writer, const std::string& tag) {
    for (const GameTimer& timer : BoosterFromFriendsTimers)
        WriteBlock(writer, tag, [&timer](DescWriter& b) { timer.Save(b); });
}

void SaveRemotePushTimers(DescWriter& writer, const std::string& tag) {
    for (const GameTimerAndId& timer : RemotePushTimers)
        WriteBlock(writer, tag, [&timer](DescWriter& b) { timer.Save(b); });
}

// An id that is not plain is dropped silently, both from the file and from other callers, because
// the timer is written back with the settings.
void AppendRemotePushTimer(const GameTimerAndId& timer) {
    if (!IsPlainId(timer.Id)) return;
    RemotePushTimers.push_back(timer);
}

void SettingsAdEntries::WriteSettings(DescWriter& writer) {
    WriteBlock(writer, "<ShowVideoTimer>", [this](DescWriter& b) { VideoTimer.Save(b); });
    WriteBlock(writer, "<ShowInterstitialTimer>", [this](DescWriter& b) { InterstitialTimer.Save(b); });
    writer.WriteIntKey("ShowInterstitialCooldownLevels", InterstitialCooldownLevels);
}

// Entries absent from the file keep their present values.
void SettingsAdEntries::ReadSettings(const DescFile& doc) {
    for (const DescPair& block : doc.Blocks()) {
        if (block.first == "<ShowVideoTimer>") VideoTimer.Load(DescFile(block.second));
        if (block.first == "<ShowInterstitialTimer>") InterstitialTimer.Load(DescFile(block.second));
    }
    doc.GetInt("ShowInterstitialCooldownLevels", InterstitialCooldownLevels);
}

SettingsAdEntries& GetSettingsAdEntries() {
    return *InstalledAdEntries;
}

// Keeps only the pointer, so installed entries must outlive their use; null brings the built-in
// ones back.
void SetSettingsAdEntries(SettingsAdEntries* entries) {
    InstalledAdEntries = entries ? entries : &BuiltInAdEntries;
}

void AddJustAchievedAchievements() {
    KeepPendingAchievements();
    SaveSettings();
}

// Merges the pending ids into the waiting list, skipping those already there, and leaves the
// saving to the caller. AddJustAchievedAchievements is the same step with a save.
void KeepPendingAchievements() {
    std::vector<int> pending;
    CollectPendingAchievements(pending);
    std::vector<int>& list = SettingsInstance.JustAchievedAchievements;
    for (int id : pending)
        if (std::find(list.begin(), list.end(), id) == list.end()) list.push_back(id);
}

bool HasWaitingAchievement() {
    return !SettingsInstance.JustAchievedAchievements.empty();
}

void RemoveJustAchievedAchievement(int id) {
    DropJustAchievedAchievement(id);
    SaveSettings();
}

// Changes the list in memory only; RemoveJustAchievedAchievement also writes the file.
void DropJustAchievedAchievement(int id) {
    std::vector<int>& list = SettingsInstance.JustAchievedAchievements;
    list.erase(std::remove(list.begin(), list.end(), id), list.end());
}

namespace {

void OpenAtLeast(LevelPackProgress& record, size_t index) {
    // Only raises: a code of 0 becomes 1, a code of 3 stays 3, and an index past the pack is
    // ignored.
    if (index < record.Progress.size()) record.Progress[index] = std::max(record.Progress[index], 1);
}

// Only asked of a record that is not all open.
size_t FirstLockedLevel(const LevelPackProgress& record) {
    const auto& codes = record.Progress;
    return size_t(std::find_if(codes.begin(), codes.end(), [](int code) { return code < 1; }) -
                  codes.begin());
}

}  // namespace

// Opens what follows a level and names its file. Indices count from 0 and LevelPath numbers from
// 1: after index 3, index 4 is opened and level 5 named. In a pack of 10, index 9 has no
// successor, so with index 6 as the first locked one, level 7 is named. An unknown pack or a level
// that is not the frontier leaves the file name untouched. Nothing is saved here.
void OpenNextLevel(const std::string& packName, int levelIndex, std::string& fileName) {
    LevelPack* pack = FindLevelPack(packName);
    LevelPackProgress* record = FindLevelPackProgress(packName);
    if (!pack || !record || !record->IsFrontier(levelIndex)) return;
    if (!record->AllOpen()) {
        // The next level, or past a pack's last level with holes before it, the first one not
        // yet open: never a level beyond the pack.
        size_t next = size_t(levelIndex) + 1;
        if (next >= record->Progress.size()) next = FirstLockedLevel(*record);
        OpenAtLeast(*record, next);
        fileName = pack->LevelPath(int(next) + 1);
        return;
    }
    // The whole pack is open: go on to the first level of the next pack, or after the last pack to
    // the user packs.
    LevelPack* next = GetLevelPack(LevelPackIndex(pack) + 1);
    if (!next) {
        NextUserPackLevelName(fileName);
        return;
    }
    if (LevelPackProgress* nextRecord = FindLevelPackProgress(next->Name)) OpenAtLeast(*nextRecord, 0);
    fileName = next->LevelPath(1);
}

// Each record with an open level overwrites the result, so the last such record in list order
// wins, provided its pack is known. Within a record the highest open index counts even with locked
// levels before it: codes 3, 1, 0, 2 give index 3 and level 4. With nothing open the outputs keep
// their values.
void FindLastOpenLevel(int& packIndex, int& levelIndex, std::string& fileName) {
    for (const auto& record : SettingsInstance.Progress) {
        int last = -1;
        for (size_t i = 0; i < record->Progress.size(); ++i)
            if (record->Progress[i] >= 1) last = int(i);
        if (last < 0) continue;
        LevelPack* pack = FindLevelPack(record->Name);
        if (!pack) continue;
        packIndex = LevelPackIndex(pack);
        levelIndex = last;
        fileName = pack->LevelPath(last + 1);
    }
}

void GetLastOpenLevelIndices(int& packIndex, int& levelIndex) {
    std::string ignored;
    FindLastOpenLevel(packIndex, levelIndex, ignored);
}

void KeepDamagedSave(const std::string& fileName) {
    FileEntry* entry = FileSystemInstance.Find(fileName);
    if (!entry || !entry->LoadContent()) return;
    // A copy of its own, because the entry's content is released on the next line, before the
    // bytes are written.
    const std::vector<uint8_t> bytes = entry->GetContent();
    entry->FreeContent();
    const std::string copy = fileName + ".bad";
    if (FileSystemInstance.GetSaveRoot().WriteFile(copy, bytes.data(), bytes.size()))
        DebugLog("%s read badly: kept as %s\n", fileName.c_str(), copy.c_str());
}

std::string FriendPictureName(const std::string& id) {
    // The id becomes part of a file name, so one with a folder separator or a dot gives an empty
    // name instead.
    return IsPlainId(id) ? "avatar_" + id + ".jpg" : std::string();
}
