#pragma once
// Effect tests: particle images made by the tests and encoded as PNG in memory.

#include <cstdint>
#include <string>
#include <vector>

// RGBA images made by the tests and encoded as PNG in memory.
std::vector<uint8_t> PatternImage(int width, int height);
std::vector<uint8_t> SolidImage(int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a);
std::string EncodePng(int width, int height, const std::vector<uint8_t>& rgba);
