/*
 * Drives the sound manager's global functions against a fake host that logs what it is asked to
 * do, with files served from a temporary directory. Time moves only through the milliseconds
 * passed to UpdateSounds, which makes the repeat guard, delayed sounds and pending music exactly
 * testable. Setup goes in order: file registry, manager, then host. The manager owns the host
 * after InstallSoundHost, and the tests keep a raw pointer to read its logs. The last two tests
 * replace the fake with no host at all and with the null host.
 */
#include "engine/audio/SoundManager.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/SoundHostImpl_Null.h"
#include "engine/core/FileSystem.h"
#include "tests/engine/audio/FakeSoundHost.h"
#include "tests/support/TempDir.h"

namespace {

using Names = std::vector<std::string>;

// Each file holds its own name in capitals, so the fake host can tell them apart.
class SoundManagerTest : public testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"a.ogg", "b.ogg", "c.ogg", "m1.ogg", "m2.ogg"}) {
            std::string content = name;
            for (char& c : content) c = char(toupper(c));
            dir.Write(std::string("data/") + name, content);
        }
        dir.Write("save/keep", "");
        FileSystemInstance.Init(dir.File("data"), dir.File("save"));
        InitSoundManager();
        auto fake = std::make_unique<FakeSoundHost>(&destroyed);
        // Taken before the move hands ownership to the manager; the pointer is valid until
        // ShutdownSoundManager deletes the host.
        host = fake.get();
        InstallSoundHost(std::move(fake));
    }
    void TearDown() override {
        // The shutdown test has already made this call, so a second shutdown has to be harmless.
        ShutdownSoundManager();
        // The registry is global: pointing it at directories never written here keeps this test's
        // files from the tests that follow.
        FileSystemInstance.Init(dir.File("none"), dir.File("none"));
    }

    TempDir dir;
    FakeSoundHost* host = nullptr;
    // The fake host holds this address, so the flag must outlive it; TearDown shuts the manager
    // down before the members go away.
    bool destroyed = false;
};

TEST_F(SoundManagerTest, CreatingTheHostInitsItAtFullVolume) {
    EXPECT_EQ(host->calls, (Names{"Init", "SetVolumes 100 100 100"}));
    EXPECT_EQ(ActiveSoundHost, host);
}

TEST_F(SoundManagerTest, RepeatGuardAt0And50And80Ms) {
    LoadSound("a.ogg");
    struct Step {
        float advanceMs;
        bool plays;
    };
    // The calls fall at 0, 50, 80, 154 and 155 ms. The guard runs from the last sound that played:
    // 74 ms after the one at 80 is refused and 75 ms is enough. The refusal at 50 does not restart
    // it, or the call at 80 would fail too.
    const Step steps[] = {{0, true}, {50, false}, {30, true}, {74, false}, {1, true}};
    for (const Step& step : steps) {
        UpdateSounds(step.advanceMs);
        int channel = PlaySound("a.ogg");
        EXPECT_EQ(channel > 0, step.plays) << "after " << step.advanceMs;
    }
    EXPECT_EQ(host->played, (Names{"A.OGG", "A.OGG", "A.OGG"}));
}

// 2^24 ms in, a float clock no longer moved by 1 ms frames and the guard held for ever.
TEST_F(SoundManagerTest, TheRepeatGuardStillOpensAfterHoursOfFrames) {
    LoadSound("a.ogg");
    // From 2^24 on, neighbouring floats are 2 apart, so adding 1 to a float clock rounds back to
    // the same value.
    UpdateSounds(16777216.0f);
    EXPECT_GT(PlaySound("a.ogg"), 0);
    // 100 ms in single steps, comfortably more than the 75 ms guard, provided that each step
    // counts.
    for (int i = 0; i < 100; ++i) UpdateSounds(1.0f);
    EXPECT_GT(PlaySound("a.ogg"), 0);
}

TEST_F(SoundManagerTest, RepeatGuardIsPerName) {
    LoadSound("a.ogg");
    LoadSound("b.ogg");
    EXPECT_GT(PlaySound("a.ogg"), 0);
    EXPECT_GT(PlaySound("b.ogg"), 0);
    EXPECT_EQ(PlaySound("a.ogg"), -1);
    EXPECT_EQ(host->played, (Names{"A.OGG", "B.OGG"}));
}

TEST_F(SoundManagerTest, PlayingNeedsSoundOnAndALoadedFile) {
    // PlaySound does not load by itself, unlike PlaySoundDelayed: a name not loaded beforehand
    // gives -1.
    EXPECT_EQ(PlaySound("a.ogg"), -1);
    LoadSound("missing.ogg");
    EXPECT_EQ(PlaySound("missing.ogg"), -1);
    LoadSound("a.ogg");
    LoadSound("a.ogg");
    // Init, SetVolumes and one LoadSample: the missing file never reached the host, and the
    // repeated load added nothing.
    EXPECT_EQ(host->calls.size(), 3u);  // one load
    SoundEnabled = false;
    EXPECT_EQ(PlaySound("a.ogg"), -1);
    SoundEnabled = true;
    EXPECT_GT(PlaySound("a.ogg"), 0);
}

TEST_F(SoundManagerTest, SoundEffectsPlayOnce) {
    LoadSound("a.ogg");
    PlaySound("a.ogg");
    // Neither b nor c was loaded before; queuing a sound loads it, even with a delay of 0.
    PlaySoundDelayed(0, "b.ogg");
    PlaySoundDelayed(100, "c.ogg");
    UpdateSounds(100);
    EXPECT_EQ(host->played, (Names{"A.OGG", "B.OGG", "C.OGG"}));
    EXPECT_EQ(host->sampleLoops, (std::vector<bool>{false, false, false}));
}

TEST_F(SoundManagerTest, SamplesFreeTheRegistryBytesAndStreamsKeepThem) {
    LoadSound("a.ogg");
    EXPECT_TRUE(FileSystemInstance.Find("a.ogg")->GetContent().empty());
    LoadMusic("m1.ogg");
    EXPECT_FALSE(FileSystemInstance.Find("m1.ogg")->GetContent().empty());
}

TEST_F(SoundManagerTest, DelayedBy0PlaysAtOnceAndBy300WhenDue) {
    PlaySoundDelayed(0, "a.ogg");
    EXPECT_EQ(host->played, (Names{"A.OGG"}));

    PlaySoundDelayed(300, "b.ogg");
    UpdateSounds(100);
    UpdateSounds(100);
    EXPECT_EQ(host->played, (Names{"A.OGG"}));
    // The third step reaches exactly 300 ms, which already counts as due; after 200 ms nothing had
    // played.
    UpdateSounds(100);
    EXPECT_EQ(host->played, (Names{"A.OGG", "B.OGG"}));
    UpdateSounds(1000);
    // A delayed sound leaves the queue when it plays, so later updates do not repeat it.
    EXPECT_EQ(host->played.size(), 2u);
}

TEST_F(SoundManagerTest, DelayedSoundIsLoadedWhenQueued) {
    PlaySoundDelayed(200, "c.ogg");
    EXPECT_EQ(host->calls.back(), "LoadSample C.OGG");
    UpdateSounds(250);
    EXPECT_EQ(host->played, (Names{"C.OGG"}));
}

TEST_F(SoundManagerTest, DelayedSoundDueWhileSoundIsOffIsLost) {
    PlaySoundDelayed(100, "a.ogg");
    SoundEnabled = false;
    // The sound comes due at 100 ms, inside this update, and is dropped from the queue because
    // sound is off. Switching it on again does not bring it back.
    UpdateSounds(150);
    SoundEnabled = true;
    UpdateSounds(150);
    EXPECT_TRUE(host->played.empty());
}

TEST_F(SoundManagerTest, FinishedChannelsLeaveTheListAndOnlyListedOnesStop) {
    LoadSound("a.ogg");
    LoadSound("b.ogg");
    int a = PlaySound("a.ogg");
    PlaySound("b.ogg");
    // Stands for the host finishing the sound by itself; the next UpdateSounds notices and forgets
    // the channel.
    host->active.erase(a);
    UpdateSounds(16);
    StopAllSounds();
    EXPECT_EQ(host->calls.back(), "StopChannel B.OGG");
    EXPECT_EQ(std::count(host->calls.begin(), host->calls.end(), "StopChannel A.OGG"), 0);
    UnloadAllSounds();
    EXPECT_EQ(PlaySound("a.ogg"), -1);
}

TEST_F(SoundManagerTest, MusicTwicePlaysOnceAndForceRestarts) {
    PlayMusic(0, "m1.ogg");
    PlayMusic(0, "m1.ogg");
    EXPECT_EQ(host->music, (Names{"M1.OGG"}));
    int stream = LoadMusic("m1.ogg");
    // The track is already current, so without force nothing happens and the result is false; with
    // force it is stopped and started again.
    EXPECT_FALSE(SwitchMusic(stream, false, true));
    EXPECT_TRUE(SwitchMusic(stream, true, true));
    EXPECT_EQ(host->music, (Names{"M1.OGG", "M1.OGG"}));
    // The fake logs started music in a separate list, so the last entry here is the stop that came
    // before the restart.
    EXPECT_EQ(host->calls.back(), "StopStream M1.OGG");
    PlayMusic(0, "m2.ogg");
    EXPECT_EQ(host->music, (Names{"M1.OGG", "M1.OGG", "M2.OGG"}));
}

TEST_F(SoundManagerTest, MusicOffRemembersTheTrackAndOnStartsIt) {
    SetMusicEnabled(false);
    PlayMusic(0, "m1.ogg");
    EXPECT_TRUE(host->music.empty());
    SetMusicEnabled(true);
    EXPECT_EQ(host->music, (Names{"M1.OGG"}));
    // Switching music off stops the stream but keeps the track wanted, so switching it on starts
    // it again without another PlayMusic.
    SetMusicEnabled(false);
    EXPECT_EQ(host->calls.back(), "StopStream M1.OGG");
    SetMusicEnabled(true);
    EXPECT_EQ(host->music, (Names{"M1.OGG", "M1.OGG"}));
}

TEST_F(SoundManagerTest, StopMusicKeepsTheWantedTrack) {
    PlayMusic(0, "m1.ogg");
    StopMusic();
    EXPECT_EQ(host->calls.back(), "StopStream M1.OGG");
    PlayMusic(0, "m1.ogg");  // no longer current, so it starts again
    EXPECT_EQ(host->music, (Names{"M1.OGG", "M1.OGG"}));
}

TEST_F(SoundManagerTest, PendingMusicPlaysWhenDue) {
    PlayMusic(2000, "m2.ogg");
    UpdateSounds(1000);
    EXPECT_TRUE(host->music.empty());
    UpdateSounds(1000);
    EXPECT_EQ(host->music, (Names{"M2.OGG"}));
    PlayMusic(100, "m1.ogg");
    PlayMusic(500, "m2.ogg");  // one slot: the later request replaces the earlier
    UpdateSounds(600);
    // m2 is already current, so coming due does not start it again. If the request for m1 had
    // survived, M1.OGG would stand in the list.
    EXPECT_EQ(host->music, (Names{"M2.OGG"}));
}

TEST_F(SoundManagerTest, PendingTrackDroppedByADirectOne) {
    PlayMusic(2000, "m2.ogg");
    UpdateSounds(500);
    PlayMusic(0, "m1.ogg");
    UpdateSounds(2000);
    EXPECT_EQ(host->music, (Names{"M1.OGG"}));
}

TEST_F(SoundManagerTest, PendingTrackDroppedEvenWhenTheDirectOneDoesNotStart) {
    struct Case {
        const char* direct;
        bool failStreams;
    };
    for (const Case& c : {Case{"m1.ogg", true}, Case{"missing.ogg", false}}) {
        SCOPED_TRACE(c.direct);
        host->music.clear();
        PlayMusic(1000, "m2.ogg");
        host->failStreams = c.failStreams;
        PlayMusic(0, c.direct);
        // Streams must be able to start again before time moves on; otherwise a pending m2 wrongly
        // kept would fail too, and the test would pass without proving anything.
        host->failStreams = false;
        UpdateSounds(2000);
        EXPECT_TRUE(host->music.empty());
    }
}

TEST_F(SoundManagerTest, ShutdownFreesEverythingAndDeletesTheHost) {
    LoadSound("a.ogg");
    PlaySound("a.ogg");
    PlayMusic(0, "m1.ogg");
    ShutdownSoundManager();
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(ActiveSoundHost, nullptr);
    EXPECT_EQ(PlaySound("a.ogg"), -1);
}

// Nothing is loaded, played or kept for later: a host installed afterwards is only started.
TEST(SoundManagerWithoutHost, EveryOperationDoesNothing) {
    TempDir dir;
    dir.Write("data/a.ogg", "A.OGG");
    dir.Write("data/m1.ogg", "M1.OGG");
    dir.Write("save/keep", "");
    FileSystemInstance.Init(dir.File("data"), dir.File("save"));
    InitSoundManager();
    LoadSound("a.ogg");
    EXPECT_EQ(PlaySound("a.ogg"), -1);
    PlaySoundDelayed(10, "a.ogg");
    EXPECT_EQ(LoadMusic("m1.ogg"), -1);
    PlayMusic(0, "m1.ogg");
    PlayMusic(10, "m1.ogg");
    // Without a host the result is still true, so a caller cannot take it as proof that a stream
    // is playing.
    EXPECT_TRUE(SwitchMusic(3, false, true));
    SetMusicEnabled(false);
    SetMusicEnabled(true);
    StopMusic();
    UpdateSounds(100);
    StopAllSounds();
    UnloadAllSounds();
    UnloadAllMusic();
    EXPECT_EQ(ActiveSoundHost, nullptr);

    // These requests come after the unloading above and before any host exists. The 500 ms of
    // frames below would release them if they had been queued.
    PlaySoundDelayed(10, "a.ogg");
    PlayMusic(10, "m1.ogg");
    auto fake = std::make_unique<FakeSoundHost>();
    FakeSoundHost* host = fake.get();
    InstallSoundHost(std::move(fake));
    for (int frame = 0; frame < 5; ++frame) UpdateSounds(100);
    EXPECT_EQ(host->calls, (Names{"Init", "SetVolumes 100 100 100"}));
    EXPECT_TRUE(host->played.empty());
    EXPECT_EQ(PlaySound("a.ogg"), -1) << "a sound asked for without a host stays unloaded";
    ShutdownSoundManager();
    EXPECT_EQ(ActiveSoundHost, nullptr);
    FileSystemInstance.Init(dir.File("none"), dir.File("none"));
}

TEST(SoundManagerWithNullHost, NothingLoadsOrPlays) {
    TempDir dir;
    dir.Write("data/a.ogg", "A");
    FileSystemInstance.Init(dir.File("data"), dir.File("save"));
    InitSoundManager();
    InstallSoundHost(std::make_unique<SoundHostImpl_Null>());
    PlaySoundDelayed(0, "a.ogg");
    EXPECT_EQ(PlaySound("a.ogg"), -1);
    // The file exists, but the null host gives no usable id, so the manager reports -1 just as it
    // does for a missing file.
    EXPECT_EQ(LoadMusic("a.ogg"), -1);
    PlayMusic(0, "a.ogg");
    UpdateSounds(100);
    ShutdownSoundManager();
    FileSystemInstance.Init(dir.File("none"), dir.File("none"));
}

}  // namespace
