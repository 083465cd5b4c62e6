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
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (ActiveSoundHost->IsPlaying(channel) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_FALSE(ActiveSoundHost->IsPlaying(channel));
    ShutdownSoundManager();

    std::string raw = dir.Read("out.raw");
    std::vector<int16_t> out(raw.size() / 2);
    memcpy(out.data(), raw.data(), out.size() * 2);
    auto loud = [](int16_t v) { return std::abs(v) > 3000; };
    auto first = std::find_if(out.begin(), out.end(), loud);
    ASSERT_NE(first, out.end()) << raw.size() << " bytes, all quiet";
    auto last = std::find_if(out.rbegin(), out.rend(), loud).base();
    size_t start = (first - out.begin()) & ~size_t(1);
    std::vector<int16_t> tone(out.begin() + start, last);
    EXPECT_NEAR(double(tone.size()) / 2, frames, 200);
    EXPECT_NEAR(ZeroCrossings(tone, 0), 2 * 500 * 0.3, 4);
    EXPECT_NEAR(ZeroCrossings(tone, 1), 2 * 500 * 0.3, 4);
    FileSystemInstance.Init(dir.File("none"), dir.File("none"));
}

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
