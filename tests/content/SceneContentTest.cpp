// The packed content of the map, dialog and menu scenes read back through the game's own readers:
// the pack list and map files, the achievement rewards, the comics and the automatic test list.

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>

#include "engine/core/DescFile.h"
#include "engine/core/FileSystem.h"
#include "engine/core/StringTable.h"
#include "engine/core/StringUtils.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/TextureManager.h"
#include "engine/ui/GUIControl.h"
#include "game/dialogs/ComicsScene.h"
#include "game/dialogs/CreditsScene.h"
#include "game/field/Field.h"
#include "game/level/AutoTests.h"
#include "game/progress/AchievementRegistry.h"
#include "game/progress/LevelPack.h"
#include "tests/support/TempDir.h"

namespace {

std::string BuildDir() {
    const char* value = std::getenv("CORBALUNE_BUILD_DIR");
    return value ? value : ".";
}

class SceneContentTest : public testing::Test {
protected:
    void SetUp() override { FileSystemInstance.Init(BuildDir() + "/data", save.Path()); }
    void TearDown() override { DestroyLevelPacks(); }

    // The controls of a packed layout in layout units, descrambled as a scene reads its group files.
    std::vector<GUIControl> Layout(const std::string& file) {
        std::string text;
        EXPECT_TRUE(FileSystemInstance.ReadText(file, text, true)) << file;
        DescFile doc(text);
        std::vector<GUIControl> controls;
        for (const DescPair& block : doc.Blocks()) {
            if (block.first != "<GUIControl>") continue;
            DescFile record(block.second);
            GUIControl control;
            std::vector<float> r;
            record.GetString("Name", control.Name);
            EXPECT_TRUE(record.GetFloatList("Rect", r) && r.size() == 4) << control.Name;
            if (r.size() == 4) control.rect = RectF(r[0], r[1], r[2], r[3]);
            controls.push_back(control);
        }
        return controls;
    }
    TempDir save;
};

TEST_F(SceneContentTest, MapFilesGiveEveryLevelARewardAndThreeOffers) {
    ASSERT_TRUE(LoadLevelPacks("levelpacks.desc"));
    ASSERT_GE(LevelPacks.size(), 2u);
    for (size_t p = 0; p < LevelPacks.size(); ++p) {
        const LevelPack& pack = *LevelPacks[p];
        ASSERT_EQ(pack.LevelsNum, 6) << pack.Name;
        ASSERT_EQ(pack.MoneyRewards.size(), 6u) << pack.Name;
        ASSERT_EQ(pack.BoosterOffers.size(), 6u) << pack.Name;
        for (int level = 0; level < pack.LevelsNum; ++level) {
            EXPECT_TRUE(FileSystemInstance.Find(pack.LevelPath(level + 1)) != nullptr) << pack.Name << level;
            // More stars never earn less gold.
            for (int stars = 1; stars <= 3; ++stars)
                EXPECT_GE(GetMoneyReward(int(p), level, stars), GetMoneyReward(int(p), level, stars - 1));
            EXPECT_GT(GetMoneyReward(int(p), level, 3), 0) << pack.Name << level;
            for (int slot = 0; slot < 3; ++slot) {
                BoosterOffer offer = pack.GetBoosterOffer(level, slot);
                // 15 is the friends' booster of the fourth slot, never on sale.
                EXPECT_GE(offer.BoosterId, 1) << pack.Name << level;
                EXPECT_LE(offer.BoosterId, 16) << pack.Name << level;
                EXPECT_NE(offer.BoosterId, 15) << pack.Name << level;
                EXPECT_TRUE(offer.MoneyType == 0 || offer.MoneyType == 1) << pack.Name << level;
                EXPECT_GT(offer.Price, 0) << pack.Name << level;
            }
        }
    }
    EXPECT_EQ(GetMoneyReward(0, 0, 3), 20);
    EXPECT_EQ(LevelPacks[0]->GetBoosterOffer(5, 0).BoosterId, 16);
    EXPECT_EQ(GlobalLevelNumber(LevelPacks[1].get(), 0), 7);
    std::string next;
    NextUserPackLevelName(next);
    // The pack that would follow the last one shipped.
    size_t after = LevelPacks.size() + 1;
    EXPECT_EQ(next, "level" + std::string(after < 10 ? "0" : "") + std::to_string(after) + "01.lvl");
}

TEST_F(SceneContentTest, RewardsFileFillsEveryAchievementId) {
    CreateAchievements();
    ASSERT_TRUE(LoadAchievementRewards("ar.desc"));
    const AchievementRegistry& registry = AchievementRegistryInstance;
    int rewarded = 0;
    for (int id = 0; id < AchievementCount; ++id) {
        const AchievementReward& reward = registry.Rewards[id];
        bool exists = AchievementNameKeys[id] && AchievementNameKeys[id][0] != '\0';
        if (exists) {
            EXPECT_GT(reward.Gold + reward.Coins, 0) << id;
        } else {
            EXPECT_EQ(reward.Gold + reward.Coins, 0) << id;
        }
        rewarded += reward.Gold + reward.Coins > 0;
    }
    EXPECT_EQ(rewarded, AchievementCount - 3);
    EXPECT_EQ(registry.Rewards[0].Gold, 5);
    EXPECT_EQ(registry.Rewards[2].Coins, 2000);
    DestroyAchievements();
}

// Through the game's comics reader: every page names a packed picture, so no comic ends early.
TEST_F(SceneContentTest, ComicsShowEveryPageBeforeTheFirstLevelAndAfterTheLast) {
    CreateRenderer();
    PreloadImageNames();
    LoadComics("comics.desc");
    const ComicsEntry* intro = FindComics("level0101.lvl", ComicsBeforeLevel);
    const ComicsEntry* finale = FindComics("level0106.lvl", ComicsAfterWin);
    ASSERT_NE(intro, nullptr);
    ASSERT_NE(finale, nullptr);
    EXPECT_EQ(FindComics("level0101.lvl", ComicsAfterWin), nullptr);
    const ComicsSequence* pages = FindComicsSequence(intro->Sequence);
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(pages->Pages.size(), 3u);
    for (const ComicsSequence& sequence : ComicsSequences)
        for (Texture* page : sequence.Pages) EXPECT_NE(page, nullptr) << sequence.Name;
    ASSERT_NE(FindComicsSequence(finale->Sequence), nullptr);
    DestroyComics();
    DestroyTextures();
    DestroyRenderer();
}

// Captions are the level texts "<level>_Comics<page>" of the packed string table.
TEST_F(SceneContentTest, EveryComicsPageHasACaption) {
    std::u16string wide;
    ASSERT_TRUE(FileSystemInstance.ReadWideText("comics.txt", wide, false));
    std::vector<StringTableEntry> entries;
    ParseStringTable(wide, entries);
    std::set<std::string> keys;
    for (const auto& entry : entries) keys.insert(entry.first);
    for (int page = 1; page <= 3; ++page) EXPECT_TRUE(keys.count("level0101_Comics" + std::to_string(page)));
    for (int page = 1; page <= 2; ++page) EXPECT_TRUE(keys.count("level0106_Comics" + std::to_string(page)));
    EXPECT_FALSE(keys.count("level0101_Comics4"));
}

// Through the game's reader; shipped switched off, since with "Enabled" set the game would play by itself.
TEST_F(SceneContentTest, AutomaticTestsShipSwitchedOffWithPlayableCases) {
    ResetAutoTests();
    LoadAutoTests("autotests.desc");
    EXPECT_FALSE(AutoTestEnabled);
    ASSERT_EQ(AutoTests.size(), 3u);
    ASSERT_TRUE(LoadLevelPacks("levelpacks.desc"));
    for (const AutoTest& test : AutoTests) {
        const LevelPack* pack = FindLevelPack(test.Pack);
        ASSERT_NE(pack, nullptr) << test.Pack;
        EXPECT_TRUE(FileSystemInstance.Find(pack->LevelPath(test.Level)) != nullptr) << test.Level;
        EXPECT_GT(test.Runs, 0);
        EXPECT_TRUE(test.AddEndLevelBonus);
    }
    EXPECT_EQ(AutoTests[0].GoodHintsPctg, 80);
    EXPECT_EQ(AutoTests[1].GoodHintsPctg, 0);
    EXPECT_EQ(AutoTests[2].Boosters, (std::vector<int>{4, 7}));
    ResetAutoTests();
}

// The floor templates share one frame and join top to bottom, so the floors stack without gaps.
TEST_F(SceneContentTest, MapFloorsJoinAndDoorsLieInsideTheirFloor) {
    std::vector<GUIControl> controls = Layout("map.desc");
    auto find = [&controls](const std::string& name) -> const GUIControl* {
        for (const GUIControl& c : controls)
            if (c.Name == name) return &c;
        return nullptr;
    };
    for (int t = 0; t <= 4; ++t) {
        std::string floor = "floor" + std::to_string(t);
        const GUIControl* frame = find(floor);
        ASSERT_NE(frame, nullptr) << floor;
        const GUIControl* top = find("rect_" + floor + "_top");
        const GUIControl* bottom = find("rect_" + floor + "_bottom");
        ASSERT_TRUE(top && bottom) << floor;
        EXPECT_LT(top->rect.GetCenter().y, bottom->rect.GetCenter().y) << floor;
        for (int n = 1; n <= 6; ++n) {
            const GUIControl* door = find(floor + "_door" + std::to_string(n) + "_open");
            ASSERT_NE(door, nullptr);
            EXPECT_GE(door->rect.x1, frame->rect.x1);
            EXPECT_LE(door->rect.x2, frame->rect.x2);
            EXPECT_GE(door->rect.y1, frame->rect.y1);
            EXPECT_LE(door->rect.y2, frame->rect.y2);
        }
    }
}

// The roof's rows of finished players begin right of the shared star control, shifted into the roof's own
// frame: the first row stands on the lower part of the roof picture and inside its width, not in the sky.
TEST_F(SceneContentTest, RoofAvatarRowsStandOnTheRoof) {
    std::vector<GUIControl> controls = Layout("map.desc");
    auto find = [&controls](const std::string& name) -> const GUIControl* {
        for (const GUIControl& c : controls)
            if (c.Name == name) return &c;
        return nullptr;
    };
    const GUIControl* roof = find("floor4");
    const GUIControl* star = find("rect_floor_star");
    const GUIControl* mount = find("avatar_mount");
    ASSERT_TRUE(roof && star && mount);
    // The floor offset moves the star control and the roof picture alike: compare them in the roof's frame.
    float w = 1.2f * mount->rect.GetWidth();
    for (int slot = 1; slot <= 6; ++slot) {
        float u = (star->rect.GetCenter().x + slot * w - roof->rect.x1) / roof->rect.GetWidth();
        float v = (star->rect.GetCenter().y - roof->rect.y1) / roof->rect.GetHeight();
        EXPECT_GT(u, 0.2f) << slot;
        EXPECT_LT(u, 0.8f) << slot;
        EXPECT_GT(v, 0.6f) << slot;
        EXPECT_LT(v, 0.95f) << slot;
    }
}

// The refill pop-up draws the energy count beside the lightning icon, never over it.
TEST_F(SceneContentTest, RefillEnergyCountStandsBesideItsIcon) {
    std::vector<GUIControl> controls = Layout("refillenergy.desc");
    const GUIControl* icon = nullptr;
    const GUIControl* count = nullptr;
    for (const GUIControl& c : controls) {
        if (c.Name == "money_energy") icon = &c;
        if (c.Name == "rect_energy") count = &c;
    }
    ASSERT_TRUE(icon && count);
    bool overlap = icon->rect.x1 < count->rect.x2 && count->rect.x1 < icon->rect.x2 &&
                   icon->rect.y1 < count->rect.y2 && count->rect.y1 < icon->rect.y2;
    EXPECT_FALSE(overlap);
}

// Through the game's credits parser: the logo picture first, sized text lines, half gaps.
TEST_F(SceneContentTest, CreditsStartWithTheLogoAndEndWithALineFeed) {
    CreateRenderer();
    PreloadImageNames();
    std::u16string wide;
    ASSERT_TRUE(FileSystemInstance.ReadWideText("credits.txt", wide, false));
    ASSERT_FALSE(wide.empty());
    EXPECT_EQ(wide.back(), u'\n');  // the last line shows only when it ends with a line feed
    std::vector<CreditsLine> lines;
    ParseCreditsLines(wide, lines);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_NE(lines[0].Texture, nullptr);
    EXPECT_EQ(lines[2].Text, u"Corbalune");
    EXPECT_FLOAT_EQ(lines[2].Scale, 1.4f);
    for (const CreditsLine& line : lines) {
        EXPECT_EQ(line.Text.find(u'%'), std::u16string::npos);
        if (!line.Texture && line.Text.empty()) {
            EXPECT_FLOAT_EQ(line.Scale, 0.5f);
        }
    }
    EXPECT_EQ(WideToUtf8(lines.back().Text), "Thank you for playing!");
    DestroyTextures();
    DestroyRenderer();
}

}  // namespace
