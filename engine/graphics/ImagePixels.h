#pragma once
// Engine graphics: what the image decoders share, the size checks, pixel buffers and file signatures.

#include <cstddef>
#include <cstdint>
#include <memory>

// Shared by the decoders: the zeroed texture-size buffer an image is copied into.
struct PixelBuffer {
    std::unique_ptr<uint8_t[]> pixels;
    int textureWidth = 0;
    int textureHeight = 0;
    size_t rowBytes = 0;  // texture width x bytes per pixel
};

// Sides of 1..MaxImageSide only; false when the sizes are out of range, round to nothing or
// the memory cannot be had.
bool ImageSizeAcceptable(long long width, long long height);
bool AllocatePixelBuffer(int imageWidth, int imageHeight, int bytesPerPixel, bool padToTexture,
                         PixelBuffer& out);

// A file's first bytes name its format; each decoder sees only the files that claim its own.
bool HasPngSignature(const uint8_t* bytes, size_t size);
bool HasJpegSignature(const uint8_t* bytes, size_t size);
bool HasWebPSignature(const uint8_t* bytes, size_t size);
