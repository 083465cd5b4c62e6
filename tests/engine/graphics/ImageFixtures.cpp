/*
 * Turns raw pixels into encoded image bytes held in a std::string, so that tests can pass them to
 * a decoder or write them to a file. The PNG path streams libpng's output into the string through
 * a callback, while for JPEG and WebP the library allocates a buffer that is copied out and then
 * released. The PVR path writes its header by hand in front of the given data. The pattern
 * functions supply pixels, and the RGB one is cut from the RGBA one, so both hold the same
 * colours.
 */
#include "tests/engine/graphics/ImageFixtures.h"

#include <png.h>
#include <webp/encode.h>

#include <cstdio>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

namespace {

// libpng calls this with successive runs of encoded bytes; its io pointer is the string EncodePNG
// registered.
void AppendToString(png_structp png, png_bytep data, png_size_t length) {
    std::string* out = static_cast<std::string*>(png_get_io_ptr(png));
    out->append(reinterpret_cast<const char*>(data), length);
}

// A null flush callback would make libpng fall back to its stdio one, which takes the io pointer
// for a FILE.
void NoFlush(png_structp) {}

// Overwrites in place, so the string must already hold at + 4 bytes. 500 (0x1F4) is stored as F4
// 01 00 00.
void WriteLE32(std::string& out, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

}  // namespace

std::string EncodePNG(const PngSpec& spec) {
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return std::string();
    }
    png_set_write_fn(png, &out, AppendToString, NoFlush);
    png_set_IHDR(png, info, spec.width, spec.height, spec.bitDepth, spec.colorType,
                 spec.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    // An incomplete last triple is dropped: 7 bytes give two colours.
    for (size_t i = 0; i + 2 < spec.palette.size(); i += 3) {
        palette.push_back({spec.palette[i], spec.palette[i + 1], spec.palette[i + 2]});
    }
    if (!palette.empty()) png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    if (!spec.transparency.empty()) {
        png_set_tRNS(png, info, spec.transparency.data(), static_cast<int>(spec.transparency.size()),
                     nullptr);
    }
    png_write_info(png, info);
    // Asked of libpng once the header is set, so it follows colour type and bit depth: 5 RGB
    // pixels of 8 bits make 15 bytes. The pixels must hold this many bytes for every row.
    size_t rowBytes = png_get_rowbytes(png, info);
    std::vector<png_bytep> rows(spec.height);
    for (int y = 0; y < spec.height; ++y) rows[y] = const_cast<png_bytep>(spec.pixels.data() + rowBytes * y);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::string EncodeJPEG(int width, int height, int components, const std::vector<uint8_t>& pixels) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr errors;
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // Starting from a null buffer, libjpeg allocates the memory itself, hence the free() after the
    // copy below.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = width;
    cinfo.image_height = height;
    cinfo.input_components = components;
    // Must be set before jpeg_set_defaults, which derives the file's own colour space from it.
    cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 3 ? JCS_RGB : JCS_CMYK;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 100, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(pixels.data() + cinfo.next_scanline * width * components);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::string out(reinterpret_cast<const char*>(buffer), size);
    free(buffer);
    return out;
}

std::string EncodeWebPLossless(int width, int height, const std::vector<uint8_t>& rgba) {
    uint8_t* output = nullptr;
    size_t size = WebPEncodeLosslessRGBA(rgba.data(), width, height, width * 4, &output);
    std::string out(reinterpret_cast<const char*>(output), size);
    WebPFree(output);
    return out;
}

// dataSize goes into the header as given and is not compared with data.size(), so a test can make
// the two disagree.
std::string MakePVR(int width, int height, uint32_t dataSize, const std::vector<uint8_t>& data) {
    std::string out(52, '\0');
    WriteLE32(out, 0, 52);
    WriteLE32(out, 4, static_cast<uint32_t>(height));
    WriteLE32(out, 8, static_cast<uint32_t>(width));
    WriteLE32(out, 16, 0x10);
    WriteLE32(out, 20, dataSize);
    out.append(reinterpret_cast<const char*>(data.data()), data.size());
    return out;
}

std::vector<uint8_t> PatternRGBA(int width, int height) {
    std::vector<uint8_t> out(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &out[(static_cast<size_t>(y) * width + x) * 4];
            // Values wrap at 256. Pixel (1, 2) is 9, 13, 3, 252.
            p[0] = static_cast<uint8_t>(x * 7 + y);
            p[1] = static_cast<uint8_t>(y * 5 + 3);
            p[2] = static_cast<uint8_t>(x ^ y);
            p[3] = static_cast<uint8_t>(255 - x - y);
        }
    }
    return out;
}

std::vector<uint8_t> PatternRGB(int width, int height) {
    std::vector<uint8_t> rgba = PatternRGBA(width, height);
    std::vector<uint8_t> out;
    for (size_t i = 0; i < rgba.size(); i += 4) out.insert(out.end(), rgba.begin() + i, rgba.begin() + i + 3);
    return out;
}
