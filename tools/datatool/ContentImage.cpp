#include "tools/datatool/ContentImage.h"

#include <fstream>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

void BlitImage(const ContentImage& source, ContentImage& target, int x, int y) {
    for (int row = 0; row < source.Height; ++row) {
        int ty = y + row;
        if (ty < 0 || ty >= target.Height) continue;
        for (int col = 0; col < source.Width; ++col) {
            int tx = x + col;
            if (tx < 0 || tx >= target.Width) continue;
            const uint8_t* from = source.At(col, row);
            uint8_t* to = target.At(tx, ty);
            for (int c = 0; c < 4; ++c) to[c] = from[c];
        }
    }
}

int CountOpaquePixels(const ContentImage& image, int alphaThreshold) {
    int count = 0;
    for (size_t i = 3; i < image.Pixels.size(); i += 4)
        if (image.Pixels[i] > alphaThreshold) ++count;
    return count;
}

namespace {
void AppendToVector(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}
}  // namespace

bool SavePng(const ContentImage& image, const std::string& path) {
    if (image.Width <= 0 || image.Height <= 0) return false;
    std::vector<uint8_t> bytes;
    if (!stbi_write_png_to_func(AppendToVector, &bytes, image.Width, image.Height, 4, image.Pixels.data(),
                                image.Width * 4))
        return false;
    return SaveBytes(bytes, path);
}

bool SaveJpg(const ContentImage& image, const std::string& path, int quality) {
    if (image.Width <= 0 || image.Height <= 0) return false;
    // JPEG has no alpha: flatten onto black, which is what the game clears to.
    std::vector<uint8_t> rgb(size_t(image.Width) * image.Height * 3);
    for (size_t i = 0, n = size_t(image.Width) * image.Height; i < n; ++i) {
        int a = image.Pixels[i * 4 + 3];
        for (int c = 0; c < 3; ++c) rgb[i * 3 + c] = uint8_t(image.Pixels[i * 4 + c] * a / 255);
    }
    std::vector<uint8_t> bytes;
    if (!stbi_write_jpg_to_func(AppendToVector, &bytes, image.Width, image.Height, 3, rgb.data(), quality))
        return false;
    return SaveBytes(bytes, path);
}

bool SaveBytes(const std::vector<uint8_t>& bytes, const std::string& path) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

bool SaveText(const std::string& text, const std::string& path) {
    return SaveBytes(std::vector<uint8_t>(text.begin(), text.end()), path);
}
