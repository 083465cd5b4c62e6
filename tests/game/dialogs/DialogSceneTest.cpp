/*
 * Checks the gold panel, the re-placing of a dialog button after a screen size change, the back
 * operations and the social buttons. The tests run on the DialogTest fixture, which supplies the
 * null renderer, the layout files and the fake hooks. What they set beyond that (fonts, tile size,
 * asset scale, network handler, social service) is global and is put back by the test or fixture
 * that changed it. Scenes are driven directly: a scene is started, a button clicked, then the
 * recorded calls are compared.
 */
#include "game/dialogs/DialogScene.h"

#include <memory>

#include <algorithm>

#include "engine/core/TileSize.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Texture.h"
#include "engine/services/Services.h"
#include "engine/services/WarningBox.h"
#include "game/dialogs/LevelEndScene.h"
#include "game/dialogs/SelectBoosterScene.h"
#include "tests/game/dialogs/DialogTestSupport.h"
#include "tests/game/social/FakeServices.h"

namespace {

// The minus sign and the digits 0 to 3, each its own glyph.
const char kDigits[] =
    "common lineHeight=20 base=16 scaleW=64 scaleH=32 pages=1\n"
    "page id=0 file=\"digits.png\"\n"
    "char id=45 x=0 y=0 width=8 height=12 xoffset=0 yoffset=4 xadvance=9 page=0\n"
    "char id=48 x=10 y=0 width=8 height=12 xoffset=0 yoffset=4 xadvance=9 page=0\n"
    "char id=49 x=20 y=0 width=8 height=12 xoffset=0 yoffset=4 xadvance=9 page=0\n"
    "char id=50 x=30 y=0 width=8 height=12 xoffset=0 yoffset=4 xadvance=9 page=0\n"
    "char id=51 x=40 y=0 width=8 height=12 xoffset=0 yoffset=4 xadvance=9 page=0\n";

// Gives the panel a font of five glyphs, so its text can be checked by counting the quads it
// queues.
class ResourcesPanelTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        FontList.push_back(std::make_unique<Font>());
        FontList.back()->Parse(kDigits);
        CurrentFontIndex = 0;
        FontsLoaded = true;
        // Must follow the base SetUp, which clears the controls of this shared scene and writes
        // the layout file read here.
        scene.layout.LoadLayout(true);
    }
    void TearDown() override {
        // The fonts go before the base TearDown destroys the textures and the renderer.
        DestroyFonts();
        DialogTest::TearDown();
    }
    // Counts the quads in the first batch of the font, 0 if nothing was queued. The test below
    // gets 2, 1 and 2 from three calls in a row, so a draw has to replace the earlier quads, not
    // add to them.
    size_t DrawnGlyphs(const int* pending) {
        DrawResourcesPanel(scene, pending);
        const auto& batches = FontList[0]->DeferredBatches();
        return batches.empty() ? 0 : batches[0].size();
    }
    SelectBoosterScene& scene = SelectBoosterSceneInstance;
};

TEST_F(ResourcesPanelTest, ShowsTheGoldLeftAfterWhatIsPending) {
    FakeWorld::money[1] = 30;
    // 30 held and nothing pending shows "30", two glyphs.
    EXPECT_EQ(DrawnGlyphs(nullptr), 2u);
    // Gold is slot 1, so 30 - 30 leaves "0", one glyph.
    const int equal[5] = {0, 30, 0, 0, 0};
    EXPECT_EQ(DrawnGlyphs(equal), 1u);
    // More pending than held: the minus sign stays.
    const int above[5] = {999, 32, 0, 0, 0};
    // 30 - 32 gives "-2", two glyphs; the 999 in slot 0 must not enter the sum.
    EXPECT_EQ(DrawnGlyphs(above), 2u);
    const auto& quads = FontList[0]->DeferredBatches()[0];
    // The minus is the glyph at x=0 of the page, so a left edge of 0 shows it comes first; a
    // leading "2" would start at 30/64.
    EXPECT_EQ(quads[0].leftU, 0.0f);
}

// After a change of screen size a dialog's button lands on its control with the pictures it shows
// (the control's, or those its state chose) in the size variant of the new screen.
TEST_F(DialogTest, AMovedButtonTakesThePicturesOfTheNewScreenSize) {
    // Saved because the cases below choose new values for both globals.
    const float tile = TileSize, asset = AssetScale;
    // The variants must exist before the lookup by name. "plain.png" gets no "_156" twin, so it
    // has to keep its picture on the large screen.
    for (const char* name : {"close.png", "close_156.png", "off.png", "off_156.png", "plain.png"})
        GetOrCreateTexture(name);
    const struct {
        int width, height;
        const char* before;
        const char* after;
    } cases[] = {
        {2048, 1536, "close.png", "close_156.png"},     {2048, 1536, "off.png", "off_156.png"},
        {2048, 1536, "close_156.png", "close_156.png"}, {2048, 1536, "plain.png", "plain.png"},
        {800, 600, "close_156.png", "close.png"},       {800, 600, "off.png", "off.png"},
    };
    for (const auto& c : cases) {
        SetScreen(c.width, c.height);
        ChooseTileSize(float(c.width), float(c.height));
        GUIControl control;
        // The corners give a centre of (140, 220) and a size of 80 by 40, the values expected
        // below.
        control.rect = RectF(100, 200, 180, 240);
        Button button(PointF(10, 10), PointF(300, 300), FindTexture(c.before), FindTexture(c.before));
        MoveDialogButton(&button, control);
        const std::string what = std::string(c.before) + " at " + std::to_string(c.width);
        EXPECT_EQ(button.centre.x, 140.0f) << what;
        EXPECT_EQ(button.centre.y, 220.0f) << what;
        EXPECT_EQ(button.size.x, 80.0f) << what;
        EXPECT_EQ(button.size.y, 40.0f) << what;
        ASSERT_NE(button.texture, nullptr) << what;
        EXPECT_EQ(button.texture->name, c.after) << what;
        // Both pictures start as the same texture, so a move that swapped just one of them would
        // fail here.
        EXPECT_EQ(button.highlightedTexture, button.texture) << what;
    }
    EXPECT_EQ(TextureForScreenSize(nullptr), nullptr);
    TileSize = tile;
    AssetScale = asset;
}

TEST_F(DialogTest, BackOperationsAlwaysReportHandled) {
    RecordingScene& parent = game;
    StartScene(parent);
    BaseScene popup;
    popup.Parent = &parent;
    // StartScene has already made the parent current, so going back to it leaves no switch
    // pending.
    EXPECT_TRUE(BackToParent(popup));
    EXPECT_EQ(PendingScene, nullptr);
    PendingScene = nullptr;
    EXPECT_TRUE(BackToMap());
    // BackToMap goes to the scene in the hook table, where SetUp put the recording map.
    EXPECT_EQ(PendingScene, &map);
    BaseScene orphan;
    EXPECT_TRUE(BackToParent(orphan));
}

}  // namespace

namespace {

// At namespace scope because the hook lambda that fills it captures nothing.
std::vector<int> TextEvents;

// The social buttons of the level end and of booster selection log in once the network check
// passes, as the energy refill's does; without the network nothing is asked.
TEST_F(DialogTest, SocialButtonsLogInAfterTheNetworkCheck) {
    FakeSocialService service;
    ActiveSocialService = &service;
    DialogHookTable.analyticsTextEvent = [](int type, const std::string&, const std::string&) {
        TextEvents.push_back(type);
    };
    BaseScene* scenes[] = {&LevelEndSceneInstance, &SelectBoosterSceneInstance};
    const struct {
        bool network;
        size_t logins;
    } cases[] = {{true, 1}, {false, 0}};
    for (BaseScene* scene : scenes) {
        for (const auto& c : cases) {
            service.calls.clear();
            TextEvents.clear();
            // Neither lambda captures anything, so the conditional can convert both to one
            // function pointer type.
            SetNetworkCheckHandler(c.network ? [] { return true; } : [] { return false; });
            StartScene(*scene);
            Button* social = Button::Create(PointF(100, 100), PointF(50, 50), nullptr, nullptr);
            // Set after StartScene, so the button made here is the one the scene knows when the
            // click arrives.
            scene->socialButton = social;
            Click(*scene, social);
            EXPECT_EQ(std::count(service.calls.begin(), service.calls.end(), "Login"), long(c.logins));
            EXPECT_EQ(TextEvents, c.network ? std::vector<int>{32} : std::vector<int>{});
            // Leaving makes the scene drop its buttons before the next case starts it again.
            scene->Suspend();
        }
    }
    SetNetworkCheckHandler(nullptr);
    // The service is a local object, so the global pointer must not outlive this test.
    ActiveSocialService = nullptr;
}

}  // namespace
