/*
 * Turns the bytes of a cursor file into a square RGBA picture of the wanted size with its hot
 * spot. PickEntry chooses a directory entry, DecodeDib unpacks the bitmap it points to, Scale
 * resizes it, and ReadCursorFile moves the hot spot along. Offsets and lengths from the file are
 * checked in PickEntry and ReadLayout before pixels are read, and the helpers after them rely on
 * that. A failure returns false and leaves the output alone.
 */
#include "engine/platform/CursorFile.h"

#include <cstdlib>

namespace {

constexpr int MaxCursorSide = 256;

// Built byte by byte, so neither the alignment of p nor the machine's byte order matters: 34 12 in
// hex reads as 0x1234.
uint32_t Read16(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8;
}
uint32_t Read32(const uint8_t* p) {
    return Read16(p) | Read16(p + 2) << 16;
}

struct Entry {
    int width = 0;
    int hotX = 0;
    int hotY = 0;
    uint32_t size = 0;
    uint32_t offset = 0;
};

// The directory entry whose side is nearest to the wanted size, the larger on a tie.
bool PickEntry(const uint8_t* bytes, size_t count, int wanted, Entry& out) {
    if (count < 6 || Read16(bytes) != 0 || Read16(bytes + 2) != 2) return false;
    uint32_t entries = Read16(bytes + 4);
    if (entries == 0 || 6 + size_t(entries) * 16 > count) return false;
    bool found = false;
    for (uint32_t i = 0; i < entries; ++i) {
        const uint8_t* e = bytes + 6 + i * 16;
        Entry entry;
        // A byte can't hold 256, so the file writes 0 for it.
        entry.width = e[0] == 0 ? 256 : e[0];
        entry.hotX = int(Read16(e + 4));
        entry.hotY = int(Read16(e + 6));
        entry.size = Read32(e + 8);
        entry.offset = Read32(e + 12);
        // An entry that reaches past the file is passed over, and the others still count. Testing
        // the offset first keeps the subtraction from wrapping.
        if (entry.offset > count || entry.size > count - entry.offset) continue;
        int distance = std::abs(entry.width - wanted);
        int best = std::abs(out.width - wanted);
        // Wanted 40 with sides 32 and 48 is a tie at 8, and 48 wins.
        if (!found || distance < best || (distance == best && entry.width > out.width)) out = entry;
        found = true;
    }
    return found;
}

struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

// Rows are padded to whole 4 byte units: 5 pixels of 24 bits are 120 bits, so 16 bytes.
size_t RowStride(int width, int bits) {
    return ((size_t(width) * size_t(bits) + 31) / 32) * 4;
}

// Where the parts of an icon-resource DIB lie; its header's height covers colours and mask.
struct DibLayout {
    int width = 0;
    int height = 0;
    uint32_t bits = 0;
    uint32_t colours = 0;
    size_t palette = 0;
    size_t pixels = 0;
    size_t colourStride = 0;
    size_t mask = 0;
    size_t maskStride = 0;
};

bool ReadLayout(const uint8_t* dib, size_t size, DibLayout& out) {
    if (size < 40 || Read32(dib) < 40 || Read32(dib) > size) return false;
    int32_t width = int32_t(Read32(dib + 4));
    int32_t height = int32_t(Read32(dib + 8)) / 2;
    uint32_t bits = Read16(dib + 14);
    if (width <= 0 || height <= 0 || width > MaxCursorSide || height > MaxCursorSide || Read32(dib + 16) != 0)
        return false;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return false;
    out.width = width;
    out.height = height;
    out.bits = bits;
    out.colours = bits <= 8 ? Read32(dib + 32) : 0;
    // A count of 0 means the full palette; a larger one is cut to what the bits can index.
    if (bits <= 8 && (out.colours == 0 || out.colours > (1u << bits))) out.colours = 1u << bits;
    out.palette = Read32(dib);
    out.pixels = out.palette + size_t(out.colours) * 4;
    out.colourStride = RowStride(width, int(bits));
    out.maskStride = RowStride(width, 1);
    out.mask = out.pixels + out.colourStride * size_t(height);
    // The parts lie one after another, so a mask that fits proves that palette and colour rows fit
    // too.
    return out.mask <= size && out.maskStride * size_t(height) <= size - out.mask;
}

// The stored B, G, R (and for 32 bits A) of pixel x in a colour row.
const uint8_t* StoredColour(const uint8_t* dib, const DibLayout& l, const uint8_t* row, int x) {
    if (l.bits == 32) return row + size_t(x) * 4;
    if (l.bits == 24) return row + size_t(x) * 3;
    uint32_t perByte = 8 / l.bits;
    // The leftmost pixel is in the highest bits: with 4 bits, x 0 shifts by 4 and x 1 by 0.
    uint32_t shift = 8 - l.bits * (1 + uint32_t(x) % perByte);
    uint32_t index = (row[size_t(x) / perByte] >> shift) & ((1u << l.bits) - 1);
    // An index past the palette takes colour 0 rather than reading beyond it.
    if (index >= l.colours) index = 0;
    return dib + l.palette + size_t(index) * 4;
}

bool Masked(const uint8_t* dib, const DibLayout& l, int x, int y) {
    const uint8_t* maskRow = dib + l.mask + l.maskStride * size_t(l.height - 1 - y);
    // The leftmost pixel is the highest bit; a set bit makes the pixel transparent.
    return (maskRow[x / 8] >> (7 - x % 8)) & 1;
}

// Rows are stored bottom up. 32-bit pictures carry their own alpha, unless every alpha byte
// is 0 (old cursors), which leaves the mask to decide as for the other depths.
bool DecodeDib(const uint8_t* dib, size_t size, Bitmap& out) {
    DibLayout l;
    if (!ReadLayout(dib, size, l)) return false;
    out.width = l.width;
    out.height = l.height;
    out.rgba.assign(size_t(l.width) * size_t(l.height) * 4, 0);
    bool ownAlpha = false;
    for (int y = 0; y < l.height; ++y) {
        const uint8_t* row = dib + l.pixels + l.colourStride * size_t(l.height - 1 - y);
        for (int x = 0; x < l.width; ++x) {
            const uint8_t* bgr = StoredColour(dib, l, row, x);
            uint8_t* px = &out.rgba[(size_t(y) * size_t(l.width) + size_t(x)) * 4];
            px[0] = bgr[2];
            px[1] = bgr[1];
            px[2] = bgr[0];
            px[3] = l.bits == 32 ? bgr[3] : 0;
            ownAlpha = ownAlpha || px[3] != 0;
        }
    }
    if (ownAlpha) return true;
    for (int y = 0; y < l.height; ++y)
        for (int x = 0; x < l.width; ++x)
            out.rgba[(size_t(y) * size_t(l.width) + size_t(x)) * 4 + 3] = Masked(dib, l, x, y) ? 0 : 255;
    return true;
}

void Scale(const Bitmap& in, int size, CursorPicture& out) {
    out.width = size;
    out.height = size;
    out.rgba.assign(size_t(size) * size_t(size) * 4, 0);
    for (int y = 0; y < size; ++y) {
        // Rounded down to a source row: from 32 to 48 rows, row 47 reads row 31, so the index
        // stays inside. Width and height scale apart, which stretches a picture that isn't square.
        int sy = y * in.height / size;
        for (int x = 0; x < size; ++x) {
            int sx = x * in.width / size;
            const uint8_t* from = &in.rgba[(size_t(sy) * size_t(in.width) + size_t(sx)) * 4];
            uint8_t* to = &out.rgba[(size_t(y) * size_t(size) + size_t(x)) * 4];
            for (int c = 0; c < 4; ++c) to[c] = from[c];
        }
    }
}

}  // namespace

bool ReadCursorFile(const uint8_t* bytes, size_t count, int size, CursorPicture& out) {
    if (!bytes || size <= 0 || size > MaxCursorSide) return false;
    Entry entry;
    if (!PickEntry(bytes, count, size, entry)) return false;
    Bitmap bitmap;
    if (!DecodeDib(bytes + entry.offset, entry.size, bitmap)) return false;
    Scale(bitmap, size, out);
    // Scaled by the bitmap's own size, not the directory's, which may differ: 10 of 32 becomes 15
    // of 48.
    int hotX = entry.hotX * size / bitmap.width;
    int hotY = entry.hotY * size / bitmap.height;
    out.hotX = hotX < size ? hotX : size - 1;
    out.hotY = hotY < size ? hotY : size - 1;
    return true;
}
