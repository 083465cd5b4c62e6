/*
 * Checks how particle images become RGBA pixels, both by file name through the global file system
 * and straight from bytes in memory. The files are encoded by the tests, so the expected pixels
 * are known in advance, and PNG and lossless WebP allow them to be compared byte by byte. Success
 * gives a buffer of 4 bytes a pixel with its size in w and h; the refused inputs give null, and
 * where the size is checked it is zero.
 */
#include <gtest/gtest.h>
#include <png.h>

#include "engine/core/FileSystem.h"
#include "engine/graphics/ImageDecoder.h"
#include "tests/engine/graphics/ImageFixtures.h"
#include "tests/support/TempDir.h"

namespace {

// Holds one folder for the files under test and one that stays empty. Files are written first and
// Scan() is called afterwards, since Init is what points the file system at the data folder.
class ParticleImageTest : public ::testing::Test {
protected:
    // The file system is global, so it is moved to the empty folder and the names used here do not
    // reach later tests.
    void TearDown() override { FileSystemInstance.Init(save.Path(), save.Path()); }
    void Scan() { FileSystemInstance.Init(data.Path(), save.Path()); }
    TempDir data;
    TempDir save;
};

}  // namespace

TEST_F(ParticleImageTest, WebPTwinIsDecodedAndThePlainFileNeverRead) {
    std::vector<uint8_t> image = PatternRGBA(5, 3);
    data.Write("spark.webp", EncodeWebPLossless(5, 3, image));
    // Not a PNG at all, so a load that picked this file would fail; success shows that the WebP
    // twin was taken.
    data.Write("spark.png", "this would not decode");
    Scan();
    int w = 0, h = 0;
    auto pixels = LoadParticleImage("spark.png", w, h);
    ASSERT_TRUE(pixels);
    EXPECT_EQ(w, 5);
    EXPECT_EQ(h, 3);
    // The encoder may alter colours under alpha 0, but the lowest alpha of a 5 x 3 pattern is 255
    // - 4 - 2 = 249, so an exact comparison holds.
    for (size_t i = 0; i < image.size(); ++i) ASSERT_EQ(pixels[i], image[i]) << i;
}

TEST_F(ParticleImageTest, PlainFileAtImageSizeAndMissingGivesNull) {
    std::vector<uint8_t> rgb = PatternRGB(5, 3);
    data.Write("smoke.png", EncodePNG({5, 3, PNG_COLOR_TYPE_RGB, 8, false, rgb, {}, {}}));
    // Starts with a valid PNG signature, so it has to fail in decoding and not in the check of the
    // first bytes.
    data.Write("bad.png", "\x89PNG\r\n\x1a\n truncated");
    Scan();
    int w = 0, h = 0;
    auto pixels = LoadParticleImage("smoke.png", w, h);
    ASSERT_TRUE(pixels);
    EXPECT_EQ(w, 5);
    // The source advances 3 bytes a pixel and the result 4, with the added alpha filled in as 255.
    for (int i = 0; i < 15; ++i) {
        EXPECT_EQ(pixels[i * 4], rgb[i * 3]);
        EXPECT_EQ(pixels[i * 4 + 2], rgb[i * 3 + 2]);
        EXPECT_EQ(pixels[i * 4 + 3], 255);
    }
    EXPECT_FALSE(LoadParticleImage("bad.png", w, h));
    // w still held 5 from the load before, so a zero shows that a failure resets it.
    EXPECT_EQ(w, 0);
    EXPECT_FALSE(LoadParticleImage("none.png", w, h));
}

// Only PNG and JPEG reach the image library; anything else (the grey maps, bitmaps and the
// rest it could read) is refused by its first bytes, hostile or not.
TEST(DecodeParticleImageTest, OnlyPngAndJpegAreDecoded) {
    // Takes ints so that values above 127 can be listed without a narrowing error, and builds the
    // string by push_back so that zero bytes are kept.
    auto bytes = [](std::initializer_list<int> list) {
        std::string out;
        for (int b : list) out.push_back(static_cast<char>(b));
        return out;
    };
    std::vector<uint8_t> rgb = PatternRGB(2, 2);
    struct Case {
        const char* what;
        std::string bytes;
        bool decodes;
    } cases[] = {
        {"png", EncodePNG({2, 2, PNG_COLOR_TYPE_RGB, 8, false, rgb, {}, {}}), true},
        {"jpeg", EncodeJPEG(2, 2, 3, rgb), true},
        {"grey map with a maxval above 255",
         bytes({0x50, 0x35, 0x39, 0x0a, 0x33, 0x20, 0x38, 0x33, 0x39, 0x35, 0x50, 0x0a, 0x20}), false},
        {"pixel map with a maxval above 255",
         bytes({0x50, 0x36, 0x30, 0x38, 0x09, 0x36, 0x31, 0x09, 0x36, 0x30, 0x38, 0x09, 0x36, 0x31, 0x09,
                0xbf, 0x00, 0x09, 0xbf}),
         false},
        {"plain pixel map", "P6\n2 2\n255\n" + std::string(rgb.begin(), rgb.end()), false},
        {"bitmap", bytes({'B', 'M', 70, 0, 0,  0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0,  2,  0,  0, 0, 2, 0,
                          0,   0,   1,  0, 24, 0, 0, 0, 0, 0, 16, 0, 0, 0, 0,  0, 0, 0,  0,  0,  0, 0, 0, 0,
                          0,   0,   0,  0, 0,  0, 1, 2, 3, 4, 5,  6, 0, 0, 7,  8, 9, 10, 11, 12, 0, 0}),
         false},
        {"targa", bytes({0, 0,  2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2,  0,  2,
                         0, 24, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}),
         false},
        {"empty", std::string(), false},
    };
    for (const Case& c : cases) {
        // Starts at -1, a value neither outcome leaves behind, so the zeros expected on refusal
        // must have been written by the decoder.
        int w = -1, h = -1;
        auto pixels =
            DecodeParticleImage(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size(), w, h);
        EXPECT_EQ(pixels != nullptr, c.decodes) << c.what;
        EXPECT_EQ(w, c.decodes ? 2 : 0) << c.what;
        EXPECT_EQ(h, c.decodes ? 2 : 0) << c.what;
    }
}

// Crafted PNG and JPEG files that made the image library's own readers write past a Huffman
// table and copy from a null buffer; the texture decoders' libraries refuse both. Grey and
// grey-with-alpha PNG come out as RGBA as before.
TEST(DecodeParticleImageTest, CraftedPngAndJpegGiveNullAndGreyPngIsExpanded) {
    // The length is given because the bytes contain zeros, at the first of which a plain C string
    // would end.
    const std::string hugeHuffmanTable("\xff\xd8\xff\xc4\x00\x19\x00\xd9\x30", 9);
    const std::string emptyDataChunk(
        "\x89PNG\r\n\x1a\n\x00\x00\x00\x0dIHDR\x00\x00\x00\x04\x00\x00\x00\x04\x08\x00\x00\x00\x00\x8c\x9a"
        "\xc1\x18\x00\x00\x00\x00IDAT",
        41);
    for (const std::string& bytes : {hugeHuffmanTable, emptyDataChunk}) {
        int w = -1, h = -1;
        EXPECT_FALSE(DecodeParticleImage(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), w, h));
        EXPECT_EQ(w, 0);
        EXPECT_EQ(h, 0);
    }
    const std::vector<uint8_t> grey = {0, 80, 160, 255};
    const std::vector<uint8_t> greyAlpha = {0, 10, 80, 20, 160, 30, 255, 40};
    // Holds references, so the two vectors are named variables that outlive the table.
    struct Case {
        int colorType;
        const std::vector<uint8_t>& pixels;
    } cases[] = {{PNG_COLOR_TYPE_GRAY, grey}, {PNG_COLOR_TYPE_GRAY_ALPHA, greyAlpha}};
    for (const Case& c : cases) {
        const std::string png = EncodePNG({2, 2, c.colorType, 8, false, c.pixels, {}, {}});
        int w = 0, h = 0;
        auto pixels = DecodeParticleImage(reinterpret_cast<const uint8_t*>(png.data()), png.size(), w, h);
        ASSERT_TRUE(pixels) << c.colorType;
        ASSERT_EQ(w, 2);
        ASSERT_EQ(h, 2);
        const bool alpha = c.colorType == PNG_COLOR_TYPE_GRAY_ALPHA;
        for (int i = 0; i < 4; ++i) {
            // Grey with alpha takes 2 bytes a pixel: pixel 2 reads its value 160 at index 4 and
            // its alpha 30 at index 5. Plain grey reads index 2 and expects alpha 255.
            const uint8_t value = c.pixels[alpha ? i * 2 : i];
            EXPECT_EQ(pixels[i * 4], value) << i;
            EXPECT_EQ(pixels[i * 4 + 1], value) << i;
            EXPECT_EQ(pixels[i * 4 + 2], value) << i;
            EXPECT_EQ(pixels[i * 4 + 3], alpha ? c.pixels[i * 2 + 1] : 255) << i;
        }
    }
}
