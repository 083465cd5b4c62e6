/*
 * Checks how image files become registered names, loaded textures and members of atlases, using a
 * renderer that only records its calls and keeps the uploaded pixels. A test writes its files into
 * a temporary folder, scans it so that the names are known, and then loads images by binding or by
 * an explicit load. Registration alone uploads nothing; the first use of a texture does. An atlas
 * member has no texture of its own: it borrows the atlas image and gets a uv offset and scale once
 * the size of that image is known. The order of writing, scanning and loading atlases matters in
 * every test.
 */
#include "engine/graphics/TextureManager.h"

#include <gtest/gtest.h>
#include <png.h>

#include "engine/core/FileSystem.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/NullRenderer.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/TextureAtlas.h"
#include "tests/engine/graphics/ImageFixtures.h"
#include "tests/support/TempDir.h"

namespace {

// The result has no alpha channel, so a texture made from it is uploaded as RGB. One test uses
// that to tell which file was read.
std::string RgbPng(int width, int height) {
    return EncodePNG({width, height, PNG_COLOR_TYPE_RGB, 8, false, PatternRGB(width, height), {}, {}});
}

// The header record names the atlas and its image; the member records are appended as they are, so
// an empty string gives an atlas without members.
std::string AtlasFile(const std::string& name, const std::string& image, const std::string& sprites) {
    return "<TextureAtlas>\n{\nName = " + name + "\nTexture = " + image + "\n}\n" + sprites;
}

// Position and size are in pixels of the atlas image, from its top left corner.
std::string Sprite(const std::string& texture, int x, int y, int w, int h) {
    return "<Sprite>\n{\nTexture = " + texture + "\nOffsetX = " + std::to_string(x) +
           "\nOffsetY = " + std::to_string(y) + "\nWidth = " + std::to_string(w) +
           "\nHeight = " + std::to_string(h) + "\n}\n";
}

class TextureManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ActiveRenderer = &renderer;
        ResetGraphicsStartValues();
    }
    void TearDown() override {
        // Atlases and textures refer to each other and release their images through the active
        // renderer, so both are destroyed while ActiveRenderer still points at this fixture's
        // renderer.
        DestroyAtlases();
        DestroyTextures();
        ActiveRenderer = nullptr;
        // Moves the global file system off the data folder, which disappears with the fixture, so
        // the next test does not find this test's files.
        FileSystemInstance.Init(save.Path(), save.Path());
    }
    // Registers the files written so far and every image among them.
    void Scan() {
        // Call this after the last file has been written, because the names are collected here and
        // a later file would not be known.
        FileSystemInstance.Init(data.Path(), save.Path());
        PreloadImageNames();
    }
    // Counts the uploads since the fixture was built, which shows whether an image was loaded
    // again or taken from what was there.
    int CreatedCount() const { return renderer.CountCalls("CreateTexture"); }

    NullRenderer renderer;
    TempDir data;
    TempDir save;
};

}  // namespace

TEST_F(TextureManagerTest, WebPTwinIsPreferred) {
    data.Write("a.png", RgbPng(4, 4));
    data.Write("a.webp", EncodeWebPLossless(4, 4, PatternRGBA(4, 4)));
    data.Write("b.png", RgbPng(4, 4));
    Scan();
    ASSERT_NE(FindTexture("a.png"), nullptr);
    // The record found under the .png name carries the name of the .webp file, so that is the file
    // a load will read.
    EXPECT_EQ(FindTexture("a.png")->name, "a.webp");
    EXPECT_EQ(FindTexture("b.png")->name, "b.png");
    EXPECT_EQ(FindTexture(""), nullptr);
    EXPECT_EQ(FindTexture("c.png"), nullptr);
    // Registration reads no image.
    EXPECT_EQ(CreatedCount(), 0);
    SetTexture(FindTexture("a.png"));
    ASSERT_EQ(CreatedCount(), 1);
    // The third integer of the recorded call is the pixel format. The PNG would have been uploaded
    // as RGB, so RGBA proves that the WebP file was decoded.
    EXPECT_EQ(renderer.LastCall("CreateTexture")->ints[2], static_cast<int>(PixelFormat::RGBA));
}

TEST_F(TextureManagerTest, RoundUpPow2Table) {
    // The smallest result is 8 and the largest 8192; anything above that gives 0. With npot set,
    // the size comes back unchanged.
    const int table[][2] = {{1, 8}, {8, 8}, {9, 16}, {1000, 1024}, {8192, 8192}, {8193, 0}};
    for (const auto& row : table) EXPECT_EQ(RoundUpPow2(row[0]), row[1]) << row[0];
    renderer.npot = true;
    EXPECT_EQ(RoundUpPow2(1000), 1000);
}

TEST_F(TextureManagerTest, PaddedTextureUvScale) {
    data.Write("pic.png", RgbPng(100, 60));
    Scan();
    Texture* texture = FindTexture("pic.png");
    ASSERT_NE(texture, nullptr);
    LoadTexture(texture);
    EXPECT_EQ(texture->imageWidth, 100);
    EXPECT_EQ(texture->textureWidth, 128);
    EXPECT_EQ(texture->textureHeight, 64);
    // The scale is the image size over the texture size: 100 / 128 and 60 / 64. A uv of 1 thus
    // ends at the last image texel and not in the padding.
    EXPECT_FLOAT_EQ(texture->uvScale.x, 0.78125f);
    EXPECT_FLOAT_EQ(texture->uvScale.y, 0.9375f);
    const NullTexture& uploaded = renderer.textures.at(texture->rendererId);
    EXPECT_EQ(uploaded.width, 128);
    EXPECT_EQ(uploaded.format, PixelFormat::RGB);
    EXPECT_EQ(uploaded.pixels.size(), 128u * 64 * 3);
}

TEST_F(TextureManagerTest, OnlyTheUsedRowsAreUploaded) {
    // Image rows, rows used, then with and without free texture sizes: the texture's height and
    // the uv scale that maps the image's rows onto it.
    struct Case {
        // Zero used rows stand for the whole image, and 90 is cut back to the 60 rows there are.
        // Without free sizes the used rows are rounded up, 21 to 32 and 33 to 64.
        int imageHeight, usedRows;
        bool npot;
        int textureHeight;
    } cases[] = {
        {60, 0, false, 64}, {60, 0, true, 60},  {60, 21, false, 32}, {60, 21, true, 21},
        {60, 60, true, 60}, {60, 90, true, 60}, {60, 33, false, 64},
    };
    data.Write("page.png", RgbPng(40, 60));
    Scan();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.usedRows << (c.npot ? " npot" : ""));
        renderer.npot = c.npot;
        Texture* texture = FindTexture("page.png");
        ASSERT_NE(texture, nullptr);
        // The cases share one record. Deleting resets its id, so that the load below uploads again
        // with the new row count.
        if (texture->rendererId != -1) renderer.DeleteTexture(texture);
        texture->usedRows = c.usedRows;
        LoadTexture(texture);
        EXPECT_EQ(texture->imageHeight, 60);
        EXPECT_EQ(texture->textureHeight, c.textureHeight);
        // The scale can be above 1, because uv values still refer to the full image. With 32 rows
        // uploaded it is 60 / 32 = 1.875, and image row 10 comes to 10 / 60 * 1.875 = 10 / 32, the
        // same row in the shorter texture.
        EXPECT_FLOAT_EQ(texture->uvScale.y, 60.0f / float(c.textureHeight));
        const NullTexture& uploaded = renderer.textures.at(texture->rendererId);
        EXPECT_EQ(uploaded.height, c.textureHeight);
        // The top rows as the image has them.
        std::vector<uint8_t> rgb = PatternRGB(40, 60);
        // The step is the texture's width, not the image's. Without npot the 40 texels are padded
        // to 64, so a row takes 192 bytes, of which the first 120 are picture.
        size_t row = size_t(uploaded.width) * 3;
        ASSERT_EQ(uploaded.pixels.size(), row * size_t(c.textureHeight));
        // A padded texture has 64 rows but the image only 60, so the extra rows are not compared.
        for (int y = 0; y < std::min(c.textureHeight, 60); ++y)
            ASSERT_EQ(std::vector<uint8_t>(uploaded.pixels.begin() + y * row,
                                           uploaded.pixels.begin() + y * row + 40 * 3),
                      std::vector<uint8_t>(rgb.begin() + y * 40 * 3, rgb.begin() + (y + 1) * 40 * 3))
                << y;
    }
}

TEST_F(TextureManagerTest, TheFirstLoadTakesAPrefetchOfTheSameBytesOnly) {
    data.Write("first.png", RgbPng(16, 8));
    data.Write("other.png", RgbPng(16, 16));
    data.Write("odd.png", RgbPng(10, 6));
    Scan();
    struct Case {
        const char* prefetched;
        const char* loaded;
        bool npot;
        // True only if the prefetched file has the bytes being loaded and the image needs no
        // padding. The 10 x 6 image is taken as it is with npot, but would have to grow to 16 x 8
        // without it.
        bool taken;
    } cases[] = {
        {"first.png", "first.png", false, true},    {"first.png", "other.png", false, false},  // other bytes
        {"missing.png", "first.png", false, false}, {"odd.png", "odd.png", true, true},
        {"odd.png", "odd.png", false, false},  // the texture needs padding
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.prefetched << " " << c.loaded << (c.npot ? " npot" : ""));
        renderer.npot = c.npot;
        Texture* texture = FindTexture(c.loaded);
        ASSERT_NE(texture, nullptr);
        // The counter keeps running over all cases, so only its growth is checked.
        int taken = PrefetchedImagesTaken();
        // Has to come before the load that may use it. A file that is missing here must not
        // disturb the load that follows.
        PrefetchFirstImage(data.File(c.prefetched));
        LoadTexture(texture);
        EXPECT_EQ(PrefetchedImagesTaken() - taken, c.taken ? 1 : 0);
        ASSERT_NE(texture->rendererId, -1);
        // A copy of the pixels, since the texture is deleted next and the second load gets a new
        // one to compare with.
        std::vector<uint8_t> first = renderer.textures.at(texture->rendererId).pixels;
        // Decoded here, the same pixels; and only the first load ever takes a prefetch.
        renderer.DeleteTexture(texture);
        LoadTexture(texture);
        EXPECT_EQ(renderer.textures.at(texture->rendererId).pixels, first);
        renderer.DeleteTexture(texture);
        LoadTexture(texture);
        // The count has not moved over three loads, whether or not the first one took the
        // prefetch.
        EXPECT_EQ(PrefetchedImagesTaken() - taken, c.taken ? 1 : 0);
    }
}

TEST_F(TextureManagerTest, MissingOrBrokenImageStaysUnloaded) {
    data.Write("broken.png", "not a png at all");
    Scan();
    // Makes a record for a name without any file, so the failure comes only when the texture is
    // bound.
    Texture* missing = GetOrCreateTexture("missing.png");
    Texture* broken = FindTexture("broken.png");
    SetTexture(missing);
    SetTexture(broken);
    EXPECT_EQ(missing->rendererId, -1);
    EXPECT_EQ(broken->rendererId, -1);
    EXPECT_EQ(CreatedCount(), 0);
    // A failed load leaves nothing bound and passes no id to the renderer.
    EXPECT_EQ(renderer.boundTextureId, -1);
}

TEST_F(TextureManagerTest, FindTextureVariantOrPlain) {
    data.Write("bg.png", RgbPng(4, 4));
    data.Write("bg_88.png", RgbPng(4, 4));
    Scan();
    EXPECT_EQ(FindTextureVariantOrPlain("bg.png", "_88")->name, "bg_88.png");
    // Without a matching variant, or with an empty suffix, the plain texture is the answer.
    // FindTextureVariant has no such fallback and returns null.
    EXPECT_EQ(FindTextureVariantOrPlain("bg.png", "_78")->name, "bg.png");
    EXPECT_EQ(FindTextureVariantOrPlain("bg.png", "")->name, "bg.png");
    EXPECT_EQ(FindTextureVariant("bg.png", "_78"), nullptr);
}

TEST_F(TextureManagerTest, AtlasMemberUvAndBinding) {
    data.Write("textures.atlases", "TextureAtlases = {ui.atlas}\n");
    data.Write("ui.atlas", AtlasFile("ui", "ui.png", Sprite("button.png", 512, 256, 128, 64)));
    data.Write("ui.png", RgbPng(1024, 1024));
    Scan();
    // The atlases are read after the scan, because the list, the atlas files and their images are
    // all looked up by name.
    LoadAtlases("", "");
    Texture* button = FindTexture("button.png");
    ASSERT_NE(button, nullptr);
    ASSERT_NE(button->atlas, nullptr);
    // Binding a member loads and binds the atlas image in its place. The member's own id stays -1,
    // and only one texture is created.
    SetTexture(button);
    Texture* image = FindTexture("ui.png");
    EXPECT_EQ(CreatedCount(), 1);
    EXPECT_NE(image->rendererId, -1);
    EXPECT_EQ(button->rendererId, -1);
    EXPECT_EQ(renderer.boundTextureId, image->rendererId);
    // Pixels over the image size of 1024: 512 and 256 give the offset, 128 and 64 the scale. The
    // member's image size is its own rectangle, not that of the atlas.
    EXPECT_FLOAT_EQ(button->uvOffset.x, 0.5f);
    EXPECT_FLOAT_EQ(button->uvOffset.y, 0.25f);
    EXPECT_FLOAT_EQ(button->uvScale.x, 0.125f);
    EXPECT_FLOAT_EQ(button->uvScale.y, 0.0625f);
    EXPECT_EQ(button->imageWidth, 128);
    EXPECT_EQ(button->imageHeight, 64);
    // Deleting a member leaves every id alone.
    int imageId = image->rendererId;
    renderer.DeleteTexture(button);
    EXPECT_EQ(image->rendererId, imageId);
    EXPECT_FALSE(renderer.textures.at(imageId).deleted);
}

TEST_F(TextureManagerTest, MembersMappedWhenTheImageLoadsByItsOwnName) {
    data.Write("textures.atlases", "TextureAtlases = {ui.atlas}\n");
    data.Write("ui.atlas", AtlasFile("ui", "ui.png", Sprite("button.png", 0, 0, 32, 32)));
    data.Write("ui.png", RgbPng(64, 64));
    Scan();
    LoadAtlases("", "");
    // The image is loaded under its own name and the member is never bound, so the mapping must
    // come from the load itself. The unknown name in the list is passed over.
    BindTextures({"ui.png", "nothing.png"});
    Texture* button = FindTexture("button.png");
    EXPECT_FLOAT_EQ(button->uvScale.x, 0.5f);
    EXPECT_EQ(button->imageWidth, 32);
}

TEST_F(TextureManagerTest, MembersMappedWhenTheImageWasLoadedBeforeTheAtlas) {
    data.Write("textures.atlases", "TextureAtlases = {ui.atlas}\n");
    data.Write("ui.atlas", AtlasFile("ui", "ui.png", Sprite("button.png", 0, 0, 32, 32)));
    data.Write("ui.png", RgbPng(64, 64));
    Scan();
    SetTexture(FindTexture("ui.png"));
    // Here the image size is already known, so reading the atlas has to map the members at once;
    // no later load of the image will do it.
    LoadAtlases("", "");
    Texture* button = FindTexture("button.png");
    EXPECT_FLOAT_EQ(button->uvScale.x, 0.5f);
    EXPECT_EQ(button->imageWidth, 32);
    SetTexture(button);
    EXPECT_EQ(CreatedCount(), 1);
}

TEST_F(TextureManagerTest, ReloadToAnotherSizeSuffix) {
    data.Write("textures.atlases", "TextureAtlases = {\nui.atlas\n}\n");
    data.Write("ui_88.atlas", AtlasFile("ui_88", "ui_88.png", Sprite("button.png", 0, 0, 16, 16)));
    data.Write("ui_78.atlas", AtlasFile("ui_78", "ui_78.png", Sprite("button.png", 16, 0, 16, 16)));
    data.Write("ui_88.png", RgbPng(32, 32));
    data.Write("ui_78.png", RgbPng(64, 64));
    Scan();
    // The first suffix is the wanted size, the second the fallback when an atlas has no file in
    // that size.
    LoadAtlases("_88", "_156");
    ASSERT_EQ(GetAtlasList().size(), 1u);
    TextureAtlas* first = GetAtlasList()[0];
    Texture* button = FindTexture("button.png");
    SetTexture(button);
    int oldId = FindTexture("ui_88.png")->rendererId;
    EXPECT_EQ(renderer.boundTextureId, oldId);
    EXPECT_FLOAT_EQ(button->uvScale.x, 0.5f);

    LoadAtlases("_88", "_156");
    // Asking for the suffix that is already loaded changes nothing: the same atlas object stays
    // and no image is uploaded again.
    EXPECT_EQ(GetAtlasList()[0], first);
    EXPECT_EQ(CreatedCount(), 1);

    // A different suffix replaces the atlas list, so the pointer kept in first must not be
    // followed after this.
    LoadAtlases("_78", "_156");
    ASSERT_EQ(GetAtlasList().size(), 1u);
    EXPECT_EQ(GetAtlasList()[0]->name, "ui_78");
    EXPECT_EQ(FindAtlas("ui_88"), nullptr);
    EXPECT_EQ(LoadedAtlasSuffix(), "_78");
    EXPECT_EQ(FindTexture("ui_88.png")->rendererId, -1);
    EXPECT_TRUE(renderer.textures.at(oldId).deleted);
    // The cache must not skip the bind: the member now draws from another image.
    SetTexture(button);
    int newId = FindTexture("ui_78.png")->rendererId;
    EXPECT_NE(newId, -1);
    EXPECT_EQ(renderer.boundTextureId, newId);
    // The member now lies at x = 16 in an image 64 wide, which gives 0.25 for both offset and
    // scale. Before, it was 16 of 32 texels wide.
    EXPECT_FLOAT_EQ(button->uvOffset.x, 0.25f);
    EXPECT_FLOAT_EQ(button->uvScale.x, 0.25f);
}

// Every reload replaces each atlas exactly once, however many there are; the old records are
// never looked at after they are gone.
TEST_F(TextureManagerTest, ReloadOfSeveralAtlasesReplacesEachOnce) {
    const std::vector<std::string> names = {"ui", "hu", "fx"};
    std::string list = "TextureAtlases = {";
    for (const std::string& name : names) {
        // Entries are separated by spaces here; other tests use commas or line breaks, and all of
        // these are accepted.
        list += name + ".atlas ";
        for (const char* suffix : {"_88", "_78"}) {
            std::string base = name + suffix;
            data.Write(base + ".atlas",
                       AtlasFile(base, base + ".png", Sprite(name + "_member.png", 0, 0, 8, 8)));
            data.Write(base + ".png", RgbPng(16, 16));
        }
    }
    data.Write("textures.atlases", list + "}\n");
    Scan();
    int deletes = 0;
    for (const char* suffix : {"_88", "_78", "_88", "_78"}) {
        LoadAtlases(suffix, "");
        // Loading a member uploads its atlas image, so each round leaves three live textures for
        // the next reload to delete.
        for (const std::string& name : names) LoadTexture(FindTexture(name + "_member.png"));
        ASSERT_EQ(GetAtlasList().size(), names.size()) << suffix;
        for (size_t i = 0; i < names.size(); ++i) {
            EXPECT_EQ(GetAtlasList()[i]->name, names[i] + suffix);
            EXPECT_EQ(FindTexture(names[i] + "_member.png")->atlas, GetAtlasList()[i]);
        }
        // The expected number is that of the rounds before: 0 after the first load, which replaces
        // nothing, then 3, 6 and 9.
        EXPECT_EQ(renderer.CountCalls("DeleteTexture"), deletes) << suffix;
        deletes += static_cast<int>(names.size());
    }
}

TEST_F(TextureManagerTest, FallbackSuffixThenPlainFile) {
    data.Write("textures.atlases", "TextureAtlases = {ui.atlas, hud.atlas}\n");
    data.Write("ui_156.atlas", AtlasFile("ui_156", "ui.png", Sprite("a.png", 0, 0, 8, 8)));
    data.Write("hud.atlas", AtlasFile("hud", "ui.png", Sprite("b.png", 0, 0, 8, 8)));
    data.Write("ui.png", RgbPng(16, 16));
    Scan();
    // Each atlas is searched on its own: with _98, then with _156, then without a suffix. The
    // first finds ui_156.atlas and the second only hud.atlas, and the list keeps the order of the
    // file.
    LoadAtlases("_98", "_156");
    ASSERT_EQ(GetAtlasList().size(), 2u);
    EXPECT_EQ(GetAtlasList()[0]->name, "ui_156");
    EXPECT_EQ(GetAtlasList()[1]->name, "hud");
}

TEST_F(TextureManagerTest, DuplicateMembers) {
    // Within one atlas the first record of a name wins; between atlases the one loaded last takes
    // the member over. Records of other sections are not members.
    data.Write("textures.atlases", "TextureAtlases = {one.atlas, two.atlas}\n");
    data.Write("one.atlas",
               AtlasFile("one", "one.png",
                         Sprite("a.png", 0, 0, 8, 8) + Sprite("a.png", 8, 8, 8, 8) +
                             Sprite("shared.png", 0, 0, 16, 16) + "<Other>\n{\nTexture = c.png\n}\n"));
    data.Write("two.atlas", AtlasFile("two", "two.png", Sprite("shared.png", 8, 0, 8, 16)));
    data.Write("one.png", RgbPng(16, 16));
    data.Write("two.png", RgbPng(16, 16));
    Scan();
    LoadAtlases("", "");
    TextureAtlas* one = FindAtlas("one");
    TextureAtlas* two = FindAtlas("two");
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    // Two remain out of four records: the second a.png repeats a name and c.png stands in another
    // section.
    ASSERT_EQ(one->sprites.size(), 2u);
    EXPECT_EQ(one->FindSprite("a.png")->offsetX, 0);
    EXPECT_EQ(FindTexture("c.png"), nullptr);
    Texture* shared = FindTexture("shared.png");
    EXPECT_EQ(shared->atlas, two);
    // Loading the first atlas's image must not map the member onto the wrong image.
    SetTexture(FindTexture("a.png"));
    // Still the starting value. The image of the first atlas has been loaded, but the member
    // belongs to the second one and is mapped only when two.png is loaded: offset 8 / 16 and scale
    // 8 / 16.
    EXPECT_FLOAT_EQ(shared->uvScale.x, 1.0f);
    SetTexture(shared);
    EXPECT_FLOAT_EQ(shared->uvOffset.x, 0.5f);
    EXPECT_FLOAT_EQ(shared->uvScale.x, 0.5f);
    EXPECT_EQ(renderer.boundTextureId, FindTexture("two.png")->rendererId);
}

TEST_F(TextureManagerTest, AtlasWithoutItsImageOrFile) {
    data.Write("textures.atlases", "TextureAtlases = {lost.atlas, absent.atlas}\n");
    data.Write("lost.atlas", AtlasFile("lost", "lost.png", Sprite("member.png", 0, 0, 8, 8)));
    Scan();
    LoadAtlases("", "");
    // An atlas whose file is absent still takes its place in the list, as an empty record without
    // name, image or members.
    ASSERT_EQ(GetAtlasList().size(), 2u);
    TextureAtlas* lost = FindAtlas("lost");
    ASSERT_NE(lost, nullptr);
    EXPECT_EQ(lost->image, nullptr);
    Texture* member = FindTexture("member.png");
    ASSERT_NE(member, nullptr);
    // The member is registered but tied to no atlas, since there is no image to draw it from.
    // Binding it then fails like any texture without a file.
    EXPECT_EQ(member->atlas, nullptr);
    SetTexture(member);
    EXPECT_EQ(member->rendererId, -1);
    EXPECT_EQ(CreatedCount(), 0);
    TextureAtlas* absent = GetAtlasList()[1];
    EXPECT_TRUE(absent->name.empty());
    EXPECT_EQ(absent->image, nullptr);
    EXPECT_TRUE(absent->sprites.empty());
}

TEST_F(TextureManagerTest, UnloadAtlasMakesMembersStandAlone) {
    data.Write("textures.atlases", "TextureAtlases = {ui.atlas}\n");
    data.Write("ui.atlas", AtlasFile("ui", "ui.png", Sprite("button.png", 0, 0, 8, 8)));
    data.Write("ui.png", RgbPng(16, 16));
    Scan();
    LoadAtlases("", "");
    Texture* button = FindTexture("button.png");
    SetTexture(button);
    Texture* image = FindTexture("ui.png");
    // Unloading frees the image on the renderer and unties the members, but the texture records
    // stay registered, so pointers to them held elsewhere remain valid.
    UnloadAtlas(FindAtlas("ui"));
    EXPECT_EQ(button->atlas, nullptr);
    EXPECT_EQ(button->rendererId, -1);
    EXPECT_EQ(image->rendererId, -1);
    EXPECT_EQ(FindTexture("ui.png"), image);
    EXPECT_TRUE(GetAtlasList().empty());
}

TEST_F(TextureManagerTest, FindAtlasVariantTriesTheLoadedSuffixFirst) {
    data.Write("textures.atlases", "TextureAtlases = {ui.atlas, hud.atlas}\n");
    data.Write("ui_88.atlas", AtlasFile("ui_88", "ui.png", ""));
    data.Write("hud.atlas", AtlasFile("hud", "ui.png", ""));
    data.Write("ui.png", RgbPng(16, 16));
    Scan();
    LoadAtlases("_88", "");
    // The name is given without a suffix but with its extension. The loaded suffix is tried first,
    // which finds ui_88, and then the plain name, which finds hud.
    EXPECT_EQ(FindAtlasVariant("ui.atlas"), FindAtlas("ui_88"));
    EXPECT_EQ(FindAtlasVariant("hud.atlas"), FindAtlas("hud"));
    EXPECT_NE(FindAtlas("hud"), nullptr);
    EXPECT_EQ(FindAtlasVariant("none.atlas"), nullptr);
}

TEST_F(TextureManagerTest, HitMaskOneBitPerPairOfPixels) {
    // Alpha 0, 0, 0, 9, 0 in one row: pairs (0,1) empty, (2,3) set, (4,4) empty.
    std::vector<uint8_t> rgba(5 * 4, 0);
    rgba[3 * 4 + 3] = 9;
    data.Write("mask.png", EncodePNG({5, 1, PNG_COLOR_TYPE_RGBA, 8, false, rgba, {}, {}}));
    Scan();
    // The name must be marked before the load, because the mask is built from the decoded pixels
    // while they are being loaded.
    AddHitMaskName("mask.png");
    Texture* texture = FindTexture("mask.png");
    LoadTexture(texture);
    ASSERT_EQ(texture->hitMask.size(), 1u);
    // Pair number 1 sets bit 1, counted from the lowest bit, hence 0x02. Five pixels make three
    // pairs, the last with a single pixel, and these fit in one byte.
    EXPECT_EQ(texture->hitMask[0], 0x02);
}

TEST_F(TextureManagerTest, APictureKnowsItsSolidBlockOnceLoaded) {
    // 300 x 80: see-through above row 30, solid below; a small or cut picture is not looked at.
    std::vector<uint8_t> rgba(300 * 80 * 4, 200);
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 300; ++x) rgba[(size_t(y) * 300 + x) * 4 + 3] = y < 30 ? 0 : 255;
    data.Write("hill.png", EncodePNG({300, 80, PNG_COLOR_TYPE_RGBA, 8, false, rgba, {}, {}}));
    // Solid everywhere, so only its size can be the reason that no area is recorded for it.
    std::vector<uint8_t> small(100 * 80 * 4, 255);
    data.Write("small.png", EncodePNG({100, 80, PNG_COLOR_TYPE_RGBA, 8, false, small, {}, {}}));
    data.Write("page.png", EncodePNG({300, 80, PNG_COLOR_TYPE_RGBA, 8, false, rgba, {}, {}}));
    data.Write("sky.jpg", EncodeJPEG(300, 100, 3, std::vector<uint8_t>(300 * 100 * 3, 90)));
    Scan();
    Texture* hill = FindTexture("hill.png");
    // The area is worked out from the pixels, so it is empty until the picture has been loaded.
    EXPECT_TRUE(hill->opaqueArea.IsEmpty());
    LoadTexture(hill);
    EXPECT_EQ(hill->opaqueArea.x1, 0);
    EXPECT_EQ(hill->opaqueArea.y1, 30);
    EXPECT_EQ(hill->opaqueArea.x2, 300);
    // The right and bottom edges are exclusive: rows 30 to 79 are solid, which makes a block 300
    // wide and 50 high.
    EXPECT_EQ(hill->opaqueArea.y2, 80);
    Texture* sky = FindTexture("sky.jpg");
    LoadTexture(sky);
    // A JPEG has no alpha, so the whole picture counts as solid.
    EXPECT_EQ(sky->opaqueArea.x2, 300);
    EXPECT_EQ(sky->opaqueArea.y2, 100);
    Texture* small_ = FindTexture("small.png");
    LoadTexture(small_);
    EXPECT_TRUE(small_->opaqueArea.IsEmpty());
    Texture* page = FindTexture("page.png");
    // Set before the load, which then uploads only the upper rows. The pixels are those of
    // hill.png, so the cut alone explains the empty area.
    page->usedRows = 40;
    LoadTexture(page);
    EXPECT_TRUE(page->opaqueArea.IsEmpty());
}
