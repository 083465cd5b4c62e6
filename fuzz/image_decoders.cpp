// Every image reader on the same bytes: each must return an image or null, never crash.
// A header that promises a large picture costs its decoder the whole buffer and every scan line
// even when the data is a few bytes, so each decoder only sees files whose header, read by the
// same library, promises at most MaxFuzzPixels; the size limits themselves are tested elsewhere.
#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include <jpeglib.h>
#include <webp/decode.h>

#include "engine/graphics/ImageDecoder.h"

namespace {

constexpr long long MaxFuzzPixels = 256 * 256;

bool Small(long long width, long long height) {
    return width >= 0 && height >= 0 && width <= MaxFuzzPixels && height <= MaxFuzzPixels &&
           width * height <= MaxFuzzPixels;
}

uint32_t ReadLE32(const uint8_t* bytes) {
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

uint32_t ReadBE32(const uint8_t* bytes) {
    return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | uint32_t(bytes[3]);
}

bool WebPSmall(const uint8_t* data, size_t size) {
    int width = 0, height = 0;
    return !WebPGetInfo(data, size, &width, &height) || Small(width, height);
}

// libpng reads IHDR first and refuses a file that starts otherwise.
bool PngSmall(const uint8_t* data, size_t size) {
    if (size < 24) return true;
    return Small(ReadBE32(data + 16), ReadBE32(data + 20));
}

struct JpegErrors {
    jpeg_error_mgr pub;
    jmp_buf jump;
};

void JpegFail(j_common_ptr cinfo) {
    longjmp(reinterpret_cast<JpegErrors*>(cinfo->err)->jump, 1);
}

void JpegQuiet(j_common_ptr, int) {}

bool JpegSmall(const uint8_t* data, size_t size) {
    if (size < 2 || data[0] != 0xFF || data[1] != 0xD8) return true;
    jpeg_decompress_struct cinfo;
    JpegErrors errors;
    cinfo.err = jpeg_std_error(&errors.pub);
    errors.pub.error_exit = JpegFail;
    errors.pub.emit_message = JpegQuiet;
    volatile bool small = true;
    if (setjmp(errors.jump) == 0) {
        jpeg_create_decompress(&cinfo);
        jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
        if (jpeg_read_header(&cinfo, TRUE) == JPEG_HEADER_OK)
            small = Small(cinfo.image_width, cinfo.image_height);
    }
    jpeg_destroy_decompress(&cinfo);
    return small;
}

bool PvrSmall(const uint8_t* data, size_t size) {
    return size < 12 || Small(ReadLE32(data + 8), ReadLE32(data + 4));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int width = 0;
    int height = 0;
    PixelFormat format = PixelFormat::RGBA;
    if (WebPSmall(data, size)) DecodeWebP(data, size, width, height);
    if (JpegSmall(data, size)) DecodeJPEG(data, size, width, height);
    if (PngSmall(data, size)) DecodePNG(data, size, width, height, format);
    if (PvrSmall(data, size)) DecodePVR(data, size, width, height);
    if (PngSmall(data, size) && JpegSmall(data, size)) DecodeParticleImage(data, size, width, height);
    return 0;
}
