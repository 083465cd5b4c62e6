#pragma once
// Social tests: every social test starts from empty folders, no players and a clock that moves when told.

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/core/FileSystem.h"
#include "engine/core/Random.h"
#include "engine/core/StringTable.h"
#include "game/field/GameplayParams.h"
#include "game/progress/AchievementRegistry.h"
#include "game/progress/Settings.h"
#include "game/progress/Statistics.h"
#include "game/social/Player.h"
#include "game/social/SocialRequest.h"
#include "tests/support/TempDir.h"

// Every social test starts with empty folders, no players, no requests, default settings and a
// wall clock that moves only when told.
class SocialTest : public testing::Test {
protected:
    static int64_t& Now() {
        static int64_t now = 1700000000;
        return now;
    }
    static WallTime FakeClock() { return {Now(), 0}; }

    void SetUp() override {
        Now() = 1700000000;
        SetWallClockSource(FakeClock);
        SetRandState(1);
        GameplayParams::SetDefaults();
        SettingsInstance.Reset();
        StatisticsInstance.Reset();
        FreePlayers();
        FreeRequests();
        RemotePushTimers.clear();
        UserLevelChanged = false;
        ClearStrings();
        DestroyAchievements();
        CreateAchievements();
        Rescan();
    }

    void TearDown() override {
        SetWallClockSource(nullptr);
        FreePlayers();
        FreeRequests();
        DestroyAchievements();
        SettingsInstance.Reset();
    }

    void Rescan() { FileSystemInstance.Init(data.Path(), save.Path()); }

    std::u16string ReadPlayersText() {
        std::u16string text;
        FileSystemInstance.ReadWideText("players.txt", text, true);
        return text;
    }

    // A friend in one of the lists, with names.
    static Player* AddFriend(const std::string& id, bool installed, int score = 0) {
        auto record = std::make_unique<Player>();
        record->Id = id;
        record->FirstName = u"F" + std::u16string(id.begin(), id.end());
        record->Score = score;
        return AddPlayer(std::move(record), installed);
    }

    TempDir data;
    TempDir save;
};
