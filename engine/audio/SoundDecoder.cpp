/*
 * Recognises an Ogg or WAV file by its leading bytes, wraps it in a decoder that delivers 16-bit
 * frames, and turns those frames into stereo at another rate. WAV values are read straight from
 * the caller's bytes, while Ogg goes through stb_vorbis. The resampler pulls decoder output in
 * chunks and holds two neighbouring source frames, between which it interpolates at a fractional
 * position. It only borrows its decoder, which must outlive it.
 */
#include "engine/audio/SoundDecoder.h"

#include <climits>
#include <cmath>
#include <cstring>

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace {

constexpr int MinRate = 1000;
constexpr int MaxRate = 384000;
constexpr int ChunkFrames = 1024;

uint32_t ReadLE32(const uint8_t* p) {
    // The top byte is widened before its shift, as 128 or more shifted by 24 does not fit an int.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
}
uint16_t ReadLE16(const uint8_t* p) {
    return uint16_t(p[0] | (p[1] << 8));
}

struct WavLayout {
    int format = 0;
    int channels = 0;
    int rate = 0;
    int bits = 0;
    const uint8_t* data = nullptr;
    size_t dataSize = 0;
};

void ReadFormatChunk(const uint8_t* body, size_t size, WavLayout& wav) {
    // A chunk too short for these fields changes nothing; if no other format chunk follows, format
    // stays 0 and ParseWav rejects the file.
    if (size < 16) return;
    wav.format = ReadLE16(body);
    wav.channels = ReadLE16(body + 2);
    wav.rate = int(ReadLE32(body + 4) & INT_MAX);
    wav.bits = ReadLE16(body + 14);
    // The extensible header names the real format in the first two bytes of its sub-format.
    if (wav.format == 0xFFFE && size >= 26) wav.format = ReadLE16(body + 24);
}

// Walks the chunks; sizes that run past the end are cut at the end of the file.
bool ParseWav(const uint8_t* bytes, size_t size, WavLayout& wav) {
    if (size < 12 || memcmp(bytes, "RIFF", 4) != 0 || memcmp(bytes + 8, "WAVE", 4) != 0) return false;
    size_t pos = 12;
    while (pos + 8 <= size) {
        uint64_t length = ReadLE32(bytes + pos + 4);
        size_t body = pos + 8;
        // The loop condition keeps body within size, so the subtraction cannot wrap.
        size_t available = size_t(std::min<uint64_t>(length, size - body));
        if (memcmp(bytes + pos, "fmt ", 4) == 0) ReadFormatChunk(bytes + body, available, wav);
        if (memcmp(bytes + pos, "data", 4) == 0 && !wav.data) {
            wav.data = bytes + body;
            wav.dataSize = available;
        }
        // Chunks are padded to an even length: a 5-byte body at 20 puts the next header at 26. The
        // sum is 64-bit so that a huge length cannot wrap where size_t has 32 bits.
        uint64_t next = uint64_t(body) + length + (length & 1);
        if (next > size) break;
        pos = size_t(next);
    }
    return wav.format == 1 && wav.data && (wav.channels == 1 || wav.channels == 2) &&
           (wav.bits == 8 || wav.bits == 16) && wav.rate >= MinRate && wav.rate <= MaxRate;
}

class WavDecoder : public SoundDecoder {
public:
    explicit WavDecoder(const WavLayout& wav) : wav_(wav) {
        rate_ = wav.rate;
        channels_ = wav.channels;
        frameBytes_ = size_t(wav.channels) * (wav.bits / 8);
        // ParseWav has limited channels and bits, so frameBytes_ is 1, 2 or 4 and never 0. A
        // partial frame at the end is dropped: 10 bytes of 16-bit stereo make 2 frames.
        frames_ = wav.dataSize / frameBytes_;
    }

    int Read(int16_t* out, int frames) override {
        size_t count = std::min<size_t>(size_t(frames), frames_ - position_);
        const uint8_t* p = wav_.data + position_ * frameBytes_;
        size_t values = count * channels_;
        for (size_t i = 0; i < values; ++i) {
            // 8-bit WAV is unsigned with silence at 128, so 0 becomes -32768, 128 becomes 0 and
            // 255 becomes 32512.
            out[i] = wav_.bits == 16 ? int16_t(ReadLE16(p + 2 * i)) : int16_t((p[i] - 128) * 256);
        }
        position_ += count;
        return int(count);
    }

    void Rewind() override { position_ = 0; }

private:
    WavLayout wav_;
    size_t frameBytes_ = 1;
    size_t frames_ = 0;
    size_t position_ = 0;
};

class OggDecoder : public SoundDecoder {
public:
    explicit OggDecoder(stb_vorbis* vorbis) : vorbis_(vorbis) {
        stb_vorbis_info info = stb_vorbis_get_info(vorbis);
        rate_ = int(info.sample_rate);
        channels_ = info.channels >= 2 ? 2 : 1;
    }
    ~OggDecoder() override { stb_vorbis_close(vorbis_); }
    OggDecoder(const OggDecoder&) = delete;
    OggDecoder& operator=(const OggDecoder&) = delete;

    int Read(int16_t* out, int frames) override {
        // The limit counts 16-bit values, but the result counts frames, as Read must return.
        int read = stb_vorbis_get_samples_short_interleaved(vorbis_, channels_, out, frames * channels_);
        return read > 0 ? read : 0;
    }

    void Rewind() override { stb_vorbis_seek_start(vorbis_); }

private:
    stb_vorbis* vorbis_;
};

std::unique_ptr<SoundDecoder> OpenOgg(const uint8_t* bytes, size_t size) {
    if (size > size_t(INT_MAX)) return nullptr;
    int error = 0;
    stb_vorbis* vorbis = stb_vorbis_open_memory(bytes, int(size), &error, nullptr);
    if (!vorbis) return nullptr;
    // The decoder owns the handle from here on, so the rejection below also closes it.
    auto decoder = std::make_unique<OggDecoder>(vorbis);
    int channels = stb_vorbis_get_info(vorbis).channels;
    if (channels < 1 || decoder->Rate() < MinRate || decoder->Rate() > MaxRate) return nullptr;
    return decoder;
}

int16_t Interpolate(int16_t from, int16_t to, double fraction) {
    // The difference is taken in int, where it cannot overflow. With a fraction from 0 to below 1
    // the result stays between the two values: 100 to 200 at 0.25 gives 125.
    return int16_t(std::lrint(from + (to - from) * fraction));
}

}  // namespace

std::unique_ptr<SoundDecoder> OpenSoundDecoder(const uint8_t* bytes, size_t size) {
    if (!bytes || size < 4) return nullptr;
    if (memcmp(bytes, "OggS", 4) == 0) return OpenOgg(bytes, size);
    WavLayout wav;
    if (ParseWav(bytes, size, wav)) return std::make_unique<WavDecoder>(wav);
    return nullptr;
}

// step_ is the number of source frames per output frame: 22050 Hz into 44100 Hz gives 0.5, so each
// source frame spans two output frames.
Resampler::Resampler(SoundDecoder& decoder, int outputRate, bool loop)
    : decoder_(decoder), loop_(loop), step_(double(decoder.Rate()) / outputRate) {
    chunk_.resize(size_t(ChunkFrames) * decoder.Channels());
}

bool Resampler::PullFrame(Frame& frame) {
    if (chunkPos_ >= chunkFrames_) {
        chunkPos_ = 0;
        chunkFrames_ = decoder_.Read(chunk_.data(), ChunkFrames);
        if (chunkFrames_ <= 0 && loop_) {
            // Straight on from the first frame; a source with no frames at all ends here.
            decoder_.Rewind();
            chunkFrames_ = decoder_.Read(chunk_.data(), ChunkFrames);
        }
        if (chunkFrames_ <= 0) {
            // Leaves the chunk empty, so a later call asks the decoder again instead of reading
            // stale values.
            chunkFrames_ = 0;
            return false;
        }
    }
    const int16_t* p = chunk_.data() + size_t(chunkPos_) * decoder_.Channels();
    frame.left = p[0];
    frame.right = decoder_.Channels() == 2 ? p[1] : p[0];
    ++chunkPos_;
    return true;
}

// Loads the first pair of frames on the first Render after construction or Rewind. A sound of a
// single frame is paired with a copy of itself, so it holds its level.
bool Resampler::Prime() {
    if (primed_) return !ended_;
    primed_ = true;
    if (!PullFrame(current_)) {
        ended_ = true;
        return false;
    }
    nextIsReal_ = PullFrame(next_);
    if (!nextIsReal_) next_ = current_;
    return true;
}

int Resampler::Render(int16_t* out, int frames) {
    if (!Prime()) return 0;
    int produced = 0;
    while (produced < frames && !ended_) {
        out[2 * produced] = Interpolate(current_.left, next_.left, fraction_);
        out[2 * produced + 1] = Interpolate(current_.right, next_.right, fraction_);
        ++produced;
        fraction_ += step_;
        // A step above 1 passes several source frames at once: 96000 Hz into 44100 Hz steps by
        // about 2.18, so from 0 two frames are passed and 0.18 remains.
        while (fraction_ >= 1.0 && !ended_) {
            fraction_ -= 1.0;
            // current_ is the last real frame and has now had its full span, so the sound ends.
            // Two source frames at step 0.5 thus give four output frames.
            if (!nextIsReal_) {
                ended_ = true;
                break;
            }
            current_ = next_;
            nextIsReal_ = PullFrame(next_);
            if (!nextIsReal_) next_ = current_;
        }
    }
    return produced;
}

// Dropping the buffered chunk matters as much as rewinding the decoder, or the old frames would
// play first. Clearing primed_ makes the next Render load a new pair.
void Resampler::Rewind() {
    decoder_.Rewind();
    chunkFrames_ = 0;
    chunkPos_ = 0;
    fraction_ = 0.0;
    primed_ = false;
    ended_ = false;
    nextIsReal_ = false;
}

bool DecodeWholeSound(const uint8_t* bytes, size_t size, int outputRate, std::vector<int16_t>& stereo) {
    std::unique_ptr<SoundDecoder> decoder = OpenSoundDecoder(bytes, size);
    if (!decoder) return false;
    // Looping must be off here, as the loop below stops only when a block comes back short.
    Resampler resampler(*decoder, outputRate, false);
    stereo.clear();
    constexpr int Block = 4096;
    for (;;) {
        size_t start = stereo.size();
        stereo.resize(start + 2 * Block);
        int produced = resampler.Render(stereo.data() + start, Block);
        // Cuts the block to what was produced. A sound of exactly 4096 output frames takes a
        // second round that yields 0.
        stereo.resize(start + 2 * size_t(produced));
        if (produced < Block) break;
    }
    return !stereo.empty();
}
