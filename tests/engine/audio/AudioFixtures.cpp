/*
 * Builds WAV and Ogg Vorbis files in memory and makes the signals that go into them, so the audio
 * tests need no sound files on disk. Multichannel samples are interleaved throughout. WAV takes
 * 16-bit values and Ogg takes floats, with ToPcm converting from the second to the first.
 * ZeroCrossings works on the output side, where counting sign changes gives a measure of pitch.
 */
#include "tests/engine/audio/AudioFixtures.h"

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdlib>

namespace {

// Writes the low byte first whatever the byte order of the machine: 44100 is 0xAC44, so two bytes
// give 44 AC.
void PutLE(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(char((value >> (8 * i)) & 0xFF));
}

// The page only points into memory owned by libogg, so both parts are copied before the next call
// on the stream.
void AppendPage(std::string& out, const ogg_page& page) {
    out.append(reinterpret_cast<const char*>(page.header), page.header_len);
    out.append(reinterpret_cast<const char*>(page.body), page.body_len);
}

// Moves all finished audio onwards: analysis blocks become packets, and packets fill pages. Only
// full pages are written here. The rest waits in the stream for a later call or for the final
// flush in MakeOgg.
void DrainPackets(vorbis_dsp_state& dsp, vorbis_block& block, ogg_stream_state& stream, std::string& out) {
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
        vorbis_analysis(&block, nullptr);
        vorbis_bitrate_addblock(&block);
        ogg_packet packet;
        while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
            ogg_stream_packetin(&stream, &packet);
            ogg_page page;
            while (ogg_stream_pageout(&stream, &page)) AppendPage(out, page);
        }
    }
}

}  // namespace

std::string MakeWav(int rate, int channels, const std::vector<int16_t>& pcm) {
    std::string out = "RIFF";
    uint32_t dataBytes = uint32_t(pcm.size() * 2);
    // The RIFF size counts what follows it: 4 bytes for "WAVE", 24 for the format chunk and 8 for
    // the data chunk's header make 36, plus the samples.
    PutLE(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    PutLE(out, 16, 4);
    PutLE(out, 1, 2);
    PutLE(out, channels, 2);
    PutLE(out, rate, 4);
    // Bytes per second, at two bytes per sample: 44100 Hz mono gives 88200.
    PutLE(out, rate * channels * 2, 4);
    PutLE(out, channels * 2, 2);
    PutLE(out, 16, 2);
    out += "data";
    PutLE(out, dataBytes, 4);
    for (int16_t value : pcm) PutLE(out, uint16_t(value), 2);
    return out;
}

std::string MakeOgg(int rate, int channels, const std::vector<float>& samples) {
    vorbis_info info;
    vorbis_info_init(&info);
    vorbis_encode_init_vbr(&info, channels, rate, 0.8f);
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);

    std::string out;
    ogg_packet header, commentHeader, codeHeader;
    // A decoder needs these three headers first and in this order. The flush after them ends their
    // page early, so that audio starts on a new one.
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    ogg_page page;
    while (ogg_stream_flush(&stream, &page)) AppendPage(out, page);

    // Counts whole frames, so leftover samples that don't fill one are dropped.
    int frames = int(samples.size()) / channels;
    const int blockFrames = 1024;
    for (int start = 0; start < frames; start += blockFrames) {
        // The last block may be shorter: 4410 frames make four blocks of 1024 and one of 314.
        int count = std::min(blockFrames, frames - start);
        float** buffer = vorbis_analysis_buffer(&dsp, count);
        for (int i = 0; i < count; ++i) {
            // The encoder wants one array per channel, so the interleaved input is split: in
            // stereo, channel 1 of frame 3 is sample 7.
            for (int c = 0; c < channels; ++c) buffer[c][i] = samples[size_t(start + i) * channels + c];
        }
        vorbis_analysis_wrote(&dsp, count);
        DrainPackets(dsp, block, stream, out);
    }
    // A count of zero tells the encoder that the input has ended. It then releases the blocks it
    // was holding back, which the drain and flush collect.
    vorbis_analysis_wrote(&dsp, 0);
    DrainPackets(dsp, block, stream, out);
    while (ogg_stream_flush(&stream, &page)) AppendPage(out, page);

    // The block depends on the dsp state and that on the info, so they are cleared in the reverse
    // order of their setup.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

std::vector<int16_t> Constant(int frames, int channels, int16_t value) {
    return std::vector<int16_t>(size_t(frames) * channels, value);
}

std::vector<int16_t> StereoRamp(int frames) {
    std::vector<int16_t> pcm;
    for (int i = 0; i < frames; ++i) {
        // The left side climbs by 7 per frame and the right falls by 13, each wrapping within
        // 40000 steps, so values stay between -20000 and 20000.
        pcm.push_back(int16_t(-20000 + (i * 7) % 40000));
        pcm.push_back(int16_t(20000 - (i * 13) % 40000));
    }
    return pcm;
}

std::vector<float> Sine(int frames, int rate, float hz, float amplitude) {
    std::vector<float> samples;
    for (int i = 0; i < frames; ++i) samples.push_back(amplitude * std::sin(2.0 * M_PI * hz * i / rate));
    return samples;
}

std::vector<int16_t> ToPcm(const std::vector<float>& samples) {
    std::vector<int16_t> pcm;
    // Scaling by 32767 keeps both 1 and -1 within 16 bits. Input has to stay in that range.
    for (float s : samples) pcm.push_back(int16_t(std::lrint(s * 32767.0f)));
    return pcm;
}

int ZeroCrossings(const std::vector<int16_t>& stereo, int channel) {
    int crossings = 0;
    int previous = 0;
    for (size_t i = channel; i < stereo.size(); i += 2) {
        int sign = stereo[i] > 0 ? 1 : (stereo[i] < 0 ? -1 : 0);
        // Zeros are skipped and the last real sign is remembered: 5, 0, -3 counts one crossing,
        // and 5, 0, 4 counts none.
        if (sign != 0 && previous != 0 && sign != previous) ++crossings;
        if (sign != 0) previous = sign;
    }
    return crossings;
}
