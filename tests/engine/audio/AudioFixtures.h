#pragma once
// Audio tests: WAV and Ogg Vorbis sound files written by the tests themselves, and signal helpers.

#include <cstdint>
#include <string>
#include <vector>

// Sound files written inside the tests.

// 16-bit PCM, interleaved when stereo.
std::string MakeWav(int rate, int channels, const std::vector<int16_t>& pcm);
// Ogg Vorbis at good quality from samples in -1..1, interleaved when stereo.
std::string MakeOgg(int rate, int channels, const std::vector<float>& samples);

std::vector<int16_t> Constant(int frames, int channels, int16_t value);
// Every frame different: left rises, right falls.
std::vector<int16_t> StereoRamp(int frames);
std::vector<float> Sine(int frames, int rate, float hz, float amplitude);
std::vector<int16_t> ToPcm(const std::vector<float>& samples);

// Sign changes of one channel of interleaved stereo output.
int ZeroCrossings(const std::vector<int16_t>& stereo, int channel);
