/*
 * Builds a cursor file in memory: a 6-byte header, one 16-byte directory entry per image, then the
 * encoded pictures. The pictures are encoded before the directory is written, because each entry
 * needs the size of its picture and the offset that follows from the sizes before it.
 */
#include "tools/datatool/CurWriter.h"

namespace {

// Low byte first, as the format demands: 0x0128 is stored as 28 01.
void Put16(std::vector<uint8_t>& out, unsigned v) {
    out.push_back(uint8_t(v & 0xFF));
    out.push_back(uint8_t((v >> 8) & 0xFF));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// BITMAPINFOHEADER with the doubled height of icon resources, BGRA rows bottom up, then the AND mask.
std::vector<uint8_t> EncodeDib(const ContentImage& image) {
    std::vector<uint8_t> out;
    int w = image.Width, h = image.Height;
    Put32(out, 40);
    Put32(out, uint32_t(w));
    // The height covers the colour rows and the mask rows together, so a 32-pixel image states 64.
    Put32(out, uint32_t(h * 2));
    Put16(out, 1);
    Put16(out, 32);
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 0);
    for (int y = h - 1; y >= 0; --y)
        for (int x = 0; x < w; ++x) {
            const uint8_t* px = image.At(x, y);
            out.push_back(px[2]);
            out.push_back(px[1]);
            out.push_back(px[0]);
            out.push_back(px[3]);
        }
    // Mask rows hold one bit per pixel and are padded to 4 bytes: 33 pixels need (64 / 32) * 4 = 8
    // bytes.
    int maskStride = ((w + 31) / 32) * 4;
    for (int y = h - 1; y >= 0; --y) {
        std::vector<uint8_t> row(size_t(maskStride), 0);
        // The leftmost pixel is the highest bit, so x = 10 sets 0x20 in byte 1. A set bit marks a
        // fully transparent pixel.
        for (int x = 0; x < w; ++x)
            if (image.At(x, y)[3] == 0) row[size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

}  // namespace

std::vector<uint8_t> WriteCursorFile(const std::vector<CursorImage>& images) {
    std::vector<uint8_t> out;
    Put16(out, 0);
    Put16(out, 2);  // cursor
    Put16(out, unsigned(images.size()));
    std::vector<std::vector<uint8_t>> dibs;
    for (const CursorImage& c : images) dibs.push_back(EncodeDib(c.Image));
    uint32_t offset = uint32_t(6 + 16 * images.size());
    for (size_t i = 0; i < images.size(); ++i) {
        const CursorImage& c = images[i];
        // The size field is a single byte, in which 0 stands for 256.
        out.push_back(uint8_t(c.Image.Width >= 256 ? 0 : c.Image.Width));
        out.push_back(uint8_t(c.Image.Height >= 256 ? 0 : c.Image.Height));
        out.push_back(0);
        out.push_back(0);
        Put16(out, unsigned(c.HotX));
        Put16(out, unsigned(c.HotY));
        Put32(out, uint32_t(dibs[i].size()));
        Put32(out, offset);
        offset += uint32_t(dibs[i].size());
    }
    // Must follow the order of the directory loop, since the offsets were summed in that order.
    for (const auto& dib : dibs) out.insert(out.end(), dib.begin(), dib.end());
    return out;
}
