/*
 * Plays generated sounds through the sound manager on SDL's disk and dummy drivers, and tries a
 * driver name that doesn't exist. Each test chooses its driver, writes its sounds to a temporary
 * folder, points the file system there, and only then starts the manager and creates the host. The
 * environment, FileSystemInstance and ActiveSoundHost are shared by the whole process, so every
 * test ends by shutting the manager down and pointing the file system at folders that hold
 * nothing.
 */
#include "engine/audio/AudioDevice.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/audio/SoundManager.h"
#include "engine/core/FileSystem.h"
#include "tests/engine/audio/AudioFixtures.h"
#include "tests/support/TempDir.h"

namespace {

// SDL's disk driver writes what the device plays to a file, in the format we asked for.
TEST(AudioDevice, DiskDriverRecordsAnOggSoundPlayedThroughTheManager) {
    TempDir dir;
    // SDL reads the driver name when its audio starts, so this has to come before CreateSoundHost.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", dir.File("out.raw").c_str(), 1);
    const int frames = 13230;  // 0.3 s
    dir.Write("data/tone.ogg", MakeOgg(44100, 1, Sine(frames, 44100, 500.0f, 0.5f)));
    dir.Write("save/keep", "");
    FileSystemInstance.Init(dir.File("data"), dir.File("save"));

    InitSoundManager();
    CreateSoundHost();
    LoadSound("tone.ogg");
    int channel = PlaySound("tone.ogg");
    ASSERT_GT(channel, 0);
    // Bounds the wait, so a channel that never ends fails the check below and doesn't hang the
    // test.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (ActiveSoundHost->IsPlaying(channel) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_FALSE(ActiveSoundHost->IsPlaying(channel));
    ShutdownSoundManager();

    // Read only after the shutdown, because the device may go on adding to the file while the host
    // lives.
    std::string raw = dir.Read("out.raw");
    std::vector<int16_t> out(raw.size() / 2);
    memcpy(out.data(), raw.data(), out.size() * 2);
    // The tone peaks near 16383, half of full scale, so 3000 separates it from the silence around
    // it.
    auto loud = [](int16_t v) { return std::abs(v) > 3000; };
    auto first = std::find_if(out.begin(), out.end(), loud);
    ASSERT_NE(first, out.end()) << raw.size() << " bytes, all quiet";
    auto last = std::find_if(out.rbegin(), out.rend(), loud).base();
    // Rounds down to an even index so that the cut starts on a left sample: 4411 becomes 4410.
    // Otherwise the channels would be swapped in the checks below.
    size_t start = (first - out.begin()) & ~size_t(1);
    std::vector<int16_t> tone(out.begin() + start, last);
    // Two values make one frame. The tolerance covers the quiet edges of the tone that the
    // threshold cuts off.
    EXPECT_NEAR(double(tone.size()) / 2, frames, 200);
    // A sine crosses zero twice per cycle, so 500 Hz over 0.3 s gives about 300 crossings on each
    // side. Equal counts show that the mono sound reached both channels.
    EXPECT_NEAR(ZeroCrossings(tone, 0), 2 * 500 * 0.3, 4);
    EXPECT_NEAR(ZeroCrossings(tone, 1), 2 * 500 * 0.3, 4);
    FileSystemInstance.Init(dir.File("none"), dir.File("none"));
}

// The game's thread plays, stops, pauses and switches music through the manager while the
// device's thread renders, as in a level; the ThreadSanitizer build of the test command runs it.
// Each round waits until the device has played a short sound through, so both threads really work
// at once.
TEST(AudioDevice, TheGameThreadDrivesTheMixerWhileTheDeviceRenders) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    TempDir dir;
    dir.Write("data/blip.wav", MakeWav(44100, 1, Constant(441, 1, 8000)));
    dir.Write("data/tone.ogg", MakeOgg(22050, 2, Sine(2205 * 2, 22050, 300.0f, 0.3f)));
    dir.Write("data/music.ogg", MakeOgg(44100, 1, Sine(4410, 44100, 200.0f, 0.2f)));
    dir.Write("save/keep", "");
    FileSystemInstance.Init(dir.File("data"), dir.File("save"));
    InitSoundManager();
    CreateSoundHost();
    ASSERT_NE(ActiveSoundHost, nullptr);
    LoadSound("blip.wav");
    LoadSound("tone.ogg");
    int played = 0;
    for (int round = 0; round < 12; ++round) {
        UpdateSounds(100);  // past the repeat guard
        int blip = PlaySound("blip.wav");
        // A round without a channel is skipped, and the count of played rounds catches the case
        // where every round was.
        if (blip < 0) continue;
        ++played;
        PlaySound("tone.ogg");
        // Odd rounds name a real file and even ones a file that was never written, so the music
        // keeps changing between the two.
        PlayMusic(0, round % 2 ? "music.ogg" : "none.ogg");
        if (round % 3 == 0) SetMusicEnabled(round % 2 == 0);
        if (round % 4 == 1) {
            ActiveSoundHost->Pause();
            ActiveSoundHost->Resume();
        }
        ActiveSoundHost->SetVolumes(100 - round, 90, 80);
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // The blip lasts 10 ms, and UpdateSounds keeps entering the manager while the device's
        // thread mixes it.
        while (ActiveSoundHost->IsPlaying(blip) && std::chrono::steady_clock::now() < deadline) {
            UpdateSounds(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_FALSE(ActiveSoundHost->IsPlaying(blip)) << "round " << round;
        if (round % 5 == 4) StopAllSounds();
    }
    EXPECT_GT(played, 0) << "no device: the dummy audio driver is missing";
    ShutdownSoundManager();
    FileSystemInstance.Init(dir.File("none"), dir.File("none"));
}

// Without a device, loading, playing and shutting down must still be harmless calls, and playing
// reports -1.
TEST(AudioDevice, NoDeviceMeansNothingLoads) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    TempDir dir;
    dir.Write("data/tone.wav", MakeWav(44100, 1, Constant(100, 1, 1000)));
    FileSystemInstance.Init(dir.File("data"), dir.File("save"));
    InitSoundManager();
    CreateSoundHost();
    LoadSound("tone.wav");
    EXPECT_EQ(PlaySound("tone.wav"), -1);
    ShutdownSoundManager();
    FileSystemInstance.Init(dir.File("none"), dir.File("none"));
}

}  // namespace
