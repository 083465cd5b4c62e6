// Every scene of the real game, with the packed data, laid out at every screen a player may have
// (each display in both orientations, fullscreen and in the window the game opens there) and drawn
// for one frame through the null renderer: what it drew must lie on the screen and inside its
// panels, and no two pressable controls may overlap.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <tuple>

#include "engine/core/Clock.h"
#include "engine/core/FileSystem.h"
#include "engine/core/TileSize.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/NullRenderer.h"
#include "engine/graphics/Texture.h"
#include "engine/platform/Frame.h"
#include "engine/platform/WindowGeometry.h"
#include "engine/ui/BaseScene.h"
#include "engine/ui/Button.h"
#include "engine/ui/GUIElementList.h"
#include "engine/ui/GameHooks.h"
#include "game/GameStartup.h"
#include "game/dialogs/BoosterInfoScene.h"
#include "game/dialogs/ComicsScene.h"
#include "game/dialogs/ContinueGameScene.h"
#include "game/dialogs/CreditsScene.h"
#include "game/dialogs/DialogHooks.h"
#include "game/dialogs/LevelEndScene.h"
#include "game/dialogs/NotEnoughMoneyScene.h"
#include "game/dialogs/PauseGameScene.h"
#include "game/dialogs/QuitGameScene.h"
#include "game/dialogs/RateGameScene.h"
#include "game/dialogs/SelectBoosterScene.h"
#include "game/field/Field.h"
#include "game/level/GameScene.h"
#include "game/level/GameTextures.h"
#include "game/progress/LevelPack.h"
#include "game/progress/LoadingSteps.h"
#include "game/progress/MapScene.h"
#include "game/progress/TitleScreen.h"
#include "game/social/GameRequestControl.h"
#include "game/social/MessagesScene.h"
#include "game/social/SocialRequest.h"
#include "tests/support/TempDir.h"
#include "tools/layoutcheck/LayoutCheck.h"

namespace {

std::string BuildDir() {
    const char* value = std::getenv("CORBALUNE_BUILD_DIR");
    return value ? value : ".";
}

// Game time moves 16 ms a frame, plus a microsecond a reading so that the frame clock never
// waits for a wall clock that stands still.
int64_t NowUs = 1700000000000000;
WallTime TestClock() {
    WallTime time;
    ++NowUs;
    time.seconds = NowUs / 1000000;
    time.microseconds = NowUs % 1000000;
    return time;
}

NullRenderer* Null() {
    return static_cast<NullRenderer*>(ActiveRenderer);
}

void Frame() {
    NowUs += 16000;
    UpdateFrame();
    RenderFrame();
    Null()->ClearCalls();
}

struct ScreenSize {
    int width;
    int height;
};

// The displays of the table, each in both orientations; fullscreen takes the display, the window
// follows the game's own rule.
std::vector<ScreenSize> ScreenSizes() {
    const ScreenSize displays[] = {{800, 600},   {1280, 720},  {1280, 1024},
                                   {1920, 1080}, {2560, 1080}, {1024, 768}};
    std::vector<ScreenSize> sizes;
    auto add = [&sizes](int w, int h) {
        for (const ScreenSize& s : sizes)
            if (s.width == w && s.height == h) return;
        sizes.push_back({w, h});
    };
    for (const ScreenSize& d : displays) {
        for (const ScreenSize& display : {d, ScreenSize{d.height, d.width}}) {
            add(display.width, display.height);
            WindowedRect window = ComputeWindowedRect(display.width, display.height);
            add(window.clientWidth, window.clientHeight);
        }
    }
    // Window shapes a player reaches by resizing: between the usual ratios, and square.
    for (const ScreenSize& window : {ScreenSize{1100, 900}, ScreenSize{900, 1100}, ScreenSize{1000, 1000}})
        add(window.width, window.height);
    return sizes;
}

void UseScreen(const ScreenSize& size) {
    Null()->width = size.width;
    Null()->height = size.height;
    ApplyScreenSize();
}

float OverlapArea(const RectF& a, const RectF& b) {
    float w = std::min(a.x2, b.x2) - std::max(a.x1, b.x1);
    float h = std::min(a.y2, b.y2) - std::max(a.y1, b.y1);
    return w > 0.0f && h > 0.0f ? w * h : 0.0f;
}

// How well a drawn quad matches a control's rectangle: the share of their union they have in
// common, or, without overlap, the (negative) squared distance of their centres.
float Fit(const RectF& quad, const RectF& rect) {
    float overlap = OverlapArea(quad, rect);
    float area = quad.GetWidth() * quad.GetHeight() + rect.GetWidth() * rect.GetHeight() - overlap;
    if (overlap > 0.0f && area > 0.0f) return overlap / area;
    PointF a = quad.GetCenter(), b = rect.GetCenter();
    return -((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y));
}

struct DrawnQuad {
    int texture;
    RectF rect;
    bool operator<(const DrawnQuad& o) const {
        auto key = [](const DrawnQuad& q) {
            return std::make_tuple(q.texture, std::lround(q.rect.x1), std::lround(q.rect.y1),
                                   std::lround(q.rect.x2), std::lround(q.rect.y2));
        };
        return key(*this) < key(o);
    }
};

void AddQuad(std::vector<RectF>& quads, const Vertex* v, size_t count) {
    if (count == 0) return;
    RectF r(v[0].x, v[0].y, v[0].x, v[0].y);
    for (size_t i = 1; i < count; ++i) {
        r.x1 = std::min(r.x1, v[i].x);
        r.y1 = std::min(r.y1, v[i].y);
        r.x2 = std::max(r.x2, v[i].x);
        r.y2 = std::max(r.y2, v[i].y);
    }
    quads.push_back(r);
}

// The bounding rectangle of every quad drawn since the calls were cleared, with the renderer
// texture bound for it.
std::vector<DrawnQuad> DrawnQuads(const NullRenderer& renderer) {
    std::vector<DrawnQuad> drawn;
    int bound = -1;
    bool scissored = false;
    RectF scissor;
    for (const RendererCall& call : renderer.calls) {
        std::vector<RectF> quads;
        if (call.name == "SetScissor") {
            scissored = true;
            scissor = call.rect;
        } else if (call.name == "DisableScissor") {
            scissored = false;
        } else if (call.name == "BindTexture") {
            bound = call.ints[0];
        } else if (call.name == "CreateTexture") {
            bound = call.ints[5];
        } else if (call.name == "DrawTriangleStrip") {
            AddQuad(quads, call.vertices.data(), call.vertices.size());
        } else if (call.name == "DrawTriangles") {
            for (size_t i = 0; i + 6 <= call.vertices.size(); i += 6) AddQuad(quads, &call.vertices[i], 6);
        } else if (call.name == "DrawIndexedTriangles") {
            for (size_t i = 0; i + 4 <= call.vertices.size(); i += 4) AddQuad(quads, &call.vertices[i], 4);
        }
        for (RectF quad : quads) {
            // A scrolling list shows only what lies inside its clip rectangle.
            if (scissored) {
                quad = RectF(std::max(quad.x1, scissor.x1), std::max(quad.y1, scissor.y1),
                             std::min(quad.x2, scissor.x2), std::min(quad.y2, scissor.y2));
                if (quad.x2 <= quad.x1 || quad.y2 <= quad.y1) continue;
            }
            drawn.push_back({bound, quad});
        }
    }
    return drawn;
}

// What a pop-up's frame shows of the scene under it: that scene's drawing and its covered elements.
std::multiset<DrawnQuad> ParentQuads(BaseScene& scene) {
    Null()->ClearCalls();
    if (scene.Parent) {
        scene.Parent->Draw();
        scene.Parent->DrawOverlay();
        GUIElementList::DrawCovered();
    }
    std::vector<DrawnQuad> quads = DrawnQuads(*Null());
    Null()->ClearCalls();
    return std::multiset<DrawnQuad>(quads.begin(), quads.end());
}

// The number of the font whose page the texture is, or -1.
int FontOfPage(int texture) {
    for (size_t i = 0; i < FontList.size(); ++i)
        if (FontList[i])
            for (const Texture* page : FontList[i]->Pages())
                if (page && EffectiveRendererId(page) == texture) return int(i);
    return -1;
}

// The layout control of the scene whose texture a quad was drawn with and whose rectangle fits it best.
const GUIControl* ControlFor(BaseScene& scene, int texture, const RectF& rect) {
    const GUIControl* best = nullptr;
    float bestFit = 0.0f;
    for (const GUIControl& control : scene.layout.controls) {
        if (!control.texture || EffectiveRendererId(control.texture) != texture) continue;
        float fit = Fit(rect, control.GetRect());
        if (!best || fit > bestFit) {
            best = &control;
            bestFit = fit;
        }
    }
    return best;
}

// Text is "text", except the resource bar's own count, "res_text", drawn on its gold rectangle, and
// the credits' version line, "version_text", their one text in font 3.
std::string TextName(BaseScene& scene, const RectF& rect, int font) {
    if (&scene == DialogHookTable.creditsScene && font == 3) return "version_text";
    const GUIControl* gold = scene.FindControl("rect_res_gold");
    if (!gold) return "text";
    const RectF& r = gold->GetRect();
    PointF c = rect.GetCenter();
    bool onGold = c.x >= r.x1 && c.x <= r.x2 && c.y >= r.y1 && c.y <= r.y2;
    return onGold ? "res_text" : "text";
}

// The control a button was made from: the one with its texture nearest to it.
std::string ButtonName(BaseScene& scene, const Button& button, const RectF& rect) {
    const GUIControl* best = nullptr;
    float bestFit = 0.0f;
    for (const GUIControl& control : scene.layout.controls) {
        if (!button.texture || control.texture != button.texture) continue;
        float fit = Fit(rect, control.GetRect());
        if (!best || fit > bestFit) {
            best = &control;
            bestFit = fit;
        }
    }
    return best ? best->Name : "button";
}

// One frame: the controls it drew for the scene itself (not for the scene under it), where it drew
// them, and the scene's live pressable buttons.
std::vector<PlacedControl> DrawFrame(BaseScene& scene) {
    std::multiset<DrawnQuad> under = ParentQuads(scene);
    RenderFrame();
    std::vector<DrawnQuad> quads = DrawnQuads(*Null());
    Null()->ClearCalls();
    std::vector<PlacedControl> placed;
    // The level's background is the first picture of the game scene's frame.
    if (&scene == &GameSceneInstance && !quads.empty())
        placed.push_back({"background", quads.front().rect, false});
    for (const DrawnQuad& quad : quads) {
        auto same = under.find(quad);
        if (same != under.end()) {
            under.erase(same);
            continue;
        }
        if (const GUIControl* control = ControlFor(scene, quad.texture, quad.rect))
            placed.push_back({control->Name, quad.rect, false});
        else if (int font = FontOfPage(quad.texture); font >= 0)
            placed.push_back({TextName(scene, quad.rect, font), quad.rect, false});
    }
    // The field with its border, which the panels must leave free.
    if (&scene == &GameSceneInstance && CurrentField) {
        RectF field = CurrentField->GetFieldRect();
        placed.push_back({"field",
                          RectF(field.x1 - AssetScale, field.y1 - AssetScale, field.x2 + AssetScale,
                                field.y2 + AssetScale),
                          false});
    }
    for (GUIElement* element : GUIElementList::Elements()) {
        // The inbox's rows keep their buttons to themselves; a row shows and takes presses only
        // inside the list.
        if (auto* requests = dynamic_cast<GameRequestControl*>(element)) {
            const RectF& list = requests->ListRect();
            for (const auto& row : requests->Rows)
                for (auto [button, name] :
                     {std::pair<Button*, const char*>{row->CloseButton.get(), "button_close_item"},
                      std::pair<Button*, const char*>{row->ActionButton.get(), "rect_button"}}) {
                    if (!button || !button->visible) continue;
                    RectF rect(std::max(list.x1, button->centre.x - button->size.x * 0.5f),
                               std::max(list.y1, button->centre.y - button->size.y * 0.5f),
                               std::min(list.x2, button->centre.x + button->size.x * 0.5f),
                               std::min(list.y2, button->centre.y + button->size.y * 0.5f));
                    if (rect.x2 > rect.x1 && rect.y2 > rect.y1) placed.push_back({name, rect, true});
                }
            continue;
        }
        Button* button = dynamic_cast<Button*>(element);
        if (!button || !button->visible || button->covered || GUIElementList::IsQueued(button)) continue;
        RectF rect(button->centre.x - button->size.x * 0.5f, button->centre.y - button->size.y * 0.5f,
                   button->centre.x + button->size.x * 0.5f, button->centre.y + button->size.y * 0.5f);
        placed.push_back({ButtonName(scene, *button, rect), rect, true});
    }
    return placed;
}

struct SceneCase {
    const char* name;
    std::function<BaseScene*()> open;
    // After each change of screen size: brings the scene to the view a player first sees there.
    std::function<void()> rest = nullptr;
    // Controls the scene draws at every size.
    std::vector<std::string> alwaysDrawn = {};
};

// The map as a new session opens it at this size: laid out for the first time, unscrolled, then
// scrolled by its own rules (to the user's floor, or the floor nearest the old view).
void RestMap() {
    MapScene& map = MapSceneInstance;
    map.scroll = 0.0f;
    map.rescale = true;
    map.layout.lastScreenWidth = -1.0f;
    map.layout.lastScreenHeight = -1.0f;
    map.layout.controls.clear();
    CurrentPackIndex = -1;
    map.Relayout();
}

BaseScene* Show(BaseScene& scene, BaseScene* parent, int frames = 30) {
    scene.Parent = parent;
    scene.SwitchTo();
    for (int i = 0; i < frames; ++i) Frame();
    return &scene;
}

BaseScene* ShowMap() {
    return Show(MapSceneInstance, nullptr);
}

// The first level of the pack, played up to its first move.
BaseScene* ShowGame() {
    ShowMap();
    CurrentPackIndex = 0;
    NextPackIndex = -1;
    CurrentLevelNumber = 2;
    LoadPackLevel(CurrentPackIndex, CurrentLevelNumber);
    GameTextures::UnloadPackStyle();
    GameTextures::LoadPackStyle(GlobalLevelNumber(LevelPacks[0].get(), CurrentLevelNumber - 1));
    Show(GameSceneInstance, nullptr, 1);
    for (int i = 0; i < 2000 && CurrentField && CurrentField->State != FieldState::Play; ++i) Frame();
    return &GameSceneInstance;
}

BaseScene* OverGame(BaseScene& scene) {
    ShowGame();
    GameSceneInstance.covered = true;
    return Show(scene, &GameSceneInstance);
}

BaseScene* OverMap(BaseScene* scene) {
    return scene ? Show(*scene, ShowMap()) : nullptr;
}

const std::vector<SceneCase>& SceneCases() {
    static const std::vector<SceneCase> cases = {
        {"titlescreen",
         [] {
             // Its update would go on to the map: it is drawn without one.
             TitleScreenInstance.SwitchTo();
             PerformPendingSwitch();
             return &TitleScreenInstance;
         }},
        {"map", ShowMap, RestMap},
        {"gamescene", ShowGame},
        {"pause", [] { return OverGame(PauseGameSceneInstance); }},
        {"continue", [] { return OverGame(ContinueGameSceneInstance); }},
        {"boosterinfo", [] { return OverGame(BoosterInfoSceneInstance); }},
        {"notenoughmoney",
         [] {
             NotEnoughMoneySceneInstance.IsGold = true;
             NotEnoughMoneySceneInstance.ItemId = 17;
             return OverGame(NotEnoughMoneySceneInstance);
         },
         nullptr,
         {"mount_desc", "booster_mount"}},
        {"levelend",
         [] {
             ShowGame();
             return Show(LevelEndSceneInstance, nullptr);
         }},
        {"selectbooster",
         [] {
             ShowMap();
             CurrentPackIndex = 0;
             CurrentLevelNumber = 1;
             return Show(SelectBoosterSceneInstance, nullptr);
         }},
        {"settings", [] { return OverMap(DialogHookTable.settingsScene); }},
        {"credits", [] { return OverMap(DialogHookTable.creditsScene); }},
        {"shop", [] { return OverMap(GameHookTable.shopScene); }},
        {"refillenergy", [] { return OverMap(GameHookTable.refillEnergyScene); }},
        {"achievements", [] { return OverMap(MapSceneHookTable.achievementScene); }},
        {"messages",
         [] {
             // Two received requests, so that the list has rows with buttons.
             for (const char* data : {"sendenergy", "askenergy"}) {
                 auto request = std::make_unique<SocialRequest>();
                 request->Id = std::string("r") + data;
                 request->From = "friend";
                 request->Data = data;
                 SocialRequests.push_back(std::move(request));
             }
             MessagesSceneInstance.ListMode = RequestListMode::Received;
             return OverMap(DialogHookTable.messagesScene);
         },
         nullptr,
         {"button_close_item", "rect_button"}},
        {"outscore", [] { return OverMap(DialogHookTable.outscoreScene); }},
        {"quit", [] { return OverMap(&QuitGameSceneInstance); }},
        {"rate", [] { return OverMap(&RateGameSceneInstance); }},
        {"comicsscene",
         [] {
             ShowMap();
             CurrentPackIndex = 0;
             CurrentLevelNumber = 1;
             PrepareComics("level0101.lvl", ComicsBeforeLevel);
             return Show(ComicsSceneInstance, nullptr, 40);
         }},
    };
    return cases;
}

// Found by this check and not mended yet: printed, not failed, so that anything new still fails.
bool IsKnownFault(const std::string& scene, const std::string& fault) {
    static const std::vector<std::pair<std::string, std::string>> known = {};
    for (const auto& entry : known)
        if ((entry.first == "*" || entry.first == scene) && fault.find(entry.second) != std::string::npos)
            return true;
    return false;
}

class LayoutCheckTest : public testing::TestWithParam<const char*> {
protected:
    static void SetUpTestSuite() {
        SetWallClockSource(TestClock);
        save = new TempDir();
        InstallGameHooks();
        DataFolder = BuildDir() + "/data";
        SaveFolder = save->Path();
        CreateRenderer();
        UseScreen({1024, 768});
        StartGame();
        for (int i = 0; i < 5000 && (LoadingStep != LoadingStepCount || CurrentScene == &TitleScreenInstance);
             ++i)
            Frame();
    }
    static void TearDownTestSuite() {
        ShutdownGame();
        DestroyRenderer();
        delete save;
        save = nullptr;
        SetWallClockSource(nullptr);
    }
    static TempDir* save;
};

TempDir* LayoutCheckTest::save = nullptr;

TEST_P(LayoutCheckTest, EveryScreenSize) {
    ASSERT_EQ(LoadingStep, LoadingStepCount);
    const SceneCase* scene = nullptr;
    for (const SceneCase& c : SceneCases())
        if (std::string(c.name) == GetParam()) scene = &c;
    ASSERT_NE(scene, nullptr);
    const LayoutRules* rules = FindLayoutRules(scene->name);
    ASSERT_NE(rules, nullptr) << scene->name;
    BaseScene* shown = scene->open();
    ASSERT_NE(shown, nullptr) << scene->name;
    ASSERT_EQ(CurrentScene, shown) << scene->name;
    for (const ScreenSize& size : ScreenSizes()) {
        // As a switch to or from fullscreen does it: the scene lays itself out again at once.
        UseScreen(size);
        if (scene->rest) scene->rest();
        if (shown != &TitleScreenInstance) Frame();
        std::vector<PlacedControl> drawn = DrawFrame(*shown);
        if (std::getenv("LAYOUT_CHECK_DUMP"))
            for (const PlacedControl& c : drawn)
                if (c.name != "text")
                    printf("%s %dx%d %s %.0f %.0f %.0f %.0f%s\n", scene->name, size.width, size.height,
                           c.name.c_str(), c.rect.x1, c.rect.y1, c.rect.x2, c.rect.y2,
                           c.pressable ? " pressable" : "");
        EXPECT_FALSE(drawn.empty()) << scene->name << " at " << size.width << "x" << size.height;
        for (const std::string& name : scene->alwaysDrawn)
            EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(),
                                    [&name](const PlacedControl& c) { return c.name == name; }))
                << scene->name << " at " << size.width << "x" << size.height << " draws no \"" << name
                << "\"";
        LayoutCheckOptions options;
        options.screenWidth = float(size.width);
        options.screenHeight = float(size.height);
        for (const std::string& fault : CheckPlacement(drawn, *rules, options)) {
            std::string line = std::string(scene->name) + " at " + std::to_string(size.width) + " x " +
                               std::to_string(size.height) + ": " + fault;
            if (IsKnownFault(scene->name, line))
                printf("known: %s\n", line.c_str());
            else
                ADD_FAILURE() << line;
        }
    }
    // Back the way a player would go: each pop-up closes onto the scene under it, then the map.
    UseScreen({1024, 768});
    while (CurrentScene && CurrentScene->Parent) {
        CurrentScene->Parent->SwitchTo();
        Frame();
    }
    ShowMap();
    FreeRequests();
}

std::vector<const char*> SceneNames() {
    std::vector<const char*> names;
    for (const SceneCase& c : SceneCases()) names.push_back(c.name);
    return names;
}

INSTANTIATE_TEST_SUITE_P(Scenes, LayoutCheckTest, testing::ValuesIn(SceneNames()),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

}  // namespace
