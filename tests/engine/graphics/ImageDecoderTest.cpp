/*
 * Encodes small images in memory as PNG, JPEG, WebP and PVR, decodes them again and compares size,
 * pixel format and bytes. The decoders ask ActiveRenderer whether textures may have sides that are
 * not powers of two (npot). If not, they place the image top-left in a larger zeroed buffer, while
 * the reported width and height stay those of the image. Refused input gives a null result.
 * Besides good files the tests feed cut, altered, oversized and mismatched ones.
 */
#include "engine/graphics/ImageDecoder.h"

#include <gtest/gtest.h>
#include <png.h>

#include "engine/graphics/NullRenderer.h"
#include "tests/engine/graphics/ImageFixtures.h"

namespace {

// Views the string's characters as bytes without copying, so the string must outlive the pointer.
const uint8_t* Bytes(const std::string& s) {
    return reinterpret_cast<const uint8_t*>(s.data());
}

// Installs a renderer because the decoders read its npot setting to choose the buffer size. Tests
// that leave npot alone expect padded output.
class DecoderTest : public ::testing::Test {
protected:
    void SetUp() override { ActiveRenderer = &renderer; }
    void TearDown() override { ActiveRenderer = nullptr; }
    NullRenderer renderer;
};

// Checks the image sits top-left at the given row stride and everything else is zero.
void ExpectLaidOut(const uint8_t* out, const std::vector<uint8_t>& image, int width, int height,
                   int textureWidth, int textureHeight, int channels) {
    for (int y = 0; y < textureHeight; ++y) {
        for (int x = 0; x < textureWidth; ++x) {
            for (int c = 0; c < channels; ++c) {
                // The two buffers have different row lengths. For 100 by 60 in 128 by 64 with 4
                // channels, row 1 starts at byte 512 of the output but at byte 400 of the image.
                uint8_t got = out[(static_cast<size_t>(y) * textureWidth + x) * channels + c];
                uint8_t want =
                    x < width && y < height ? image[(static_cast<size_t>(y) * width + x) * channels + c] : 0;
                // ASSERT_EQ stops at the first wrong byte, so a shifted row does not print
                // thousands of failures. It leaves only this helper, and the calling test goes on.
                ASSERT_EQ(got, want) << "x " << x << " y " << y << " c " << c;
            }
        }
    }
}

}  // namespace

TEST_F(DecoderTest, WebPPaddedWithoutNPOTAndTightWithIt) {
    std::vector<uint8_t> image = PatternRGBA(100, 60);
    // Lossless encoding lets the decoded bytes be compared exactly.
    std::string file = EncodeWebPLossless(100, 60, image);
    for (bool npot : {false, true}) {
        renderer.npot = npot;
        int w = 0, h = 0;
        auto out = DecodeWebP(Bytes(file), file.size(), w, h);
        ASSERT_TRUE(out);
        EXPECT_EQ(w, 100);
        EXPECT_EQ(h, 60);
        ExpectLaidOut(out.get(), image, 100, 60, npot ? 100 : 128, npot ? 60 : 64, 4);
    }
}

TEST_F(DecoderTest, WebPAtImageSizeForParticles) {
    std::vector<uint8_t> image = PatternRGBA(5, 3);
    std::string file = EncodeWebPLossless(5, 3, image);
    int w = 0, h = 0;
    // npot is off here and the output is still 5 by 3 without padding: this variant ignores the
    // setting.
    auto out = DecodeWebPImageSize(Bytes(file), file.size(), w, h);
    ASSERT_TRUE(out);
    ExpectLaidOut(out.get(), image, 5, 3, 5, 3, 4);
}

TEST_F(DecoderTest, PngColourTypesComeOutAsRgbOrRgba) {
    struct Case {
        const char* what;
        PngSpec spec;
        PixelFormat format;
        std::vector<uint8_t> expected;  // decoded pixels of the 2 x 1 image
    } cases[] = {
        {"rgb",
         {2, 1, PNG_COLOR_TYPE_RGB, 8, false, {1, 2, 3, 4, 5, 6}, {}, {}},
         PixelFormat::RGB,
         {1, 2, 3, 4, 5, 6}},
        {"rgba",
         {2, 1, PNG_COLOR_TYPE_RGBA, 8, false, {1, 2, 3, 4, 5, 6, 7, 8}, {}, {}},
         PixelFormat::RGBA,
         {1, 2, 3, 4, 5, 6, 7, 8}},
        {"palette",
         {2, 1, PNG_COLOR_TYPE_PALETTE, 8, false, {1, 0}, {10, 20, 30, 40, 50, 60}, {}},
         PixelFormat::RGB,
         {40, 50, 60, 10, 20, 30}},
        {"palette with transparency",
         {2, 1, PNG_COLOR_TYPE_PALETTE, 8, false, {1, 0}, {10, 20, 30, 40, 50, 60}, {0, 128}},
         PixelFormat::RGBA,
         {40, 50, 60, 128, 10, 20, 30, 0}},
        {"16-bit rgba",
         {2,
          1,
          PNG_COLOR_TYPE_RGBA,
          16,
          false,
          {0x12, 0x34, 0xAB, 0xCD, 0x00, 0xFF, 0xFF, 0x00, 1, 0, 2, 0, 3, 0, 4, 0},
          {},
          {}},
         PixelFormat::RGBA,
         {0x12, 0xAB, 0x00, 0xFF, 1, 2, 3, 4}},
        {"grey",
         {2, 1, PNG_COLOR_TYPE_GRAY, 8, false, {7, 200}, {}, {}},
         PixelFormat::RGB,
         {7, 7, 7, 200, 200, 200}},
        {"grey 1-bit",
         {2, 1, PNG_COLOR_TYPE_GRAY, 1, false, {0x80}, {}, {}},
         PixelFormat::RGB,
         {255, 255, 255, 0, 0, 0}},
        {"grey alpha",
         {2, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, {7, 9, 200, 255}, {}, {}},
         PixelFormat::RGBA,
         {7, 7, 7, 9, 200, 200, 200, 255}},
    };
    // Without padding the expected bytes can be compared from the start of the buffer.
    renderer.npot = true;
    for (const Case& c : cases) {
        std::string file = EncodePNG(c.spec);
        ASSERT_FALSE(file.empty()) << c.what;
        int w = 0, h = 0;
        // No case expects Alpha, so a decoder that forgets to set the format fails.
        PixelFormat format = PixelFormat::Alpha;
        auto out = DecodePNG(Bytes(file), file.size(), w, h, format);
        ASSERT_TRUE(out) << c.what;
        EXPECT_EQ(w, 2) << c.what;
        EXPECT_EQ(h, 1) << c.what;
        EXPECT_EQ(format, c.format) << c.what;
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ(out[i], c.expected[i]) << c.what << " byte " << i;
    }
}

TEST_F(DecoderTest, PngRgbPaddedAtThreeBytesPerPixel) {
    std::vector<uint8_t> image = PatternRGB(5, 3);
    PngSpec spec{5, 3, PNG_COLOR_TYPE_RGB, 8, false, image, {}, {}};
    std::string file = EncodePNG(spec);
    int w = 0, h = 0;
    PixelFormat format;
    auto out = DecodePNG(Bytes(file), file.size(), w, h, format);
    ASSERT_TRUE(out);
    EXPECT_EQ(format, PixelFormat::RGB);
    // Rows are 8 * 3 = 24 bytes long, with no rounding up to four bytes per pixel. The 3 rows grow
    // to 8 although 4 is already a power of two, so small sides are padded further than the next
    // power.
    ExpectLaidOut(out.get(), image, 5, 3, 8, 8, 3);
}

TEST_F(DecoderTest, PngInterlacedDecodesLikePlain) {
    // An interlaced PNG stores its pixels in seven passes over the image. At 9 by 7 each pass
    // holds some pixels, so a decoder that kept only the first or the last one would show gaps.
    std::vector<uint8_t> image = PatternRGBA(9, 7);
    PngSpec spec{9, 7, PNG_COLOR_TYPE_RGBA, 8, true, image, {}, {}};
    std::string file = EncodePNG(spec);
    renderer.npot = true;
    int w = 0, h = 0;
    PixelFormat format;
    auto out = DecodePNG(Bytes(file), file.size(), w, h, format);
    ASSERT_TRUE(out);
    ExpectLaidOut(out.get(), image, 9, 7, 9, 7, 4);
}

TEST_F(DecoderTest, JpegRgbAndGreyBecomeRgbaCmykIsRefused) {
    renderer.npot = true;
    std::vector<uint8_t> grey(16 * 8, 90);
    std::string greyFile = EncodeJPEG(16, 8, 1, grey);
    int w = 0, h = 0;
    auto out = DecodeJPEG(Bytes(greyFile), greyFile.size(), w, h);
    ASSERT_TRUE(out);
    EXPECT_EQ(w, 16);
    EXPECT_EQ(h, 8);
    for (int i = 0; i < 16 * 8; ++i) {
        // JPEG is lossy, so the grey level may be off by a little. The three colour channels are
        // copies of one sample and must agree exactly, and alpha, which JPEG lacks, is filled in
        // as 255.
        EXPECT_NEAR(out[i * 4], 90, 2);
        EXPECT_EQ(out[i * 4], out[i * 4 + 1]);
        EXPECT_EQ(out[i * 4], out[i * 4 + 2]);
        EXPECT_EQ(out[i * 4 + 3], 255);
    }
    std::vector<uint8_t> rgb;
    for (int i = 0; i < 16 * 8; ++i) rgb.insert(rgb.end(), {200, 30, 40});
    std::string rgbFile = EncodeJPEG(16, 8, 3, rgb);
    out = DecodeJPEG(Bytes(rgbFile), rgbFile.size(), w, h);
    ASSERT_TRUE(out);
    EXPECT_NEAR(out[0], 200, 4);
    EXPECT_NEAR(out[1], 30, 4);
    EXPECT_NEAR(out[2], 40, 4);
    std::vector<uint8_t> cmyk(16 * 8 * 4, 100);
    std::string cmykFile = EncodeJPEG(16, 8, 4, cmyk);
    // Four colour components are refused. w still holds 16 from the decode before, so 0 shows that
    // a refusal clears the size.
    EXPECT_FALSE(DecodeJPEG(Bytes(cmykFile), cmykFile.size(), w, h));
    EXPECT_EQ(w, 0);
}

TEST_F(DecoderTest, JpegPaddedWithoutNPOT) {
    std::vector<uint8_t> grey(10 * 5, 255);
    std::string file = EncodeJPEG(10, 5, 1, grey);
    int w = 0, h = 0;
    auto out = DecodeJPEG(Bytes(file), file.size(), w, h);
    ASSERT_TRUE(out);
    EXPECT_EQ(w, 10);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 16; ++x) {
            bool inside = x < 10 && y < 5;
            // Alpha tells image from padding: 255 for each decoded pixel and 0 outside. The 10 by
            // 5 image sits in a 16 by 8 buffer.
            EXPECT_EQ(out[(y * 16 + x) * 4 + 3], inside ? 255 : 0) << x << "," << y;
        }
    }
}

TEST_F(DecoderTest, TruncatedJpegKeepsItsHeaderSize) {
    std::vector<uint8_t> rgb = PatternRGB(64, 64);
    std::string file = EncodeJPEG(64, 64, 3, rgb);
    // The first half still contains the headers with the size, but not all of the pixel data.
    // Unlike a cut PNG, such a file gives an image and not null.
    std::string cut = file.substr(0, file.size() / 2);
    int w = 0, h = 0;
    auto out = DecodeJPEG(Bytes(cut), cut.size(), w, h);
    ASSERT_TRUE(out);
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 64);
    // The last alpha byte, index 16383, belongs to a row whose data was cut off. It must still be
    // opaque, so the rows that could not be read are filled in too.
    EXPECT_EQ(out[4 * 64 * 64 - 1], 255);
}

// Every cut and a few corruptions of every format: a correct image or null, never a crash.
TEST_F(DecoderTest, TruncatedAndCorruptFilesNeverCrash) {
    std::vector<uint8_t> rgba = PatternRGBA(20, 12);
    std::string png = EncodePNG({20, 12, PNG_COLOR_TYPE_RGBA, 8, false, rgba, {}, {}});
    std::string jpeg = EncodeJPEG(20, 12, 3, PatternRGB(20, 12));
    std::string webp = EncodeWebPLossless(20, 12, rgba);
    std::vector<uint8_t> words(8 * 8 * 2, 0x5A);
    // The PVR data has two bytes per pixel, so 8 by 8 needs 128 bytes.
    std::string pvr = MakePVR(8, 8, static_cast<uint32_t>(words.size()), words);
    const std::string* files[] = {&png, &jpeg, &webp, &pvr};
    for (int kind = 0; kind < 4; ++kind) {
        const std::string& whole = *files[kind];
        // The step keeps the run short: at most 97 cuts for each format, starting with the empty
        // file.
        for (size_t cut = 0; cut <= whole.size(); cut += 1 + whole.size() / 97) {
            std::string part = whole.substr(0, cut);
            for (int corrupt = 0; corrupt < 2; ++corrupt) {
                // The second round changes one byte in the middle of the same cut. Parts of 10
                // bytes or fewer stay as they are, which also keeps the index inside the string.
                if (corrupt && part.size() > 10) part[part.size() / 2] ^= 0x55;
                // -1 is neither the image size nor the 0 of a refusal, so a decoder that returns
                // without setting the size fails either way.
                int w = -1, h = -1;
                PixelFormat format;
                std::unique_ptr<uint8_t[]> out;
                if (kind == 0) out = DecodePNG(Bytes(part), part.size(), w, h, format);
                if (kind == 1) out = DecodeJPEG(Bytes(part), part.size(), w, h);
                if (kind == 2) out = DecodeWebP(Bytes(part), part.size(), w, h);
                if (kind == 3) out = DecodePVR(Bytes(part), part.size(), w, h);
                if (out) {
                    EXPECT_EQ(w, kind == 3 ? 8 : 20);
                    EXPECT_EQ(h, kind == 3 ? 8 : 12);
                } else {
                    EXPECT_EQ(w, 0);
                    EXPECT_EQ(h, 0);
                }
            }
        }
    }
    // A PNG cut anywhere before its last data is refused.
    int w, h;
    PixelFormat format;
    // A PNG ends with a 12-byte IEND chunk. Taking off 20 bytes also removes the last 8 of the
    // chunk before it, its 4-byte checksum and 4 bytes of content.
    EXPECT_FALSE(DecodePNG(Bytes(png), png.size() - 20, w, h, format));
    EXPECT_FALSE(DecodePNG(nullptr, 0, w, h, format));
    EXPECT_FALSE(DecodeJPEG(nullptr, 0, w, h));
    EXPECT_FALSE(DecodeWebP(nullptr, 0, w, h));
}

// The limit applies to either side alone: these images are 9000 wide but only 1 or 8 high, so a
// check on the total number of pixels would let them through.
TEST_F(DecoderTest, OversizedImagesAreRefused) {
    int w, h;
    PixelFormat format;
    std::vector<uint8_t> row(9000 * 3, 10);
    std::string png = EncodePNG({9000, 1, PNG_COLOR_TYPE_RGB, 8, false, row, {}, {}});
    EXPECT_FALSE(DecodePNG(Bytes(png), png.size(), w, h, format));
    std::vector<uint8_t> grey(9000 * 8, 10);
    std::string jpeg = EncodeJPEG(9000, 8, 1, grey);
    EXPECT_FALSE(DecodeJPEG(Bytes(jpeg), jpeg.size(), w, h));
    std::vector<uint8_t> rgba(9000 * 4, 10);
    std::string webp = EncodeWebPLossless(9000, 1, rgba);
    // An empty file would be refused as well, so this makes sure that the encoder produced
    // something and the refusal below is about size.
    ASSERT_FALSE(webp.empty());
    EXPECT_FALSE(DecodeWebP(Bytes(webp), webp.size(), w, h));
    // The data size is right for the pixels, 9000 * 1 * 2 = 18000 bytes, which leaves the width as
    // the reason to refuse.
    std::string pvr = MakePVR(9000, 1, 18000, std::vector<uint8_t>(18000, 1));
    EXPECT_FALSE(DecodePVR(Bytes(pvr), pvr.size(), w, h));
    // The largest side that is allowed still decodes.
    std::vector<uint8_t> edge(8192 * 3, 10);
    std::string edgePng = EncodePNG({8192, 1, PNG_COLOR_TYPE_RGB, 8, false, edge, {}, {}});
    EXPECT_TRUE(DecodePNG(Bytes(edgePng), edgePng.size(), w, h, format));
}

TEST_F(DecoderTest, PvrIsCheckedAgainstItsHeader) {
    struct Case {
        const char* what;
        int width, height;
        uint32_t dataSize;
        size_t dataBytes;
        bool ok;
    } cases[] = {
        {"exact", 4, 4, 32, 32, true},
        {"data size beyond the file", 4, 4, 64, 32, false},
        {"data size too small for the pixels", 4, 4, 16, 32, false},
        {"zero width", 0, 4, 32, 32, false},
        {"huge sides with little data", 8192, 8192, 32, 32, false},
        {"negative as unsigned", -4, 4, 32, 32, false},
    };
    // With padding the 4 pixel wide rows would lie apart in the output and could not be compared
    // with the data in one run.
    renderer.npot = true;
    for (const Case& c : cases) {
        std::vector<uint8_t> data(c.dataBytes);
        for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i);
        std::string file = MakePVR(c.width, c.height, c.dataSize, data);
        int w, h;
        auto out = DecodePVR(Bytes(file), file.size(), w, h);
        EXPECT_EQ(static_cast<bool>(out), c.ok) << c.what;
        if (out) {
            for (size_t i = 0; i < 32; ++i) EXPECT_EQ(out[i], data[i]);
        }
    }
    // One byte short of the 52-byte PVR header, so reading its fields would run past the end of
    // the file.
    std::string header(51, '\0');
    int w, h;
    EXPECT_FALSE(DecodePVR(Bytes(header), header.size(), w, h));
}

TEST_F(DecoderTest, PvrPaddedWithoutNPOT) {
    std::vector<uint8_t> data(5 * 3 * 2);
    // Counting from 1 keeps every data byte non-zero, so it cannot be mistaken for padding.
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i + 1);
    std::string file = MakePVR(5, 3, static_cast<uint32_t>(data.size()), data);
    int w, h;
    auto out = DecodePVR(Bytes(file), file.size(), w, h);
    ASSERT_TRUE(out);
    // Two channels stand for the two bytes of a pixel: rows are 10 bytes in the file and 16 in the
    // output.
    ExpectLaidOut(out.get(), data, 5, 3, 8, 8, 2);
}

// Each texture decoder takes only files that begin with its format's signature: another
// format's file, or a WebP bitstream without its RIFF container, is refused before decoding.
TEST_F(DecoderTest, EachDecoderTakesOnlyItsOwnSignature) {
    std::vector<uint8_t> rgba = PatternRGBA(4, 4);
    const std::string png = EncodePNG({4, 4, PNG_COLOR_TYPE_RGBA, 8, false, rgba, {}, {}});
    const std::string jpeg = EncodeJPEG(4, 4, 3, PatternRGB(4, 4));
    const std::string webp = EncodeWebPLossless(4, 4, rgba);
    // RIFF header (12 bytes) and the "VP8L" chunk header (8 bytes) taken off.
    const std::string bareWebP = webp.substr(20);
    enum Decoder { Png, Jpeg, WebP };
    const struct {
        const char* what;
        // A reference, so the four strings above must stay alive and unchanged while the table is
        // in use.
        const std::string& file;
        Decoder accepting;  // the one decoder that takes it, or none below
        bool anyDecoder;
    } cases[] = {
        {"png", png, Png, true},
        {"jpeg", jpeg, Jpeg, true},
        {"webp", webp, WebP, true},
        {"webp bitstream without its container", bareWebP, WebP, false},
    };
    for (const auto& c : cases) {
        // Each file goes through all three decoders, which tests the refusals as well as the one
        // match. A failure message prints the decoder as its enum number, 0 for Png, 1 for Jpeg
        // and 2 for WebP.
        for (Decoder decoder : {Png, Jpeg, WebP}) {
            int w = 0, h = 0;
            PixelFormat format;
            std::unique_ptr<uint8_t[]> out;
            if (decoder == Png) out = DecodePNG(Bytes(c.file), c.file.size(), w, h, format);
            if (decoder == Jpeg) out = DecodeJPEG(Bytes(c.file), c.file.size(), w, h);
            if (decoder == WebP) out = DecodeWebP(Bytes(c.file), c.file.size(), w, h);
            bool expected = c.anyDecoder && decoder == c.accepting;
            EXPECT_EQ(out != nullptr, expected) << c.what << " through decoder " << decoder;
        }
    }
}
