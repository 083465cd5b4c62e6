#include <gtest/gtest.h>
#include <png.h>

#include "engine/core/FileSystem.h"
#include "engine/graphics/ImageDecoder.h"
#include "tests/engine/graphics/ImageFixtures.h"
#include "tests/support/TempDir.h"

namespace {

class ParticleImageTest : public ::testing::Test {
protected:
    void TearDown() override { FileSystemInstance.Init(save.Path(), save.Path()); }
    void Scan() { FileSystemInstance.Init(data.Path(), save.Path()); }
    TempDir data;
    TempDir save;
};

}  // namespace

TEST_F(ParticleImageTest, WebPTwinIsDecodedAndThePlainFileNeverRead) {
    std::vector<uint8_t> image = PatternRGBA(5, 3);
    data.Write("spark.webp", EncodeWebPLossless(5, 3, image));
    data.Write("spark.png", "this would not decode");
    Scan();
    int w = 0, h = 0;
    auto pixels = LoadParticleImage("spark.png", w, h);
    ASSERT_TRUE(pixels);
    EXPECT_EQ(w, 5);
    EXPECT_EQ(h, 3);
    for (size_t i = 0; i < image.size(); ++i) ASSERT_EQ(pixels[i], image[i]) << i;
}

TEST_F(ParticleImageTest, PlainFileAtImageSizeAndMissingGivesNull) {
    std::vector<uint8_t> rgb = PatternRGB(5, 3);
    data.Write("smoke.png", EncodePNG({5, 3, PNG_COLOR_TYPE_RGB, 8, false, rgb, {}, {}}));
    data.Write("bad.png", "\x89PNG\r\n\x1a\n truncated");
    Scan();
    int w = 0, h = 0;
    auto pixels = LoadParticleImage("smoke.png", w, h);
    ASSERT_TRUE(pixels);
    EXPECT_EQ(w, 5);
    for (int i = 0; i < 15; ++i) {
        EXPECT_EQ(pixels[i * 4], rgb[i * 3]);
        EXPECT_EQ(pixels[i * 4 + 2], rgb[i * 3 + 2]);
        EXPECT_EQ(pixels[i * 4 + 3], 255);
    }
    EXPECT_FALSE(LoadParticleImage("bad.png", w, h));
    EXPECT_EQ(w, 0);
    EXPECT_FALSE(LoadParticleImage("none.png", w, h));
}
