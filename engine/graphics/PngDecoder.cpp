/*
 * Decodes a PNG held in memory into 8-bit pixels through libpng. Both public functions lead to
 * DecodePNGLaidOut, which checks the signature, fills a PngJob and runs Decode: header first, then
 * the pixel buffer and row table, then the image. libpng reports errors by longjmp, so ReadHeader
 * and ReadImage each set a jump target and turn a jump into false. Cleanup of the libpng structs
 * and the row table sits in one place that success and failure both pass through.
 */
#include <png.h>

#include <cstring>
#include <new>

#include "engine/graphics/ImageDecoder.h"
#include "engine/graphics/ImagePixels.h"

namespace {

// A read cursor over the caller's bytes, which are not copied and must outlive the decode.
// position never exceeds length.
struct PngMemory {
    const uint8_t* data = nullptr;
    size_t length = 0;
    size_t position = 0;
};

// A read past the end is an error, so a truncated file fails instead of decoding garbage.
void ReadFromMemory(png_structp png, png_bytep out, png_size_t count) {
    PngMemory* memory = static_cast<PngMemory*>(png_get_io_ptr(png));
    // Subtracting keeps the test from overflowing, as position + count could. With length 100 and
    // position 90, a request for 20 exceeds the 10 left; png_error does not return, so the copy is
    // not reached.
    if (count > memory->length - memory->position) png_error(png, "truncated");
    std::memcpy(out, memory->data + memory->position, count);
    memory->position += count;
}

// libpng requires that an error handler not return, so this jumps to the setjmp armed last.
void ErrorToJump(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}
void IgnoreWarning(png_structp, png_const_charp) {}

// Everything that must survive a longjmp lives here, outside the frames that call setjmp.
struct PngJob {
    png_structp png = nullptr;
    png_infop info = nullptr;
    PngMemory memory;
    PixelBuffer out;
    png_bytep* rows = nullptr;
    int width = 0;
    int height = 0;
    int channels = 0;
    bool padToTexture = true;
};

// Everything comes out as 8-bit RGB or RGBA.
void RequestTransforms(png_structp png, png_infop info) {
    png_byte colorType = png_get_color_type(png, info);
    png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(png, info) < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    png_set_interlace_handling(png);
}

bool ReadHeader(PngJob& job) {
    if (setjmp(png_jmpbuf(job.png))) return false;
    // Set before the header is read, so that an oversized image already fails in png_read_info.
    png_set_user_limits(job.png, MaxImageSide, MaxImageSide);
    png_read_info(job.png, job.info);
    RequestTransforms(job.png, job.info);
    // From here on, the channel count and row size describe the transformed output, not the file.
    png_read_update_info(job.png, job.info);
    png_uint_32 width = png_get_image_width(job.png, job.info);
    png_uint_32 height = png_get_image_height(job.png, job.info);
    int channels = png_get_channels(job.png, job.info);
    if (!ImageSizeAcceptable(width, height) || (channels != 3 && channels != 4)) return false;
    // Confirms one byte per channel: a 10 pixel RGB row must take 30 bytes.
    if (png_get_rowbytes(job.png, job.info) != static_cast<size_t>(width) * static_cast<size_t>(channels)) {
        return false;
    }
    job.width = static_cast<int>(width);
    job.height = static_cast<int>(height);
    job.channels = channels;
    return true;
}

bool ReadImage(PngJob& job) {
    // Armed again because the target set in ReadHeader died when that function returned.
    if (setjmp(png_jmpbuf(job.png))) return false;
    png_read_image(job.png, job.rows);
    return true;
}

bool Decode(PngJob& job) {
    if (!ReadHeader(job)) return false;
    if (!AllocatePixelBuffer(job.width, job.height, job.channels, job.padToTexture, job.out)) return false;
    job.rows = new (std::nothrow) png_bytep[static_cast<size_t>(job.height)];
    if (!job.rows) return false;
    // Rows step by the buffer's own rowBytes, so libpng writes straight into the final layout.
    for (int y = 0; y < job.height; ++y) job.rows[y] = job.out.pixels.get() + job.out.rowBytes * y;
    return ReadImage(job);
}

std::unique_ptr<uint8_t[]> DecodePNGLaidOut(const uint8_t* bytes, size_t size, int& width, int& height,
                                            PixelFormat& format, bool padToTexture) {
    width = height = 0;
    format = PixelFormat::RGBA;
    if (!HasPngSignature(bytes, size)) return nullptr;
    PngJob job;
    job.padToTexture = padToTexture;
    job.memory.data = bytes;
    job.memory.length = size;
    job.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, ErrorToJump, IgnoreWarning);
    if (!job.png) return nullptr;
    job.info = png_create_info_struct(job.png);
    bool ok = false;
    if (job.info) {
        png_set_read_fn(job.png, &job.memory, ReadFromMemory);
        ok = Decode(job);
    }
    // Decode leaves its allocations to this point on failure too; rows may still be null, which
    // delete[] accepts.
    png_destroy_read_struct(&job.png, job.info ? &job.info : nullptr, nullptr);
    delete[] job.rows;
    if (!ok) return nullptr;
    width = job.width;
    height = job.height;
    format = job.channels == 3 ? PixelFormat::RGB : PixelFormat::RGBA;
    // A member of a local is not moved implicitly, and a unique_ptr cannot be copied.
    return std::move(job.out.pixels);
}

}  // namespace

std::unique_ptr<uint8_t[]> DecodePNG(const uint8_t* bytes, size_t size, int& width, int& height,
                                     PixelFormat& format) {
    return DecodePNGLaidOut(bytes, size, width, height, format, true);
}

// DecodeParticleImage relies on this unpadded form when it steps through RGB pixels three bytes at
// a time.
std::unique_ptr<uint8_t[]> DecodePNGImageSize(const uint8_t* bytes, size_t size, int& width, int& height,
                                              PixelFormat& format) {
    return DecodePNGLaidOut(bytes, size, width, height, format, false);
}
