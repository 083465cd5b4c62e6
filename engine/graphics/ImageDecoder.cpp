/*
 * Recognises image files by their first bytes and decodes WebP and 16-bit PVR data. Each decoder
 * clears the returned size, checks the input, takes a zeroed buffer from AllocatePixelBuffer and
 * copies the image to its top-left corner with CopyRows. Width and height are set only on success,
 * and they give the image size, not the padded one. The signature, size and buffer functions are
 * shared with the other decoders.
 */
#include "engine/graphics/ImageDecoder.h"

#include <webp/decode.h>

#include <cstring>
#include <new>

#include "engine/graphics/ImagePixels.h"
#include "engine/graphics/TextureManager.h"

namespace {

uint32_t ReadLE32(const uint8_t* bytes) {
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

// Copies rows of an image into a buffer whose rows may be longer.
void CopyRows(const uint8_t* source, size_t sourceRowBytes, int rows, PixelBuffer& out) {
    // Rows of equal length go in one copy. An RGBA image 100 wide in a 128-wide texture has rows
    // of 400 and 512 bytes, so each is placed separately and the last 112 bytes stay zero.
    if (sourceRowBytes == out.rowBytes) {
        std::memcpy(out.pixels.get(), source, sourceRowBytes * static_cast<size_t>(rows));
        return;
    }
    for (int y = 0; y < rows; ++y) {
        std::memcpy(out.pixels.get() + out.rowBytes * static_cast<size_t>(y),
                    source + sourceRowBytes * static_cast<size_t>(y), sourceRowBytes);
    }
}

constexpr size_t PvrHeaderSize = 52;

}  // namespace

bool HasPngSignature(const uint8_t* bytes, size_t size) {
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return bytes && size >= sizeof(signature) && std::memcmp(bytes, signature, sizeof(signature)) == 0;
}

bool HasJpegSignature(const uint8_t* bytes, size_t size) {
    return bytes && size >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

bool HasWebPSignature(const uint8_t* bytes, size_t size) {
    // Bytes 4 to 7 hold the RIFF size, which this test passes over.
    return bytes && size >= 12 && std::memcmp(bytes, "RIFF", 4) == 0 &&
           std::memcmp(bytes + 8, "WEBP", 4) == 0;
}

// The wide parameters keep unsigned header values positive: 4294967295 is refused as too large and
// does not turn into -1.
bool ImageSizeAcceptable(long long width, long long height) {
    return width > 0 && height > 0 && width <= MaxImageSide && height <= MaxImageSide;
}

bool AllocatePixelBuffer(int imageWidth, int imageHeight, int bytesPerPixel, bool padToTexture,
                         PixelBuffer& out) {
    if (!ImageSizeAcceptable(imageWidth, imageHeight)) return false;
    out.textureWidth = padToTexture ? RoundUpPow2(imageWidth) : imageWidth;
    out.textureHeight = padToTexture ? RoundUpPow2(imageHeight) : imageHeight;
    if (out.textureWidth <= 0 || out.textureHeight <= 0) return false;
    out.rowBytes = static_cast<size_t>(out.textureWidth) * static_cast<size_t>(bytesPerPixel);
    // At the largest side, 8192, and four bytes per pixel this is 268435456, which fits even a
    // 32-bit size_t.
    size_t total = out.rowBytes * static_cast<size_t>(out.textureHeight);
    // The trailing parentheses zero the memory; the padding around the image relies on it, since
    // CopyRows writes only image bytes.
    out.pixels.reset(new (std::nothrow) uint8_t[total]());
    return out.pixels != nullptr;
}

namespace {

std::unique_ptr<uint8_t[]> DecodeWebPLaidOut(const uint8_t* bytes, size_t size, int& width, int& height,
                                             bool padToTexture) {
    width = height = 0;
    if (!HasWebPSignature(bytes, size)) return nullptr;
    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config)) return nullptr;
    if (WebPGetFeatures(bytes, size, &config.input) != VP8_STATUS_OK) return nullptr;
    // Checked from the header alone, before WebPDecode allocates memory for the whole picture.
    if (!ImageSizeAcceptable(config.input.width, config.input.height)) return nullptr;
    config.output.colorspace = MODE_RGBA;
    if (WebPDecode(bytes, size, &config) != VP8_STATUS_OK) {
        WebPFreeDecBuffer(&config.output);
        return nullptr;
    }
    const WebPRGBABuffer& rgba = config.output.u.RGBA;
    PixelBuffer out;
    int w = config.output.width;
    int h = config.output.height;
    // CopyRows takes the source rows as tightly packed, so any other stride is refused.
    if (AllocatePixelBuffer(w, h, 4, padToTexture, out) && rgba.stride == w * 4) {
        CopyRows(rgba.rgba, static_cast<size_t>(w) * 4, h, out);
        width = w;
        height = h;
    } else {
        out.pixels.reset();
    }
    // The pixels have been copied by now, so the library's buffer is released on success and
    // failure alike.
    WebPFreeDecBuffer(&config.output);
    return std::move(out.pixels);
}

}  // namespace

std::unique_ptr<uint8_t[]> DecodeWebP(const uint8_t* bytes, size_t size, int& width, int& height) {
    return DecodeWebPLaidOut(bytes, size, width, height, true);
}

std::unique_ptr<uint8_t[]> DecodeWebPImageSize(const uint8_t* bytes, size_t size, int& width, int& height) {
    return DecodeWebPLaidOut(bytes, size, width, height, false);
}

std::unique_ptr<uint8_t[]> DecodePVR(const uint8_t* bytes, size_t size, int& width, int& height) {
    width = height = 0;
    if (!bytes || size < PvrHeaderSize) return nullptr;
    // Height is stored before width. The fields are little-endian and are read bytewise, so
    // neither alignment nor the processor's byte order matters.
    uint32_t h = ReadLE32(bytes + 4);
    uint32_t w = ReadLE32(bytes + 8);
    uint32_t dataSize = ReadLE32(bytes + 20);
    if (!ImageSizeAcceptable(w, h)) return nullptr;
    // The data must be in the file and hold every 16-bit pixel the header promises.
    size_t imageBytes = static_cast<size_t>(w) * static_cast<size_t>(h) * 2;
    // The size is at least 52 here, so the subtraction cannot wrap. A 4 x 4 image needs a dataSize
    // of at least 32.
    if (dataSize > size - PvrHeaderSize || dataSize < imageBytes) return nullptr;
    PixelBuffer out;
    if (!AllocatePixelBuffer(static_cast<int>(w), static_cast<int>(h), 2, true, out)) return nullptr;
    CopyRows(bytes + PvrHeaderSize, static_cast<size_t>(w) * 2, static_cast<int>(h), out);
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return std::move(out.pixels);
}
