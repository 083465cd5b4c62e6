#pragma once
// Engine audio: our own mixer, the sound host of a windowed run.

#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/SoundHostImpl.h"

class AudioDevice;
class SoundDecoder;
class Resampler;

// Our own mixer: 16-bit stereo at 44100 Hz, fed to the default audio device from its thread.
// Every operation takes the mixer's lock, so the game's thread and the audio thread never meet
// half-way. Ogg Vorbis and RIFF WAV, any rate, mono or stereo.
class SoundHostImpl_Mixer : public SoundHostImpl {
public:
    static constexpr int OutputRate = 44100;
    static constexpr int MaxPlaybacks = 256;  // per sample

    // With output to a buffer no device is opened: Render is called by the owner (tests).
    enum class Output { Device, Buffer };
    explicit SoundHostImpl_Mixer(Output output = Output::Device);
    // Closes the device first, so the audio thread has stopped before anything is freed.
    ~SoundHostImpl_Mixer() override;
    SoundHostImpl_Mixer(const SoundHostImpl_Mixer&) = delete;
    SoundHostImpl_Mixer& operator=(const SoundHostImpl_Mixer&) = delete;

    void Init() override;
    void SetVolumes(int musicPercent, int samplesPercent, int streamsPercent) override;
    void Pause() override;
    void Resume() override;
    int LoadSample(const uint8_t* bytes, size_t size) override;
    void FreeSample(int sample) override;
    int PlaySample(int sample, bool loop) override;
    bool IsPlaying(int channel) override;
    void PauseChannel(int channel, bool pause) override;
    void StopChannel(int channel) override;
    int LoadStream(const uint8_t* bytes, size_t size) override;
    void FreeStream(int stream) override;
    bool PlayStream(int stream, bool restart) override;
    void StopStream(int stream) override;

    // Mixes the next frames (interleaved left, right) into out.
    void Render(int16_t* out, int frames);
    // Bytes of decoded sound the loaded samples hold (benchmarks and tests).
    size_t SampleBytes();

private:
    struct Sample {
        // At OutputRate; one value a frame when both sides are equal (a mono file), else stereo.
        std::vector<int16_t> pcm;
        int channels = 2;
        size_t Frames() const { return pcm.size() / size_t(channels); }
    };
    struct Voice {
        int sample = -1;
        size_t frame = 0;
        bool loop = false;
        bool paused = false;
    };
    struct Stream {
        std::vector<uint8_t> bytes;
        std::unique_ptr<SoundDecoder> decoder;
        std::unique_ptr<Resampler> resampler;
        bool playing = false;
        bool paused = false;
    };

    static void Fill(void* self, int16_t* out, int frames);
    int NewHandle();
    bool Usable() const { return ready_ && outputOpen_; }
    void TakeOverFurthestVoice(int sample);
    void MixVoices(float* mix, int frames);
    void MixStreams(float* mix, int frames);

    std::mutex mutex_;
    Output output_;
    std::unique_ptr<AudioDevice> device_;
    bool ready_ = false;
    bool outputOpen_ = false;
    bool paused_ = false;
    float sampleGain_ = 1.0f;
    float streamGain_ = 1.0f;
    int nextHandle_ = 1;
    std::map<int, Sample> samples_;
    std::map<int, Voice> voices_;
    std::map<int, std::unique_ptr<Stream>> streams_;
    std::vector<float> mix_;
    std::vector<int16_t> streamPcm_;
};
