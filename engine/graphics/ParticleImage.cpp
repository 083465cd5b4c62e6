#include <cstdint>
#include <cstring>
#include <new>

#include "engine/core/FileSystem.h"
#include "engine/core/StringUtils.h"
#include "engine/graphics/ImageDecoder.h"
#include "engine/graphics/ImagePixels.h"

// PNG and JPEG go through the texture decoders' libpng and libjpeg. The image library's own
// readers (Debian's stb_image of 2020) write past a Huffman table on a crafted JPEG and copy from a
// null buffer on an empty PNG data chunk.
std::unique_ptr<uint8_t[]> DecodeParticleImage(const uint8_t* bytes, size_t size, int& width, int& height) {
    width = height = 0;
    if (HasJpegSignature(bytes, size)) return DecodeJPEGImageSize(bytes, size, width, height);
    if (!HasPngSignature(bytes, size)) return nullptr;
    int w = 0, h = 0;
    PixelFormat format = PixelFormat::RGBA;
    std::unique_ptr<uint8_t[]> pixels = DecodePNGImageSize(bytes, size, w, h, format);
    if (!pixels) return nullptr;
    if (format != PixelFormat::RGB) {
        width = w;
        height = h;
        return pixels;
    }
    const size_t count = static_cast<size_t>(w) * static_cast<size_t>(h);
    std::unique_ptr<uint8_t[]> rgba(new (std::nothrow) uint8_t[count * 4]);
    if (!rgba) return nullptr;
    for (size_t i = 0; i < count; ++i) {
        std::memcpy(rgba.get() + i * 4, pixels.get() + i * 3, 3);
        rgba[i * 4 + 3] = 255;
    }
    width = w;
    height = h;
    return rgba;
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
