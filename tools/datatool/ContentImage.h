#pragma once
// Pixel buffers of the content build: straight (not premultiplied) RGBA, rows top down.

#include <cstdint>
#include <string>
#include <vector>

struct ContentImage {
    int Width = 0;
    int Height = 0;
    std::vector<uint8_t> Pixels;  // Width x Height x 4

    ContentImage() = default;
    ContentImage(int width, int height)
        : Width(width), Height(height), Pixels(size_t(width) * height * 4, 0) {}
    uint8_t* At(int x, int y) { return &Pixels[(size_t(y) * Width + x) * 4]; }
    const uint8_t* At(int x, int y) const { return &Pixels[(size_t(y) * Width + x) * 4]; }
};

// Copies source into target with its top-left corner at (x, y); parts outside the target are cut.
void BlitImage(const ContentImage& source, ContentImage& target, int x, int y);

// Counts pixels with alpha above the threshold.
int CountOpaquePixels(const ContentImage& image, int alphaThreshold);

bool SavePng(const ContentImage& image, const std::string& path);
bool SaveJpg(const ContentImage& image, const std::string& path, int quality);
bool SaveBytes(const std::vector<uint8_t>& bytes, const std::string& path);
bool SaveText(const std::string& text, const std::string& path);
