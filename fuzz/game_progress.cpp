// The player's save files and the level-pack tables, read from a save folder as the game reads them.
// The first byte picks the file, the rest is its text (stored scrambled, as the game writes it).
// A save file is then written and read again: the second read must give what the first gave.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/FileSystem.h"
#include "fuzz/GameFolders.h"
#include "game/field/GameplayParams.h"
#include "game/progress/LevelPack.h"
#include "game/progress/LevelPackProgress.h"
#include "game/progress/Scores.h"
#include "game/progress/Settings.h"
#include "game/progress/Statistics.h"

namespace {

// Two packs, of 12 and 3 levels. ResetFiles writes this text first for each input, so only case 4
// runs on other packs.
const char* const FixedPacks =
    "<LevelPack>\n{\nName = level01\nLevelsNum = 12\n}\n"
    "<LevelPack>\n{\nName = level02\nType = 1\nLevelsNum = 3\n}\n";

// The clock stands still, so a value taken from the current time comes out the same in both reads
// of a round trip.
WallTime FixedClock() {
    return {1700000000, 0};
}

// Puts back the globals that the readers fill. CheckRoundTrip depends on it between its two reads:
// a value left in memory would hide that the file had lost it. A global newly added to one of the
// value lists below needs its reset here too.
void ResetState() {
    GameplayParams::SetDefaults();
    SettingsInstance.Reset();
    StatisticsInstance.Reset();
    StatisticsInstance.Sessions.clear();
    Scores::Records.clear();
    DestroyLevelPacks();
    EnergyRefillTimerInstance = EnergyRefillTimer();
    BoosterFromFriendsTimers.clear();
    RemotePushTimers.clear();
    SettingsAdEntries& ads = GetSettingsAdEntries();
    ads.VideoTimer = GameTimer();
    ads.InterstitialTimer = GameTimer();
    ads.InterstitialCooldownLevels = 2;
}

void InitRun() {
    InitFuzzFolders("game_progress");
    SetWallClockSource(FixedClock);
}

// The comma ends each number, so 1 then 23 gives "1,23," and cannot be taken for 12 then 3,
// "12,3,".
void Add(std::string& out, int64_t value) {
    out += std::to_string(value) + ",";
}

// The length in front keeps texts that contain commas apart: "a,b" gives "3:a,b," while "a" and
// "b" give "1:a,1:b,".
void Add(std::string& out, const std::string& text) {
    out += std::to_string(text.size()) + ":" + text + ",";
}

// The brackets show which list a value sits in: {1} then {} gives "[1,][]", {} then {1} gives
// "[][1,]". Both Add overloads must stay above this template, since lookup for plain numbers and
// std::string would not find ones declared later.
template <class List>
void AddAll(std::string& out, const List& list) {
    out += "[";
    for (const auto& value : list) Add(out, value);
    out += "]";
}

// Flattens the settings in memory to one text for comparing. The timers and ad entries live
// outside SettingsInstance, so they are added by hand; a field left out here can change on its way
// back unnoticed.
std::string SettingsValues() {
    const Settings& s = SettingsInstance;
    std::string out;
    // A braced list in a loop needs one element type, hence one loop for the flags and another for
    // the ints.
    for (bool flag : {s.Sound, s.Music, s.PushNotifications, s.FullScreen, s.CustomCursor, s.FirstLaunch,
                      s.GPGLoginAtStart})
        Add(out, flag);
    for (int value : {s.TotalGameTime, s.RateCount, s.LifetimeRevenue, s.PaymentsNum}) Add(out, value);
    AddAll(out, s.Money);
    // The order of the records counts as well: the same records read back in another order make a
    // different text.
    for (const auto& record : s.Progress) {
        Add(out, record->Name);
        AddAll(out, record->Progress);
    }
    AddAll(out, s.JustAchievedAchievements);
    Add(out, EnergyRefillTimerInstance.start.seconds);
    for (const GameTimer& timer : BoosterFromFriendsTimers) Add(out, timer.start.seconds);
    for (const GameTimerAndId& timer : RemotePushTimers) {
        Add(out, timer.Id);
        Add(out, timer.start.seconds);
    }
    const SettingsAdEntries& ads = GetSettingsAdEntries();
    Add(out, ads.VideoTimer.start.seconds);
    Add(out, ads.InterstitialTimer.start.seconds);
    Add(out, ads.InterstitialCooldownLevels);
    return out;
}

// Sessions are left to SessionsValues, because they are saved to a file of their own.
std::string StatisticsValues() {
    const Statistics& s = StatisticsInstance;
    std::string out;
    AddAll(out, s.Chains);
    AddAll(out, s.ChainsInARow);
    AddAll(out, s.Bonuses);
    AddAll(out, s.BonusesInChain);
    AddAll(out, s.ScorePerTurn);
    AddAll(out, s.Obstacles);
    AddAll(out, s.InGameActions);
    AddAll(out, s.InGameActionsPerLevel);
    AddAll(out, s.MoneyEarned);
    AddAll(out, s.MoneySpent);
    AddAll(out, s.Boosters);
    AddAll(out, s.BoostersPerLevel);
    AddAll(out, s.SentRequests);
    AddAll(out, s.AcceptedRequests);
    for (int value : {s.ScorePerLevel, s.TotalScore, s.FBConnected, s.OutscoredFriends}) Add(out, value);
    return out;
}

// Runs through the sessions in their stored order, so a lost, added or reordered session also
// changes the text.
std::string SessionsValues() {
    std::string out;
    for (const SessionStat& stat : StatisticsInstance.Sessions) {
        Add(out, stat.TimeOfDay.seconds);
        Add(out, stat.LevelName);
        AddAll(out, stat.Boosters);
        for (int value : {stat.Moves, stat.Time, stat.Score, stat.PctgComplete, stat.StarsNum})
            Add(out, value);
        AddAll(out, stat.InGameActions);
        AddAll(out, stat.BuyExtraTime);
    }
    return out;
}

std::string ScoresValues() {
    std::string out;
    for (const ScoreRecord& record : Scores::Records) {
        Add(out, record.PlayerId);
        Add(out, record.LevelPath);
        Add(out, record.BestScore);
    }
    return out;
}

// The settings as start-up leaves them: read, progress records made for the packs, saved.
void LoadSettingsAsAtStart() {
    // The packs are loaded before the progress records are made for them. ResetState destroys the
    // packs, so this whole sequence has to run again for the second read.
    LoadSettings();
    LoadLevelPacks("levelpacks.desc");
    CreateLevelPackProgress();
    CountAllStars();
    // The indices found are dropped; the call is made only to run it on the settings just read.
    int pack = -1, level = -1;
    GetLastOpenLevelIndices(pack, level);
}

// Read, write, reset, read again: the values of both reads must agree.
template <class Load, class Save, class Values>
void CheckRoundTrip(const char* name, Load load, Save save, Values values) {
    // The comparison starts from what the loader made of the input, not from the input text, so
    // text that the loader skips or corrects is no failure.
    load();
    const std::string first = values();
    // A refused save leaves nothing to compare, and the input ends without an error.
    if (!save()) return;
    ResetState();
    load();
    const std::string second = values();
    if (first == second) return;
    std::fprintf(stderr, "%s changed on its way back:\n%s\n%s\n", name, first.c_str(), second.c_str());
    // Aborting is what makes the fuzzer keep the input as a failure; a plain return would count as
    // success.
    std::abort();
}

// Results are ignored here: the calls only have to survive whatever tables were read.
void ReadLevelPacks() {
    LoadLevelPacks("levelpacks.desc");
    TotalLevelCount();
    // At most four packs, so a table with very many of them cannot slow a run. Levels go from -1
    // to 12 whatever the pack's LevelsNum, so the calls also meet levels a pack lacks, such as 12
    // in the fixed pack of 3.
    for (int p = 0; p < int(LevelPacks.size()) && p < 4; ++p)
        for (int level = -1; level <= 12; ++level) {
            // The remainder keeps the sign of level: -1 % 5 is -1 and 7 % 5 is 2, so the last
            // argument runs from -1 to 4, and from -1 to 3 in the call below.
            GetMoneyReward(p, level, level % 5);
            LevelPacks[p]->GetBoosterOffer(level, level % 4);
            GlobalLevelNumber(LevelPacks[p].get(), level);
        }
}

// Every file read here, as each input starts: packs as above, the others blank.
void ResetFiles() {
    // Blanking them keeps text written for an earlier input from being read in this one.
    for (const char* name : {"settings.txt", "statistics.txt", "sessions.txt", "scores.txt", "level01.m"})
        WriteScrambledFile(name, "");
    WriteScrambledFile("levelpacks.desc", FixedPacks);
}

}  // namespace

// Needs two bytes at least, one to pick and one of text. A first byte of 8 gives 8 % 6 = 2, the
// sessions. The picked file is written after ResetFiles, which would otherwise blank it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    InitRun();
    ResetState();
    ResetFiles();
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 6) {
        case 0:
            WriteScrambledFile("settings.txt", text);
            CheckRoundTrip("settings.txt", LoadSettingsAsAtStart, SaveSettings, SettingsValues);
            break;
        case 1:
            WriteScrambledFile("statistics.txt", text);
            // CheckRoundTrip calls save without arguments, so the lambda supplies the path.
            CheckRoundTrip(
                "statistics.txt", LoadStatistics, [] { return SaveStatisticsTo("statistics.txt"); },
                StatisticsValues);
            break;
        case 2:
            WriteScrambledFile("sessions.txt", text);
            // The loader is the same as for the statistics, but only sessions.txt is saved and
            // compared; statistics.txt stays blank for both reads.
            CheckRoundTrip(
                "sessions.txt", LoadStatistics,
                [] { return StatisticsInstance.SaveSessions("sessions.txt"); }, SessionsValues);
            break;
        case 3:
            WriteScrambledFile("scores.txt", text);
            CheckRoundTrip("scores.txt", LoadScores, SaveScores, ScoresValues);
            break;
        case 4:
            WriteScrambledFile("levelpacks.desc", text);
            ReadLevelPacks();
            break;
        default:
            // The packs stay the fixed ones, the first of which is named level01 like this file.
            WriteScrambledFile("level01.m", text);
            ReadLevelPacks();
            break;
    }
    // Drops what this input loaded, so nothing is carried into the next one.
    ResetState();
    return 0;
}
