#pragma once
// Graphics tests: small PNG, JPEG and WebP images encoded in memory by the tests themselves.

#include <cstdint>
#include <string>
#include <vector>

// Small images encoded in memory by the tests themselves.

struct PngSpec {
    int width = 1;
    int height = 1;
    int colorType = 2;  // PNG_COLOR_TYPE_*
    int bitDepth = 8;
    bool interlaced = false;
    // Packed rows as libpng takes them (16-bit samples big-endian).
    std::vector<uint8_t> pixels;
    std::vector<uint8_t> palette;       // RGB triples
    std::vector<uint8_t> transparency;  // tRNS alphas for a palette
};

std::string EncodePNG(const PngSpec& spec);
// components 1 (grey), 3 (RGB) or 4 (CMYK).
std::string EncodeJPEG(int width, int height, int components, const std::vector<uint8_t>& pixels);
std::string EncodeWebPLossless(int width, int height, const std::vector<uint8_t>& rgba);
std::string MakePVR(int width, int height, uint32_t dataSize, const std::vector<uint8_t>& data);

// A deterministic RGBA pattern: every pixel differs from its neighbours.
std::vector<uint8_t> PatternRGBA(int width, int height);
std::vector<uint8_t> PatternRGB(int width, int height);
