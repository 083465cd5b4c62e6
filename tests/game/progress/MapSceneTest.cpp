/*
 * Checks the map scene's scrolling, door hits, avatar walk, drawing and resource buttons without a
 * real screen. A generated layout with round measures lets the expected positions be worked out by
 * hand, and a null renderer records the draw calls. The fixture writes the layout, fills the
 * global packs and progress, then builds the floors and lays them out; tests then send mouse
 * events or frames and read the scene's fields, PendingScene and the level globals. A floor's y on
 * screen is its layout y plus scroll, so a larger scroll shows higher floors. The resource bar
 * tests reuse the fixture with an extra layout file.
 */
#include "game/progress/MapScene.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/Graphics.h"
#include "engine/graphics/NullRenderer.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/TextureManager.h"
#include "engine/platform/Frame.h"
#include "engine/ui/Button.h"
#include "engine/ui/GUIElementList.h"
#include "engine/ui/GameHooks.h"
#include "game/level/GameTextures.h"
#include "game/progress/LevelPackProgress.h"
#include "tests/game/progress/ProgressFixture.h"

namespace {

// Rect holds two corners, left top and right bottom, and not a width and height.
std::string Control(const std::string& name, float x1, float y1, float x2, float y2) {
    return "<GUIControl>\n{\n    Name = " + name + "\n    Rect = " + std::to_string(x1) + ", " +
           std::to_string(y1) + ", " + std::to_string(x2) + ", " + std::to_string(y2) + "\n}\n";
}

// Every floor template is 2048 x 1200 with its joints on its top and bottom edges, so floor
// centres step up by 1200 from the ground's y of 936. Door n of a pack template spans x from
// 100 + 300 (n - 1) for 200 pixels, its picture y 900 to 1200 and its number y 1210 to 1260.
std::string MapLayout() {
    std::string text =
        Control("mountains", 0, 0, 2048, 1536) + Control("mount_buttons", 724, 1336, 1324, 1536) +
        Control("res_mount", 0, 0, 2048, 100) + Control("avatar_mount", 0, 0, 100, 100) +
        Control("rect_avatar", 0, 0, 80, 80) + Control("rect_floor_star", 1800, 400, 1900, 500) +
        Control("button_settings", 744, 1400, 864, 1520) + Control("button_ach", 964, 1400, 1084, 1520) +
        Control("button_exit", 1184, 1400, 1304, 1520);
    for (int s = 1; s <= 3; ++s) {
        text += Control("star" + std::to_string(s), 0, 0, 50, 50) +
                Control("star" + std::to_string(s) + "_empty", 0, 0, 50, 50);
    }
    for (int t = 0; t <= 4; ++t) {
        std::string name = "floor" + std::to_string(t);
        // The joint rectangles straddle the floor's edges: the top one, 326 to 346, has its centre
        // at 336 and the bottom one at 1536, which gives the 1200 between floors.
        text += Control(name, 0, 336, 2048, 1536) + Control("rect_" + name + "_top", 0, 326, 2048, 346) +
                Control("rect_" + name + "_bottom", 0, 1526, 2048, 1546);
        // Templates 0 and 4 serve as ground and roof, which have no doors.
        if (t == 0 || t == 4) continue;
        for (int n = 1; n <= 6; ++n) {
            float x = 100.0f + 300.0f * static_cast<float>(n - 1);
            std::string door = name + "_door" + std::to_string(n);
            text += Control(door + "_open", x, 900, x + 200, 1200) +
                    Control("rect_" + door + "_number", x, 1210, x + 200, 1260);
            for (int s = 1; s <= 3; ++s) {
                float sx = x + 60.0f * static_cast<float>(s - 1);
                // The three star places stand side by side above the door, 60 pixels each: for
                // door 1 they begin at x 100, 160 and 220.
                text += Control("rect_" + door + "_star" + std::to_string(s), sx, 850, sx + 60, 890);
            }
        }
    }
    return text;
}

// Records the level globals at the moment booster selection opens.
class BoosterScene : public BaseScene {
public:
    void Init() override { ++inits; }
    int inits = 0;
};

class MapSceneTest : public ProgressTest {
protected:
    // The order matters: the renderer must exist before SetScreen writes to it, the layout file
    // before Rescan, and packs and progress before BuildFloors. Relayout comes last and leaves the
    // map scrolled to the user's floor, so tests that need another place set scroll themselves.
    void SetUp() override {
        ProgressTest::SetUp();
        CreateRenderer();
        renderer = static_cast<NullRenderer*>(ActiveRenderer);
        SetScreen(2048, 1536);
        WriteData("layouts/map.desc", MapLayout());
        Rescan();
        // One code per level: 0 is locked, 1 is open without stars, and 3 and 4 are finished with
        // two and three stars.
        AddPack("level01", 0, 6, {4, 3, 1, 0, 0, 0});
        // Type 1 keeps this pack off the map, yet it still takes index 1 in LevelPacks, so level02
        // has index 2.
        AddPack("bonus", 1, 6, {});
        AddPack("level02", 0, 6, {1, 0, 0, 0, 0, 0});
        AddPack("level03", 0, 2, {1, 1});
        MapSceneHookTable = MapSceneHooks();
        MapSceneHookTable.selectBoosterScene = &booster;
        CurrentScene = &scene;
        PendingScene = nullptr;
        FrameTimeMs = 10.0f;
        scene.BuildFloors();
        scene.Relayout();
    }
    void TearDown() override {
        GUIElementList::DeleteAll();
        CurrentScene = nullptr;
        PendingScene = nullptr;
        MapSceneHookTable = MapSceneHooks();
        // The cloud test points this at a local texture, and a failed ASSERT there returns before
        // its own reset.
        GameTextures::MapClouds = nullptr;
        DestroyTextures();
        DestroyRenderer();
        ProgressTest::TearDown();
    }
    // Changes the screen size only. A test that needs the controls in their new places must call
    // Relayout afterwards.
    void SetScreen(int width, int height) {
        renderer->width = width;
        renderer->height = height;
        UpdateScreenSize();
    }
    // With no codes the pack gets no progress entry at all, which differs from an entry full of
    // zeros.
    void AddPack(const std::string& name, int type, int levels, const std::vector<int>& codes) {
        auto pack = std::make_unique<LevelPack>();
        pack->Name = name;
        pack->Type = type;
        pack->LevelsNum = levels;
        LevelPacks.push_back(std::move(pack));
        if (codes.empty()) return;
        auto progress = std::make_unique<LevelPackProgress>(name, levels);
        progress->Progress = codes;
        SettingsInstance.Progress.push_back(std::move(progress));
    }
    // Press and release at one point with no frame between them, so neither a drag nor any
    // leftover speed comes into play.
    void Tap(float x, float y) {
        scene.OnMouseDown(x, y);
        scene.OnMouseUp(x, y);
    }

    NullRenderer* renderer = nullptr;
    MapScene scene;
    BoosterScene booster;
};

TEST_F(MapSceneTest, FloorsAreGroundMapPacksAndRoofWithCyclingTemplates) {
    ASSERT_EQ(scene.floors.size(), 5u);
    // Pack floors start with template 2 and wrap round after 3: floors 1, 2 and 3 use floor2,
    // floor3 and floor1.
    const char* templates[] = {"floor0", "floor2", "floor3", "floor1", "floor4"};
    // Pack index 1, the bonus pack, is skipped, so floor numbers and pack indices drift apart from
    // floor 2 on.
    const LevelPack* packs[] = {nullptr, GetLevelPack(0), GetLevelPack(2), GetLevelPack(3), nullptr};
    const float centres[] = {936, -264, -1464, -2664, -3864};
    for (int i = 0; i < 5; ++i) {
        std::string name;
        scene.FloorLayoutName(i, name);
        EXPECT_EQ(name, templates[i]) << i;
        EXPECT_EQ(scene.floors[i].Pack, packs[i]) << i;
        EXPECT_FLOAT_EQ(scene.floors[i].Centre.y, centres[i]) << i;
    }
}

TEST_F(MapSceneTest, ScrollStopsAtTheGroundAndWhenTheRoofIsInView) {
    // 0.4 x 1200 - (-3864) + 100.
    const float top = 4444.0f;
    struct Case {
        float target, expected;
    } cases[] = {{-50, 0}, {0, 0}, {100, 100}, {top, top}, {top + 1, top}, {1e9f, top}};
    // ScrollTo clamps its target to the range from 0 to top: -50 becomes 0, and top + 1 becomes
    // top.
    for (const Case& c : cases) {
        scene.ScrollTo(c.target);
        EXPECT_FLOAT_EQ(scene.scroll, c.expected) << c.target;
    }
}

TEST_F(MapSceneTest, StartsScrolledToTheUsersFloor) {
    // Without the social side the user stands on the furthest open level: level03, index 1.
    // The quarter rule for floor 3: 1200 / 4 - (-2664 - 600).
    EXPECT_FLOAT_EQ(scene.scroll, 3564.0f);
    // The friend comes first in the list, so the scene has to find the user by OfflinePlayerId and
    // not by position.
    MapSceneHookTable.installedPlayers = [](std::vector<MapPlayer>& out) {
        out = {MapPlayer{"friend", "level0101.lvl", nullptr},
               MapPlayer{OfflinePlayerId, "level0203.lvl", nullptr}};
    };
    scene.ScrollToUserFloor();
    // level0203 belongs to level02, whose floor has its centre at -1464. The result, 2364, puts
    // the floor's upper edge a quarter of its height, 300 pixels, below the top of the screen.
    EXPECT_FLOAT_EQ(scene.scroll, 300.0f + 1464.0f + 600.0f);
}

// With progress in "settings.txt" but no usable level for the user (no "players.txt", or one
// naming a level no pack has), the map takes the furthest open level; once every pack is
// finished it opens at the roof, where the avatar stands.
TEST_F(MapSceneTest, AnUnknownUserLevelFallsBackToTheProgress) {
    // Static, so that the hook, a lambda without captures, can read the value of the current row.
    static std::string recorded;
    MapSceneHookTable.installedPlayers = [](std::vector<MapPlayer>& out) {
        out = {MapPlayer{"friend", "level0101.lvl", nullptr}, MapPlayer{OfflinePlayerId, recorded, nullptr}};
    };
    const struct {
        const char* what;
        const char* recorded;
        // Codes for level03 alone. level01 keeps its locked levels, yet {2, 3} here counts as
        // everything finished, so the furthest pack decides.
        std::vector<int> lastPack;
        // For the roof the quarter rule would give 300 + 3864 + 600 = 4764, which the scroll limit
        // cuts to 4444.
        float scroll;
        const char* level;
    } cases[] = {
        {"no record", "", {1, 1}, 3564.0f, "level0302.lvl"},
        {"a level no pack has", "level0909.lvl", {1, 0}, 3564.0f, "level0301.lvl"},
        {"every pack finished", "", {2, 3}, 4444.0f, "level0401.lvl"},
        {"recorded as finished", "level0401.lvl", {2, 3}, 4444.0f, "level0401.lvl"},
        {"recorded", "level0203.lvl", {1, 1}, 300.0f + 1464.0f + 600.0f, "level0203.lvl"},
    };
    for (const auto& c : cases) {
        recorded = c.recorded;
        FindLevelPackProgress("level03")->Progress = c.lastPack;
        // Back to the ground first, so that a scroll left over from the previous row cannot pass
        // for a correct result.
        scene.ScrollTo(0.0f);
        scene.ScrollToUserFloor();
        EXPECT_FLOAT_EQ(scene.scroll, c.scroll) << c.what;
        std::vector<MapPlayer> players;
        scene.GetPlayers(players);
        ASSERT_EQ(players.size(), 2u);
        EXPECT_EQ(players[1].CurrentLevel, c.level) << c.what;
        // The fallback replaces the user's level only; the friend's stays as the hook gave it.
        EXPECT_EQ(players[0].CurrentLevel, "level0101.lvl") << c.what;
    }
}

// At scroll 600 the door pictures of floor 1 (centre -264) cover y 300 to 600 and the number
// plates 610 to 660, so y 630 hits a plate. Door 1 covers x 100 to 300 and door 2 x 400 to 600,
// which makes x 350 a miss.
TEST_F(MapSceneTest, DoorHitsPickFloorAndLevel) {
    struct Case {
        float scroll, x, y;
        int floor, level;
    } cases[] = {
        {600, 200, 400, 1, 0},
        {600, 100, 300, 1, 0},
        {600, 500, 450, 1, 1},
        {600, 350, 450, -1, -1},
        {600, 200, 630, 1, 0},
        {1800, 1100, 400, 2, 3},
        {600, 200, 1000, -1, -1},
        // level03 has two levels: its third door is no door.
        {3000, 200, 400, 3, 0},
        {3000, 700, 400, -1, -1},
    };
    for (const Case& c : cases) {
        scene.scroll = c.scroll;
        // HitDoor returns the level counted from 0 and leaves the floor in pressedFloor; a miss
        // sets both to -1. It does not look at locks: the fourth door of level02 is locked and is
        // still reported as level 3.
        int level = scene.HitDoor(PointF(c.x, c.y));
        EXPECT_EQ(scene.pressedFloor, c.floor) << c.x << "," << c.y << " at " << c.scroll;
        EXPECT_EQ(level, c.level) << c.x << "," << c.y << " at " << c.scroll;
    }
}

TEST_F(MapSceneTest, TapOnAnOpenDoorOpensBoosterSelectionForThatLevel) {
    // Any value other than -1 will do, so that the reset by the tap becomes visible.
    NextPackIndex = 3;
    scene.scroll = 1800;
    Tap(200, 400);
    EXPECT_EQ(PendingScene, &booster);
    // The globals count differently: the pack is an index into LevelPacks, bonus pack included,
    // while the level number starts at 1.
    EXPECT_EQ(CurrentPackIndex, 2);
    EXPECT_EQ(CurrentLevelNumber, 1);
    EXPECT_EQ(NextPackIndex, -1);
    EXPECT_FALSE(scene.dragging);
}

TEST_F(MapSceneTest, LockedDoorsAndMissesOnlyStartADrag) {
    struct Case {
        // In turn: the locked doors 4 and 5, the gap between doors 1 and 2, and the ground floor
        // below the doors.
        float x, y;
    } cases[] = {{1000, 400}, {1300, 400}, {350, 400}, {200, 1000}};
    scene.scroll = 600;
    for (const Case& c : cases) {
        scene.OnMouseDown(c.x, c.y);
        EXPECT_TRUE(scene.dragging);
        EXPECT_EQ(scene.pressedLevel, -1);
        EXPECT_FALSE(scene.HasPressedDoor());
        scene.OnMouseUp(c.x, c.y);
        EXPECT_EQ(PendingScene, nullptr) << c.x;
    }
    // Level three of level01 is open (code 1).
    Tap(700, 400);
    EXPECT_EQ(PendingScene, &booster);
    EXPECT_EQ(CurrentPackIndex, 0);
    EXPECT_EQ(CurrentLevelNumber, 3);
}

TEST_F(MapSceneTest, SmallJitterKeepsThePressAndADragCancelsIt) {
    scene.scroll = 600;
    scene.OnMouseDown(200, 400);
    // Three pixels are taken as jitter: the map stays still and the release still counts as a tap.
    scene.OnMouseMove(201, 403);
    EXPECT_FLOAT_EQ(scene.scroll, 600.0f);
    scene.OnMouseUp(201, 403);
    EXPECT_EQ(PendingScene, &booster);

    PendingScene = nullptr;
    scene.OnMouseDown(200, 400);
    // Five pixels make it a drag. The whole distance goes into scroll, and the pressed door is
    // dropped for good.
    scene.OnMouseMove(200, 405);
    EXPECT_FLOAT_EQ(scene.scroll, 605.0f);
    EXPECT_EQ(scene.pressedLevel, -1);
    // Once the drag has begun, even two pixels move the map; the jitter allowance applies only to
    // its start.
    scene.OnMouseMove(200, 407);
    EXPECT_FLOAT_EQ(scene.scroll, 607.0f);
    scene.OnMouseUp(200, 407);
    EXPECT_EQ(PendingScene, nullptr);
}

TEST_F(MapSceneTest, ReleasedDragKeepsScrollingAndSlowsByTenPerFrame) {
    scene.scroll = 600;
    // The point lies above the doors of floor 1, so the press starts a drag without a pressed
    // door.
    scene.OnMouseDown(1000, 100);
    scene.Update();  // the first dragging frame measures nothing
    EXPECT_FLOAT_EQ(scene.scroll, 600.0f);
    scene.OnMouseMove(1000, 130);
    EXPECT_FLOAT_EQ(scene.scroll, 630.0f);
    scene.Update();  // 30 pixels in 10 ms, times 25
    EXPECT_FLOAT_EQ(scene.scroll, 705.0f);
    scene.OnMouseUp(1000, 130);
    std::vector<float> steps;
    for (int frame = 0; frame < 10; ++frame) {
        float before = scene.scroll;
        scene.Update();
        steps.push_back(scene.scroll - before);
    }
    // The speed was 30 / 10 * 25 = 75 per frame. Each free frame takes 10 off before moving,
    // giving 65 first, and the 5 left at the end drops to 0 and does not turn negative.
    std::vector<float> expected = {65, 55, 45, 35, 25, 15, 5, 0, 0, 0};
    ASSERT_EQ(steps.size(), expected.size());
    for (size_t i = 0; i < steps.size(); ++i) EXPECT_NEAR(steps[i], expected[i], 1e-3f) << i;
}

TEST_F(MapSceneTest, AvatarWalksBetweenDoorsOfOnePack) {
    scene.scroll = 600;
    // Above door 1's number: (200, 1235 - 1200 + 600 - 25 - 50).
    PointF start = scene.DoorAvatarPoint(0, 0);
    EXPECT_FLOAT_EQ(start.x, 200.0f);
    EXPECT_FLOAT_EQ(start.y, 560.0f);
    scene.moveFrom = MapLevelPos{0, 0};
    scene.moveTo = MapLevelPos{0, 1};
    scene.StartAvatarMove();
    EXPECT_FLOAT_EQ(scene.moveTimeLeft, 1200.0f);
    // Ten frames of 60 ms are half of the 1200 ms move, so the avatar is halfway between the
    // doors' x of 200 and 500. Both doors are on one floor, so the map does not scroll.
    FrameTimeMs = 60.0f;
    for (int frame = 0; frame < 10; ++frame) scene.Update();
    EXPECT_FLOAT_EQ(scene.userAvatarPosition.x, 350.0f);
    EXPECT_FLOAT_EQ(scene.userAvatarPosition.y, 560.0f);
    EXPECT_FLOAT_EQ(scene.scroll, 600.0f);
}

TEST_F(MapSceneTest, AvatarMoveToTheNextPackScrollsOneFloorThenOpensTheLevel) {
    // From the last level of level01 to the first of level02: pack index 1 has no floor, so the
    // way is one floor and not two.
    scene.moveFrom = MapLevelPos{0, 5};
    scene.moveTo = MapLevelPos{2, 0};
    scene.startLevelAfterMove = true;
    CurrentPackIndex = 2;
    CurrentLevelNumber = 1;
    scene.StartAvatarMove();
    // level01's floor centred: 1536 / 2 - (-264); one floor step up is 1200.
    EXPECT_FLOAT_EQ(scene.scroll, 1032.0f);
    EXPECT_FLOAT_EQ(scene.scrollPerMove, 1200.0f);
    // 1200 ms at 60 ms a frame take 20 frames, and each scrolling frame covers 1200 / 20 = 60
    // pixels. After 19 frames the move is still running, so no scene may be pending yet.
    FrameTimeMs = 60.0f;
    for (int frame = 0; frame < 19; ++frame) scene.Update();
    EXPECT_EQ(PendingScene, nullptr);
    scene.Update();
    // The frame in which the move ends places the avatar instead of scrolling.
    EXPECT_NEAR(scene.scroll, 1032.0f + 19 * 60.0f, 0.01f);
    EXPECT_EQ(PendingScene, &booster);
}

TEST_F(MapSceneTest, ResizeKeepsTheFloorNearestTheScreenCentre) {
    // The current pack is on floor 1 while floor 2 is in the centre, so the test tells apart a
    // floor chosen by scroll from one chosen by the current pack.
    CurrentPackIndex = 0;
    // level02's floor (centre -1464) sits at the screen centre.
    scene.scroll = 2232;
    SetScreen(1024, 768);
    scene.Relayout();
    // Half-size layout: floor 2's centre is -732, its height 600; the quarter rule gives
    // 150 - (-732 - 300).
    EXPECT_FLOAT_EQ(scene.scroll, 1182.0f);
}

// Scaled by height, 1024 / 1536, the 2048 wide layout would cover only about 1365 pixels, so the
// mountains have to be stretched further while the resource bar keeps that width.
TEST_F(MapSceneTest, WideScreenStretchesTheMapAndPutsTheButtonMountAtTheBottom) {
    SetScreen(2048, 1024);
    scene.Relayout();
    const GUIControl* mountains = scene.FindControl("mountains");
    const GUIControl* mount = scene.FindControl("mount_buttons");
    const GUIControl* bar = scene.FindControl("res_mount");
    ASSERT_TRUE(mountains && mount && bar);
    EXPECT_GE(mountains->GetRect().GetWidth(), 2048.0f);
    EXPECT_NEAR(mount->GetRect().y2, 1024.0f, 0.01f);
    // The resource bar keeps its layout place.
    EXPECT_NEAR(bar->GetRect().GetWidth(), 2048.0f * 1024.0f / 1536.0f, 0.01f);
}

TEST_F(MapSceneTest, CloudBandWrapsAroundAtThePhase) {
    Texture clouds("map_clouds.jpg");
    GameTextures::MapClouds = &clouds;
    SetScreen(1000, 800);
    // Set by hand because Relayout is not called here.
    scene.viewRect = RectF(0, 0, 1000, 800);
    scene.scroll = 0;
    scene.cloudPhase = 0.25f;
    renderer->ClearCalls();
    scene.DrawBackdrop();
    std::vector<const RendererCall*> quads;
    for (const RendererCall& call : renderer->calls)
        if (call.name == "DrawTriangleStrip") quads.push_back(&call);
    ASSERT_GE(quads.size(), 2u);
    const std::vector<Vertex>& first = quads[0]->vertices;
    const std::vector<Vertex>& second = quads[1]->vertices;
    ASSERT_EQ(first.size(), 4u);
    ASSERT_EQ(second.size(), 4u);
    // A phase of 0.25 shifts the picture right by a quarter of 1000 pixels: x 0 to 250 shows its
    // last quarter, u 0.75 to 1, and the rest starts again at u 0.
    EXPECT_FLOAT_EQ(first[0].x, 0.0f);
    EXPECT_FLOAT_EQ(first[1].x, 250.0f);
    EXPECT_FLOAT_EQ(first[0].u, 0.75f);
    EXPECT_FLOAT_EQ(first[1].u, 1.0f);
    // The second quad starts one pixel early, at 249 and not 250, so the two overlap at the seam.
    EXPECT_FLOAT_EQ(second[0].x, 249.0f);
    EXPECT_FLOAT_EQ(second[1].x, 1000.0f);
    EXPECT_FLOAT_EQ(second[0].u, 0.0f);
    EXPECT_FLOAT_EQ(second[1].u, 0.75f);
    GameTextures::MapClouds = nullptr;
}

TEST_F(MapSceneTest, SuspendDeletesTheButtonsAndForgetsTheMove) {
    EXPECT_NE(scene.settingsButton, nullptr);
    EXPECT_NE(scene.exitButton, nullptr);
    // Gives the move fields values that differ from their defaults, so that Suspend has something
    // to clear.
    scene.moveFrom = MapLevelPos{0, 1};
    scene.startLevelAfterMove = true;
    scene.Suspend();
    EXPECT_EQ(scene.settingsButton, nullptr);
    EXPECT_EQ(scene.exitButton, nullptr);
    EXPECT_TRUE(GUIElementList::Elements().empty());
    EXPECT_FALSE(scene.startLevelAfterMove);
    EXPECT_TRUE(scene.moveFrom == MapLevelPos());
}

TEST_F(MapSceneTest, AnUnplacedAvatarIsNotDrawnInTheCorner) {
    Texture mount("avatar_mount.png");
    // An otherwise unused id marks the avatar's picture among the recorded BindTexture calls.
    mount.rendererId = 77;
    scene.FindControl("avatar_mount")->texture = &mount;
    auto avatarDrawn = [&] {
        // The current texture is unset first, so that a bind left from the previous draw cannot
        // hide the new one.
        SetTexture(nullptr);
        renderer->ClearCalls();
        scene.DrawOverlay();
        for (const RendererCall& call : renderer->calls)
            if (call.name == "BindTexture" && call.ints[0] == 77) return true;
        return false;
    };
    // One frame gives the avatar its place; Suspend below takes it away again, and no further
    // Update follows before the draw.
    scene.Update();
    EXPECT_TRUE(avatarDrawn());
    // A pop-up over the map suspends it and still draws it underneath.
    scene.Suspend();
    EXPECT_FALSE(avatarDrawn());
    SetTexture(nullptr);
}

TEST_F(MapSceneTest, OpenDoorsShowTheirPictureAndEarnedStarsLockedDoorsNeither) {
    // Renderer ids stand in for the pictures: 10 the template, 20 + n door n, 30 + s star s,
    // 40 + s empty star s.
    std::vector<std::unique_ptr<Texture>> textures;
    // The textures are held by pointer, so the addresses stored in the controls stay valid while
    // the vector grows.
    auto give = [&](const std::string& control, int id) {
        textures.push_back(std::make_unique<Texture>(control + ".png"));
        textures.back()->rendererId = id;
        scene.FindControl(control)->texture = textures.back().get();
    };
    give("floor2", 10);
    for (int n = 1; n <= 6; ++n) give("floor2_door" + std::to_string(n) + "_open", 20 + n);
    for (int s = 1; s <= 3; ++s) {
        give("star" + std::to_string(s), 30 + s);
        give("star" + std::to_string(s) + "_empty", 40 + s);
    }
    scene.scroll = 600;
    renderer->ClearCalls();
    // Floor 1 is level01 and uses template floor2, which is why the pictures above were given to
    // that template's controls.
    scene.DrawFloor(1);
    std::vector<int> bound;
    for (const RendererCall& call : renderer->calls)
        if (call.name == "BindTexture" && call.ints[0] > 0) bound.push_back(call.ints[0]);
    // level01's codes: 4, 3, 1 and three locked levels.
    std::vector<int> expected = {10, 21, 31, 32, 33, 22, 31, 32, 43, 23, 41, 42, 43};
    EXPECT_EQ(bound, expected);
    SetTexture(nullptr);
}

// A pack with a broken level count reads at most MaxPackLevels levels' modes.
TEST_F(MapSceneTest, ModeIconsOfAnAbsurdLevelCountStayBounded) {
    LevelPacks[1]->LevelsNum = 2000000000;
    BuildLevelModeIconNames();
    // The extra 1 is the entry at index 0, which belongs to no level because levels are numbered
    // from 1.
    EXPECT_LE(ModeIconNames.size(), LevelPacks.size() * size_t(MaxPackLevels) + 1);
    EXPECT_GT(ModeIconNames.size(), 6u);
    // The names are global and the fixture's TearDown does not clear them, so each test that
    // builds them does.
    ModeIconNames.clear();
}

TEST_F(MapSceneTest, ModeIconsNameEachLevelByItsGlobalNumber) {
    WriteData("level0101.lvl", "<Level>\n{\n   Mode = 2\n   FullMoves = 19\n}\n");
    WriteData("level0102.lvl", "<Level>\n{\n   Mode = 3\n   FullTime = 90\n}\n");
    // The bonus pack counts in the global numbering: level03's second level is level 20.
    WriteData("level0302.lvl", "<Level>\n{\n   Mode = 1\n   FullTime = 60\n}\n");
    // The level files were written after SetUp's scan, so the folder is scanned again before they
    // are read.
    Rescan();
    BuildLevelModeIconNames();
    // Three packs of 6 and one of 2 make 20 levels, plus the empty entry 0. level0302 is number 6
    // + 6 + 6 + 2 = 20.
    ASSERT_EQ(ModeIconNames.size(), 21u);
    EXPECT_EQ(ModeIconNames[0], "");
    // The level with FullMoves gets the plain icon name and those with FullTime the timemode one;
    // the number at the end is the level's Mode.
    EXPECT_EQ(ModeIconNames[1], "ls_game_mode_2");
    EXPECT_EQ(ModeIconNames[2], "ls_game_timemode_3");
    EXPECT_EQ(ModeIconNames[20], "ls_game_timemode_1");
    ModeIconNames.clear();
}

// The resource bar's add buttons on the map: the bar's layout group brings the six controls, and
// the shop and the energy refill are reached through the game's hooks.
class MapResourceBarTest : public MapSceneTest {
protected:
    // Function statics let hooks without captures reach the values. They outlive a single test, so
    // SetUp sets them again.
    static bool& GoldTab() {
        static bool goldTab = false;
        return goldTab;
    }
    static int& Energy() {
        static int energy = 0;
        return energy;
    }

    // The layout file and the hooks must be ready before the base SetUp, which scans the folder
    // and lays out the scene.
    void SetUp() override {
        WriteData("layouts/resources.desc", Control("button_res_add_gold", 1000, 10, 1080, 90) +
                                                Control("button_res_add_gold_hl", 1000, 10, 1080, 90) +
                                                Control("button_res_add_coins", 1100, 10, 1180, 90) +
                                                Control("button_res_add_coins_hl", 1100, 10, 1180, 90) +
                                                Control("button_res_add_energy", 1200, 10, 1280, 90) +
                                                Control("button_res_add_energy_hl", 1200, 10, 1280, 90) +
                                                Control("button_res_add_energy_gray", 1200, 10, 1280, 90));
        savedHooks = GameHookTable;
        GameHookTable.shopScene = &shop;
        GameHookTable.refillEnergyScene = &refill;
        GameHookTable.setShopGoldTab = [](bool goldTab) { GoldTab() = goldTab; };
        GameHookTable.getEnergy = [] { return Energy(); };
        GameHookTable.getEnergyMaxValue = [] { return 5; };
        GoldTab() = false;
        Energy() = 2;
        MapSceneTest::SetUp();
    }
    void TearDown() override {
        // The scene is torn down first, while the hooks still point at shop and refill; then the
        // saved table goes back, because those scenes end with this fixture.
        MapSceneTest::TearDown();
        GameHookTable = savedHooks;
    }
    void TapButton(GUIElement* element) {
        auto* button = dynamic_cast<Button*>(element);
        // A failed ASSERT leaves only this helper, and the calling test runs on without a tap.
        ASSERT_NE(button, nullptr);
        Tap(button->centre.x, button->centre.y);
    }

    GameHooks savedHooks;
    BaseScene shop;
    BaseScene refill;
};

TEST_F(MapResourceBarTest, GoldAndCoinsOpenTheShopOnTheirTabOverTheMap) {
    struct Case {
        bool gold;
    };
    for (Case c : {Case{true}, Case{false}}) {
        PendingScene = nullptr;
        shop.Parent = nullptr;
        // Starts on the opposite tab, so the check passes only if the tap really sets it.
        GoldTab() = !c.gold;
        TapButton(c.gold ? scene.goldButton : scene.coinsButton);
        EXPECT_EQ(PendingScene, &shop) << c.gold;
        EXPECT_EQ(shop.Parent, &scene) << c.gold;
        EXPECT_EQ(GoldTab(), c.gold);
    }
}

// SetUp leaves the energy at 2 of 5, so the first tap opens the refill. At 5 of 5 the same button
// must neither open a scene nor set its parent.
TEST_F(MapResourceBarTest, EnergyOpensTheRefillOnlyWhileEnergyIsBelowTheMaximum) {
    TapButton(scene.energyButton);
    EXPECT_EQ(PendingScene, &refill);
    EXPECT_EQ(refill.Parent, &scene);

    PendingScene = nullptr;
    refill.Parent = nullptr;
    Energy() = 5;
    TapButton(scene.energyButton);
    EXPECT_EQ(PendingScene, nullptr);
    EXPECT_EQ(refill.Parent, nullptr);
}

TEST_F(MapResourceBarTest, ARelayoutKeepsTheButtonsAndTheReleaseTakesThemAway) {
    GUIElement* gold = scene.goldButton;
    ASSERT_NE(gold, nullptr);
    // Tells the scene that its controls exist. Relayout must then keep the same button object and
    // add no second set, which the unchanged element count confirms.
    scene.controlsCreated = true;
    size_t elements = GUIElementList::Elements().size();
    scene.Relayout();
    EXPECT_EQ(scene.goldButton, gold);
    EXPECT_EQ(GUIElementList::Elements().size(), elements);

    scene.Release(false);
    EXPECT_TRUE(GUIElementList::Elements().empty());
    EXPECT_EQ(scene.goldButton, nullptr);
    EXPECT_EQ(scene.coinsButton, nullptr);
    EXPECT_EQ(scene.energyButton, nullptr);
}

// The base fixture writes no resources.desc, so the add controls are not found and the three
// pointers stay null.
TEST_F(MapSceneTest, ALayoutWithoutTheAddControlsHasNoResourceButtons) {
    EXPECT_EQ(scene.goldButton, nullptr);
    EXPECT_EQ(scene.coinsButton, nullptr);
    EXPECT_EQ(scene.energyButton, nullptr);
}

}  // namespace
