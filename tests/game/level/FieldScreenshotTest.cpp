// Under a private X server: a small field from the packed data drawn through the OpenGL renderer.
// Every chip cell must show a picture over the background and every lone hole must not; the frame
// is written to build/field_screenshot.png for a person to look at. Skipped without build/data.

#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/DescFile.h"
#include "engine/core/FileSystem.h"
#include "engine/core/StringUtils.h"
#include "engine/core/TileSize.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/RendererOpenGL.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/TextureManager.h"
#include "game/level/ChipSprites.h"
#include "game/level/GameTextures.h"
#include "tests/game/field/MatchTestSupport.h"
#include "tests/support/GLTestContext.h"
#include "tests/support/TempDir.h"
#include "tests/support/Xvfb.h"

namespace {

// Draws two frames from the packed data, one with the background alone and one with an 8 by 8
// field, then reads both back and compares them cell by cell. The X server and SDL video are
// started once for the suite and shared through two statics, while atlases, sprites, fonts and the
// field are built and freed around the test. Setup goes in dependency order: tile size before the
// atlases named by its suffix, sprites before the obstacle descriptions, and the level before the
// chain is marked on it.
constexpr int Width = 1024;
constexpr int Height = 768;

// False both for a path that stat cannot read and for a plain file, so the one call covers missing
// data and data of the wrong sort.
bool IsFolder(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Line breaks are turned into spaces before parsing, so DescFile gets the whole text as a single
// line.
std::vector<std::string> ListOf(const std::string& fileName, const std::string& key) {
    std::string text;
    FileSystemInstance.ReadText(fileName, text, true);
    ReplaceLineBreaksWithSpaces(text);
    std::vector<std::string> values;
    DescFile(text).GetStringList(key, values);
    return values;
}

// A plus-shaped field of four colours with a lightning chip, a static obstacle, a layered tile
// and a chain being drawn; corner cells are holes.
std::vector<std::string> FixtureRows() {
    // Eight rows of eight tokens; the 8s in the origin and in the cell loops below depend on this
    // size. A dash is a hole, a digit a chip, and letters after a digit add something to that
    // cell.
    return {"- - - - - - - -",   "- - 1 2 3 4 - -",  "- 1 2 3 4 1 2 -", "- 2 3 4j 1 2 3 -",
            "- 3 4 1 2f2 3 4 -", "- 4 1 2 3 4y 1 -", "- - 2 3 4 1 - -", "- - - - - - - -"};
}

class FieldScreenshotTest : public MatchTest {
protected:
    // Without the data nothing is started and the statics stay null and false. The server must be
    // up before SDL_Init, because SDL connects to the display there; the && keeps SDL from trying
    // when the server failed.
    static void SetUpTestSuite() {
        if (!IsFolder(BuildDir() + "/data")) return;
        server = new SharedXvfb();
        sdlUp = server->Ok() && SDL_Init(SDL_INIT_VIDEO) == 0;
    }
    static void TearDownTestSuite() {
        delete server;  // no SDL_Quit: unloading the GL driver escapes the leak suppressions
        server = nullptr;
    }
    void SetUp() override {
        // The skip comes before the sdlUp check, since sdlUp is also false when the data is absent
        // and the test would fail instead of being skipped.
        if (!IsFolder(BuildDir() + "/data")) GTEST_SKIP() << "no packed data in " << BuildDir();
        ASSERT_TRUE(sdlUp) << SDL_GetError();
        MatchTest::SetUp();
        // This points at a member of the fixture, so TearDown has to clear it before the fixture
        // object goes.
        ActiveRenderer = &renderer;
        ResetGraphicsStartValues();
        ASSERT_TRUE(InitGraphics());
        ChooseTileSize(Width, Height);
        FileSystemInstance.Init(BuildDir() + "/data", save.Path());
        PreloadImageNames();
        LoadAtlases(GetTileSizeSuffix(), "");
        for (const std::string& file : ListOf("sprites.preload", "PreloadedSprites")) LoadSprites(file);
        ResolveSpriteTextures(GetTileSizeSuffix());
        LoadFonts(ListOf("fonts.desc", "Fonts"));
        SetObstacleSpriteLookup(FindSprite);
        LoadObstacleDescs("obstacles.desc");
        StartLevel(
            LevelText("SetName = chip\nSubset = { 1, 2, 3, 4 }\nRandom = { 1, 1, 1, 1 }\nFullMoves = 20\n"
                      "CompleteScore = 100\nSilverScore = 200\nGoldScore = 300",
                      FixtureRows()));
        GameTextures::LoadCommon();
        GameTextures::LoadPackStyle(1);
        ChipSprites::Load();
        // Centres the board: with tiles of 64 the origin would be ((1024 - 512) / 2, (768 - 512) /
        // 2) = (256, 128). Layout follows at once so that the cells are placed from the new
        // origin.
        field->Origin = PointF((Width - 8 * TileSize) * 0.5f, (Height - 8 * TileSize) * 0.5f);
        field->Layout();
        field->State = FieldState::Play;
        // The marks are set straight on the cells without any drawing of a chain, so the selection
        // mesh has to be built by hand afterwards.
        for (const CellPos& pos : {CellPos(2, 2), CellPos(2, 3), CellPos(3, 4)})
            field->CellAt(pos)->Mark = CellMark::InChain;
        field->BuildBorderMesh(field->SelectionMesh, nullptr, true);
    }
    void TearDown() override {
        // TearDown runs even after a skip, but then the base SetUp never ran and nothing was
        // loaded, so there is nothing to undo.
        if (IsSkipped()) return;
        // Release goes from the users of pictures down to the textures themselves, while
        // ActiveRenderer still points at a live renderer.
        ChipSprites::Free();
        GameTextures::UnloadPackStyle();
        GameTextures::Free();
        DestroyFonts();
        FreeSprites();
        DestroyAtlases();
        DestroyTextures();
        ActiveRenderer = nullptr;
        ResetGraphicsStartValues();
        MatchTest::TearDown();
    }
    // Both frames start from the same opaque black, so a difference between them comes from what
    // was drawn.
    void BeginFrame() { renderer.StartFrame(ColorF(0, 0, 0, 1)); }
    // Pixels of a cell that differ between two frames.
    int ChangedPixels(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int row, int col) const {
        int x0 = static_cast<int>(field->Origin.x + col * TileSize);
        int y0 = static_cast<int>(field->Origin.y + row * TileSize);
        int changed = 0;
        // Two pixels are left out on each side to keep a neighbour's edge from counting. A tile of
        // 64 leaves 60 x 60 pixels, the same figure as the area in the test.
        for (int y = y0 + 2; y < y0 + static_cast<int>(TileSize) - 2; ++y) {
            for (int x = x0 + 2; x < x0 + static_cast<int>(TileSize) - 2; ++x) {
                size_t i = (static_cast<size_t>(y) * Width + x) * 4;
                // The bytes are promoted to int, so the differences can go negative without
                // wrapping. Alpha is ignored. Differences of 8 in each colour add up to 24 and do
                // not count yet; 25 does.
                int d = std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2]);
                changed += d > 24;
            }
        }
        return changed;
    }

    static SharedXvfb* server;
    static bool sdlUp;
    // Built with the fixture object, before SetUp runs, so it exists in a skipped test as well.
    WindowRenderer renderer{Width, Height, "field"};
    TempDir save;
};

SharedXvfb* FieldScreenshotTest::server = nullptr;
bool FieldScreenshotTest::sdlUp = false;

TEST_F(FieldScreenshotTest, ChipsStandOnTheirCellsAndHolesStayEmpty) {
    ASSERT_NE(GameTextures::FieldBackground(), nullptr);
    ASSERT_NE(ChipSprites::SetForKind(0), nullptr);
    EXPECT_NE(GameTextures::ChipAtlasTexture, nullptr);
    EXPECT_NE(GameTextures::ObstacleAtlasTexture, nullptr);
    EXPECT_NE(GameTextures::Border, nullptr);
    BeginFrame();
    SetTexture(GameTextures::FieldBackground());
    DrawBackground(PointF(Width * 0.5f, Height * 0.5f));
    std::vector<uint8_t> bare;
    renderer.ReadScreenPixels(0, 0, Width, Height, bare);
    BeginFrame();
    field->Draw();
    std::vector<uint8_t> drawn;
    renderer.ReadScreenPixels(0, 0, Width, Height, drawn);
    // ChangedPixels indexes the buffers without a bounds check, so a short read has to stop the
    // test here.
    ASSERT_EQ(drawn.size(), size_t(Width) * Height * 4);
    // Written before the cells are checked, so there is a picture to look at even when they fail.
    EXPECT_TRUE(WritePng(BuildDir() + "/field_screenshot.png", Width, Height, drawn));
    // A chip must change more than a quarter of the inset cell: with tiles of 64 that is over 900
    // of 3600 pixels.
    const int area = static_cast<int>((TileSize - 4) * (TileSize - 4));
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c) {
            const FieldCell& cell = field->Cells[r][c];
            int changed = ChangedPixels(bare, drawn, r, c);
            if (cell.IsChip()) {
                EXPECT_GT(changed, area / 4) << "no chip drawn at " << r << "," << c;
                continue;
            }
            // A hole beside the field may be touched by its border, so it is not checked. The
            // search includes the cell itself, which also lets an obstacle through unchecked, and
            // a neighbour outside the board is null. With this fixture the four corner cells are
            // left to check.
            bool nextToField = false;
            for (int dr = -1; dr <= 1; ++dr)
                for (int dc = -1; dc <= 1; ++dc) {
                    const FieldCell* next = field->CellAt(r + dr, c + dc);
                    nextToField = nextToField || (next && !next->IsHole());
                }
            if (!nextToField) {
                EXPECT_EQ(changed, 0) << "something drawn in the hole " << r << "," << c;
            }
        }
    }
}

}  // namespace
