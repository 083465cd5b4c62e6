/*
 * Tests what settings.txt keeps: options, the five money counters, pack progress, waiting
 * achievements and the timers that give back energy and friends' boosters. Only part of that lives
 * in SettingsInstance; the timers and ad entries are separate globals that LoadSettings and
 * SaveSettings handle along with it. A typical test sets these globals or writes the file by hand,
 * calls a function and then checks memory, the saved text or both. Time comes from the fixture's
 * Now, which stands still until a test moves it, and elapsed time takes effect when a timer
 * function is called.
 */
#include "game/progress/Settings.h"

#include "engine/core/DescFile.h"
#include "engine/core/DescWriter.h"
#include "game/progress/SaveText.h"
#include "tests/game/progress/ProgressFixture.h"

namespace {

class SettingsTest : public ProgressTest {
protected:
    // Memory isn't reset here, so a test that loads several texts in a row calls ResetState first
    // where it needs the reset values. The rescan has to sit between the write and the load,
    // because the text is put straight into the folder.
    void LoadFrom(const std::string& text) {
        WriteSave("settings.txt", text);
        Rescan();
        LoadSettings();
    }
    void AddPacks(std::initializer_list<std::pair<const char*, int>> packs) {
        for (const auto& p : packs) {
            auto pack = std::make_unique<LevelPack>();
            pack->Name = p.first;
            pack->LevelsNum = p.second;
            LevelPacks.push_back(std::move(pack));
        }
    }
    // In these tests code 0 stands for a level not yet open, 1 for an open one, and higher codes
    // for levels past that. The returned reference points at an object owned through a unique_ptr,
    // so it survives growth of the vector but not Progress.clear().
    LevelPackProgress& Record(const std::string& name, std::vector<int> codes) {
        auto record = std::make_unique<LevelPackProgress>(name, 0);
        record->Progress = std::move(codes);
        SettingsInstance.Progress.push_back(std::move(record));
        return *SettingsInstance.Progress.back();
    }
};

TEST_F(SettingsTest, FirstLaunchWithoutFileKeepsDefaults) {
    EXPECT_FALSE(LoadSettings());
    const Settings& s = SettingsInstance;
    EXPECT_TRUE(s.Sound && s.Music && s.PushNotifications && s.FullScreen && s.FirstLaunch &&
                s.GPGLoginAtStart);
    EXPECT_FALSE(s.CustomCursor);
    EXPECT_EQ(GetMoney(ResourceKind::Coins), 0);
    EXPECT_EQ(GetMoney(ResourceKind::Gold), 0);
    EXPECT_EQ(GetMoney(ResourceKind::Energy), GameplayParams().EnergyMaxValue);
    EXPECT_EQ(GetMoney(ResourceKind::BoostersFromFriends), 1);
    EXPECT_EQ(GetMoney(4), 0);
    // Kinds run from 0 to 4, and asking for one outside that range gives 0.
    EXPECT_EQ(GetMoney(5), 0);
    EXPECT_EQ(GetMoney(-1), 0);
}

TEST_F(SettingsTest, RoundTripKeepsEveryValue) {
    // This refers to the global itself, so after the reset and reload below it shows the values
    // read from the file.
    Settings& s = SettingsInstance;
    s.Sound = false;
    s.CustomCursor = true;
    s.FirstLaunch = false;
    s.TotalGameTime = 123456;
    s.RateCount = -1;
    s.GPGLoginAtStart = false;
    s.LifetimeRevenue = 7;
    s.PaymentsNum = 2;
    const int money[5] = {1500, 42, 3, 0, 0};
    std::copy(std::begin(money), std::end(money), s.Money);
    Record("level01", {4, 3, 1, 0});
    Record("level02", {});
    s.JustAchievedAchievements = {3, 17};
    // The times lie before Now, since a later start of the energy timer would be read back as now.
    EnergyRefillTimerInstance.start.seconds = 1699999000;
    BoosterFromFriendsTimers.resize(2);
    BoosterFromFriendsTimers[0].start.seconds = 1699990000;
    BoosterFromFriendsTimers[1].start.seconds = 1699995000;
    GameTimerAndId push;
    push.start.seconds = 1699900000;
    push.Id = "1234567890";
    RemotePushTimers.push_back(push);
    GetSettingsAdEntries().VideoTimer.start.seconds = 1699800000;
    GetSettingsAdEntries().InterstitialCooldownLevels = 5;
    ASSERT_TRUE(SaveSettings());

    // The globals that the file feeds are wiped one by one, so a value other than its default can
    // only have come from the file.
    SettingsInstance.Reset();
    EnergyRefillTimerInstance = EnergyRefillTimer();
    BoosterFromFriendsTimers.clear();
    RemotePushTimers.clear();
    GetSettingsAdEntries() = SettingsAdEntries();
    Rescan();
    ASSERT_TRUE(LoadSettings());

    EXPECT_FALSE(s.Sound);
    EXPECT_TRUE(s.Music);
    EXPECT_TRUE(s.CustomCursor);
    EXPECT_FALSE(s.FirstLaunch);
    EXPECT_EQ(s.TotalGameTime, 123456);
    EXPECT_EQ(s.RateCount, -1);
    EXPECT_FALSE(s.GPGLoginAtStart);
    EXPECT_EQ(s.LifetimeRevenue, 7);
    EXPECT_EQ(s.PaymentsNum, 2);
    EXPECT_TRUE(std::equal(std::begin(money), std::end(money), s.Money));
    ASSERT_EQ(s.Progress.size(), 2u);
    EXPECT_EQ(s.Progress[0]->Name, "level01");
    EXPECT_EQ(s.Progress[0]->Progress, (std::vector<int>{4, 3, 1, 0}));
    EXPECT_TRUE(s.Progress[1]->Progress.empty());
    EXPECT_EQ(s.JustAchievedAchievements, (std::vector<int>{3, 17}));
    EXPECT_EQ(EnergyRefillTimerInstance.start.seconds, 1699999000);
    ASSERT_EQ(BoosterFromFriendsTimers.size(), 2u);
    EXPECT_EQ(BoosterFromFriendsTimers[1].start.seconds, 1699995000);
    ASSERT_EQ(RemotePushTimers.size(), 1u);
    EXPECT_EQ(RemotePushTimers[0].Id, "1234567890");
    EXPECT_EQ(GetSettingsAdEntries().VideoTimer.start.seconds, 1699800000);
    EXPECT_EQ(GetSettingsAdEntries().InterstitialCooldownLevels, 5);
}

TEST_F(SettingsTest, FileIsScrambledAndKeysComeInTheirOrder) {
    Record("level01", {1});
    ASSERT_TRUE(SaveSettings());
    const std::string text = ReadSave("settings.txt");
    const char* keys[] = {"Sound=",
                          "Music=",
                          "PushNotifications=",
                          "FullScreen=",
                          "CustomCursor=",
                          "FirstLaunch=",
                          "TotalGameTime=",
                          "RateCount=",
                          "GPGLoginAtStart=",
                          "LifetimeRevenue=",
                          "PaymentsNum=",
                          "<LevelPackProgress>",
                          "Money=",
                          "<EnergyRefillTimer>",
                          "<ShowVideoTimer>",
                          "<ShowInterstitialTimer>",
                          "ShowInterstitialCooldownLevels="};
    size_t at = 0;
    for (const char* key : keys) {
        // Searching on from the last key found makes a key that comes too early count as absent,
        // which checks the order in one pass.
        size_t found = text.find(key, at);
        ASSERT_NE(found, std::string::npos) << key;
        at = found;
    }
    // An empty list of waiting achievements is left out of the file altogether.
    EXPECT_EQ(text.find("JustAchievedAchievements"), std::string::npos);
    // The raw bytes are read here, without ReadSave's unscrambling, so the plain key must not
    // show.
    EXPECT_EQ(save.Read("settings.txt").find("Sound="), std::string::npos);
}

TEST_F(SettingsTest, BadValuesFollowTheReadingRules) {
    // An empty value keeps the default and "no" leaves FullScreen true, while false and 0 switch
    // an option off. A number is read up to the first other character, so -25ms gives -25 and x
    // gives 0. Money with three values leaves the last two counters at their reset values, 1 and
    // 0.
    LoadFrom(
        "Sound=\nFullScreen=no\nMusic=false\nCustomCursor=0\nTotalGameTime=  -25ms\nRateCount=x\n"
        "Money={ 10, 20, 3 }\n");
    const Settings& s = SettingsInstance;
    EXPECT_TRUE(s.Sound);
    EXPECT_TRUE(s.FullScreen);
    EXPECT_FALSE(s.Music);
    EXPECT_FALSE(s.CustomCursor);
    EXPECT_EQ(s.TotalGameTime, -25);
    EXPECT_EQ(s.RateCount, 0);
    EXPECT_EQ(GetMoney(ResourceKind::Coins), 10);
    EXPECT_EQ(GetMoney(ResourceKind::Gold), 20);
    EXPECT_EQ(GetMoney(ResourceKind::Energy), 3);
    EXPECT_EQ(GetMoney(ResourceKind::BoostersFromFriends), 1);
    EXPECT_EQ(GetMoney(4), 0);
}

TEST_F(SettingsTest, MoneyTakesTheFirstFiveValues) {
    LoadFrom("Money={ 1, 2, 3, 4, 5, 6, 7 }\n");
    for (int kind = 0; kind < 5; ++kind) EXPECT_EQ(GetMoney(kind), kind + 1);
}

// Only a damaged or edited file holds a counter below 0: such a value keeps its reset value, as a
// missing one does, and the others are read as they stand.
TEST_F(SettingsTest, ACounterBelowZeroKeepsItsResetValue) {
    // The reset values are 0, 0, the energy maximum, 1 and 0. In the third case the first and
    // third counters fall back to them as negative, the last two as absent.
    const int max = Gameplay.EnergyMaxValue;
    const struct {
        const char* text;
        int money[5];
    } cases[] = {
        {"Money={ -5, -2147483648, -3, -1, -7 }\n", {0, 0, max, 1, 0}},
        {"Money={ 12, -40, 2, 0, 0 }\n", {12, 0, 2, 0, 0}},
        {"Money={ -1, 30, -1 }\n", {0, 30, max, 1, 0}},
        {"Money={ 0, 0, 0, 0, 0 }\n", {0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        ResetState();
        LoadFrom(c.text);
        for (int k = 0; k < 5; ++k) EXPECT_EQ(GetMoney(k), c.money[k]) << c.text << " " << k;
    }
}

// A file cut short: a list without its "}" reads as absent (its default), never with "{" read as a
// first 0 that shifts the counters; whole blocks before the cut stay; the file as it was is kept
// as "settings.txt.bad" before the first rewrite.
TEST_F(SettingsTest, AFileCutShortReadsTheCutListAsAbsentAndIsKept) {
    AddPacks({{"level01", 3}, {"level02", 3}});
    const struct {
        const char* what;
        std::string text;
        int money[5];
        size_t records;
    } cases[] = {
        {"cut in Money", "Sound=0\nMoney={ 1234", {0, 0, 5, 1, 0}, 0},
        {"cut after Money's open", "Sound=0\nMoney={", {0, 0, 5, 1, 0}, 0},
        {"cut in a progress block",
         "Sound=0\n<LevelPackProgress>\n{\n   Name=level01\n   Progress={ 4, 2, 1 }\n}\n"
         "<LevelPackProgress>\n{\n   Name=level02\n   Progress={ 2, 1",
         {0, 0, 5, 1, 0},
         1},
        {"cut in the energy timer",
         "Money={ 7, 8, 2, 0, 0 }\n<EnergyRefillTimer>\n{\n   Time=17",
         {7, 8, 2, 0, 0},
         0},
    };
    for (const auto& c : cases) {
        ResetState();
        save.Write("settings.txt.bad", "");
        LoadFrom(c.text);
        // The rfind at 0 tests for a prefix: Sound must be off just where the text sets it, and
        // the energy timer case doesn't.
        EXPECT_FALSE(SettingsInstance.Sound && c.text.rfind("Sound=0", 0) == 0) << c.what;
        for (int k = 0; k < 5; ++k) EXPECT_EQ(GetMoney(k), c.money[k]) << c.what << " " << k;
        EXPECT_EQ(SettingsInstance.Progress.size(), c.records) << c.what;
        EXPECT_EQ(ReadSave("settings.txt.bad"), c.text) << c.what;
        // The first save after a damaged read replaces settings.txt but must leave the kept copy
        // alone.
        ASSERT_TRUE(SaveSettings());
        EXPECT_EQ(ReadSave("settings.txt.bad"), c.text) << c.what;
    }
    ASSERT_EQ(SettingsInstance.Progress.size(), 0u);
    ResetState();
    LoadFrom(
        "Sound=0\n<LevelPackProgress>\n{\n   Name=level01\n   Progress={ 4, 2, 1 "
        "}\n}\n<LevelPackProgress>\n{\n");
    ASSERT_EQ(SettingsInstance.Progress.size(), 1u);
    EXPECT_EQ(SettingsInstance.Progress[0]->Progress, (std::vector<int>{4, 2, 1}));
}

TEST_F(SettingsTest, AWholeFileLeavesNoBadCopy) {
    ASSERT_TRUE(SaveSettings());
    Rescan();
    LoadSettings();
    EXPECT_EQ(FileSystemInstance.Find("settings.txt.bad"), nullptr);
}

TEST_F(SettingsTest, GarbageFileKeepsDefaultsAndUnsafeIdsAreDropped) {
    // The space in the id makes it unfit for the file, so the whole push timer is dropped, and
    // Money without a list keeps the reset counters.
    LoadFrom("\x01\x02{{{}}} ==\n<RemotePushTimer>\n{\n Time=5\n Id=a b\n}\nMoney=\n");
    EXPECT_TRUE(SettingsInstance.Sound);
    EXPECT_EQ(GetMoney(ResourceKind::Energy), Gameplay.EnergyMaxValue);
    EXPECT_TRUE(RemotePushTimers.empty());
}

TEST_F(SettingsTest, AFailedWriteLeavesTheOldFile) {
    ASSERT_TRUE(SaveSettings());
    const std::string before = save.Read("settings.txt");
    SettingsInstance.Money[ResourceKind::Gold] = 999;
    EXPECT_FALSE(SaveSettingsTo("../settings.txt"));
    EXPECT_EQ(save.Read("settings.txt"), before);
}

TEST_F(SettingsTest, AddMoneyCountsEarnedAndSpendingCountsSpent) {
    AddMoney(ResourceKind::Gold, 50);
    AddMoney(ResourceKind::Coins, 0);
    AddMoney(7, 100);
    EXPECT_EQ(GetMoney(ResourceKind::Gold), 50);
    EXPECT_EQ(StatisticsInstance.MoneyEarned[ResourceKind::Gold], 50);
    // Spending 80 of 50 stops the balance at 0, yet the statistic counts the full 80.
    SpendMoney(ResourceKind::Gold, 80);
    EXPECT_EQ(GetMoney(ResourceKind::Gold), 0);
    EXPECT_EQ(StatisticsInstance.MoneySpent[ResourceKind::Gold], 80);
    // Spending saves; adding leaves it to the caller.
    Rescan();
    // The 5 exists only in memory, so reading 0 afterwards proves that SpendMoney had saved.
    SettingsInstance.Money[ResourceKind::Gold] = 5;
    LoadSettings();
    EXPECT_EQ(GetMoney(ResourceKind::Gold), 0);
}

TEST_F(SettingsTest, CountersAtTheEdgeOfTheRangeDoNotWrap) {
    SettingsInstance.Money[ResourceKind::Coins] = 2147483600;
    StatisticsInstance.MoneyEarned[ResourceKind::Coins] = 2147483600;
    // The sum, 2147484600, is 953 past the largest int, so both the balance and the earned total
    // stop at 2147483647.
    AddMoney(ResourceKind::Coins, 1000);
    EXPECT_EQ(GetMoney(ResourceKind::Coins), 2147483647);
    EXPECT_EQ(StatisticsInstance.MoneyEarned[ResourceKind::Coins], 2147483647);
}

TEST_F(SettingsTest, GoldSpentReachesTheMoneyAchievementSilently) {
    SettingsInstance.Money[ResourceKind::Gold] = 500;
    SpendMoney(ResourceKind::Gold, 100);
    auto* money = static_cast<AchievementMoney*>(AchievementRegistryInstance.Money);
    // Spending 100 is enough to complete the gold part, but no achievement is left pending and the
    // balance drops by exactly the price.
    EXPECT_EQ(money->SpentStates[ResourceKind::Gold], AchievementState::Done);
    EXPECT_EQ(GetMoney(ResourceKind::Gold), 400);
    EXPECT_FALSE(HasPendingAchievement());
}

// The field startAdvance is how far the start moves, so that the part of a period already waited
// is not lost.
struct RefillCase {
    int energy, max;
    int64_t startedAgo;
    int energyAfter;
    int64_t startAdvance;  // -1: stopped
};

TEST_F(SettingsTest, EnergyRefillOverTheClock) {
    // With a period of 3600, 7300 seconds hold two periods and 100 seconds over. From 3 of 5 the
    // two units fill the store and stop the timer; from 3 of 6 they give 5, and the start moves by
    // 7200 to keep the 100 seconds. At 3599 nothing is due, at 3600 one unit is, and 1000000
    // seconds still stop at the maximum.
    const RefillCase cases[] = {
        {3, 5, 7300, 5, -1}, {3, 6, 7300, 5, 7200}, {5, 5, 9000, 5, -1},
        {2, 5, 3599, 2, 0},  {0, 5, 3600, 1, 3600}, {4, 5, 1000000, 5, -1},
    };
    for (const RefillCase& c : cases) {
        Gameplay.EnergyMaxValue = c.max;
        Gameplay.EnergyRefillTime = 3600;
        SettingsInstance.Money[ResourceKind::Energy] = c.energy;
        const int64_t start = Now() - c.startedAgo;
        EnergyRefillTimerInstance.start.seconds = start;
        CheckEnergyRefill();
        EXPECT_EQ(GetMoney(ResourceKind::Energy), c.energyAfter) << c.energy << "/" << c.max;
        if (c.startAdvance < 0)
            EXPECT_EQ(EnergyRefillTimerInstance.start.seconds, 0) << c.energy << "/" << c.max;
        else
            EXPECT_EQ(EnergyRefillTimerInstance.start.seconds, start + c.startAdvance)
                << c.energy << "/" << c.max;
    }
}

// A start after now (a clock set back, a damaged file) counts as now and is saved so; the
// refill then runs one period from now instead of stalling until the clock catches up.
TEST_F(SettingsTest, EnergyTimerStartingAfterNowCountsAsNow) {
    struct Case {
        const char* what;
        int64_t start;  // 0: started now, then the clock moves back a day
    } cases[] = {{"a day ahead", 1700000000 + 86400}, {"far ahead", 99999999999}, {"clock back", 0}};
    for (const Case& c : cases) {
        ResetState();
        Gameplay.EnergyMaxValue = 5;
        Gameplay.EnergyRefillTime = 3600;
        SettingsInstance.Money[ResourceKind::Energy] = 2;
        EnergyRefillTimerInstance.start.seconds = c.start ? c.start : Now();
        if (!c.start) Now() -= 86400;
        // The first check pulls the start to now and saves it. Left a day ahead, the first unit
        // would take 25 hours instead of one.
        CheckEnergyRefill();
        EXPECT_EQ(EnergyRefillTimerInstance.start.seconds, Now()) << c.what;
        EXPECT_NE(ReadSave("settings.txt").find("Time=" + std::to_string(Now())), std::string::npos)
            << c.what;
        Now() += 3600;
        CheckEnergyRefill();
        EXPECT_EQ(GetMoney(ResourceKind::Energy), 3) << c.what;
        EXPECT_EQ(StatisticsInstance.MoneyEarned[ResourceKind::Energy], 1) << c.what;
    }
}

TEST_F(SettingsTest, EnergyTimerReadAfterNowLoadsAsNow) {
    // The start is pulled back during the load, before any energy check runs, and the next save
    // writes that time.
    LoadFrom("<EnergyRefillTimer>\n{\n   Time=99999999999\n}\n");
    EXPECT_EQ(EnergyRefillTimerInstance.start.seconds, Now());
    ASSERT_TRUE(SaveSettings());
    EXPECT_NE(ReadSave("settings.txt").find("Time=1700000000"), std::string::npos);
}

TEST_F(SettingsTest, BoosterTimersStartingAfterNowCountAsNow) {
    Gameplay.BoosterFromFriendsRefillTime = {24.0f};
    struct Case {
        const char* what;
        int64_t start;
    } cases[] = {{"a day ahead", 1700000000 + 86400},
                 {"30 days ahead", 1700000000 + 30 * 86400},
                 {"far ahead", 99999999999}};
    for (const Case& c : cases) {
        BoosterFromFriendsTimers.assign(1, GameTimer());
        BoosterFromFriendsTimers[0].start.seconds = c.start;
        // The timer carries its own idea of now, set by hand because no update has run yet.
        BoosterFromFriendsTimers[0].now.seconds = Now();
        // Asked before any tick: still never more than one period.
        EXPECT_EQ(MinBoosterFromFriendsRemaining(), 86400) << c.what;
        UpdateBoosterFromFriendsTimers();
        EXPECT_EQ(BoosterFromFriendsTimers[0].start.seconds, Now()) << c.what;
        EXPECT_EQ(MaxBoosterFromFriendsRemaining(), 86400) << c.what;
        EXPECT_NE(ReadSave("settings.txt").find("Time=" + std::to_string(Now())), std::string::npos)
            << c.what;
    }
    SettingsInstance.Money[ResourceKind::BoostersFromFriends] = 0;
    Now() += 86400;
    UpdateBoosterFromFriendsTimers();
    EXPECT_TRUE(BoosterFromFriendsTimers.empty());
    EXPECT_EQ(GetMoney(ResourceKind::BoostersFromFriends), 1);
}

TEST_F(SettingsTest, StoppedEnergyTimerNeverRefills) {
    SettingsInstance.Money[ResourceKind::Energy] = 0;
    // A start of 0 means stopped, not a moment in 1970, or the whole store would refill at once.
    EnergyRefillTimerInstance.start.seconds = 0;
    Now() += 100000;
    CheckEnergyRefill();
    EXPECT_EQ(GetMoney(ResourceKind::Energy), 0);
}

TEST_F(SettingsTest, EnergyRefillSavesAndCountsEarned) {
    SettingsInstance.Money[ResourceKind::Energy] = 1;
    EnergyRefillTimerInstance.start.seconds = Now() - 2 * 3600;
    CheckEnergyRefill();
    EXPECT_EQ(StatisticsInstance.MoneyEarned[ResourceKind::Energy], 2);
    EXPECT_NE(ReadSave("settings.txt").find("Money={ 0, 0, 3, 1, 0 }"), std::string::npos);
}

TEST_F(SettingsTest, BoosterFromFriendsPeriod) {
    struct Case {
        // An empty list gives 24 hours, a single value is used as it is, and of two or three
        // values these cases get the second, so 2, 0.5 and 9 hours give 1800 seconds. A product
        // too large for int stops at 2147483647.
        std::vector<float> hours;
        int seconds;
    } cases[] = {{{}, 86400},
                 {{2.0f}, 7200},
                 {{2.0f, 3.0f}, 10800},
                 {{2.0f, 0.5f, 9.0f}, 1800},
                 {{1e30f}, 2147483647}};
    for (const Case& c : cases) {
        Gameplay.BoosterFromFriendsRefillTime = c.hours;
        EXPECT_EQ(BoosterFromFriendsPeriod(), c.seconds);
    }
}

TEST_F(SettingsTest, BoosterFromFriendsTimersPayOutAndSave) {
    Gameplay.BoosterFromFriendsRefillTime = {1.0f};
    // With no timers running the minimum is the largest int and the maximum is 0; neither is a
    // real waiting time.
    EXPECT_EQ(MinBoosterFromFriendsRemaining(), 2147483647);
    EXPECT_EQ(MaxBoosterFromFriendsRemaining(), 0);
    SettingsInstance.Money[ResourceKind::BoostersFromFriends] = 0;
    BoosterFromFriendsTimers.resize(3);
    BoosterFromFriendsTimers[0].start.seconds = Now() - 3600;  // due
    BoosterFromFriendsTimers[1].start.seconds = Now() - 600;
    BoosterFromFriendsTimers[2].start.seconds = Now() - 4000;  // due
    // Exactly 3600 seconds already counts as due. The first and third timers pay one booster each
    // and leave the list; the one between has waited 600 seconds and has 3000 left.
    UpdateBoosterFromFriendsTimers();
    EXPECT_EQ(GetMoney(ResourceKind::BoostersFromFriends), 2);
    ASSERT_EQ(BoosterFromFriendsTimers.size(), 1u);
    EXPECT_EQ(MinBoosterFromFriendsRemaining(), 3000);
    EXPECT_EQ(MaxBoosterFromFriendsRemaining(), 3000);
    EXPECT_NE(ReadSave("settings.txt").find("<BoosterFromFriendsRefillTimer>"), std::string::npos);
}

TEST_F(SettingsTest, TopUpKeepsOneBoosterInHandOrOnItsWay) {
    SettingsInstance.Money[ResourceKind::BoostersFromFriends] = 0;
    BoosterFromFriendsTimers.resize(1);
    // A running timer counts as a booster on its way, so nothing is added or saved.
    TopUpBoosterFromFriends();
    EXPECT_EQ(GetMoney(ResourceKind::BoostersFromFriends), 0);
    EXPECT_TRUE(ReadSave("settings.txt").empty());
    BoosterFromFriendsTimers.clear();
    TopUpBoosterFromFriends();
    EXPECT_EQ(GetMoney(ResourceKind::BoostersFromFriends), 1);
    EXPECT_FALSE(ReadSave("settings.txt").empty());
}

TEST_F(SettingsTest, EraseTimerKeepsTheOrder) {
    BoosterFromFriendsTimers.resize(3);
    for (int i = 0; i < 3; ++i) BoosterFromFriendsTimers[i].start.seconds = 10 + i;
    EraseBoosterFromFriendsTimer(1);
    EraseBoosterFromFriendsTimer(7);
    ASSERT_EQ(BoosterFromFriendsTimers.size(), 2u);
    EXPECT_EQ(BoosterFromFriendsTimers[1].start.seconds, 12);
}

TEST_F(SettingsTest, OpenNextLevelInsideAPack) {
    AddPacks({{"level01", 3}, {"level02", 2}});
    LevelPackProgress& first = Record("level01", {3, 0, 0});
    std::string next = "unchanged";
    OpenNextLevel("level01", 0, next);
    EXPECT_EQ(next, "level0102.lvl");
    EXPECT_EQ(first.Progress, (std::vector<int>{3, 1, 0}));
    // A replay whose next level is already open changes nothing.
    first.Progress = {3, 1, 0};
    next = "unchanged";
    // The caller's string stays as it was, both here and for a pack that is not known, so it must
    // hold a sensible value before the call.
    OpenNextLevel("level01", 0, next);
    EXPECT_EQ(next, "unchanged");
    OpenNextLevel("nopack", 0, next);
    EXPECT_EQ(next, "unchanged");
}

// Winning a pack's last level while an earlier one is still locked names (and opens) the first
// level not yet open, never a level beyond the pack.
TEST_F(SettingsTest, OpenNextLevelPastTheLastLevelWithHoles) {
    // Levels are counted from 0 in won and from 1 in file names. Winning index 3 of {2, 0, 3, 2}
    // finds no level after it, so the first 0, at index 1, becomes 1 and level0102.lvl is named.
    // Winning index 1 of {2, 2, 0, 0} simply opens index 2. With no 0 left, the first level of the
    // next pack is named.
    AddPacks({{"level01", 4}, {"level02", 2}});
    const struct {
        std::vector<int> codes;
        int won;
        const char* next;
        std::vector<int> after;
    } cases[] = {
        {{2, 0, 3, 2}, 3, "level0102.lvl", {2, 1, 3, 2}},
        {{0, 2, 2, 4}, 3, "level0101.lvl", {1, 2, 2, 4}},
        {{2, 2, 0, 0}, 1, "level0103.lvl", {2, 2, 1, 0}},
        {{2, 2, 2, 2}, 3, "level0201.lvl", {2, 2, 2, 2}},
    };
    for (const auto& c : cases) {
        SettingsInstance.Progress.clear();
        LevelPackProgress& record = Record("level01", c.codes);
        Record("level02", {0, 0});
        std::string next = "unchanged";
        OpenNextLevel("level01", c.won, next);
        EXPECT_EQ(next, c.next) << c.won;
        EXPECT_EQ(record.Progress, c.after) << c.won;
    }
}

TEST_F(SettingsTest, OpenNextLevelAtTheEndOfPacks) {
    AddPacks({{"level01", 2}, {"level02", 2}});
    Record("level01", {4, 2});
    LevelPackProgress& second = Record("level02", {0, 0});
    std::string next;
    OpenNextLevel("level01", 1, next);
    EXPECT_EQ(next, "level0201.lvl");
    EXPECT_EQ(second.Progress[0], 1);
    second.Progress = {2, 3};
    OpenNextLevel("level02", 1, next);
    // After the last pack the name still counts on to a third pack, though none is loaded, so it
    // can name a level that does not exist.
    EXPECT_EQ(next, "level0301.lvl");
}

TEST_F(SettingsTest, FindLastOpenLevelTakesTheLastQualifyingRecord) {
    AddPacks({{"level01", 3}, {"level02", 3}});
    int pack = -7, level = -7;
    std::string name = "none";
    // With no records the three outputs are left untouched.
    FindLastOpenLevel(pack, level, name);
    EXPECT_EQ(pack, -7);
    EXPECT_EQ(name, "none");
    Record("level01", {4, 2, 1});
    Record("level02", {1, 0, 0});
    // No pack has this name, so its open levels are passed over and the second record wins with
    // its level at index 0.
    Record("gone", {1, 1, 1});
    FindLastOpenLevel(pack, level, name);
    EXPECT_EQ(pack, 1);
    EXPECT_EQ(level, 0);
    EXPECT_EQ(name, "level0201.lvl");
}

TEST_F(SettingsTest, JustAchievedListChangesSave) {
    StatisticsInstance.Chains[8] = 1;
    AchievementRegistryInstance.Achievements[0]->OnChain(8);
    AddJustAchievedAchievements();
    // The second call finds id 0 already in the list and must not add it again.
    AddJustAchievedAchievements();
    EXPECT_EQ(SettingsInstance.JustAchievedAchievements, (std::vector<int>{0}));
    EXPECT_NE(ReadSave("settings.txt").find("JustAchievedAchievements={ 0 }"), std::string::npos);
    RemoveJustAchievedAchievement(5);
    RemoveJustAchievedAchievement(0);
    EXPECT_TRUE(SettingsInstance.JustAchievedAchievements.empty());
    EXPECT_EQ(ReadSave("settings.txt").find("JustAchievedAchievements"), std::string::npos);
}

TEST_F(SettingsTest, ADamagedListNamesEachWaitingIdOnce) {
    struct Case {
        // Repeats are dropped and the first place of each id is kept, without sorting: 9, 1, 9
        // becomes 9, 1. Each load replaces the list read before.
        const char* list;
        std::vector<int> read;
    } cases[] = {{"3, 3", {3}}, {"3, 17, 3, 17, 3", {3, 17}}, {"5", {5}}, {"9, 1, 9", {9, 1}}};
    for (const Case& c : cases) {
        LoadFrom(std::string("JustAchievedAchievements={ ") + c.list + " }\n");
        EXPECT_EQ(SettingsInstance.JustAchievedAchievements, c.read) << c.list;
    }
}

TEST_F(SettingsTest, TextForSaveFilesIsChecked) {
    // An id may hold letters, digits, - and _, at a length below 65; spaces, line breaks and bytes
    // outside ASCII are refused.
    EXPECT_TRUE(IsPlainId("OfflinePlayerId"));
    EXPECT_TRUE(IsPlainId("a-b_9"));
    EXPECT_FALSE(IsPlainId(""));
    EXPECT_FALSE(IsPlainId(std::string(65, 'a')));
    EXPECT_FALSE(IsPlainId("a b"));
    EXPECT_FALSE(IsPlainId("a\n"));
    EXPECT_FALSE(IsPlainId("\xC3\xA9"));
    EXPECT_TRUE(IsPlainFileName("level0101.lvl"));
    // Names that could lead out of the save folder are refused.
    EXPECT_FALSE(IsPlainFileName("../x.lvl"));
    EXPECT_FALSE(IsPlainFileName(".."));
    // Braces go, a double slash becomes one and blanks at both ends are cut.
    EXPECT_EQ(CleanDescValue(" le{ve}l//01\n\t "), "level/01");
}

}  // namespace
