/*
 * Checks how comics are read from their description text, looked up by level and condition, and
 * shown page by page before a level or after a win. Loading fills global lists of sequences and
 * entries; the scene finds its entry when it starts and leaves for the next scene after the last
 * page or at once when there is nothing to show. Textures must exist before the text is parsed,
 * because page names are resolved to texture pointers at that point.
 */
#include "game/dialogs/ComicsScene.h"

#include "engine/graphics/Texture.h"
#include "game/dialogs/LevelEndScene.h"
#include "game/level/GameScene.h"
#include "tests/game/dialogs/MenuTestSupport.h"

namespace {

class ComicsTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        // Loaded comics are global, so they are dropped before and after a test.
        DestroyComics();
        UseFirstPack(1);
        ComicsSceneInstance.layout.controls.clear();
        ComicsSceneInstance.layout.lastScreenWidth = ScreenWidth;
        ComicsSceneInstance.layout.lastScreenHeight = ScreenHeight;
        // "nothere.png" is deliberately absent from these names, which gives the "broken" sequence
        // its null page.
        for (const char* page : {"intro1.png", "intro2.png", "intro3.png", "win1.png"}) MakeTexture(page);
    }
    void TearDown() override {
        DestroyComics();
        MenuTest::TearDown();
    }

    // The condition is set first, because the scene picks its comic, or moves on, while it starts.
    void Open(int condition) {
        ComicsSceneInstance.Condition = condition;
        StartScene(ComicsSceneInstance);
    }
    void Tap() {
        ComicsSceneInstance.OnMouseDown(10, 10);
        ComicsSceneInstance.OnMouseUp(10, 10);
    }
};

// The entries cover the lookup's edge cases: two for level0101 with condition 0, a sequence with a
// null page, a sequence name that does not exist, and a last entry without a condition.
const char* const Desc =
    "<Sequence>\n{\nName = intro\nPages = intro1.png, intro2.png, intro3.png\n}\n"
    "<Sequence>\n{\nName = win\nPages = win1.png\n}\n"
    "<Sequence>\n{\nName = broken\nPages = intro1.png, nothere.png, intro3.png\n}\n"
    "<Other>\n{\nName = ignored\n}\n"
    "<Comics>\n{\nLevel = level0101.lvl\nSequence = intro\nCondition = 0\n}\n"
    "<Comics>\n{\nLevel = level0101.lvl\nSequence = win\nCondition = 0\n}\n"
    "<Comics>\n{\nLevel = level0101.lvl\nSequence = win\nCondition = 1\n}\n"
    "<Comics>\n{\nLevel = level0102.lvl\nSequence = broken\nCondition = 0\n}\n"
    "<Comics>\n{\nLevel = level0103.lvl\nSequence = nosuch\nCondition = 0\n}\n"
    "<Comics>\n{\nLevel = level0104.lvl\nSequence = intro\n}\n";

// The "Other" block adds nothing, leaving three sequences and six entries. An unknown page keeps
// its place as a null pointer instead of shifting the later pages, and names are matched by case.
TEST_F(ComicsTest, FileBlocksBecomeSequencesAndEntriesInOrder) {
    LoadComicsText(Desc);
    ASSERT_EQ(GetComicsSequences().size(), 3u);
    ASSERT_EQ(ComicsEntries.size(), 6u);
    const ComicsSequence* intro = FindComicsSequence("intro");
    ASSERT_NE(intro, nullptr);
    ASSERT_EQ(intro->Pages.size(), 3u);
    EXPECT_EQ(intro->Pages[1], FindTexture("intro2.png"));
    const ComicsSequence* broken = FindComicsSequence("broken");
    ASSERT_NE(broken, nullptr);
    EXPECT_EQ(broken->Pages[1], nullptr);
    EXPECT_EQ(FindComicsSequence("ignored"), nullptr);
    EXPECT_EQ(FindComicsSequence("Intro"), nullptr);
}

struct FindCase {
    const char* level;
    int condition;
    const char* sequence;  // null: no entry
};

// The level name must match in full and by case, so neither "LEVEL0101.lvl" nor the shorter
// "level0101.lv" finds anything. An entry that gives no condition counts as condition 0, as
// level0104 shows.
TEST_F(ComicsTest, FirstEntryOfALevelAndConditionWins) {
    LoadComicsText(Desc);
    const FindCase cases[] = {
        {"level0101.lvl", 0, "intro"}, {"level0101.lvl", 1, "win"},   {"LEVEL0101.lvl", 0, nullptr},
        {"level0101.lv", 0, nullptr},  {"level0102.lvl", 1, nullptr}, {"level0104.lvl", 0, "intro"},
    };
    for (const FindCase& c : cases) {
        const ComicsEntry* entry = FindComics(c.level, c.condition);
        if (!c.sequence) {
            EXPECT_EQ(entry, nullptr) << c.level << " " << c.condition;
        } else {
            ASSERT_NE(entry, nullptr) << c.level << " " << c.condition;
            EXPECT_EQ(entry->Sequence, c.sequence);
        }
    }
}

TEST_F(ComicsTest, MissingFileGivesNoComics) {
    LoadComicsText(Desc);
    LoadComics("comics.desc");
    // A missing file leaves what was there; a fresh start has nothing.
    DestroyComics();
    LoadComics("comics.desc");
    EXPECT_TRUE(GetComicsSequences().empty());
    EXPECT_EQ(FindComics("level0101.lvl", 0), nullptr);
}

// Loads from the data folder a file put through ScrambleText first, so finding an entry proves
// that the loader undoes the scrambling before it parses.
TEST_F(ComicsTest, ScrambledFileOfTheDataFolderIsRead) {
    std::string text = Desc;
    ScrambleText(text);
    dir.Write("data/comics.desc", text);
    FileSystemInstance.Init(dir.File("data/"), dir.File("save/"));
    LoadComics("comics.desc");
    EXPECT_NE(FindComics("level0101.lvl", 1), nullptr);
}

// A tap counts only when the delay has run out, and turning a page sets it to 500 again. After 31
// frames of 16 the elapsed 496 is still too short; the 32nd brings it to 512, and the delay stops
// at exactly 0 instead of going negative. Early taps are dropped, not saved for later.
TEST_F(ComicsTest, TapsTurnPagesAfterTheDelayAndTheLastLeadsIntoTheLevel) {
    LoadComicsText(Desc);
    Open(ComicsBeforeLevel);
    EXPECT_EQ(ComicsSceneInstance.LevelKey, "level0101.lvl");
    EXPECT_EQ(PendingScene, nullptr);
    Tap();
    EXPECT_EQ(ComicsSceneInstance.PageIndex, 0);
    Frames(ComicsSceneInstance, 31, 16.0f);
    Tap();
    EXPECT_EQ(ComicsSceneInstance.PageIndex, 0);
    Frames(ComicsSceneInstance, 1, 16.0f);
    EXPECT_FLOAT_EQ(ComicsSceneInstance.TapDelay, 0.0f);
    Tap();
    EXPECT_EQ(ComicsSceneInstance.PageIndex, 1);
    EXPECT_FLOAT_EQ(ComicsSceneInstance.TapDelay, 500.0f);
    Tap();
    EXPECT_EQ(ComicsSceneInstance.PageIndex, 1);
    Frames(ComicsSceneInstance, 32, 16.0f);
    Tap();
    EXPECT_EQ(ComicsSceneInstance.PageIndex, 2);
    EXPECT_EQ(PendingScene, nullptr);
    Frames(ComicsSceneInstance, 32, 16.0f);
    Tap();
    EXPECT_EQ(PendingScene, &GameSceneInstance);
}

// The "win" sequence has a single page, so the first accepted tap already ends it. The 40 frames
// make 640, well past the delay.
TEST_F(ComicsTest, ComicAfterAWinLeadsToTheLevelEnd) {
    LoadComicsText(Desc);
    Open(ComicsAfterWin);
    EXPECT_EQ(PendingScene, nullptr);
    Frames(ComicsSceneInstance, 40, 16.0f);
    Tap();
    EXPECT_EQ(PendingScene, &LevelEndSceneInstance);
}

// Level 2 uses the "broken" sequence. Its first page shows, and the tap that would reach the null
// second page leaves for the level, so the third page is not shown.
TEST_F(ComicsTest, NullPageEndsTheComicThere) {
    LoadComicsText(Desc);
    CurrentLevelNumber = 2;
    Open(ComicsBeforeLevel);
    EXPECT_EQ(PendingScene, nullptr);
    Frames(ComicsSceneInstance, 40, 16.0f);
    Tap();
    EXPECT_EQ(PendingScene, &GameSceneInstance);
}

// Covers three ways to have no comic: level 5 has no entry, level 3 names an unknown sequence, and
// level 2 has an entry but not for a win.
TEST_F(ComicsTest, LevelWithoutAComicGoesStraightOn) {
    LoadComicsText(Desc);
    const struct {
        int level;
        int condition;
        BaseScene* next;
    } cases[] = {{5, ComicsBeforeLevel, &GameSceneInstance},
                 {3, ComicsBeforeLevel, &GameSceneInstance},
                 {2, ComicsAfterWin, &LevelEndSceneInstance}};
    for (const auto& c : cases) {
        // Cleared on each round, since a scene left pending by the previous case could make this
        // one pass by accident.
        PendingScene = nullptr;
        CurrentLevelNumber = c.level;
        Open(c.condition);
        EXPECT_EQ(PendingScene, c.next) << c.level;
        ComicsSceneInstance.Release(false);
    }
}

// The return value says whether a comic exists for that level and condition; on success the scene
// already holds the condition when it is started.
TEST_F(ComicsTest, PreparingTellsTheSceneItsCondition) {
    LoadComicsText(Desc);
    EXPECT_FALSE(PrepareComics("level0102.lvl", ComicsAfterWin));
    EXPECT_TRUE(PrepareComics("level0101.lvl", ComicsAfterWin));
    EXPECT_EQ(ComicsSceneInstance.Condition, ComicsAfterWin);
}

TEST_F(ComicsTest, LeavingDeletesThePageTexturesFromTheRenderer) {
    LoadComicsText(Desc);
    Texture* page = FindTexture("intro1.png");
    uint8_t pixel[4] = {};
    // Gives the page a real renderer texture, so that the id of -1 after Suspend shows a deletion
    // and not merely a texture that was not yet loaded.
    page->rendererId =
        ActiveRenderer->CreateTexture(1, 1, pixel, PixelFormat::RGBA, TextureWrap::Clamp, false);
    Open(ComicsBeforeLevel);
    ComicsSceneInstance.Suspend();
    EXPECT_EQ(page->rendererId, -1);
    // The record stays, to load again when next drawn.
    EXPECT_EQ(FindTexture("intro1.png"), page);
}

}  // namespace
