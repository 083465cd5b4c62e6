/*
 * Makes RGBA images in memory and encodes them as PNG for the effect tests. Both image makers
 * return rows of four bytes a pixel without padding, which is the stride the encoder is given. The
 * stb writer is compiled in here with static functions, so its symbols stay private to this
 * translation unit.
 */
#include "tests/engine/fx/ParticleFixtures.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace {

// Write callback for stb: the context is the string that EncodePng returns.
void Append(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), size_t(size));
}

}  // namespace

// The bytes depend on the position only and wrap at 256; alpha stays within 128 to 255. Pixel (3,
// 1) is 22, 7, 12, 130.
std::vector<uint8_t> PatternImage(int width, int height) {
    std::vector<uint8_t> out(size_t(width) * size_t(height) * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &out[(size_t(y) * size_t(width) + size_t(x)) * 4];
            p[0] = uint8_t(x * 7 + 1);
            p[1] = uint8_t(y * 5 + 2);
            p[2] = uint8_t((x + y) * 3);
            p[3] = uint8_t(128 + (x ^ y) % 128);
        }
    }
    return out;
}

std::vector<uint8_t> SolidImage(int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    std::vector<uint8_t> out(size_t(width) * size_t(height) * 4);
    for (size_t i = 0; i < out.size(); i += 4) {
        out[i] = r;
        out[i + 1] = g;
        out[i + 2] = b;
        out[i + 3] = a;
    }
    return out;
}

// The buffer must hold width x height x 4 bytes, since the encoder reads that many.
std::string EncodePng(int width, int height, const std::vector<uint8_t>& rgba) {
    std::string out;
    stbi_write_png_to_func(Append, &out, width, height, 4, rgba.data(), width * 4);
    return out;
}
