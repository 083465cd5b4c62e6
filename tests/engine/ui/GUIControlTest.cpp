/*
 * Turns description text into controls with scaled rectangles and textures, and checks how a
 * SceneLayout loads them from group files, shifts them, builds buttons from them and unloads their
 * pictures. A NullRenderer records the calls made to it, so uploads, binds and draws are checked
 * by counting. Layout files go scrambled into a temporary directory, and Scan must run before a
 * layout is loaded from there. Screen size, TileSize, the textures and the GUI elements are global
 * state that the fixture sets up or clears around a test.
 */
#include "engine/ui/GUIControl.h"

#include <gtest/gtest.h>

#include "engine/core/DescFile.h"
#include "engine/core/FileSystem.h"
#include "engine/core/TileSize.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/NullRenderer.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/TextureManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/GUIElementList.h"
#include "tests/support/TempDir.h"

namespace {

// Builds one control block. An empty texture leaves the Texture line out altogether, which gives a
// control without a picture.
std::string Control(const std::string& name, const std::string& texture, const std::string& rect) {
    std::string text = "<GUIControl>\n{\n    Name = " + name + "\n";
    if (!texture.empty()) text += "    Texture = " + texture + "\n";
    return text + "    Rect = " + rect + "\n}\n";
}

// A 2 x 2 red RGBA picture.
const std::string TinyPNG(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52"
    "\x00\x00\x00\x02\x00\x00\x00\x02\x08\x06\x00\x00\x00\x72\xb6\x0d"
    "\x24\x00\x00\x00\x14\x49\x44\x41\x54\x08\xd7\x63\xfc\xcf\xc0\xf0"
    "\x9f\x81\x81\x81\x81\x89\x01\x0a\x00\x1f\x17\x02\x02\x67\xa9\xe2"
    "\x82\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
    77);

// The default screen of 2048 x 1536 has a shorter side of 1536, so the layout scale is exactly 1:
// rectangles come out as written, and the screen centre used in the expectations is (1024, 768).
class LayoutTest : public testing::Test {
protected:
    void SetUp() override {
        CreateRenderer();
        // The cast is unchecked: CreateRenderer must have made a NullRenderer here.
        renderer = static_cast<NullRenderer*>(ActiveRenderer);
        SetScreen(2048, 1536);
        dir.Write("save/.keep", "");
    }
    void TearDown() override {
        GUIElementList::DeleteAll();
        DestroyTextures();
        DestroyRenderer();
        // The texture variant test changes this global; 78 lies in the range where the plain
        // pictures are used.
        TileSize = 78.0f;
    }
    // UpdateScreenSize has to follow the two assignments, as it makes the rest of the engine take
    // over the renderer's new size.
    void SetScreen(int width, int height) {
        renderer->width = width;
        renderer->height = height;
        UpdateScreenSize();
    }
    // ScrambleText works in place, hence the copy. The loader expects layout files in this
    // scrambled form.
    void WriteLayout(const std::string& name, const std::string& text) {
        std::string scrambled = text;
        ScrambleText(scrambled);
        dir.Write("data/layouts/" + name, scrambled);
    }
    void Scan() { FileSystemInstance.Init(dir.File("data/"), dir.File("save/")); }

    TempDir dir;
    NullRenderer* renderer = nullptr;
};

TEST_F(LayoutTest, ScalesByTheShorterSideOver1536) {
    struct Case {
        int width, height;
        float side;
    } cases[] = {{1920, 1080, 1080}, {2048, 1536, 1536}, {768, 1024, 768}};
    for (const Case& c : cases) {
        SetScreen(c.width, c.height);
        // A rectangle 1536 wide becomes as wide as the shorter side. At 1920 x 1080 the factor is
        // 1080 / 1536, so x2 is 1080 and y2 is 768 x 1080 / 1536 = 540.
        GUIControl control(DescFile("Name = panel\nRect = 0, 0, 1536, 768\n"));
        EXPECT_FLOAT_EQ(control.rect.x2, c.side);
        EXPECT_FLOAT_EQ(control.rect.y2, c.side / 2);
    }
    // Three numbers instead of four do not make a rectangle: the width stays 0.
    GUIControl wrongCount(DescFile("Name = panel\nRect = 10, 20, 30\n"));
    EXPECT_FLOAT_EQ(wrongCount.GetSize().x, 0);
    EXPECT_EQ(wrongCount.texture, nullptr);
}

TEST_F(LayoutTest, FileNameOfAGroupByOrientation) {
    SceneLayout layout;
    layout.groups = {"gamescene", "common", "friends_strip"};
    struct Case {
        int width, height;
        const char* names[3];
    } cases[] = {
        {1080, 1920, {"gamescene_v.desc", "common.desc", "friends_strip_v.desc"}},
        {1920, 1080, {"gamescene_h.desc", "common.desc", "friends_strip_h.desc"}},
        {1000, 1000, {"gamescene_h.desc", "common.desc", "friends_strip_h.desc"}},
    };
    // The suffix follows the orientation, with a square screen counted as landscape, while
    // "common" has one file for both.
    for (const Case& c : cases) {
        SetScreen(c.width, c.height);
        for (size_t i = 0; i < 3; ++i) {
            std::string name;
            EXPECT_TRUE(layout.LayoutFileName(i, name));
            EXPECT_EQ(name, c.names[i]);
        }
    }
    // Index 3 is one past the last group: the call reports false and must leave the caller's
    // string alone.
    std::string untouched = "keep";
    EXPECT_FALSE(layout.LayoutFileName(3, untouched));
    EXPECT_EQ(untouched, "keep");
}

TEST_F(LayoutTest, ReadsAgainOnlyAfterASizeChange) {
    // A control looks its texture up among those already registered, so the name has to be known
    // before the layout is read.
    GetOrCreateTexture("panel.png");
    // The block of another type between the two controls is skipped, and so is the group
    // "missing", which has no file.
    WriteLayout("menu.desc", Control("panel", "panel.png", "0, 0, 100, 100") + "<Other>\n{\nName = x\n}\n" +
                                 Control("close", "", "10, 10, 20, 20"));
    Scan();
    SceneLayout layout;
    layout.groups = {"menu", "missing"};
    layout.LoadLayout(false);
    ASSERT_EQ(layout.controls.size(), 2u);
    EXPECT_EQ(layout.controls[0].Name, "panel");
    EXPECT_EQ(layout.controls[1].Name, "close");
    EXPECT_EQ(renderer->CountCalls("BindTexture"), 2);

    // The file changes on disk but the screen size does not, so the next load must keep the two
    // old controls.
    WriteLayout("menu.desc", Control("other", "", "0, 0, 1, 1"));
    renderer->ClearCalls();
    layout.LoadLayout(false);
    EXPECT_EQ(layout.controls.size(), 2u);
    // Textures are bound again even without a new read.
    EXPECT_GE(renderer->CountCalls("BindTexture"), 1);
    renderer->ClearCalls();
    // With true and an unchanged size the call does not even bind.
    layout.LoadLayout(true);
    EXPECT_EQ(renderer->CountCalls("BindTexture"), 0);

    // The new size forces a read even with true. The one control from the rewritten file replaces
    // the old two instead of joining them.
    SetScreen(1920, 1080);
    layout.LoadLayout(true);
    ASSERT_EQ(layout.controls.size(), 1u);
    EXPECT_EQ(layout.controls[0].Name, "other");
    EXPECT_FLOAT_EQ(layout.lastScreenWidth, 1920);
}

TEST_F(LayoutTest, ControlsLoadedWhenDrawnWaitForTheirFirstDraw) {
    for (const char* name : {"panel", "icon_a", "icon_b"})
        dir.Write("data/" + std::string(name) + ".png", TinyPNG);
    WriteLayout("menu.desc", Control("panel", "panel.png", "0, 0, 100, 100") +
                                 Control("icon_a", "icon_a.png", "0, 0, 10, 10") +
                                 Control("icon_b", "icon_b.png", "0, 0, 10, 10"));
    Scan();
    // Needs the file list from Scan. It registers the pictures without uploading them: a
    // rendererId of -1 means not uploaded, and the single CreateTexture call counted below is for
    // the panel.
    PreloadImageNames();
    SceneLayout layout;
    layout.groups = {"menu"};
    // The entry is a prefix: it covers icon_a and icon_b but not panel.
    layout.loadWhenDrawn = {"icon_"};
    layout.LoadLayout(false);
    ASSERT_EQ(layout.controls.size(), 3u);
    EXPECT_EQ(renderer->CountCalls("CreateTexture"), 1);
    EXPECT_NE(FindTexture("panel.png")->rendererId, -1);
    EXPECT_EQ(FindTexture("icon_a.png")->rendererId, -1);
    EXPECT_EQ(FindTexture("icon_b.png")->rendererId, -1);
    // Drawing uploads the picture of this one control; icon_a, matched by the same prefix, goes on
    // waiting.
    layout.FindControl("icon_b")->Draw();
    EXPECT_NE(FindTexture("icon_b.png")->rendererId, -1);
    EXPECT_EQ(FindTexture("icon_a.png")->rendererId, -1);
    EXPECT_EQ(renderer->CountCalls("CreateTexture"), 2);
    // Unloading frees what was loaded either way.
    layout.UnloadTextures();
    EXPECT_EQ(FindTexture("panel.png")->rendererId, -1);
    EXPECT_EQ(FindTexture("icon_b.png")->rendererId, -1);
}

TEST_F(LayoutTest, LargeTextureVariantFromTileSize117) {
    Texture* plain = GetOrCreateTexture("common_button_close.png");
    Texture* large = GetOrCreateTexture("common_button_close_156.png");
    // At 117 and above the control takes the picture with "_156" before the extension; 98 and 48
    // keep the plain one.
    struct Case {
        float tileSize;
        Texture* expected;
    } cases[] = {{156, large}, {131, large}, {117, large}, {98, plain}, {48, plain}};
    for (const Case& c : cases) {
        // The variant is chosen while the control is constructed, so TileSize must be set first.
        TileSize = c.tileSize;
        GUIControl control(DescFile("Name = close\nTexture = common_button_close.png\n"));
        EXPECT_EQ(control.texture, c.expected) << c.tileSize;
    }
    TileSize = 156;
    // Nothing is registered under this name, and the control ends up with null instead of a newly
    // created texture.
    GUIControl onlyPlain(DescFile("Name = x\nTexture = button_only.png\n"));
    EXPECT_EQ(onlyPlain.texture, nullptr);
}

// Gives the anchors that the centring code looks for: common_mount with its centre at (200, 400),
// the resource bar made of res_mount (centre x 200) and its gold button, and fol_mount, 50 high.
SceneLayout CentringLayout() {
    SceneLayout layout;
    layout.controls.push_back(GUIControl(DescFile("Name = res_mount\nRect = 100, 0, 300, 100\n")));
    layout.controls.push_back(GUIControl(DescFile("Name = button_res_add_gold\nRect = 280, 10, 300, 30\n")));
    layout.controls.push_back(GUIControl(DescFile("Name = common_mount\nRect = 0, 200, 400, 600\n")));
    layout.controls.push_back(GUIControl(DescFile("Name = fol_mount\nRect = 0, 0, 200, 50\n")));
    return layout;
}

TEST_F(LayoutTest, CenterLayoutMovesAllButTheResourceBar) {
    SceneLayout layout = CentringLayout();
    // The shift is the screen centre minus the given point: (1024 - 200, 768 - 400) = (824, 368).
    // The mount's corner goes from (0, 200) to (824, 568), while the resource bar stays put.
    layout.CenterLayout(PointF(200, 400), false);
    const RectF& mount = layout.FindControl("common_mount")->rect;
    EXPECT_FLOAT_EQ(mount.x1, 1024 - 200);
    EXPECT_FLOAT_EQ(mount.y1, 200 + 768 - 400);
    EXPECT_FLOAT_EQ(layout.FindControl("res_mount")->rect.x1, 100);
    EXPECT_FLOAT_EQ(layout.FindControl("button_res_add_gold")->rect.y1, 10);

    SceneLayout below = CentringLayout();
    // With true the height of fol_mount is added to the downward shift: 368 + 50 = 418, so y1
    // becomes 618.
    below.CenterLayout(PointF(200, 400), true);
    EXPECT_FLOAT_EQ(below.FindControl("common_mount")->rect.y1, 200 + 768 + 50 - 400);
}

TEST_F(LayoutTest, CenterResourceBarMovesOnlyTheBarSideways) {
    SceneLayout layout = CentringLayout();
    // The bar moves by 1024 minus its own centre of 200, that is 824. The gold button gets the
    // same shift, from 280 to 1104, and so keeps its place on the bar; y is not touched.
    layout.CenterResourceBar(false);
    EXPECT_FLOAT_EQ(layout.FindControl("res_mount")->rect.x1, 1024 - 100);
    EXPECT_FLOAT_EQ(layout.FindControl("res_mount")->rect.y1, 0);
    EXPECT_FLOAT_EQ(layout.FindControl("button_res_add_gold")->rect.x1, 280 + 1024 - 200);
    EXPECT_FLOAT_EQ(layout.FindControl("common_mount")->rect.x1, 0);

    SceneLayout beside = CentringLayout();
    // With true the bar lands another 100 to the right, at 1024.
    beside.CenterResourceBar(true);
    EXPECT_FLOAT_EQ(beside.FindControl("res_mount")->rect.x1, 1024 + 100 - 100);
}

TEST_F(LayoutTest, MissingAnchorsChangeNothing) {
    SceneLayout layout;
    layout.controls.push_back(GUIControl(DescFile("Name = common_mount\nRect = 0, 200, 400, 600\n")));
    // The true case needs fol_mount. Without it even the common_mount that is present stays where
    // it was, instead of moving by part of the shift.
    layout.CenterLayout(PointF(0, 0), true);
    layout.CenterResourceBar(false);
    EXPECT_FLOAT_EQ(layout.controls[0].rect.x1, 0);
    EXPECT_FLOAT_EQ(layout.controls[0].rect.y1, 200);
}

TEST_F(LayoutTest, ButtonsOnControlsAndNullForMissingOnes) {
    Texture* normal = GetOrCreateTexture("button_play.png");
    Texture* lit = GetOrCreateTexture("button_play_hl.png");
    SceneLayout layout;
    layout.controls.push_back(
        GUIControl(DescFile("Name = play\nTexture = button_play.png\nRect = 100, 200, 300, 300\n")));
    layout.controls.push_back(GUIControl(DescFile("Name = play_hl\nTexture = button_play_hl.png\n")));
    Button* button = layout.CreateButton("play", "play_hl");
    ASSERT_NE(button, nullptr);
    // Centre and size come from the control's rectangle: (100 + 300) / 2 = 200 and (200 + 300) / 2
    // = 250, with 200 x 100 between the edges.
    EXPECT_FLOAT_EQ(button->centre.x, 200);
    EXPECT_FLOAT_EQ(button->centre.y, 250);
    EXPECT_FLOAT_EQ(button->size.x, 200);
    EXPECT_FLOAT_EQ(button->size.y, 100);
    EXPECT_EQ(button->texture, normal);
    EXPECT_EQ(button->highlightedTexture, lit);
    // A missing highlight control is tolerated and leaves the highlight null; a missing base
    // control, further down, means no button at all.
    ButtonWithText* text = layout.CreateTextButton("play", "nothing");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->highlightedTexture, nullptr);
    // The created buttons are in the global element list, and DeleteAll in TearDown frees them.
    // The failed calls below must add nothing to it.
    EXPECT_EQ(GUIElementList::Elements().size(), 2u);
    EXPECT_EQ(layout.CreateButton("absent", "play_hl"), nullptr);
    EXPECT_EQ(layout.CreateTextButton("absent", "play_hl"), nullptr);
    EXPECT_EQ(GUIElementList::Elements().size(), 2u);
    // Control names are matched with case.
    EXPECT_EQ(layout.FindControl("Play"), nullptr);
}

TEST_F(LayoutTest, DrawsTexturedControlsOnly) {
    GetOrCreateTexture("panel.png");
    // The rectangle is valid, so the missing texture alone keeps this control from drawing.
    GUIControl bare(DescFile("Name = bare\nRect = 0, 0, 100, 100\n"));
    bare.Draw();
    EXPECT_EQ(renderer->CountCalls("DrawTriangleStrip"), 0);
    GUIControl panel(DescFile("Name = panel\nTexture = panel.png\nRect = 10, 20, 110, 220\n"));
    panel.Draw();
    const RendererCall* quad = renderer->LastCall("DrawTriangleStrip");
    ASSERT_NE(quad, nullptr);
    // In strip order vertex 1 is on the right edge and vertex 2 on the bottom edge.
    EXPECT_FLOAT_EQ(quad->vertices.at(0).x, 10);
    EXPECT_FLOAT_EQ(quad->vertices.at(1).x, 110);
    EXPECT_FLOAT_EQ(quad->vertices.at(2).y, 220);
    EXPECT_FLOAT_EQ(quad->vertices.at(3).z, 2);
}

TEST_F(LayoutTest, UnloadKeepsSharedTexturesAndFreesTheBackground) {
    // The first picture belongs to the scene alone, the next three carry prefixes of shared
    // pictures and must survive, and the last is used by no control and is reached through the
    // background source.
    const char* names[] = {"panel.png", "common_frame.png", "ls_bar.png", "map_resources_icon.png", "bg.jpg"};
    std::vector<Texture*> textures;
    for (const char* name : names) {
        Texture* texture = GetOrCreateTexture(name);
        // A real renderer id makes the texture count as loaded, so that freeing it shows as -1.
        texture->rendererId =
            renderer->CreateTexture(4, 4, nullptr, PixelFormat::RGBA, TextureWrap::Clamp, false);
        textures.push_back(texture);
    }
    SceneLayout layout;
    for (int i = 0; i < 4; ++i) {
        layout.controls.push_back(
            GUIControl(DescFile(std::string("Name = c\nTexture = ") + names[i] + "\n")));
    }
    // A lambda without captures can read a static local, but not an automatic one.
    static Texture* background = nullptr;
    background = textures[4];
    SetLayoutBackgroundSource([]() { return background; });
    layout.UnloadTextures();
    // The source is global: it is taken back before the checks so that later tests do not see this
    // picture.
    SetLayoutBackgroundSource(nullptr);
    EXPECT_EQ(textures[0]->rendererId, -1);
    EXPECT_NE(textures[1]->rendererId, -1);
    EXPECT_NE(textures[2]->rendererId, -1);
    EXPECT_NE(textures[3]->rendererId, -1);
    EXPECT_EQ(textures[4]->rendererId, -1);
    // Unloading frees pictures and keeps the controls.
    EXPECT_EQ(layout.controls.size(), 4u);
    // Nothing loaded, nothing deleted.
    renderer->ClearCalls();
    layout.UnloadTextures();
    EXPECT_EQ(renderer->CountCalls("DeleteTexture"), 0);
}

}  // namespace
