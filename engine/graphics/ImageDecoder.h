#pragma once
// Engine graphics: image files to pixels (PNG, JPEG, WebP, PVR); hostile input gives null, never a crash.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/graphics/Renderer.h"

// Bytes of an image file in, pixels out. The texture decoders lay the image out at the texture
// size (RoundUpPow2 of each side), rows top-down, everything outside the image zero; the image
// size comes back through width and height. Bad input of any kind gives null, never a crash.

// Larger sides are refused by every decoder.
constexpr int MaxImageSide = 8192;

// RGBA.
std::unique_ptr<uint8_t[]> DecodeWebP(const uint8_t* bytes, size_t size, int& width, int& height);
// RGBA at exactly the image size, no padding.
std::unique_ptr<uint8_t[]> DecodeWebPImageSize(const uint8_t* bytes, size_t size, int& width, int& height);
// RGBA with alpha 255; grey input is expanded, CMYK refused.
std::unique_ptr<uint8_t[]> DecodeJPEG(const uint8_t* bytes, size_t size, int& width, int& height);
// The same at exactly the image size, no padding.
std::unique_ptr<uint8_t[]> DecodeJPEGImageSize(const uint8_t* bytes, size_t size, int& width, int& height);
// RGB (PixelFormat::RGB) or RGBA (PixelFormat::RGBA); palette and grey are expanded.
std::unique_ptr<uint8_t[]> DecodePNG(const uint8_t* bytes, size_t size, int& width, int& height,
                                     PixelFormat& format);
// The same at exactly the image size, no padding.
std::unique_ptr<uint8_t[]> DecodePNGImageSize(const uint8_t* bytes, size_t size, int& width, int& height,
                                              PixelFormat& format);
// Legacy version 2 PVR: 16-bit RGBA 4-4-4-4 words, checked against its header and data size.
std::unique_ptr<uint8_t[]> DecodePVR(const uint8_t* bytes, size_t size, int& width, int& height);

// A PNG or JPEG file, as RGBA at exactly the image size; anything else gives null.
std::unique_ptr<uint8_t[]> DecodeParticleImage(const uint8_t* bytes, size_t size, int& width, int& height);
// RGBA at exactly the image size, from the registry (a ".webp" twin first).
std::unique_ptr<uint8_t[]> LoadParticleImage(const std::string& name, int& width, int& height);
