#pragma once
// Engine audio: Ogg Vorbis and WAV decoding and the resampler that feeds the mixer.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// Frames of 16-bit PCM from a sound file in memory, at the file's rate and channel count
// (1 or 2). The bytes must outlive the decoder.
class SoundDecoder {
public:
    virtual ~SoundDecoder() = default;
    int Rate() const { return rate_; }
    int Channels() const { return channels_; }
    // Up to frames frames into out (interleaved); 0 at the end or on damaged data.
    virtual int Read(int16_t* out, int frames) = 0;
    virtual void Rewind() = 0;

protected:
    int rate_ = 0;
    int channels_ = 0;
};

// An Ogg Vorbis or RIFF WAV decoder by the file's first bytes; null for anything else.
std::unique_ptr<SoundDecoder> OpenSoundDecoder(const uint8_t* bytes, size_t size);

// Turns a decoder's frames into stereo at the output rate, by linear interpolation. Looping
// goes on from the last frame to the first as if they were neighbours, so the loop has no gap.
class Resampler {
public:
    Resampler(SoundDecoder& decoder, int outputRate, bool loop);
    // Up to frames stereo frames into out; fewer only at the end of a sound that does not loop.
    int Render(int16_t* out, int frames);
    // Back to the first frame.
    void Rewind();

private:
    struct Frame {
        int16_t left = 0;
        int16_t right = 0;
    };
    bool PullFrame(Frame& frame);
    bool Prime();

    SoundDecoder& decoder_;
    bool loop_;
    double step_;
    double fraction_ = 0.0;
    Frame current_;
    Frame next_;
    bool primed_ = false;
    bool ended_ = false;
    bool nextIsReal_ = false;
    std::vector<int16_t> chunk_;
    int chunkFrames_ = 0;
    int chunkPos_ = 0;
};

// A whole sound as stereo at the output rate; false for an unknown or empty file.
bool DecodeWholeSound(const uint8_t* bytes, size_t size, int outputRate, std::vector<int16_t>& stereo);
