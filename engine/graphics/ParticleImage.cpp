#include <cstdint>
#include <cstring>
#include <new>

#include "engine/core/FileSystem.h"
#include "engine/core/StringUtils.h"
#include "engine/graphics/ImageDecoder.h"
#include "engine/graphics/ImagePixels.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
// Only the formats the game ships; the library's other readers are never built in.
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_MAX_DIMENSIONS 8192
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb_image.h>
#pragma GCC diagnostic pop

std::unique_ptr<uint8_t[]> DecodeParticleImage(const uint8_t* bytes, size_t size, int& width, int& height) {
    width = height = 0;
    if (!bytes || size == 0 || size > static_cast<size_t>(INT32_MAX)) return nullptr;
    if (!HasPngSignature(bytes, size) && !HasJpegSignature(bytes, size)) return nullptr;
    int w = 0, h = 0, components = 0;
    stbi_uc* decoded = stbi_load_from_memory(bytes, static_cast<int>(size), &w, &h, &components, 4);
    if (!decoded) return nullptr;
    std::unique_ptr<uint8_t[]> out;
    if (ImageSizeAcceptable(w, h)) {
        size_t total = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
        out.reset(new (std::nothrow) uint8_t[total]);
        if (out) {
            std::memcpy(out.get(), decoded, total);
            width = w;
            height = h;
        }
    }
    stbi_image_free(decoded);
    return out;
}

std::unique_ptr<uint8_t[]> LoadParticleImage(const std::string& name, int& width, int& height) {
    width = height = 0;
    const std::string webpName = ToWebpFileName(name);
    int size = 0;
    if (const uint8_t* bytes = FileSystemInstance.ReadFile(webpName, size)) {
        std::unique_ptr<uint8_t[]> pixels =
            DecodeWebPImageSize(bytes, static_cast<size_t>(size), width, height);
        FileSystemInstance.Release(webpName);
        return pixels;
    }
    const uint8_t* bytes = FileSystemInstance.ReadFile(name, size);
    if (!bytes) return nullptr;
    std::unique_ptr<uint8_t[]> pixels = DecodeParticleImage(bytes, static_cast<size_t>(size), width, height);
    FileSystemInstance.Release(name);
    return pixels;
}
