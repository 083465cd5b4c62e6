// Under a private X server: a small field from the packed data drawn through the OpenGL renderer.
// Every chip cell must show a picture over the background and every lone hole must not; the frame
// is written to build/field_screenshot.png for a person to look at. Skipped without build/data.

#include <SDL.h>
#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "MatchTestSupport.h"
#include "engine/core/DescFile.h"
#include "engine/core/FileSystem.h"
#include "engine/core/StringUtils.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/RendererOpenGL.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/TextureManager.h"
#include "engine/graphics/TileSize.h"
#include "game/match/ChipSprites.h"
#include "game/match/GameTextures.h"
#include "tests/support/TempDir.h"
#include "tests/support/Xvfb.h"

namespace {

// The window size is also the size of the pixel buffers read back, and ChangedPixels uses Width as
// the row length, so all of them must change together.
constexpr int Width = 1024;
constexpr int Height = 768;

// An OpenGL renderer that owns a hidden SDL window and its context. Init creates both before the
// base class sets up its own state, and Shutdown releases them.
class WindowRenderer : public RendererOpenGL {
public:
    ~WindowRenderer() override { Shutdown(); }
    bool Init() override {
        // A repeated Init keeps the existing window and context instead of creating a second pair.
        if (context_) return true;
        // SDL reads these attributes when it creates the window and the context, so they must be
        // set before either exists.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
        window_ = SDL_CreateWindow("field", 0, 0, Width, Height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!window_) return false;
        context_ = SDL_GL_CreateContext(window_);
        if (!context_ || SDL_GL_MakeCurrent(window_, context_) != 0) return false;
        // Issues GL calls, so the context has to be current by now.
        ApplyDefaultState();
        return RendererOpenGL::Init();
    }
    void Shutdown() override {
        // The context goes before the window it was made for. Clearing both pointers afterwards
        // lets the destructor call this again after an explicit Shutdown.
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
        context_ = nullptr;
        window_ = nullptr;
    }
    int GetWidth() override { return Width; }
    int GetHeight() override { return Height; }

private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
};

std::string BuildDir() {
    const char* value = std::getenv("CORBALUNE_BUILD_DIR");
    // Without the variable the current folder is taken as the build folder.
    return value ? value : ".";
}

bool IsFolder(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool WritePng(const std::string& path, int w, int h, const std::vector<uint8_t>& rgba) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        // Rows are packed without padding, so row y starts at byte y * w * 4 and the caller must
        // supply at least w * h * 4 bytes. The cast keeps that product out of int.
        for (int y = 0; y < h; ++y) png_write_row(png, const_cast<png_bytep>(&rgba[size_t(y) * w * 4]));
        png_write_end(png, nullptr);
    }
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0;
}

std::vector<std::string> ListOf(const std::string& fileName, const std::string& key) {
    std::string text;
    FileSystemInstance.ReadText(fileName, text, true);
    // The line breaks go first, so a list spread over several lines reaches the parser as one
    // line.
    ReplaceLineBreaksWithSpaces(text);
    std::vector<std::string> values;
    DescFile(text).GetStringList(key, values);
    return values;
}

// A plus-shaped field of four colours with a lightning chip, a static obstacle, a layered tile
// and a chain being drawn; corner cells are holes.
std::vector<std::string> FixtureRows() {
    // Eight rows of eight cells parted by blanks, with "-" for a hole. The outer ring is all
    // holes, which leaves the four corners without any neighbour that belongs to the field.
    return {"- - - - - - - -",   "- - 1 2 3 4 - -",  "- 1 2 3 4 1 2 -", "- 2 3 4j 1 2 3 -",
            "- 3 4 1 2f2 3 4 -", "- 4 1 2 3 4y 1 -", "- - 2 3 4 1 - -", "- - - - - - - -"};
}

// The X server and SDL are started once for the suite, while each test loads the textures, sprites
// and fonts anew into its own renderer. TearDown has to release all of these while that renderer
// still has its GL context.
class FieldScreenshotTest : public MatchTest {
protected:
    static void SetUpTestSuite() {
        // Without data no server is started; sdlUp then stays false, but SetUp skips the test
        // before looking at it.
        if (!IsFolder(BuildDir() + "/data")) return;
        server = new XvfbServer();
        // SDL can only open its video driver on a running display, so it is not tried when the
        // server failed.
        sdlUp = server->Ok() && SDL_Init(SDL_INIT_VIDEO) == 0;
    }
    static void TearDownTestSuite() {
        delete server;  // no SDL_Quit: unloading the GL driver escapes the leak suppressions
        server = nullptr;
    }
    void SetUp() override {
        if (!IsFolder(BuildDir() + "/data")) GTEST_SKIP() << "no packed data in " << BuildDir();
        ASSERT_TRUE(sdlUp) << SDL_GetError();
        MatchTest::SetUp();
        // The drawing functions take no renderer argument and go through this global, so it is set
        // before anything touches graphics.
        ActiveRenderer = &renderer;
        ResetGraphicsStartValues();
        ASSERT_TRUE(InitGraphics());
        // Comes before all loading: the suffix that selects atlases and sprite textures, and the
        // TileSize used for the origin, follow from the size chosen here.
        ChooseTileSize(Width, Height);
        FileSystemInstance.Init(BuildDir() + "/data", save.Path());
        PreloadImageNames();
        LoadAtlases(GetTileSizeSuffix(), "");
        for (const std::string& file : ListOf("sprites.preload", "PreloadedSprites")) LoadSprites(file);
        ResolveSpriteTextures(GetTileSizeSuffix());
        LoadFonts(ListOf("fonts.desc", "Fonts"));
        LoadObstacleDescs("obstacles.desc");
        StartLevel(
            LevelText("SetName = chip\nSubset = { 1, 2, 3, 4 }\nRandom = { 1, 1, 1, 1 }\nFullMoves = 20\n"
                      "CompleteScore = 100\nSilverScore = 200\nGoldScore = 300",
                      FixtureRows()));
        GameTextures::LoadCommon();
        GameTextures::LoadPackStyle(1);
        ChipSprites::Load();
        // Centres the 8 x 8 board in the window: tiles of 64 pixels would put the origin at (256,
        // 128). Layout comes after it so that the cells take up the new origin.
        field->Origin = PointF((Width - 8 * TileSize) * 0.5f, (Height - 8 * TileSize) * 0.5f);
        field->Layout();
        field->State = FieldState::Play;
        // The marks are set directly, without drawing a chain through input, and before the
        // selection mesh is built from the field.
        for (const CellPos& pos : {CellPos(2, 2), CellPos(2, 3), CellPos(3, 4)})
            field->CellAt(pos)->Mark = CellMark::InChain;
        field->BuildBorderMesh(field->SelectionMesh, nullptr, true);
    }
    void TearDown() override {
        // A skipped SetUp returned before MatchTest::SetUp and before any loading, so there is
        // nothing to undo.
        if (IsSkipped()) return;
        ChipSprites::Free();
        GameTextures::UnloadPackStyle();
        GameTextures::Free();
        DestroyFonts();
        FreeSprites();
        DestroyAtlases();
        DestroyTextures();
        // Cleared only after the textures are gone, and before the renderer member is destroyed,
        // so the global never points at a dead renderer.
        ActiveRenderer = nullptr;
        ResetGraphicsStartValues();
        MatchTest::TearDown();
    }
    // Gives both frames of a comparison the same viewport, matrices and opaque black start, so
    // that any difference comes from what was drawn.
    void BeginFrame() {
        renderer.SetViewport();
        renderer.SetWorldMatrix(RenderState.world);
        renderer.SetProjectionMatrix(RenderState.projection);
        renderer.BeginFrame();
        renderer.Clear(ColorF(0, 0, 0, 1));
    }
    // Pixels of a cell that differ between two frames.
    int ChangedPixels(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int row, int col) const {
        int x0 = static_cast<int>(field->Origin.x + col * TileSize);
        int y0 = static_cast<int>(field->Origin.y + row * TileSize);
        int changed = 0;
        // Leaves out two pixels on each side, so what a neighbour draws along the shared edge does
        // not count. This matches the (TileSize - 4) squared area used by the test.
        for (int y = y0 + 2; y < y0 + static_cast<int>(TileSize) - 2; ++y) {
            for (int x = x0 + 2; x < x0 + static_cast<int>(TileSize) - 2; ++x) {
                size_t i = (static_cast<size_t>(y) * Width + x) * 4;
                int d = std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2]);
                // The difference is summed over red, green and blue, and alpha is ignored. A
                // change of 8 in each channel makes 24 and is still taken as equal; 9 in each
                // makes 27 and counts.
                changed += d > 24;
            }
        }
        return changed;
    }

    static XvfbServer* server;
    static bool sdlUp;
    WindowRenderer renderer;
    TempDir save;
};

XvfbServer* FieldScreenshotTest::server = nullptr;
bool FieldScreenshotTest::sdlUp = false;

TEST_F(FieldScreenshotTest, ChipsStandOnTheirCellsAndHolesStayEmpty) {
    ASSERT_NE(GameTextures::FieldBackground(), nullptr);
    ASSERT_NE(ChipSprites::SetForKind(0), nullptr);
    EXPECT_NE(GameTextures::ChipAtlasTexture, nullptr);
    EXPECT_NE(GameTextures::ObstacleAtlasTexture, nullptr);
    EXPECT_NE(GameTextures::Border, nullptr);
    BeginFrame();
    SetTexture(GameTextures::FieldBackground());
    // The reference frame holds the background alone. A hole compares equal later only if
    // field->Draw puts the same background in the same place.
    DrawBackground(PointF(Width * 0.5f, Height * 0.5f));
    std::vector<uint8_t> bare;
    renderer.ReadScreenPixels(0, 0, Width, Height, bare);
    BeginFrame();
    field->Draw();
    std::vector<uint8_t> drawn;
    renderer.ReadScreenPixels(0, 0, Width, Height, drawn);
    // ChangedPixels indexes the buffers without checking bounds, so a short read must end the test
    // here.
    ASSERT_EQ(drawn.size(), size_t(Width) * Height * 4);
    EXPECT_TRUE(WritePng(BuildDir() + "/field_screenshot.png", Width, Height, drawn));
    // For a tile of 64 pixels the compared area is 3600, so a chip has to change more than 900
    // pixels to count as drawn.
    const int area = static_cast<int>((TileSize - 4) * (TileSize - 4));
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c) {
            const FieldCell& cell = field->Cells[r][c];
            int changed = ChangedPixels(bare, drawn, r, c);
            if (cell.IsChip()) {
                EXPECT_GT(changed, area / 4) << "no chip drawn at " << r << "," << c;
                continue;
            }
            // The border reaches over holes beside the field, so those are not judged. The cell
            // itself is among the nine looked at, which also exempts an obstacle that is not a
            // chip; in this fixture only the four corners remain.
            bool nextToField = false;
            for (int dr = -1; dr <= 1; ++dr)
                for (int dc = -1; dc <= 1; ++dc) {
                    // CellAt gives null beyond the grid, which counts as no neighbour.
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
