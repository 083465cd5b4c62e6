/*
 * Checks that ReadCursorFile turns a cursor file in memory into RGBA pixels and a hot spot at an
 * asked size. The input is built byte by byte: Dib32 lays out a picture and CursorFile puts the
 * directory in front. Because that layout is fixed, the refusal test can break a good file by
 * changing bytes at known offsets.
 */
#include "engine/platform/CursorFile.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

void Put16(Bytes& out, unsigned v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

void Put32(Bytes& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// A square 32-bit DIB whose pixel (x, y) is colour(x, y) as B, G, R, A; the mask marks alpha 0.
template <typename Colour>
Bytes Dib32(int side, Colour colour) {
    Bytes dib;
    Put32(dib, 40);
    Put32(dib, uint32_t(side));
    // The stored height counts colour rows and mask rows together, so a 4-pixel picture says 8.
    Put32(dib, uint32_t(side * 2));
    Put16(dib, 1);
    Put16(dib, 32);
    for (int i = 0; i < 6; ++i) Put32(dib, 0);
    // Rows are stored bottom up, so the last row of the picture goes first.
    for (int y = side - 1; y >= 0; --y)
        for (int x = 0; x < side; ++x) {
            uint32_t c = colour(x, y);
            for (int i = 0; i < 4; ++i) dib.push_back(uint8_t(c >> (8 * i)));
        }
    // One bit per pixel, with each row padded to a multiple of 4 bytes: 4 pixels take 4 bytes, 33
    // would take 8.
    int stride = ((side + 31) / 32) * 4;
    for (int y = side - 1; y >= 0; --y) {
        Bytes row(size_t(stride), 0);
        // The leftmost pixel is the top bit. Row 0 of Pattern is transparent at x = 2 and 3, which
        // gives 0x30.
        for (int x = 0; x < side; ++x)
            if ((colour(x, y) >> 24) == 0) row[size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
        dib.insert(dib.end(), row.begin(), row.end());
    }
    return dib;
}

struct Image {
    int side;
    int hotX;
    int hotY;
    Bytes dib;
};

Bytes CursorFile(const std::vector<Image>& images) {
    Bytes out;
    Put16(out, 0);
    Put16(out, 2);
    Put16(out, unsigned(images.size()));
    // Picture data follows the 6-byte header and 16 bytes per entry: offset 22 for one image, 38
    // for two.
    uint32_t offset = uint32_t(6 + 16 * images.size());
    for (const Image& image : images) {
        out.push_back(uint8_t(image.side));
        out.push_back(uint8_t(image.side));
        out.push_back(0);
        out.push_back(0);
        Put16(out, unsigned(image.hotX));
        Put16(out, unsigned(image.hotY));
        Put32(out, uint32_t(image.dib.size()));
        Put32(out, offset);
        offset += uint32_t(image.dib.size());
    }
    for (const Image& image : images) out.insert(out.end(), image.dib.begin(), image.dib.end());
    return out;
}

// Left half opaque red, right half transparent; the bottom row opaque blue.
uint32_t Pattern(int x, int y) {
    if (y == 3) return 0xFF0000FF;
    return x < 2 ? 0xFFFF0000 : 0x00000000;
}

const uint8_t* Pixel(const CursorPicture& p, int x, int y) {
    return &p.rgba[size_t(y * p.width + x) * 4];
}

TEST(CursorFileTest, ReadsAThirtyTwoBitEntry) {
    Bytes file = CursorFile({{4, 1, 2, Dib32(4, Pattern)}});
    CursorPicture picture;
    ASSERT_TRUE(ReadCursorFile(file.data(), file.size(), 4, picture));
    EXPECT_EQ(picture.width, 4);
    EXPECT_EQ(picture.height, 4);
    EXPECT_EQ(picture.hotX, 1);
    EXPECT_EQ(picture.hotY, 2);
    EXPECT_EQ(Bytes(Pixel(picture, 0, 0), Pixel(picture, 0, 0) + 4), (Bytes{255, 0, 0, 255}));
    EXPECT_EQ(Pixel(picture, 3, 0)[3], 0);
    EXPECT_EQ(Bytes(Pixel(picture, 3, 3), Pixel(picture, 3, 3) + 4), (Bytes{0, 0, 255, 255}));
}

TEST(CursorFileTest, ScalesToTheAskedSizeWithTheHotSpot) {
    Bytes file = CursorFile({{4, 1, 2, Dib32(4, Pattern)}});
    CursorPicture picture;
    ASSERT_TRUE(ReadCursorFile(file.data(), file.size(), 8, picture));
    EXPECT_EQ(picture.width, 8);
    EXPECT_EQ(picture.hotX, 2);
    EXPECT_EQ(picture.hotY, 4);
    // Doubling maps output x = 3 to source column 1, the last red one, and x = 4 to column 2, the
    // first transparent one.
    EXPECT_EQ(Pixel(picture, 3, 0)[0], 255);
    EXPECT_EQ(Pixel(picture, 4, 0)[3], 0);
    EXPECT_EQ(Pixel(picture, 7, 7)[2], 255);
}

TEST(CursorFileTest, PicksTheEntryNearestTheAskedSize) {
    Bytes file = CursorFile({{16, 0, 0, Dib32(16, [](int, int) { return 0xFF00FF00u; })},
                             {32, 0, 0, Dib32(32, [](int, int) { return 0xFFFF0000u; })}});
    CursorPicture picture;
    // 48 is 16 away from 32 but 32 away from 16. Below, 20 is 4 away from 16 and 12 from 32, so
    // the smaller entry wins although it must be enlarged.
    ASSERT_TRUE(ReadCursorFile(file.data(), file.size(), 48, picture));
    EXPECT_EQ(Pixel(picture, 0, 0)[0], 255);  // red: the 32-pixel entry
    ASSERT_TRUE(ReadCursorFile(file.data(), file.size(), 20, picture));
    EXPECT_EQ(Pixel(picture, 0, 0)[1], 255);  // green: the 16-pixel entry
}

TEST(CursorFileTest, ReadsAOneBitEntryWithItsMask) {
    Bytes dib;
    Put32(dib, 40);
    Put32(dib, 8);
    Put32(dib, 16);
    Put16(dib, 1);
    Put16(dib, 1);
    for (int i = 0; i < 6; ++i) Put32(dib, 0);
    Put32(dib, 0x00000000);  // palette: black, white
    Put32(dib, 0x00FFFFFF);
    // Put32 writes the low byte first, so 0xF0 covers the row's eight pixels and the other three
    // bytes are padding. A set bit picks palette entry 1, so x = 0 reads as white and x = 4 as
    // black.
    for (int y = 0; y < 8; ++y) Put32(dib, 0xF0);  // left half black, right half white
    for (int y = 0; y < 8; ++y) Put32(dib, 0x03);  // the last two columns transparent
    Bytes file = CursorFile({{8, 0, 0, dib}});
    CursorPicture picture;
    ASSERT_TRUE(ReadCursorFile(file.data(), file.size(), 8, picture));
    // The palette's fourth bytes are 0, yet alpha must be 255 here: the mask decides what is
    // transparent.
    EXPECT_EQ(Bytes(Pixel(picture, 0, 0), Pixel(picture, 0, 0) + 4), (Bytes{255, 255, 255, 255}));
    EXPECT_EQ(Bytes(Pixel(picture, 4, 0), Pixel(picture, 4, 0) + 4), (Bytes{0, 0, 0, 255}));
    EXPECT_EQ(Pixel(picture, 7, 5)[3], 0);
}

TEST(CursorFileTest, MalformedFilesAreRefused) {
    Bytes good = CursorFile({{4, 1, 2, Dib32(4, Pattern)}});
    Bytes icon = good;
    icon[2] = 1;
    // The entry still claims 120 bytes from offset 22, ending at 142, but only 132 bytes are left.
    Bytes truncated(good.begin(), good.end() - 10);
    Bytes badOffset = good;
    // Low byte of the entry's data offset: 22 becomes 255, past the end of the 142-byte file.
    badOffset[18] = 0xFF;
    Bytes noEntries = good;
    noEntries[4] = 0;
    Bytes huge = good;
    huge[22 + 5] = 0x10;  // width 4096
    Bytes compressed = good;
    compressed[22 + 16] = 1;
    for (const Bytes& file : {icon, truncated, badOffset, noEntries, huge, compressed, Bytes{}}) {
        CursorPicture picture;
        EXPECT_FALSE(ReadCursorFile(file.data(), file.size(), 32, picture));
    }
    CursorPicture picture;
    EXPECT_FALSE(ReadCursorFile(good.data(), good.size(), 0, picture));
}

}  // namespace
