// Reads every packed file of build/data back through the game's own readers and compares it with the
// authored sources in content/.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/audio/SoundDecoder.h"
#include "engine/core/DescFile.h"
#include "engine/core/FileSystem.h"
#include "engine/core/StringTable.h"
#include "engine/core/StringUtils.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/TextureAtlas.h"
#include "engine/graphics/TextureManager.h"
#include "engine/platform/CursorFile.h"
#include "game/field/GameplayParams.h"
#include "game/field/Level.h"
#include "game/field/Obstacle.h"
#include "tests/support/TempDir.h"

namespace {

// The build folder is the tests' working folder; the sources lie two folders above this file.
std::string BuildDir() {
    const char* value = std::getenv("CORBALUNE_BUILD_DIR");
    // The environment variable wins, and without it "." stands for the working folder, from which
    // SetUp builds the "/data" path.
    return value ? value : ".";
}

std::string SourceDir() {
    const char* value = std::getenv("CORBALUNE_SOURCE_DIR");
    if (value) return value;
    std::string file = __FILE__;
    // Cuts the path of this very file at the last "/tests/content/":
    // "/work/game/tests/content/PackedDataTest.cpp" gives "/work/game". Moving the file to another
    // folder breaks this, unless CORBALUNE_SOURCE_DIR is set.
    return file.substr(0, file.rfind("/tests/content/"));
}

std::string ReadSource(const std::string& relative) {
    // Binary mode keeps the line endings as they are on disk, since callers compare the result
    // with the packed text byte for byte. A file that can't be opened gives an empty string
    // instead of an error.
    std::ifstream in(SourceDir() + "/content/" + relative, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Descrambled list of a packed list file, read as the loading steps read it.
std::vector<std::string> PackedList(const std::string& file, const std::string& key, bool scrambled) {
    std::string text;
    FileSystemInstance.ReadText(file, text, scrambled);
    // A list written over several lines reaches the DescFile as a single line.
    ReplaceLineBreaksWithSpaces(text);
    std::vector<std::string> list;
    DescFile(text).GetStringList(key, list);
    return list;
}

// Every test gets its own fixture object, but the file system, renderer, atlases, sprites and
// fonts behind it are global. SetUp therefore fills them anew for each test and TearDown empties
// them again, so no test may count on what another one loaded.
class PackedDataTest : public testing::Test {
protected:
    void SetUp() override {
        FileSystemInstance.Init(BuildDir() + "/data", save.Path());
        CreateRenderer();
        PreloadImageNames();
        // The suffix selects the atlases of one tile size, such as "chip_88" and "obstacles_88",
        // which the tests look up by those names. ResolveSpriteTextures below must get the same
        // suffix.
        LoadAtlases("_88", "");
        for (const std::string& file : PackedList("sprites.preload", "PreloadedSprites", true))
            LoadSprites(file);
        // Runs last because it works on the sprites and atlases loaded above. Tests that check a
        // sprite's texture, or the atlas behind that texture, depend on it.
        ResolveSpriteTextures("_88");
    }
    // Releases users before what they point to: obstacle descriptions hold sprite pointers, fonts
    // and sprites hold texture pointers, and the renderer goes last. It runs after every test, so
    // the obstacle and font calls also happen when the test loaded neither.
    void TearDown() override {
        DestroyObstacleDescs();
        DestroyFonts();
        FreeSprites();
        DestroyAtlases();
        DestroyTextures();
        DestroyRenderer();
    }
    // As a member it is created before SetUp and destroyed after TearDown, so the save folder
    // given to the file system exists for the whole test.
    TempDir save;
};

// Every authored data file reads back as its source, descrambled exactly where the game descrambles.
TEST_F(PackedDataTest, DataFilesReadBackAsTheirSources) {
    // ASSERT stops at the first file that can't be read, while EXPECT lets the loop go on and
    // report every file whose text differs.
    for (const char* name :
         {"gameplay.desc", "obstacles.desc", "levelpacks.desc", "level01.m", "level0101.lvl", "level0104.lvl",
          "level0106.lvl", "effects.desc", "sounds.preload", "textures.preload", "ar.desc", "comics.desc"}) {
        std::string packed;
        ASSERT_TRUE(FileSystemInstance.ReadText(name, packed, true)) << name;
        EXPECT_EQ(packed, ReadSource(std::string("data/") + name)) << name;
    }
    // The last argument is false for this file and for autotests.desc: both are read as plain
    // text, without the descrambling step the other files here go through.
    std::string particles;
    ASSERT_TRUE(FileSystemInstance.ReadText("particles.ptc", particles, false));
    EXPECT_EQ(particles, ReadSource("data/particles.ptc"));
    std::string tests;
    ASSERT_TRUE(FileSystemInstance.ReadText("autotests.desc", tests, false));
    EXPECT_EQ(tests, ReadSource("data/autotests.desc"));
    // Layouts have their own source folder, yet they are read by bare name just like the data
    // files above. A layout and a data file therefore can't share a name.
    for (const char* name : {"titlescreen.desc",
                             "gamescene_h.desc",
                             "gamescene_v.desc",
                             "levelgoal.desc",
                             "map.desc",
                             "common.desc",
                             "resources.desc",
                             "selectbooster.desc",
                             "levelend.desc",
                             "friendsonlevel_h.desc",
                             "friendsonlevel_v.desc",
                             "boosterinfo.desc",
                             "continue.desc",
                             "pause.desc",
                             "notenoughmoney.desc",
                             "achievements.desc",
                             "shop.desc",
                             "comicsscene.desc",
                             "refillenergy.desc",
                             "settings.desc",
                             "messages.desc",
                             "outscore.desc"}) {
        std::string layout;
        ASSERT_TRUE(FileSystemInstance.ReadText(name, layout, true)) << name;
        EXPECT_EQ(layout, ReadSource(std::string("layouts/") + name)) << name;
    }
}

TEST_F(PackedDataTest, LevelsLoadWithTheirSourceValues) {
    // Expected mode of each level, indexed by n - 1: level0101 has mode 0, level0105 has mode 4,
    // and level0106 returns to mode 0.
    const int modes[] = {0, 1, 2, 3, 4, 0};
    for (int n = 1; n <= 6; ++n) {
        std::string name = "level010" + std::to_string(n) + ".lvl";
        ASSERT_TRUE(LoadLevel(name)) << name;
        // The expected values come from the first block of the authored file, read with the plain
        // desc reader. LoadLevel is thus checked against the source, and a retuned level needs no
        // change here.
        DescFile source(ReadSource("data/" + name)), record;
        std::string tag;
        ASSERT_TRUE(source.NextBlock(tag, record));
        std::vector<std::string> subset;
        record.GetStringList("Subset", subset);
        int moves = 0, complete = 0, gold = 0;
        record.GetInt("FullMoves", moves);
        record.GetInt("CompleteScore", complete);
        record.GetInt("GoldScore", gold);
        EXPECT_EQ(LevelInstance.Mode, modes[n - 1]) << name;
        EXPECT_EQ(LevelInstance.SetName, "chip") << name;
        EXPECT_EQ(LevelInstance.Subset, subset) << name;
        EXPECT_EQ(LevelInstance.FullMoves, moves) << name;
        EXPECT_EQ(LevelInstance.CompleteScore, complete) << name;
        EXPECT_EQ(LevelInstance.GoldScore, gold) << name;
        EXPECT_GE(LevelInstance.FieldRows.size(), 8u) << name;
        EXPECT_FALSE(LevelInstance.TutorialChains.empty()) << name;
        // The three score thresholds must rise strictly, so equal values fail as well.
        EXPECT_LT(LevelInstance.CompleteScore, LevelInstance.SilverScore) << name;
        EXPECT_LT(LevelInstance.SilverScore, LevelInstance.GoldScore) << name;
    }
    // LevelInstance is one global that holds the last level loaded, which is level0106 after the
    // loop, so the levels examined below are loaded again first.
    ASSERT_TRUE(LoadLevel("level0101.lvl"));
    ASSERT_EQ(LevelInstance.TutorialChains.size(), 2u);
    EXPECT_EQ(LevelInstance.TutorialChains[0], (std::vector<int>{3, 2, 3, 3, 3, 4}));
    ASSERT_TRUE(LoadLevel("level0103.lvl"));
    DescFile collect(ReadSource("data/level0103.lvl")), record;
    std::string tag;
    ASSERT_TRUE(collect.NextBlock(tag, record));
    std::vector<int> targets;
    ASSERT_TRUE(record.GetIntList("ChipsToCut", targets));
    EXPECT_EQ(LevelInstance.ChipsToCut, targets);
}

// The pack reader is not in the game yet: the pack and map files are checked with the desc reader.
TEST_F(PackedDataTest, PackAndMapFileHoldTheFirstPack) {
    std::string text;
    ASSERT_TRUE(FileSystemInstance.ReadText("levelpacks.desc", text, true));
    DescFile packs(text), pack;
    std::string tag, name;
    ASSERT_TRUE(packs.NextBlock(tag, pack));
    EXPECT_EQ(tag, "<LevelPack>");
    // Type starts at -1 because 0 is the expected value: a variable that was never filled in can't
    // pass the check below.
    int type = -1, levels = 0;
    pack.GetString("Name", name);
    pack.GetInt("Type", type);
    pack.GetInt("LevelsNum", levels);
    EXPECT_EQ(name, "level01");
    EXPECT_EQ(type, 0);
    EXPECT_EQ(levels, 6);
    ASSERT_TRUE(FileSystemInstance.ReadText("level01.m", text, true));
    DescFile map(text);
    for (int n = 1; n <= 6; ++n) {
        std::vector<int> money, boosters;
        // These keys carry the level number without a leading zero: for n = 1 the key is
        // "level011_money", while the level's file is "level0101.lvl".
        EXPECT_TRUE(map.GetIntList("level01" + std::to_string(n) + "_money", money));
        // One reward for each star count from 0 to 3, so three stars need four entries. The
        // booster list below has one entry for each of three offer slots.
        EXPECT_EQ(money.size(), 4u);
        EXPECT_TRUE(map.GetIntList("level01" + std::to_string(n) + "_booster", boosters));
        EXPECT_EQ(boosters.size(), 3u);
    }
}

TEST_F(PackedDataTest, GameplayParametersReachEveryBoosterIndex) {
    ASSERT_TRUE(GameplayParams::Load("gameplay.desc"));
    EXPECT_EQ(Gameplay.ScorePerTile.list, (std::vector<int>{100, 125}));
    EXPECT_EQ(Gameplay.InGameActionPrice.size(), 6u);
    for (int booster = 1; booster <= 14; ++booster) {
        // Applied boosters move the indices kept in the global Gameplay. Resetting them on each
        // round tests every booster by itself, not on top of the ones before.
        GameplayParams::ResetIndices();
        GameplayParams::ApplyBoosters({booster});
        // Each parameter is a list of values with an index that chooses the current one, and the
        // index must stay inside the list. ScorePerTile holds {100, 125}, so only 0 and 1 are
        // valid there. The size is cast to int to keep the comparison signed.
        for (const IntListParam* p :
             {&Gameplay.ScorePerTile, &Gameplay.ScorePerWildcard, &Gameplay.TilesPerLightning,
              &Gameplay.LightningBonus, &Gameplay.TilesPerBomb, &Gameplay.BombBonus, &Gameplay.BombChain,
              &Gameplay.WildcardAtStart, &Gameplay.BombAtStart, &Gameplay.LightningAtStart})
            EXPECT_LT(p->index, int(p->list.size())) << "booster " << booster;
    }
    // Leaves the global parameters without the effect of booster 14, the last one applied.
    GameplayParams::ResetIndices();
}

TEST_F(PackedDataTest, ObstaclesFindTheirSprites) {
    // Has to come before the load, which uses this lookup to turn the sprite names of the file
    // into the pointers checked below.
    SetObstacleSpriteLookup(FindSprite);
    ASSERT_TRUE(LoadObstacleDescs("obstacles.desc"));
    const ObstacleDesc* ice = FindObstacleDesc("static_a");
    ASSERT_NE(ice, nullptr);
    EXPECT_EQ(ice->Type, ObstacleType::Static);
    ASSERT_EQ(ice->Sprites.size(), 3u);
    // The static obstacle keeps a list of pairs with the sprite pointer first, whereas the dynamic
    // ones below are checked through their single Sprite field.
    for (const auto& pair : ice->Sprites) EXPECT_NE(pair.first, nullptr);
    const ObstacleDesc* lock = FindObstacleDesc("lock_a");
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(lock->Type, ObstacleType::Lock);
    for (const char* name : {"dynamic0_a", "dynamic1_a", "dynamic3_a"}) {
        const ObstacleDesc* desc = FindObstacleDesc(name);
        ASSERT_NE(desc, nullptr) << name;
        EXPECT_EQ(desc->Type, ObstacleType::Dynamic);
        ASSERT_NE(desc->Sprite, nullptr) << name;
        EXPECT_NE(desc->Sprite->texture, nullptr) << name;
    }
    // The child is stored as a name, not a pointer. It names the static obstacle that was looked
    // up above.
    EXPECT_EQ(FindObstacleDesc("dynamic1_a")->Child, "static_a");
}

TEST_F(PackedDataTest, SixFontsWithTheirPages) {
    std::vector<std::string> fonts = PackedList("fonts.desc", "Fonts", true);
    ASSERT_EQ(fonts.size(), 6u);
    LoadFonts(fonts);
    // Fonts are fetched by number, and fonts[i] labels a failure with the list entry at the same
    // position.
    for (int i = 0; i < 6; ++i) {
        Font* font = GetFont(i);
        ASSERT_NE(font, nullptr);
        EXPECT_GT(font->GlyphCount(), 150u) << fonts[size_t(i)];
        EXPECT_GT(font->lineHeight, 20.0f);
        for (Texture* page : font->Pages()) EXPECT_NE(page, nullptr) << fonts[size_t(i)];
        // The sample goes beyond ASCII with an accented letter, a typographic apostrophe and an
        // ellipsis. Each of them fits one char16_t, so the loop can treat every unit as a whole
        // character.
        for (char16_t c : std::u16string(u"Aa0!é’…"))
            EXPECT_NE(font->FindGlyph(c), nullptr) << fonts[size_t(i)];
        float w = 0, h = 0;
        font->Measure(1.0f, u"Level complete!", w, h);
        // The text has 15 characters, so 100 asks for an average advance of just under 7 each,
        // which glyphs without a proper width would miss.
        EXPECT_GT(w, 100.0f);
    }
}

// Chip sets of the nine colours, the wildcard and the hidden set, with their bonus variants.
TEST_F(PackedDataTest, ChipSpritesMatchTheAtlasManifest) {
    // The authored manifest drives the loop, so a sprite added there is checked without touching
    // this test.
    DescFile manifest(ReadSource("atlases/chip.desc")), block;
    std::string tag;
    while (manifest.NextBlock(tag, block)) {
        if (tag != "<Sprite>") continue;
        std::string name;
        // Defaults for keys that a block leaves out: a single frame in a single column, with a
        // time of 500.
        int frames = 1, cols = 1, time = 500;
        block.GetString("Name", name);
        block.GetInt("Frames", frames);
        block.GetInt("Cols", cols);
        block.GetInt("Time", time);
        Sprite* sprite = FindSprite(name);
        ASSERT_NE(sprite, nullptr) << name;
        EXPECT_EQ(sprite->SizeX, cols) << name;
        // Rows are the frame count divided by the columns, rounded up: 8 frames in 4 columns give
        // (8 + 3) / 4 = 2, and 5 frames also give 2 because the last row may be partly filled.
        EXPECT_EQ(sprite->SizeY, (frames + cols - 1) / cols) << name;
        EXPECT_EQ(sprite->Time, time) << name;
        ASSERT_NE(sprite->texture, nullptr) << name;
        EXPECT_NE(sprite->texture->atlas, nullptr) << name;
    }
    // Ten sets with ten variants each make 100 names, from "chip1_bonus0" to "chipa_bonus9".
    for (const char* set : {"1", "2", "3", "4", "5", "6", "7", "8", "9", "a"})
        for (int b = 0; b <= 9; ++b) {
            Sprite* variant = FindSprite(std::string("chip") + set + "_bonus" + std::to_string(b));
            ASSERT_NE(variant, nullptr) << set << b;
            EXPECT_NE(variant->texture, nullptr);
        }
    ASSERT_NE(FindSprite("chip1"), nullptr);
    // Colour channels are floats from 0 to 1, so a byte value of 239 becomes about 0.937. The
    // tolerance absorbs rounding and is far smaller than one byte step of about 0.004.
    EXPECT_NEAR(FindSprite("chip1")->colour.r, 239 / 255.0f, 1e-4);
}

// The atlas of the tile size holds members of that size: a 4 x 2 sheet of 88-pixel frames for a chip.
TEST_F(PackedDataTest, AtlasVariantMembersHaveTheirTileSize) {
    TextureAtlas* chips = FindAtlas("chip_88");
    ASSERT_NE(chips, nullptr);
    ASSERT_NE(chips->image, nullptr);
    const AtlasSprite* chip = chips->FindSprite("chip1.png");
    ASSERT_NE(chip, nullptr);
    // Four frames of 88 pixels make 352 across, and two rows make 176 down.
    EXPECT_EQ(chip->width, 4 * 88);
    EXPECT_EQ(chip->height, 2 * 88);
    for (const char* frame : {"chipf0.png", "chipf1.png", "chipf2.png", "chipf3.png", "chipfs.png"}) {
        const AtlasSprite* member = chips->FindSprite(frame);
        ASSERT_NE(member, nullptr) << frame;
        EXPECT_EQ(member->width, 88);
    }
    // The same picture by way of the texture manager: after LoadTexture it must report the width
    // of its own sheet, 352, and not that of the whole atlas.
    Texture* texture = FindTexture("chip1.png");
    ASSERT_NE(texture, nullptr);
    LoadTexture(texture);
    EXPECT_EQ(texture->imageWidth, 4 * 88);
    TextureAtlas* obstacles = FindAtlas("obstacles_88");
    ASSERT_NE(obstacles, nullptr);
    EXPECT_NE(obstacles->FindSprite("static_a1.png"), nullptr);
}

TEST_F(PackedDataTest, StringTablesHoldTheSourceTexts) {
    for (const char* name : {"strings.txt", "achievements.txt", "tutorial.txt", "boosters.txt"}) {
        LoadStrings(name);
        std::vector<StringTableEntry> source;
        // The source file is UTF-8 while the table parser takes UTF-16, hence the conversion
        // before parsing.
        ParseStringTable(Utf8ToWide(ReadSource(std::string("strings/") + name)), source);
        ASSERT_FALSE(source.empty()) << name;
        for (const auto& entry : source) EXPECT_EQ(Localize(entry.first), entry.second) << entry.first;
    }
    // The same key gives different texts through the two lookups: LocalizeForPlatform returns the
    // game's name here and Localize the header.
    EXPECT_EQ(LocalizeForPlatform("credits"), u"Corbalune");
    // The credits header names the list, the window title the game.
    EXPECT_EQ(Localize("credits"), u"Credits");
    // The shop's request button asks the store again, so its text must say so, not promise friends' gold.
    EXPECT_NE(Localize("shoprequest").find(u"store"), std::u16string::npos);
    EXPECT_EQ(Localize("shoprequest").find(u"friend"), std::u16string::npos);
    EXPECT_EQ(Localize("booster_mega_name"), u"Mega booster");
    // The outscore message gets the user's name and the level number, in that order.
    const std::u16string outscore = Localize("notification_outscore");
    EXPECT_LT(outscore.find(u"%s"), outscore.find(u"level %i"));
    EXPECT_EQ(outscore.find(u"friends"), std::u16string::npos);
    // TearDown doesn't touch the string tables, so the test that loads them also clears them.
    ClearStrings();
}

// The highlighted twin of an action button is what an armed toggle shows: it must not be the same picture.
TEST_F(PackedDataTest, ActionIconsDifferFromTheirHighlightedTwins) {
    for (int action : {0, 2, 3, 4, 5}) {
        for (const char* size : {"", "_156"}) {
            // The highlight mark stands before the size: "ingame0_156.png" is paired with
            // "ingame0_hl_156.png". The pictures are opened straight from the build folder, not
            // through the file system object.
            std::string base = "ingame" + std::to_string(action);
            std::ifstream plain(BuildDir() + "/data/" + base + size + ".png", std::ios::binary);
            std::ifstream lit(BuildDir() + "/data/" + base + "_hl" + size + ".png", std::ios::binary);
            ASSERT_TRUE(plain && lit) << base;
            std::ostringstream a, b;
            a << plain.rdbuf();
            b << lit.rdbuf();
            // Compares the raw bytes of the two files without decoding the pictures.
            EXPECT_NE(a.str(), b.str()) << base;
        }
    }
}

TEST_F(PackedDataTest, SoundsDecode) {
    for (const std::string& name : PackedList("sounds.preload", "PreloadedSounds", true)) {
        int size = 0;
        const uint8_t* bytes = FileSystemInstance.ReadFile(name, size);
        ASSERT_NE(bytes, nullptr) << name;
        std::vector<int16_t> stereo;
        EXPECT_TRUE(DecodeWholeSound(bytes, size_t(size), 44100, stereo)) << name;
        EXPECT_GT(stereo.size(), 1000u) << name;
        // Head room: a sound that reaches full scale clips once the mixer adds it to the others.
        int peak = 0;
        // Samples are widened to int before abs because -32768 has no positive counterpart in 16
        // bits.
        for (int16_t v : stereo) peak = std::max(peak, std::abs(int(v)));
        // Full scale is 32767, so the limit leaves a little over 5 percent free.
        EXPECT_LT(peak, 31000) << name;
        // Ends the use of the bytes from ReadFile. The decoded samples live in their own vector
        // and don't depend on them.
        FileSystemInstance.Release(name);
    }
}

// The platform's cursor reader takes every size of the cursor file with a visible arrow.
TEST_F(PackedDataTest, CursorReadsInEverySize) {
    int size = 0;
    const uint8_t* bytes = FileSystemInstance.ReadFile("cursor.cur", size);
    ASSERT_NE(bytes, nullptr);
    for (int side : {32, 48, 64}) {
        CursorPicture picture;
        ASSERT_TRUE(ReadCursorFile(bytes, size_t(size), side, picture)) << side;
        EXPECT_EQ(picture.width, side);
        int opaque = 0;
        // Pixels are four bytes with alpha last, so the walk starts at byte 3 and steps by 4. Each
        // comparison adds 1 for a pixel more than half opaque.
        for (size_t i = 3; i < picture.rgba.size(); i += 4) opaque += picture.rgba[i] > 128;
        // At least about a tenth of the picture must be visible: for side 32 that means more than
        // 102 of 1024 pixels.
        EXPECT_GT(opaque, side * side / 10) << side;
        // The hot spot must lie in the first quarter of each axis, near the top left corner: below
        // 8 for side 32 and below 16 for side 64.
        EXPECT_LT(picture.hotX, side / 4);
        EXPECT_LT(picture.hotY, side / 4);
    }
    FileSystemInstance.Release("cursor.cur");
}

}  // namespace

namespace {

// Friends' pictures are stored and looked up as "avatar_" + id + ".jpg": no game picture may
// carry such a name, or a friend's id would show it.
TEST_F(PackedDataTest, NoDataPictureTakesAFriendsPictureName) {
    for (const FileEntry* entry : FileSystemInstance.GetFiles()) {
        // Lower case makes the check cover spellings such as "Avatar_7.JPG" too.
        const std::string name = ToLower(entry->GetName());
        // Calling rfind with position 0 tests only the start of the name, so "my_avatar_1.jpg" is
        // allowed. Both the prefix and the extension must match, which leaves "avatar_mount.png"
        // free to use.
        const bool friendName = name.rfind("avatar_", 0) == 0 && GetFileExtension(name) == "jpg";
        EXPECT_FALSE(friendName) << name;
    }
}

}  // namespace
