/*
 * Drives the settings dialog with simulated clicks and checks what they change: the option in
 * memory, the saved settings, the sound flags, the button's picture and the pending scene. The
 * fixture builds a layout by hand and names each texture after its control, so a picture
 * identifies the state shown. Buttons are read from the scene again at each step, because a click
 * can replace them. The last test builds the support mail and needs no clicks.
 */
#include "game/dialogs/SettingsScene.h"

#include "engine/audio/SoundManager.h"
#include "game/dialogs/CreditsScene.h"
#include "game/progress/Scores.h"
#include "tests/game/dialogs/MenuTestSupport.h"

namespace {

class SettingsTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        InitSoundManager();
        std::vector<NamedRect> controls = {{"common_mount_medium", RectF(524, 268, 1524, 1268)},
                                           {"rect_header", RectF(700, 280, 1300, 380)},
                                           {"common_button_close", RectF(1400, 300, 1500, 400)},
                                           {"common_button_close_hl", RectF(1400, 300, 1500, 400)},
                                           {"button_info", RectF(600, 1100, 700, 1200)},
                                           {"button_info_hl", RectF(600, 1100, 700, 1200)}};
        // The toggles stand at x = 600, 750, 900 and 1050. The four pictures of a toggle share one
        // rectangle, so the click point stays the same after a flip.
        float x = 600;
        for (const char* toggle : {"button_sound", "button_music", "button_fullscreen", "button_cursor"}) {
            for (const char* state : {"_on", "_off"})
                for (const char* hl : {"", "_hl"})
                    controls.push_back({std::string(toggle) + state + hl, RectF(x, 600, x + 100, 700)});
            x += 150;
        }
        SetLayout(SettingsSceneInstance, controls);
        // Each toggle state shows its own picture.
        for (GUIControl& control : SettingsSceneInstance.layout.controls)
            control.texture = MakeTexture(control.Name + ".png");
        SettingsSceneInstance.Parent = &map;
        StartScene(SettingsSceneInstance);
    }
    void TearDown() override {
        // These flags are globals that the toggle tests change, so they are put back for the tests
        // that follow.
        SoundEnabled = true;
        MusicEnabled = true;
        MenuTest::TearDown();
    }

    Texture* Picture(const std::string& name) { return FindTexture(name + ".png"); }
    SettingsScene& Scene() { return SettingsSceneInstance; }
};

TEST_F(SettingsTest, ButtonsShowTheSavedStates) {
    ASSERT_NE(Scene().soundButton, nullptr);
    EXPECT_EQ(Scene().soundButton->texture, Picture("button_sound_on"));
    EXPECT_EQ(Scene().soundButton->highlightedTexture, Picture("button_sound_on_hl"));
    EXPECT_EQ(Scene().cursorButton->texture, Picture("button_cursor_off"));
    EXPECT_EQ(Scene().pushButton, nullptr);
    EXPECT_EQ(Scene().supportMailButton, nullptr);
}

// Pointers to members let one loop body check four options across the scene, the live settings and
// the saved ones.
struct ToggleCase {
    const char* name;
    Button* SettingsScene::*button;
    bool Settings::*option;
    bool SavedSettings::*saved;
};

TEST_F(SettingsTest, EachToggleFlipsSavesAndShowsItsOption) {
    const ToggleCase cases[] = {
        {"button_sound", &SettingsScene::soundButton, &Settings::Sound, &SavedSettings::Sound},
        {"button_music", &SettingsScene::musicButton, &Settings::Music, &SavedSettings::Music},
        {"button_fullscreen", &SettingsScene::fullScreenButton, &Settings::FullScreen,
         &SavedSettings::FullScreen},
        {"button_cursor", &SettingsScene::cursorButton, &Settings::CustomCursor,
         &SavedSettings::CustomCursor},
    };
    for (const ToggleCase& c : cases) {
        // The start value is read instead of assumed, since the options have no common default:
        // sound starts on, the cursor off.
        bool before = SettingsInstance.*c.option;
        Click(Scene(), Scene().*c.button);
        EXPECT_EQ(SettingsInstance.*c.option, !before) << c.name;
        EXPECT_EQ(ReadSavedSettings().*c.saved, !before) << c.name;
        ASSERT_NE(Scene().*c.button, nullptr) << c.name;
        std::string shown = std::string(c.name) + (before ? "_off" : "_on");
        EXPECT_EQ((Scene().*c.button)->texture, Picture(shown)) << c.name;
        // The second click restores the option in memory and in the save, so a case leaves nothing
        // behind for the next one.
        Click(Scene(), Scene().*c.button);
        EXPECT_EQ(SettingsInstance.*c.option, before) << c.name;
        EXPECT_EQ(ReadSavedSettings().*c.saved, before) << c.name;
    }
}

TEST_F(SettingsTest, SoundAndMusicReachTheSoundManager) {
    Click(Scene(), Scene().soundButton);
    EXPECT_FALSE(SoundEnabled);
    EXPECT_EQ(PlaySound("click.ogg"), -1);
    Click(Scene(), Scene().musicButton);
    EXPECT_FALSE(MusicEnabled);
    Click(Scene(), Scene().soundButton);
    Click(Scene(), Scene().musicButton);
    EXPECT_TRUE(SoundEnabled);
    EXPECT_TRUE(MusicEnabled);
}

TEST_F(SettingsTest, FullScreenToggleKeepsTheDialogUsable) {
    Click(Scene(), Scene().fullScreenButton);
    EXPECT_TRUE(Scene().controlsCreated);
    ASSERT_NE(Scene().closeButton, nullptr);
    ASSERT_NE(Scene().fullScreenButton, nullptr);
    // Full screen starts on, so one click leads to the off picture. The six elements below are the
    // four toggles, close and info; twelve would mean that an old set outlived a rebuild.
    EXPECT_EQ(Scene().fullScreenButton->texture, Picture("button_fullscreen_off"));
    // Only one set of buttons is alive.
    EXPECT_EQ(GUIElementList::Elements().size(), 6u);
    Click(Scene(), Scene().closeButton);
    EXPECT_EQ(PendingScene, &map);
}

TEST_F(SettingsTest, CreditsOpenAsAFullScene) {
    // Cleared first, so that the check below shows that the click itself sets no parent.
    CreditsSceneInstance.Parent = nullptr;
    Click(Scene(), Scene().creditsButton);
    EXPECT_EQ(PendingScene, &CreditsSceneInstance);
    EXPECT_EQ(CreditsSceneInstance.Parent, nullptr);
}

TEST_F(SettingsTest, ReleaseOnNoButtonDoesNothing) {
    // The point lies outside the mount, which starts at (524, 268), so no control is hit. An empty
    // read means nothing was saved.
    Press(Scene(), 5, 5);
    Release(Scene(), 5, 5);
    EXPECT_EQ(PendingScene, nullptr);
    EXPECT_FALSE(dir.Read("save/settings.txt").size() > 0);
}

TEST_F(SettingsTest, SupportIdNamesTheUserOrZeroWhenOffline) {
    const struct {
        std::string id;
        std::string tail;
    } cases[] = {{OfflinePlayerId, "Support Id: win_0_1.0_1"}, {"1234567", "Support Id: win_1234567_1.0_1"}};
    for (const auto& c : cases) {
        std::string subject, body;
        BuildSupportMail(c.id, subject, body);
        // Without this check a body shorter than the tail would make the unsigned subtraction wrap
        // round and substr throw.
        ASSERT_GE(body.size(), c.tail.size());
        EXPECT_EQ(body.substr(body.size() - c.tail.size()), c.tail);
        EXPECT_NE(body.find("\n\n\n-----\n"), std::string::npos);
    }
}

}  // namespace
