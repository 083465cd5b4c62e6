/*
 * Checks how textures, sprites and level texts are found by name: which variant of a name wins,
 * what a missing one leaves behind, and what unloading drops or keeps. The texture tests register
 * small named textures with MakeTexture, set the globals that steer the choice, such as TileSize
 * or AssetScale, then run a GameTextures loader and compare the names in its slots. Those globals
 * must be set before the loader runs. The text tests do the same with the string table and the
 * current level's name.
 */
#include "DrawTestSupport.h"
#include "engine/core/StringTable.h"
#include "engine/core/TileSize.h"
#include "game/RequiredAssets.h"
#include "game/field/Field.h"
#include "game/field/Obstacle.h"
#include "game/level/LevelTexts.h"

namespace {

class GameTexturesTest : public DrawTest {
protected:
    void SetUp() override {
        DrawTest::SetUp();
        // Field frame names begin with the set name, which is why the frames below are registered
        // as chipf0, chipf1 and chipfs.
        LevelInstance.SetName = "chip";
    }
};

// Each row of the table is one case. Frame 0 exists in both forms and the _98 one wins; frame 1
// has only the plain form and falls back to it; 2 and 3 have neither and stay null without moving
// later frames up. Slot 4 holds the fs frame, and index 5, past the end, gives null.
TEST_F(GameTexturesTest, FieldFramesPreferTheTileSizeVariant) {
    TileSize = 98.0f;
    MakeTexture("chipf0_98.png", 8, 8);
    MakeTexture("chipf0.png", 8, 8);
    MakeTexture("chipf1.png", 8, 8);
    MakeTexture("chipfs_98.png", 8, 8);
    // Must come after TileSize is set, since the size decides which suffix is tried.
    GameTextures::LoadFieldFrames();
    ASSERT_EQ(GameTextures::FieldFrames.size(), 5u);
    const std::vector<std::pair<int, const char*>> table = {{0, "chipf0_98.png"}, {1, "chipf1.png"},
                                                            {2, nullptr},         {3, nullptr},
                                                            {4, "chipfs_98.png"}, {5, nullptr}};
    for (const auto& [index, name] : table) {
        Texture* frame = GameTextures::FieldFrame(index);
        if (!name) {
            EXPECT_EQ(frame, nullptr) << index;
        } else {
            ASSERT_NE(frame, nullptr) << index;
            EXPECT_EQ(frame->name, name);
        }
    }
    // A second load does not pile the frames up.
    GameTextures::LoadFieldFrames();
    EXPECT_EQ(GameTextures::FieldFrames.size(), 5u);
}

// Ids 9 and 10 are both checked because that is where decimal and hexadecimal names part: 10 must
// look for booster10, not boostera.
TEST_F(GameTexturesTest, BoosterIconsUseDecimalIds) {
    MakeTexture("booster9.png", 8, 8);
    MakeTexture("booster10.png", 8, 8);
    MakeTexture("booster16_hl.png", 8, 8);
    GameTextures::LoadBoosterIcons();
    // The slot index is the booster id, 0 to 16, so both lists have their full length even though
    // only three files are registered. Ids without a file hold null, as id 1 shows below.
    ASSERT_EQ(GameTextures::BoosterIcons.size(), 17u);
    ASSERT_EQ(GameTextures::BoosterIconsHighlighted.size(), 17u);
    EXPECT_EQ(GameTextures::BoosterIcons[9]->name, "booster9.png");
    EXPECT_EQ(GameTextures::BoosterIcons[10]->name, "booster10.png");
    EXPECT_EQ(GameTextures::BoosterIcons[1], nullptr);
    EXPECT_EQ(GameTextures::BoosterIconsHighlighted[16]->name, "booster16_hl.png");
}

TEST_F(GameTexturesTest, PackStyleChoosesTheFieldBackground) {
    for (int i = 0; i < 9; ++i) MakeTexture("back" + std::to_string(i) + ".jpg", 8, 8);
    GameTextures::LoadBackgrounds();
    // n - 1, taken unsigned, then mod 8 plus 1: entry 0 stays the menus' background.
    const std::vector<std::pair<int, const char*>> table = {
        {1, "back1.jpg"}, {2, "back2.jpg"}, {8, "back8.jpg"}, {9, "back1.jpg"}, {0, "back8.jpg"}};
    // Worked through: 9 gives 8 mod 8 + 1 = 1, so the styles repeat after eight. For 0 the
    // subtraction wraps to the largest unsigned value, whose remainder by 8 is 7, giving 8. Signed
    // arithmetic would give -1 + 1 = 0 and pick the menus' background.
    for (const auto& [n, name] : table) {
        GameTextures::UnloadPackStyle();
        GameTextures::LoadPackStyle(n);
        ASSERT_NE(GameTextures::FieldBackground(), nullptr) << n;
        EXPECT_EQ(GameTextures::FieldBackground()->name, name) << n;
    }
}

// The large variant is used only where it exists: at tile size 131 entry 0 takes back0_156 while
// entry 1 falls back to the plain file. The test fixes the choice at 131 and at 98, not the exact
// size where it changes.
TEST_F(GameTexturesTest, LargeScreensTakeTheLargeBackgrounds) {
    MakeTexture("back0.jpg", 8, 8);
    MakeTexture("back0_156.jpg", 8, 8);
    MakeTexture("back1.jpg", 8, 8);
    TileSize = 131.0f;
    GameTextures::LoadBackgrounds();
    EXPECT_EQ(GameTextures::Backgrounds[0]->name, "back0_156.jpg");
    EXPECT_EQ(GameTextures::Backgrounds[1]->name, "back1.jpg");
    TileSize = 98.0f;
    // The _156 texture is still registered here, so getting the plain name shows that the choice
    // follows TileSize anew on each load and that the old entry is replaced.
    GameTextures::LoadBackgrounds();
    EXPECT_EQ(GameTextures::Backgrounds[0]->name, "back0.jpg");
}

TEST_F(GameTexturesTest, BordersFollowTheAssetScale) {
    AssetScale = 8.0f;
    MakeTexture("border_8.png", 24, 24);
    MakeTexture("border_8_hl.png", 24, 24);
    // The scale is part of the file name: 8 looks for border_8 and border_8_hl.
    GameTextures::LoadPackStyle(3);
    ASSERT_NE(GameTextures::Border, nullptr);
    EXPECT_EQ(GameTextures::Border->name, "border_8.png");
    EXPECT_EQ(GameTextures::BorderHighlighted->name, "border_8_hl.png");
    // The stored number counts from 0, so pack 3 is kept as 2; the background entry actually shown
    // is one higher.
    EXPECT_EQ(GameTextures::BackgroundNumber, 2);
    GameTextures::UnloadPackStyle();
    EXPECT_EQ(GameTextures::Border, nullptr);
    // Unloading a pack style also empties the frame list itself, instead of leaving slots that
    // hold null.
    EXPECT_TRUE(GameTextures::FieldFrames.empty());
}

TEST_F(GameTexturesTest, AFieldWithoutObstaclesFreesTheObstacleAtlas) {
    // The obstacles are given a pointer to this description, so it is declared outside the loop
    // and outlives each field.
    ObstacleDesc desc;
    for (bool withObstacle : {true, false}) {
        GameTextures::ObstacleAtlasTexture = MakeTexture("obstacles.png", 8, 8);
        Field field;
        // A single obstacle in one cell must be enough to keep the atlas, so the search has to
        // cover the whole field.
        if (withObstacle) field.Cells[6][7].Obstacle = std::make_unique<Obstacle>(&desc, &field.Cells[6][7]);
        GameTextures::FreeObstacleAtlasUnlessUsed(field);
        // A rendererId of -1 means the renderer holds no copy. The atlas must keep its copy in the
        // first pass, with an obstacle, and lose it in the second.
        EXPECT_EQ(GameTextures::ObstacleAtlasTexture->rendererId != -1, withObstacle) << withObstacle;
        // The slot keeps the texture: a later field with obstacles loads it at its first draw.
        ASSERT_NE(GameTextures::ObstacleAtlasTexture, nullptr);
        EXPECT_EQ(GameTextures::ObstacleAtlasTexture->name, "obstacles.png");
    }
    // The slot is static, so it is cleared to keep this test's texture from showing up in later
    // ones.
    GameTextures::ObstacleAtlasTexture = nullptr;
}

// Both calls pass gravity 2. Changing gravity puts that digit in the name and finds ingame12,
// while detonating ignores it and finds ingame4.
TEST_F(GameTexturesTest, ActionIconsNameGravityOnlyForChangeGravity) {
    MakeTexture("ingame12.png", 8, 8);
    MakeTexture("ingame12_hl.png", 8, 8);
    MakeTexture("ingame4.png", 8, 8);
    Texture* normal = nullptr;
    Texture* highlighted = nullptr;
    GameTextures::GetActionIcons(InGameAction::CHANGE_GRAVITY, 2, normal, highlighted);
    ASSERT_NE(normal, nullptr);
    EXPECT_EQ(normal->name, "ingame12.png");
    EXPECT_EQ(highlighted->name, "ingame12_hl.png");
    GameTextures::GetActionIcons(InGameAction::DETONATE, 2, normal, highlighted);
    ASSERT_NE(normal, nullptr);
    EXPECT_EQ(normal->name, "ingame4.png");
    // The variable still held ingame12_hl from the first call, so null here shows that a missing
    // icon overwrites the old value and does not leave it in place.
    EXPECT_EQ(highlighted, nullptr);
}

// Two groups with different lifetimes: UnloadIconTextures drops the booster icons' renderer copies
// but leaves the energy buttons alone, and those go only with UnloadPersistent. Both groups are
// loaded first so that each has something to lose.
TEST_F(GameTexturesTest, UnloadingIconsDropsOnlyTheirRendererCopies) {
    Texture* icon = MakeTexture("booster3.png", 8, 8);
    Texture* button = MakeTexture("button_ask_energy.png", 8, 8);
    GameTextures::LoadEnergyButtons();
    GameTextures::LoadBoosterIcons();
    GameTextures::UnloadIconTextures();
    EXPECT_EQ(icon->rendererId, -1);
    EXPECT_NE(button->rendererId, -1);
    // The record stays registered: the next bind reloads it.
    EXPECT_EQ(GameTextures::BoosterIcons[3], icon);
    GameTextures::UnloadPersistent();
    EXPECT_EQ(button->rendererId, -1);
}

TEST_F(GameTexturesTest, TutorialCursorSprites) {
    MakeSprite("tutorial_cursor", "hand.png");
    MakeSprite("tutorial_button2_cursor", "hand.png");
    ASSERT_NE(GetTutorialCursorSprite(), nullptr);
    // The button cursor index counts from 0 but the names count from 1, so index 1 finds button2.
    // Index 0 has no sprite of its own here and gives null; it does not fall back to the plain
    // cursor.
    EXPECT_EQ(GetTutorialButtonCursorSprite(0), nullptr);
    ASSERT_NE(GetTutorialButtonCursorSprite(1), nullptr);
    EXPECT_EQ(GetTutorialButtonCursorSprite(1)->Name, "tutorial_button2_cursor");
}

// Every texture and sprite the game builds a name for is one `datatool validate` requires of the
// data: with only the required names registered, each lookup finds its texture.
TEST_F(GameTexturesTest, TheTexturesAskedForAreOnTheRequiredList) {
    // Register names from the required lists only. Adding one by hand to make a check pass would
    // hide the very gap this test looks for; a new asset belongs in RequiredAssets.h.
    for (int i = 0; i < RequiredBackgroundCount; ++i) MakeTexture("back" + std::to_string(i) + ".jpg", 8, 8);
    for (const char* name : RequiredGameFiles) MakeTexture(name, 8, 8);
    for (const char* name : RequiredCommonTextures) MakeTexture(name, 8, 8);
    for (int id = 0; id < RequiredBoosterIconCount; ++id) {
        MakeTexture("booster" + std::to_string(id) + ".png", 8, 8);
        MakeTexture("booster" + std::to_string(id) + "_hl.png", 8, 8);
    }
    // These entries carry no extension, and each one stands for two files, the normal icon and its
    // _hl partner.
    for (const char* icon : RequiredActionIcons) {
        MakeTexture(std::string(icon) + ".png", 8, 8);
        MakeTexture(std::string(icon) + "_hl.png", 8, 8);
    }
    // All sprites may share one image, because the lookups checked below go by sprite name.
    for (const char* sprite : RequiredSprites) MakeSprite(sprite, "hand.png");

    GameTextures::LoadCommon();
    // The length is asserted first, since the loop after it would pass without checking anything
    // if the list were empty.
    ASSERT_EQ(GameTextures::Backgrounds.size(), size_t(GameTextures::BackgroundCount));
    for (size_t i = 0; i < GameTextures::Backgrounds.size(); ++i)
        EXPECT_NE(GameTextures::Backgrounds[i], nullptr) << i;
    EXPECT_NE(GameTextures::LockedTile, nullptr);
    EXPECT_NE(GameTextures::Avatar, nullptr);
    EXPECT_NE(GameTextures::MapClouds, nullptr);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NE(GameTextures::AskEnergyButton[i], nullptr) << i;
        EXPECT_NE(GameTextures::SendEnergyButton[i], nullptr) << i;
    }
    // The border's name depends on AssetScale, so each scale needs its own pair of files on the
    // list. The style is unloaded at the end of each round, so the next scale does not start with
    // the previous border.
    for (float scale : {4.0f, 8.0f, 16.0f}) {
        AssetScale = scale;
        GameTextures::LoadPackStyle(1);
        EXPECT_NE(GameTextures::Border, nullptr) << scale;
        EXPECT_NE(GameTextures::BorderHighlighted, nullptr) << scale;
        ASSERT_EQ(GameTextures::BoosterIcons.size(), size_t(GameTextures::BoosterIconCount));
        for (int id = 0; id < GameTextures::BoosterIconCount; ++id) {
            EXPECT_NE(GameTextures::BoosterIcons[id], nullptr) << id;
            EXPECT_NE(GameTextures::BoosterIconsHighlighted[id], nullptr) << id;
        }
        GameTextures::UnloadPackStyle();
    }
    for (int action = 0; action < InGameAction::Count; ++action) {
        // Only the change of gravity has an icon for each of the four directions; for the other
        // actions one call is enough, as gravity plays no part in their names.
        int directions = action == InGameAction::CHANGE_GRAVITY ? 4 : 1;
        for (int gravity = 0; gravity < directions; ++gravity) {
            // Declared inside the loop so that an icon found in the previous round cannot pass for
            // one that is missing now.
            Texture* normal = nullptr;
            Texture* highlighted = nullptr;
            GameTextures::GetActionIcons(action, gravity, normal, highlighted);
            EXPECT_NE(normal, nullptr) << action << " " << gravity;
            EXPECT_NE(highlighted, nullptr) << action << " " << gravity;
        }
    }
    EXPECT_NE(GetTutorialCursorSprite(), nullptr);
    EXPECT_NE(GetTutorialButtonCursorSprite(0), nullptr);
    EXPECT_NE(GetTutorialButtonCursorSprite(1), nullptr);
}

// The string table and LevelInstance are global. The strings are cleared both before and after
// each test, so none arrive from an earlier test or leak into a later one, and the level is reset
// before its name is set.
class LevelTextsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearStrings();
        LevelInstance = Level();
        LevelInstance.Session.LevelName = "level0103.lvl";
    }
    void TearDown() override { ClearStrings(); }
};

// The key is the level's file name without its extension, then the suffix, then the number. Texts
// come back with spaces and line breaks trimmed at both ends. Where a _pc string exists it wins
// over the plain one, as for text 1; text 0 has none and uses the plain string.
TEST_F(LevelTextsTest, KeysComeFromTheLevelFileName) {
    SetString("level0103_Tutorial0", u"  Drag a chain \n");
    SetString("level0103_Tutorial1", u"desktop text");
    SetString("level0103_Tutorial1_pc", u"  pc text");
    std::string key;
    std::u16string text;
    // Returns the key as well as the text through its last two arguments, so both can be checked
    // from one call.
    GetLevelText(0, "_Tutorial", key, text);
    EXPECT_EQ(key, "level0103_Tutorial0");
    EXPECT_EQ(text, u"Drag a chain");
    EXPECT_EQ(GetTutorialText(1), u"pc text");
    // A level read from a folder keys its texts by the file name alone.
    LevelInstance.Session.LevelName = "levels/level0103.lvl";
    EXPECT_EQ(GetTutorialText(0), u"Drag a chain");
}

// Number 2 is the only string set, so number 3 is the missing case for both getters: comics turn
// it into an empty string, while the tutorial returns the key it looked for.
TEST_F(LevelTextsTest, ComicsWithoutATextAreEmpty) {
    SetString("level0103_Comics2", u"Once upon a time");
    EXPECT_EQ(GetComicsText(2), u"Once upon a time");
    EXPECT_EQ(GetComicsText(3), u"");
    // The tutorial shows the key: the missing text is plain to see.
    EXPECT_EQ(GetTutorialText(3), u"level0103_Tutorial3");
}

}  // namespace
