/*
 * Turns generated WAV and Ogg files into mixer samples and streams, renders frames into memory and
 * compares them with arithmetic on the source values. Loading gives an id. PlaySample turns a
 * sample id into a separate channel handle, while a stream is played, queried and stopped by its
 * own id. Rendered output is interleaved, so frame f sits at values 2f and 2f + 1, and a position
 * in a test follows from the frames rendered so far. Tests on the fixture get an initialised
 * mixer; the last three build their own to control Init and the file bytes.
 */
#include "engine/audio/SoundHostImpl_Mixer.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/engine/audio/AudioFixtures.h"

namespace {

// The pointer borrows the string's storage, so the string must stay alive and unchanged for the
// length of the call that uses it.
const uint8_t* Bytes(const std::string& file) {
    return reinterpret_cast<const uint8_t*>(file.data());
}

class MixerTest : public testing::Test {
protected:
    void SetUp() override { mixer.Init(); }

    int Load(const std::string& file) { return mixer.LoadSample(Bytes(file), file.size()); }
    int LoadStream(const std::string& file) { return mixer.LoadStream(Bytes(file), file.size()); }
    std::vector<int16_t> Render(int frames) {
        // The buffer starts at 1234 and not at 0, so frames that Render left unwritten could not
        // pass for silence in the tests that expect zeros.
        std::vector<int16_t> out(2 * size_t(frames), 1234);
        mixer.Render(out.data(), frames);
        return out;
    }

    SoundHostImpl_Mixer mixer{SoundHostImpl_Mixer::Output::Buffer};
};

TEST_F(MixerTest, TwoVoicesSumAndSaturate) {
    struct Case {
        int16_t a, b, expected;
    };
    // The sum is formed at more than 16 bits and then clamped: 30000 + 12000 is 42000, which gives
    // 32767, where a 16-bit wrap would give -23536.
    const Case cases[] = {
        {10000, 12000, 22000}, {30000, 12000, 32767}, {-30000, -12000, -32768}, {-5000, 3000, -2000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " + " << c.b);
        int a = Load(MakeWav(44100, 2, Constant(500, 2, c.a)));
        // One voice is stereo and the other mono, so the equal result on both sides also shows the
        // mono voice reaching left and right.
        int b = Load(MakeWav(44100, 1, Constant(500, 1, c.b)));
        ASSERT_GT(a, 0);
        ASSERT_GT(b, 0);
        mixer.PlaySample(a, false);
        mixer.PlaySample(b, false);
        std::vector<int16_t> out = Render(400);
        for (int16_t value : out) ASSERT_EQ(value, c.expected);
        // Both voices last 500 frames. With the 400 above, these 200 carry them past their end
        // before their samples are freed and the next case starts.
        Render(200);
        mixer.FreeSample(a);
        mixer.FreeSample(b);
    }
}

TEST_F(MixerTest, LoopingStreamWrapsWithoutAGap) {
    const int length = 1000;
    std::vector<int16_t> pattern = StereoRamp(length);
    int stream = LoadStream(MakeWav(44100, 2, pattern));
    ASSERT_GT(stream, 0);
    ASSERT_TRUE(mixer.PlayStream(stream, true));
    std::vector<int16_t> all;
    // 333 + 667 ends exactly on the loop point at frame 1000, 1 + 999 starts just after it and
    // ends on it again, and 500 stops mid-pass: two and a half passes in all.
    for (int piece : {333, 667, 1, 999, 500}) {
        std::vector<int16_t> out = Render(piece);
        all.insert(all.end(), out.begin(), out.end());
    }
    for (size_t i = 0; i < all.size(); ++i)
        ASSERT_EQ(all[i], pattern[i % pattern.size()]) << "at value " << i;
    EXPECT_TRUE(mixer.IsPlaying(stream));
}

// The stream is started with false and must still go on into a second pass, which is then compared
// with the first.
TEST_F(MixerTest, OggStreamRepeatsWithItsOwnLength) {
    // 220 whole periods of 200 Hz: a gap at the loop would shift the second pass.
    const int length = 48510;
    int stream = LoadStream(MakeOgg(44100, 1, Sine(length, 44100, 200.0f, 0.5f)));
    ASSERT_GT(stream, 0);
    ASSERT_TRUE(mixer.PlayStream(stream, false));
    std::vector<int16_t> out = Render(2 * length + 100);
    double worst = 0;
    // Compares left values from frame 1000 on. Adding 2 * length to the index reaches the same
    // frame one pass later, because a frame takes two values.
    for (size_t i = 2000; i < 2 * size_t(length); i += 2) {
        worst = std::max(worst, double(std::abs(out[i] - out[i + 2 * length])));
    }
    // The sine peaks near 16384, so the limit is about a tenth of the amplitude; the Ogg encoding
    // is lossy and an exact match cannot be asked for.
    EXPECT_LT(worst, 1600.0);
    // Two crossings a period, 220 periods a pass and two passes make 880. The 100 frames beyond
    // them are less than half of a 220.5-frame period.
    EXPECT_NEAR(ZeroCrossings(out, 0), 2 * 2 * 220, 4);
}

TEST_F(MixerTest, StopThenPlayRestartsAtTheStart) {
    std::vector<int16_t> pattern = StereoRamp(1000);
    int stream = LoadStream(MakeWav(44100, 2, pattern));
    mixer.PlayStream(stream, false);
    Render(300);
    mixer.StopStream(stream);
    EXPECT_FALSE(mixer.IsPlaying(stream));
    for (int16_t value : Render(100)) ASSERT_EQ(value, 0);
    ASSERT_TRUE(mixer.PlayStream(stream, false));
    std::vector<int16_t> out = Render(100);
    // 200 values are 100 frames from the very start; a stream that merely resumed would continue
    // at frame 300, value 600.
    EXPECT_EQ(out, std::vector<int16_t>(pattern.begin(), pattern.begin() + 200));
}

TEST_F(MixerTest, PauseKeepsPositionsAndActivity) {
    std::vector<int16_t> pattern = StereoRamp(1000);
    int sample = Load(MakeWav(44100, 2, pattern));
    int stream = LoadStream(MakeWav(44100, 2, Constant(1000, 2, 100)));
    int channel = mixer.PlaySample(sample, false);
    mixer.PlayStream(stream, false);
    Render(200);
    mixer.Pause();
    for (int16_t value : Render(100)) ASSERT_EQ(value, 0);
    EXPECT_TRUE(mixer.IsPlaying(channel));
    EXPECT_TRUE(mixer.IsPlaying(stream));
    mixer.Resume();
    std::vector<int16_t> out = Render(100);
    for (size_t i = 0; i < out.size(); ++i) {
        // 200 frames were rendered before the pause, so playback resumes at value 400; the 100
        // silent frames must not have moved it. The 100 added is the constant stream mixed in.
        int expected = std::clamp(pattern[400 + i] + 100, -32768, 32767);
        ASSERT_EQ(out[i], expected) << "at value " << i;
    }
}

TEST_F(MixerTest, OneChannelPausedAlone) {
    int sample = Load(MakeWav(44100, 1, Constant(1000, 1, 500)));
    int channel = mixer.PlaySample(sample, false);
    mixer.PauseChannel(channel, true);
    // Twice the sample's length: a pause that only muted the channel would let it run out here and
    // fail the check below.
    for (int16_t value : Render(2000)) ASSERT_EQ(value, 0);
    EXPECT_TRUE(mixer.IsPlaying(channel));
    mixer.PauseChannel(channel, false);
    // Value 1998 is the left side of frame 999, the last one, so the whole sample was still
    // waiting after the pause.
    EXPECT_EQ(Render(1000)[1998], 500);
    Render(10);
    EXPECT_FALSE(mixer.IsPlaying(channel));
}

TEST_F(MixerTest, GainOfHalfHalvesTheAmplitude) {
    int sample = Load(MakeWav(44100, 2, Constant(1000, 2, -12000)));
    int stream = LoadStream(MakeWav(44100, 2, Constant(1000, 2, 8000)));
    struct Case {
        int samplesPercent, streamsPercent, expected;
    };
    // Each percentage scales its own group linearly before the sum: at 50 and 100 the result is
    // -6000 + 8000 = 2000, at 100 and 50 it is -12000 + 4000 = -8000.
    const Case cases[] = {
        {100, 100, -4000}, {50, 100, 2000}, {100, 50, -8000}, {50, 50, -2000}, {0, 100, 8000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.samplesPercent << "% " << c.streamsPercent << "%");
        mixer.SetVolumes(100, c.samplesPercent, c.streamsPercent);
        int channel = mixer.PlaySample(sample, false);
        mixer.PlayStream(stream, false);
        for (int16_t value : Render(500)) ASSERT_EQ(value, c.expected);
        // Only 500 of the sample's 1000 frames have played, so without this stop the old channel
        // would add to the next case.
        mixer.StopChannel(channel);
    }
}

TEST_F(MixerTest, OnePlaybackBeyondTheLimitTakesOverTheOneFurthestAlong) {
    // With every sample value at 1 and full volume, a rendered value is simply the number of
    // voices sounding.
    int sample = Load(MakeWav(44100, 1, Constant(20000, 1, 1)));
    int other = Load(MakeWav(44100, 1, Constant(20000, 1, 1)));
    // Started first, this channel is the furthest along of all, yet it must survive: the limit
    // counts playbacks of one sample, not of the whole mixer.
    int otherChannel = mixer.PlaySample(other, false);
    std::vector<int> channels;
    for (int i = 0; i < SoundHostImpl_Mixer::MaxPlaybacks; ++i) {
        channels.push_back(mixer.PlaySample(sample, false));
        // Puts 10 frames between successive playbacks, which makes channels[0] the furthest along
        // of this sample and so the one to be replaced.
        Render(10);
    }
    for (int channel : channels) ASSERT_TRUE(mixer.IsPlaying(channel));
    EXPECT_EQ(Render(1)[0], SoundHostImpl_Mixer::MaxPlaybacks + 1);

    int extra = mixer.PlaySample(sample, false);
    EXPECT_TRUE(mixer.IsPlaying(extra));
    EXPECT_FALSE(mixer.IsPlaying(channels[0]));
    for (size_t i = 1; i < channels.size(); ++i) ASSERT_TRUE(mixer.IsPlaying(channels[i]));
    EXPECT_TRUE(mixer.IsPlaying(otherChannel));
    // The count is unchanged: one voice ended and the extra one took its place.
    EXPECT_EQ(Render(1)[0], SoundHostImpl_Mixer::MaxPlaybacks + 1);
}

TEST_F(MixerTest, StaleHandlesReportInactive) {
    int sample = Load(MakeWav(44100, 1, Constant(100, 1, 300)));
    int first = mixer.PlaySample(sample, false);
    EXPECT_TRUE(mixer.IsPlaying(first));
    Render(200);
    EXPECT_FALSE(mixer.IsPlaying(first));
    int second = mixer.PlaySample(sample, false);
    // A new playback gets a new handle, so an old handle held by a caller cannot query or stop a
    // sound started later, as the next lines check.
    EXPECT_NE(second, first);
    EXPECT_FALSE(mixer.IsPlaying(first));
    mixer.StopChannel(first);
    EXPECT_TRUE(mixer.IsPlaying(second));
    // Freeing a sample also ends its playing channels, and its id then plays nothing.
    mixer.FreeSample(sample);
    EXPECT_FALSE(mixer.IsPlaying(second));
    EXPECT_FALSE(mixer.IsPlaying(sample));
    EXPECT_FALSE(mixer.IsPlaying(-1));
    EXPECT_EQ(mixer.PlaySample(sample, false), -1);
}

TEST_F(MixerTest, LoopingSampleGoesOnUntilStopped) {
    int sample = Load(MakeWav(44100, 1, Constant(100, 1, 300)));
    int channel = mixer.PlaySample(sample, true);
    for (int16_t value : Render(1000)) ASSERT_EQ(value, 300);
    EXPECT_TRUE(mixer.IsPlaying(channel));
    mixer.StopChannel(channel);
    EXPECT_FALSE(mixer.IsPlaying(channel));
    EXPECT_EQ(Render(1)[0], 0);
}

TEST_F(MixerTest, Mono22050PlaysAtTheRightPitchAndLength) {
    // One second of 441 Hz.
    int sample = Load(MakeWav(22050, 1, ToPcm(Sine(22050, 22050, 441.0f, 0.5f))));
    int channel = mixer.PlaySample(sample, false);
    // 22050 source frames last 44100 output frames. After 44098 the channel must still be active,
    // and the 4 frames further down take it past the end.
    std::vector<int16_t> out = Render(44098);
    EXPECT_TRUE(mixer.IsPlaying(channel));
    EXPECT_NEAR(ZeroCrossings(out, 0), 2 * 441, 2);
    for (size_t i = 0; i < out.size(); i += 2) ASSERT_EQ(out[i], out[i + 1]);
    Render(4);
    EXPECT_FALSE(mixer.IsPlaying(channel));
}

TEST_F(MixerTest, AMonoSampleKeepsOneValueAFrameAndPlaysOnBothSides) {
    std::vector<int16_t> ramp;
    // The ramp runs from -3000 to 3993 without repeating a value, so a skipped or doubled frame
    // shows up at its index.
    for (int i = 0; i < 1000; ++i) ramp.push_back(int16_t(i * 7 - 3000));
    int mono = Load(MakeWav(44100, 1, ramp));
    ASSERT_GT(mono, 0);
    EXPECT_EQ(mixer.SampleBytes(), ramp.size() * sizeof(int16_t));
    int stereo = Load(MakeWav(44100, 2, StereoRamp(1000)));
    ASSERT_GT(stereo, 0);
    // 1000 mono frames take 2000 bytes and 1000 stereo frames 4000, hence three times the mono
    // size in total.
    EXPECT_EQ(mixer.SampleBytes(), 3 * ramp.size() * sizeof(int16_t));
    mixer.PlaySample(mono, false);
    std::vector<int16_t> out = Render(1000);
    for (size_t i = 0; i < ramp.size(); ++i) {
        ASSERT_EQ(out[2 * i], ramp[i]) << i;
        ASSERT_EQ(out[2 * i + 1], ramp[i]) << i;
    }
}

TEST_F(MixerTest, OggSampleDecodesWhole) {
    std::vector<float> stereo;
    // The right side is the left negated, so swapped, merged or duplicated channels can be told
    // apart; the sign check on frame 500 below relies on it.
    for (float value : Sine(24000, 48000, 300.0f, 0.5f)) stereo.insert(stereo.end(), {value, -value});
    int sample = Load(MakeOgg(48000, 2, stereo));
    ASSERT_GT(sample, 0);
    int channel = mixer.PlaySample(sample, false);
    // 24000 frames at 48000 Hz are half a second, or 22050 output frames: 22000 stay inside the
    // sound and the later 200 run past it.
    std::vector<int16_t> out = Render(22000);
    EXPECT_TRUE(mixer.IsPlaying(channel));
    EXPECT_NEAR(ZeroCrossings(out, 0), 2 * 300 * 22000 / 44100, 3);
    EXPECT_NEAR(ZeroCrossings(out, 1), 2 * 300 * 22000 / 44100, 3);
    EXPECT_LT(out[1000] * out[1001], 0);
    Render(200);
    EXPECT_FALSE(mixer.IsPlaying(channel));
}

TEST(Mixer, NothingLoadsBeforeInit) {
    SoundHostImpl_Mixer mixer(SoundHostImpl_Mixer::Output::Buffer);
    std::string wav = MakeWav(44100, 1, Constant(100, 1, 300));
    EXPECT_EQ(mixer.LoadSample(Bytes(wav), wav.size()), -1);
    EXPECT_EQ(mixer.LoadStream(Bytes(wav), wav.size()), -1);
    EXPECT_FALSE(mixer.PlayStream(1, true));
}

TEST(Mixer, DamagedFilesLoadNothing) {
    SoundHostImpl_Mixer mixer(SoundHostImpl_Mixer::Output::Buffer);
    mixer.Init();
    std::string wav = MakeWav(44100, 2, Constant(100, 2, 300));
    std::string ogg = MakeOgg(44100, 1, Sine(4000, 44100, 300.0f, 0.5f));
    // 36 bytes cover the RIFF header (12) and the fmt chunk (24) and end just before the data
    // chunk.
    std::string noData = wav.substr(0, 36);
    std::string badRate = wav;
    // Bytes 24 to 27 hold the sample rate, which becomes 0.
    badRate[24] = badRate[25] = badRate[26] = badRate[27] = 0;
    std::string longChunk = wav;
    // The low three bytes of the data size become 0xFF, a claim of 16777215 bytes where 100 stereo
    // frames hold 400.
    longChunk[40] = longChunk[41] = longChunk[42] = char(0xFF);
    const std::string files[] = {"", "RIFF", "OggS", noData, badRate, ogg.substr(0, 60), "just some text"};
    for (const std::string& file : files) {
        EXPECT_EQ(mixer.LoadSample(Bytes(file), file.size()), -1) << file.size();
        EXPECT_EQ(mixer.LoadStream(Bytes(file), file.size()), -1) << file.size();
    }
    // A data chunk that claims more than the file holds is cut at the end of the file.
    int sample = mixer.LoadSample(Bytes(longChunk), longChunk.size());
    ASSERT_GT(sample, 0);
    int channel = mixer.PlaySample(sample, false);
    std::vector<int16_t> out(2 * 101);
    // 99 frames leave exactly one to play, so the next single frame pins the length to 100.
    mixer.Render(out.data(), 99);
    EXPECT_TRUE(mixer.IsPlaying(channel));
    mixer.Render(out.data(), 1);
    EXPECT_FALSE(mixer.IsPlaying(channel));
}

TEST(Mixer, StreamKeepsItsOwnBytes) {
    SoundHostImpl_Mixer mixer(SoundHostImpl_Mixer::Output::Buffer);
    mixer.Init();
    std::vector<int16_t> pattern = StereoRamp(500);
    auto file = std::make_unique<std::string>(MakeWav(44100, 2, pattern));
    int stream = mixer.LoadStream(Bytes(*file), file->size());
    // Zeroing before freeing matters: freed memory often keeps its contents, and a stream still
    // pointing at it could otherwise appear to play correctly.
    file->assign(file->size(), '\0');
    file.reset();
    mixer.PlayStream(stream, false);
    std::vector<int16_t> out(2 * 500);
    mixer.Render(out.data(), 500);
    EXPECT_EQ(out, pattern);
}

}  // namespace
