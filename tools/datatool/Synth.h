#pragma once
// Our own small synthesiser: tones, sweeps, noise and note sequences with simple envelopes, and the
// Ogg Vorbis encoder that turns them into the game's sound files.

#include <cstdint>
#include <string>
#include <vector>

// One voice of a sound: a waveform with a pitch sweep and an attack/decay envelope.
struct SynthVoice {
    std::string Wave = "sine";  // sine, square, triangle, saw, noise
    float StartHz = 440.0f;
    float EndHz = 440.0f;  // exponential sweep from StartHz to EndHz over the voice
    float Start = 0.0f;    // seconds after the sound starts
    float Length = 0.2f;   // seconds
    float Attack = 0.005f;
    float Release = 0.1f;  // fade at the end of the voice
    float Volume = 0.5f;
    float VibratoHz = 0.0f;
    float VibratoDepth = 0.0f;  // fraction of the pitch
};

struct SynthSound {
    float Length = 0.5f;  // seconds of the whole file
    std::vector<SynthVoice> Voices;
    bool Loop = false;  // music: the voices wrap around the end so the loop point is seamless
};

constexpr int kSynthRate = 44100;

// Mixes the voices into mono samples in -1..1. The same sound always gives the same samples.
std::vector<float> RenderSynth(const SynthSound& sound);

// Encodes mono samples as Ogg Vorbis (quality 0..1). Fixed stream serial, so output is repeatable.
bool EncodeOggVorbis(const std::vector<float>& samples, float quality, std::vector<uint8_t>& out,
                     std::string& error);

// Parses a note sequence "C5:1 E5:1 G5:2 -:1" (name and octave, or "-" for a rest, then beats) into
// voices with the given template, starting at start seconds; returns the sequence length in seconds.
float AppendMelody(const std::string& notes, float beatSeconds, float start, const SynthVoice& voiceTemplate,
                   std::vector<SynthVoice>& out);
