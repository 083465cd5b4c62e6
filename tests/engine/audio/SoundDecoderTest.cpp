/*
 * Builds a small WAV in memory, opens it with the decoder and checks that unsigned 8-bit samples
 * come out as signed 16-bit ones.
 */
#include "engine/audio/SoundDecoder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Lowest byte first, as RIFF fields need whatever the byte order of the host.
void PutLE(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += char((value >> (8 * i)) & 0xFF);
}

// A mono 8-bit WAV: unsigned samples around 128.
std::string MakeWav8(const std::vector<uint8_t>& samples) {
    std::string out = "RIFF";
    // 36 is 4 for WAVE, 24 for the fmt chunk and 8 for the data header.
    PutLE(out, 36 + uint32_t(samples.size()), 4);
    out += "WAVEfmt ";
    PutLE(out, 16, 4);
    PutLE(out, 1, 2);
    PutLE(out, 1, 2);
    PutLE(out, 22050, 4);
    PutLE(out, 22050, 4);
    PutLE(out, 1, 2);
    PutLE(out, 8, 2);
    out += "data";
    PutLE(out, uint32_t(samples.size()), 4);
    for (uint8_t value : samples) out += char(value);
    return out;
}

// Below the midpoint the sample is negative; shifting it was undefined.
TEST(SoundDecoderTest, EightBitSamplesScaleToSixteenBits) {
    std::string wav = MakeWav8({0, 1, 127, 128, 129, 255});
    auto decoder = OpenSoundDecoder(reinterpret_cast<const uint8_t*>(wav.data()), wav.size());
    ASSERT_NE(decoder, nullptr);
    std::vector<int16_t> out(6);
    ASSERT_EQ(decoder->Read(out.data(), 6), 6);
    // Expected is (value - 128) * 256: 127 gives -256 and 255 gives 32512.
    EXPECT_EQ(out, (std::vector<int16_t>{-32768, -32512, -256, 0, 256, 32512}));
}

}  // namespace
