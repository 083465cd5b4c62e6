/*
 * Turns lists of tones into mono samples, and samples into an Ogg Vorbis stream in memory.
 * AppendMelody expands a string of notes into voices, RenderSynth sums the voices into one buffer
 * and tames loud results, and EncodeOggVorbis compresses that buffer. Noise seeds and the stream
 * serial are fixed, so neither time nor chance enters the output.
 */
#include "tools/datatool/Synth.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace {

// A fixed linear congruential noise source per voice, so the noise is the same on every run.
struct NoiseSource {
    uint32_t State;
    float Next() {
        State = State * 1664525u + 1013904223u;
        // Uses the upper 24 bits, which a float holds exactly, and maps them to -1 up to just
        // below 1.
        return float(State >> 8) / float(1u << 24) * 2.0f - 1.0f;
    }
};

// The phase counts cycles, not radians, so only its fraction matters for the shaped waves. An
// unknown wave name gives a sine.
float Waveform(const std::string& wave, double phase, NoiseSource& noise) {
    double frac = phase - std::floor(phase);
    if (wave == "square") return frac < 0.5 ? 0.7f : -0.7f;
    if (wave == "triangle") return float(frac < 0.5 ? frac * 4.0 - 1.0 : 3.0 - frac * 4.0);
    if (wave == "saw") return float(frac * 2.0 - 1.0) * 0.7f;
    if (wave == "noise") return noise.Next();
    return float(std::sin(phase * 2.0 * M_PI));
}

// Linear rise and fall, with t in seconds from the start of the voice. Where the two overlap the
// smaller gain wins: Length 0.2, Attack 0.15 and Release 0.1 give 0.6 at t = 0.14, not 0.93.
float Envelope(const SynthVoice& v, float t) {
    float gain = 1.0f;
    if (v.Attack > 0 && t < v.Attack) gain = t / v.Attack;
    float tail = v.Length - t;
    if (v.Release > 0 && tail < v.Release) gain = std::min(gain, std::max(0.0f, tail / v.Release));
    return gain;
}

void AddVoice(const SynthVoice& v, size_t total, bool wrap, uint32_t seed, std::vector<float>& mix) {
    NoiseSource noise{seed};
    size_t first = size_t(v.Start * kSynthRate);
    size_t count = size_t(v.Length * kSynthRate);
    double phase = 0.0;
    // The glide is even in pitch, not in Hz: from 220 to 880 the ratio is 4 and the halfway point
    // is 440. If either end is not positive the pitch stays at StartHz.
    double ratio = v.StartHz > 0 && v.EndHz > 0 ? double(v.EndHz) / v.StartHz : 1.0;
    for (size_t i = 0; i < count; ++i) {
        float t = float(i) / kSynthRate;
        double progress = count > 1 ? double(i) / double(count - 1) : 0.0;
        double hz = v.StartHz * std::pow(ratio, progress);
        if (v.VibratoHz > 0) hz *= 1.0 + v.VibratoDepth * std::sin(2.0 * M_PI * v.VibratoHz * t);
        // Summing the phase step by step keeps the wave continuous while glide and vibrato change
        // the frequency.
        phase += hz / kSynthRate;
        size_t at = first + i;
        if (at >= total) {
            if (!wrap) break;
            // In a loop the tail past the end is mixed into the beginning, so it rings on over the
            // seam: with 1000 samples, position 1003 becomes 3.
            at %= total;
        }
        mix[at] += Waveform(v.Wave, phase, noise) * Envelope(v, t) * v.Volume;
    }
}

int NoteSemitone(char letter) {
    // Semitones above C, because octave numbers change at C.
    static const int kSemitones[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    return letter >= 'A' && letter <= 'G' ? kSemitones[letter - 'A'] : 0;
}

// "C#5" -> frequency in Hz (A4 = 440).
float NoteFrequency(const std::string& name) {
    if (name.empty()) return 0.0f;
    int semitone = NoteSemitone(name[0]);
    size_t pos = 1;
    if (pos < name.size() && name[pos] == '#') ++semitone, ++pos;
    if (pos < name.size() && name[pos] == 'b') --semitone, ++pos;
    // A name without an octave means octave 4. "C#5" gives semitone 1 and (5 + 1) * 12 + 1 = 73,
    // four semitones above A4 at 69, or about 554 Hz.
    int octave = pos < name.size() ? std::atoi(name.c_str() + pos) : 4;
    int midi = (octave + 1) * 12 + semitone;
    return float(440.0 * std::pow(2.0, (midi - 69) / 12.0));
}

}  // namespace

std::vector<float> RenderSynth(const SynthSound& sound) {
    // The minimum length keeps the buffer from being empty, which the modulo in AddVoice needs.
    size_t total = size_t(std::max(0.01f, sound.Length) * kSynthRate);
    std::vector<float> mix(total, 0.0f);
    uint32_t seed = 12345;
    // Each voice gets the next seed, so two noise voices differ; inserting a voice changes the
    // noise of those after it.
    for (const SynthVoice& v : sound.Voices) AddVoice(v, total, sound.Loop, seed++, mix);
    // Measured after mixing, since voices that are quiet enough alone can add up past full scale.
    // A peak of 1.9 scales the sound by 0.5.
    float peak = 0.0f;
    for (float s : mix) peak = std::max(peak, std::fabs(s));
    // Keep headroom: loud sums are scaled down, quiet sounds keep their level.
    if (peak > 0.95f)
        for (float& s : mix) s *= 0.95f / peak;
    return mix;
}

// Notes are "name:beats" separated by spaces, with "-" for a rest and one beat when no count is
// given. "C5:2 - E5" at 0.25 s per beat puts C5 at 0 and E5 at 0.75 s after start, and returns 1.
float AppendMelody(const std::string& notes, float beatSeconds, float start, const SynthVoice& voiceTemplate,
                   std::vector<SynthVoice>& out) {
    std::istringstream in(notes);
    std::string token;
    float at = start;
    while (in >> token) {
        size_t colon = token.find(':');
        std::string name = token.substr(0, colon);
        float beats = colon == std::string::npos ? 1.0f : float(std::atof(token.c_str() + colon + 1));
        float length = beats * beatSeconds;
        if (name != "-") {
            SynthVoice v = voiceTemplate;
            v.StartHz = v.EndHz = NoteFrequency(name);
            v.Start = at;
            // Sounds for 95 % of the note's time to part it from the next one. The position below
            // advances by the full length, so the beat does not drift.
            v.Length = std::max(length * 0.95f, 0.02f);
            out.push_back(v);
        }
        at += length;
    }
    return at - start;
}

bool EncodeOggVorbis(const std::vector<float>& samples, float quality, std::vector<uint8_t>& out,
                     std::string& error) {
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 1, kSynthRate, quality) != 0) {
        vorbis_info_clear(&info);
        return error = "the Vorbis encoder refused its settings", false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 0x436f7262);  // fixed serial: same input, same bytes
    ogg_packet header, headerComment, headerCode;
    // The three headers come first and are flushed below, because audio data has to begin on a
    // fresh page.
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    ogg_page page;
    // Appends to out without clearing it, so the caller passes it empty.
    auto writePage = [&out](const ogg_page& p) {
        out.insert(out.end(), p.header, p.header + p.header_len);
        out.insert(out.end(), p.body, p.body + p.body_len);
    };
    while (ogg_stream_flush(&stream, &page)) writePage(page);
    const size_t chunk = 4096;
    // The pass with n = 0 tells the encoder that the input has ended: 5000 samples go in as 4096,
    // 904 and 0. The loop leaves only after that pass has drained the last blocks.
    for (size_t pos = 0;; pos += chunk) {
        size_t n = pos < samples.size() ? std::min(chunk, samples.size() - pos) : 0;
        if (n == 0) {
            vorbis_analysis_wrote(&dsp, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, int(n));
            std::copy(samples.begin() + long(pos), samples.begin() + long(pos + n), buffer[0]);
            vorbis_analysis_wrote(&dsp, int(n));
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page)) writePage(page);
            }
        }
        if (n == 0) break;
    }
    while (ogg_stream_flush(&stream, &page)) writePage(page);
    // Torn down in reverse order of setup, with info last because the encoder state refers to it.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return true;
}
