/*
 * Checks which file each cue number plays and how the random pickers choose among their cues.
 * Since every sound file holds its own name, the fake host's played list tells which file was
 * sounded, and Pick turns that name back into a cue number through the SoundFileNames table. The
 * generator state and what the pickers remember of their last cue are global, so tests that loop
 * over seeds reset both for each seed. A last test ties the table to the list of required data
 * files.
 */
#include "game/level/SoundCues.h"

#include <gtest/gtest.h>

#include <climits>

#include "engine/audio/SoundManager.h"
#include "engine/core/FileSystem.h"
#include "engine/core/Random.h"
#include "game/RequiredAssets.h"
#include "tests/engine/audio/FakeSoundHost.h"
#include "tests/support/TempDir.h"

namespace {

using Names = std::vector<std::string>;

// Every cue's file holds its own name; each call is a frame apart, past the repeat guard.
class SoundCuesTest : public testing::Test {
protected:
    void SetUp() override {
        for (std::string name : SoundFileNames) {
            // A table entry with an empty name has no file behind it, so none is written.
            if (!name.empty()) dir.Write("data/" + name, name);
        }
        dir.Write("save/keep", "");
        FileSystemInstance.Init(dir.File("data"), dir.File("save"));
        InitSoundManager();
        auto fake = std::make_unique<FakeSoundHost>();
        // The sound manager takes ownership in the next step, so the plain pointer is kept first;
        // it is good until TearDown shuts the manager down.
        host = fake.get();
        InstallSoundHost(std::move(fake));
        ResetRandomCues();
    }
    void TearDown() override {
        ShutdownSoundManager();
        // Turns the shared file system away from this test's folders, which go with the fixture.
        FileSystemInstance.Init(dir.File("none"), dir.File("none"));
    }

    template <typename Picker>
    std::vector<int> Pick(Picker picker, int times) {
        std::vector<int> cues;
        for (int i = 0; i < times; ++i) {
            // The length of the played list before the call tells a silent call, recorded as -1,
            // from one that played something.
            size_t before = host->played.size();
            picker();
            UpdateSounds(100);
            if (host->played.size() == before) {
                cues.push_back(-1);
                continue;
            }
            const std::string& played = host->played.back();
            cues.push_back(
                int(std::find(SoundFileNames, SoundFileNames + SoundCueCount, played) - SoundFileNames));
        }
        return cues;
    }

    TempDir dir;
    FakeSoundHost* host = nullptr;
};

TEST_F(SoundCuesTest, TableEntriesPlayTheirFiles) {
    const std::pair<int, const char*> cases[] = {
        {CueMusicMenu, "music_menu.ogg"},     {CueClick, "click.ogg"},
        {CueApplyBonus8, "apply_bonus8.ogg"}, {CueWowMessage5, "wow_message5.ogg"},
        {CueTilesMatch3, "tiles_match3.ogg"}, {CueSceneOutOfMoves, "scene_out_of_moves.ogg"}};
    for (const auto& c : cases) {
        host->played.clear();
        PlaySoundCue(c.first);
        EXPECT_EQ(host->played, (Names{c.second})) << c.first;
    }
}

TEST_F(SoundCuesTest, CuesOutsideTheTableAndTheSilentCueDoNothing) {
    // These lie on both sides of the table, out to the int limits, so the range check must hold
    // for negative numbers as well as large ones.
    for (int cue : {54, 55, 1000, INT_MAX, -1, -54, INT_MIN, int(CueSilent)}) {
        PlaySoundCue(cue);
        UpdateSounds(100);
    }
    EXPECT_TRUE(host->played.empty());
    EXPECT_EQ(host->calls.size(), 2u);  // Init and SetVolumes: nothing was even loaded
}

TEST_F(SoundCuesTest, SelectCuesAlternateFrom5) {
    // The seeds must make no difference: with two cues and no immediate repeat the picker can only
    // alternate, and after a reset it begins with 5.
    for (uint32_t seed : {1u, 2u, 12345u, 0xFFFFFFFFu}) {
        ResetRandomCues();
        SetRandState(seed);
        EXPECT_EQ(Pick(PlayRandomSelectCue, 4), (std::vector<int>{5, 4, 5, 4})) << seed;
    }
}

TEST_F(SoundCuesTest, MatchCuesAlternateFrom40) {
    for (uint32_t seed : {1u, 7u, 99999u}) {
        ResetRandomCues();
        SetRandState(seed);
        EXPECT_EQ(Pick(PlayRandomMatchCue, 4), (std::vector<int>{40, 39, 40, 39})) << seed;
    }
}

TEST_F(SoundCuesTest, WowCueNeverRepeatsAndFirstIsNever18) {
    for (uint32_t seed : {1u, 3u, 5u, 424242u}) {
        ResetRandomCues();
        SetRandState(seed);
        std::vector<int> cues = Pick(PlayRandomWowCue, 200);
        // After a reset the picker behaves as if cue 18 had just played, so a first draw of offset
        // 0 moves on to 19.
        EXPECT_NE(cues[0], CueWowMessage1);
        for (size_t i = 0; i < cues.size(); ++i) {
            // The lower bound also catches a call that played nothing, since Pick reports it as
            // -1.
            ASSERT_GE(cues[i], CueWowMessage1);
            ASSERT_LE(cues[i], CueWowMessage5);
            if (i > 0) {
                ASSERT_NE(cues[i], cues[i - 1]) << "call " << i << " seed " << seed;
            }
        }
    }
}

TEST_F(SoundCuesTest, WowCueFollowsTheGenerator) {
    // From the start state the draws mod 5 are 1 2 4 0 4 4 3 3 2 4 0 0: the sixth, eighth and
    // twelfth repeat the offset before them and move on by one.
    SetRandState(1);
    // The cue is 18 plus the offset, and moving on wraps after 4. The sixth draw is 4 after offset
    // 4, so it becomes 0 and plays 18; the eighth is 3 after 3, so it becomes 4 and plays 22.
    EXPECT_EQ(Pick(PlayRandomWowCue, 12), (std::vector<int>{19, 20, 22, 18, 22, 18, 21, 22, 20, 22, 18, 19}));
}

TEST_F(SoundCuesTest, EachPickerDrawsOnceEvenWithSoundOff) {
    SoundEnabled = false;
    for (void (*picker)() : {PlayRandomWowCue, PlayRandomSelectCue, PlayRandomMatchCue}) {
        SetRandState(77);
        // One plain draw from the same seed gives the state the picker must leave behind. If a
        // picker skipped its draw while sound is off, all later random numbers would depend on the
        // sound setting.
        Rand();
        uint32_t expected = GetRandState();
        SetRandState(77);
        picker();
        EXPECT_EQ(GetRandState(), expected);
    }
    EXPECT_TRUE(host->played.empty());
}

}  // namespace

namespace {

// The sound table is the one `datatool validate` requires of the data.
TEST(SoundCueTable, IsTheListTheDataMustHold) {
    // Stops the test on different lengths, because the loop reads both lists with the same index.
    ASSERT_EQ(RequiredSoundFileCount, size_t(SoundCueCount));
    for (int cue = 0; cue < SoundCueCount; ++cue)
        EXPECT_EQ(SoundFileNames[cue], RequiredSoundFiles[cue]) << cue;
}

}  // namespace
