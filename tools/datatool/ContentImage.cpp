/*
 * Combines RGBA buffers in memory and writes finished results to disk. The blit and the pixel
 * count rely on four bytes per pixel with alpha last, and the image writers reject an empty size
 * before they open a file. PNG keeps the alpha channel, while JPEG gets a flattened three-channel
 * copy. Text goes through the byte writer, so it reaches the disk without newline translation.
 */
#include "tools/datatool/ContentImage.h"

#include <cstdio>
#include <fstream>

#include <jpeglib.h>

#include <png.h>

void BlitImage(const ContentImage& source, ContentImage& target, int x, int y) {
    for (int row = 0; row < source.Height; ++row) {
        int ty = y + row;
        if (ty < 0 || ty >= target.Height) continue;
        for (int col = 0; col < source.Width; ++col) {
            int tx = x + col;
            if (tx < 0 || tx >= target.Width) continue;
            const uint8_t* from = source.At(col, row);
            uint8_t* to = target.At(tx, ty);
            // Alpha is copied along with the colour and nothing is blended, so transparent source
            // pixels erase what the target held.
            for (int c = 0; c < 4; ++c) to[c] = from[c];
        }
    }
}

int CountOpaquePixels(const ContentImage& image, int alphaThreshold) {
    int count = 0;
    // Alpha is the fourth byte of each pixel, hence the start at 3 and the step of 4.
    for (size_t i = 3; i < image.Pixels.size(); i += 4)
        if (image.Pixels[i] > alphaThreshold) ++count;
    return count;
}

bool SavePng(const ContentImage& image, const std::string& path) {
    if (image.Width <= 0 || image.Height <= 0) return false;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // A libpng error jumps back to this setjmp with a nonzero value, which makes ok false and
    // leads to the shared cleanup below. The checks before it keep setjmp from running on a null
    // struct.
    bool ok = png && info && setjmp(png_jmpbuf(png)) == 0;
    if (ok) {
        png_init_io(png, file);
        png_set_compression_level(png, 6);
        png_set_IHDR(png, info, png_uint_32(image.Width), png_uint_32(image.Height), 8, PNG_COLOR_TYPE_RGBA,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < image.Height; ++y) png_write_row(png, const_cast<png_bytep>(image.At(0, y)));
        png_write_end(png, nullptr);
    }
    png_destroy_write_struct(&png, &info);
    // Closing comes first in the condition so that it also happens when ok is false; a failed
    // final flush counts as a failed save.
    return std::fclose(file) == 0 && ok;
}

bool SaveJpg(const ContentImage& image, const std::string& path, int quality) {
    if (image.Width <= 0 || image.Height <= 0) return false;
    // JPEG has no alpha: flatten onto black, which is what the game clears to.
    std::vector<uint8_t> rgb(size_t(image.Width) * image.Height * 3);
    for (size_t i = 0, n = size_t(image.Width) * image.Height; i < n; ++i) {
        int a = image.Pixels[i * 4 + 3];
        // Scaling by alpha equals blending over black: a channel of 200 with alpha 128 becomes 200
        // * 128 / 255 = 100.
        for (int c = 0; c < 3; ++c) rgb[i * 3 + c] = uint8_t(image.Pixels[i * 4 + c] * a / 255);
    }
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file);
    cinfo.image_width = JDIMENSION(image.Width);
    cinfo.image_height = JDIMENSION(image.Height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    // jpeg_write_scanlines advances next_scanline itself, so the loop needs no counter of its own.
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = &rgb[size_t(cinfo.next_scanline) * image.Width * 3];
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return std::fclose(file) == 0;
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
