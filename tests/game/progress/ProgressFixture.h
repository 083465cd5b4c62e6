#pragma once
// Progress tests: every progression test starts from a first launch with a clock that moves when told.

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/core/FileSystem.h"
#include "game/field/GameplayParams.h"
#include "game/progress/AchievementRegistry.h"
#include "game/progress/Analytics.h"
#include "game/progress/LevelPack.h"
#include "game/progress/Scores.h"
#include "game/progress/Settings.h"
#include "game/progress/Statistics.h"
#include "tests/support/TempDir.h"

// Every test of the progression starts from a first launch: empty data and save folders, default
// settings and counters, no packs, no scores, and a wall clock that only moves when told.
class ProgressTest : public testing::Test {
protected:
    static int64_t& Now() {
        static int64_t now = 1700000000;
        return now;
    }
    static WallTime FakeClock() { return {Now(), 0}; }

    void SetUp() override {
        ResetState();
        Rescan();
    }

    // Everything in memory back to a first launch; the folders stay.
    void ResetState() {
        Now() = 1700000000;
        SetWallClockSource(FakeClock);
        GameplayParams::SetDefaults();
        SettingsInstance.Reset();
        StatisticsInstance.Reset();
        StatisticsInstance.Sessions.clear();
        StatisticsInstance.SendCountdownMs = -1.0f;
        Scores::Records.clear();
        ScorePlayerHooks = ScorePlayers();
        DestroyLevelPacks();
        CurrentPackIndex = -1;
        CurrentLevelNumber = 0;
        NextPackIndex = -1;
        EnergyRefillTimerInstance = EnergyRefillTimer();
        BoosterFromFriendsTimers.clear();
        RemotePushTimers.clear();
        SetSettingsAdEntries(nullptr);
        SettingsAdEntries& ads = GetSettingsAdEntries();
        ads.VideoTimer = GameTimer();
        ads.InterstitialTimer = GameTimer();
        ads.InterstitialCooldownLevels = 2;
        DestroyAchievements();
        CreateAchievements();
        for (AchievementReward& reward : AchievementRegistryInstance.Rewards) reward = AchievementReward();
        AnalyticsSinks.clear();
        AnalyticsInitialized = false;
    }

    void TearDown() override {
        SetWallClockSource(nullptr);
        AnalyticsSinks.clear();
        DestroyAchievements();
        DestroyLevelPacks();
        SettingsInstance.Reset();
    }

    void Rescan() { FileSystemInstance.Init(data.Path(), save.Path()); }

    // Content files are stored scrambled, as the build writes them.
    void WriteData(const std::string& name, std::string text) {
        ScrambleText(text);
        data.Write(name, text);
    }
    void WriteSave(const std::string& name, std::string text) {
        ScrambleText(text);
        save.Write(name, text);
    }
    std::string ReadSave(const std::string& name) const {
        std::string text = save.Read(name);
        ScrambleText(text);
        return text;
    }

    TempDir data;
    TempDir save;
};
