#include "engine/graphics/ImageDecoder.h"

std::unique_ptr<uint8_t[]> DecodeWebP(const uint8_t*, size_t, int& width, int& height) {
    width = height = 0;
    return nullptr;
}

std::unique_ptr<uint8_t[]> DecodeJPEG(const uint8_t*, size_t, int& width, int& height) {
    width = height = 0;
    return nullptr;
}

std::unique_ptr<uint8_t[]> DecodePNG(const uint8_t*, size_t, int& width, int& height, PixelFormat& format) {
    width = height = 0;
    format = PixelFormat::RGBA;
    return nullptr;
}

std::unique_ptr<uint8_t[]> DecodePVR(const uint8_t*, size_t, int& width, int& height) {
    width = height = 0;
    return nullptr;
}

std::unique_ptr<uint8_t[]> LoadParticleImage(const std::string&, int& width, int& height) {
    width = height = 0;
    return nullptr;
}
