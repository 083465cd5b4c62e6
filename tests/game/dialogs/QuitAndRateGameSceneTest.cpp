/*
 * Opens the quit and rate prompts over the map and checks what each answer does to the quit
 * request, the rating count and the next scene. Both prompts share one made-up set of controls.
 * The quit request is global, so it is cleared before and after each test; otherwise a Yes in one
 * test would show up in the next.
 */
#include "engine/platform/WindowProc.h"
#include "engine/ui/Button.h"
#include "game/dialogs/QuitGameScene.h"
#include "game/dialogs/RateGameScene.h"
#include "tests/game/dialogs/MenuTestSupport.h"

namespace {

class PromptTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        ClearQuitRequest();
        std::vector<NamedRect> controls = {{"ls_mount", RectF(624, 368, 1424, 1168)},
                                           {"rect_ls_rate_message", RectF(700, 400, 1300, 600)},
                                           {"rect_button_ls_yes_text", RectF(700, 900, 900, 960)},
                                           {"rect_ls_rate", RectF(700, 900, 900, 960)},
                                           {"rect_ls_later", RectF(1000, 900, 1200, 960)}};
        for (const char* name : {"button_ls_yes", "rect_button_ls_no", "button_ls_rate", "button_ls_later"}) {
            // The list grows by two per name, so x runs 300, 420, 540, 660. With buttons 50 wide,
            // no two names overlap and a click reaches one button only.
            float x = controls.size() * 60.0f;
            controls.push_back({name, RectF(x, 1000, x + 50, 1050)});
            controls.push_back({std::string(name) + "_hl", RectF(x, 1000, x + 50, 1050)});
        }
        SetLayout(QuitGameSceneInstance, controls);
        SetLayout(RateGameSceneInstance, controls);
        // Each texture is named after its control, which lets a test find the picture a button
        // uses by file name.
        for (GUIControl& control : QuitGameSceneInstance.layout.controls)
            control.texture = MakeTexture(control.Name + ".png");
    }
    void TearDown() override {
        ClearQuitRequest();
        MenuTest::TearDown();
    }
};

TEST_F(PromptTest, QuitYesEndsTheGameAndNoOnlyCloses) {
    QuitGameSceneInstance.Parent = &map;
    StartScene(QuitGameSceneInstance);
    ButtonWithText* no = QuitGameSceneInstance.noButton;
    ASSERT_NE(no, nullptr);
    // Both answers look alike.
    EXPECT_EQ(no->texture, FindTexture("button_ls_yes.png"));
    EXPECT_EQ(no->fontIndex, 1);
    Click(QuitGameSceneInstance, no);
    EXPECT_FALSE(QuitRequested());
    EXPECT_EQ(PendingScene, &map);
    // Cleared so that the last check shows Yes closing the prompt too, not the request left by No.
    PendingScene = nullptr;
    Click(QuitGameSceneInstance, QuitGameSceneInstance.yesButton);
    EXPECT_TRUE(QuitRequested());
    EXPECT_EQ(PendingScene, &map);
}

TEST_F(PromptTest, ShowingTheRatePromptRestartsTheCountAndSavesIt) {
    SettingsInstance.RateCount = 7;
    RateGameSceneInstance.Parent = &map;
    StartScene(RateGameSceneInstance);
    EXPECT_EQ(SettingsInstance.RateCount, 0);
    // Memory now holds 3 while the file should still hold the 0 written when the prompt opened.
    // ReadSavedSettings restores the 3 afterwards, and Later must leave it alone.
    SettingsInstance.RateCount = 3;
    EXPECT_EQ(ReadSavedSettings().RateCount, 0);
    Click(RateGameSceneInstance, RateGameSceneInstance.laterButton);
    EXPECT_EQ(SettingsInstance.RateCount, 3);
    EXPECT_EQ(PendingScene, &map);
}

TEST_F(PromptTest, RatingStopsTheCountForGood) {
    RateGameSceneInstance.Parent = &map;
    StartScene(RateGameSceneInstance);
    Click(RateGameSceneInstance, RateGameSceneInstance.rateButton);
    // Unlike the 0 set by showing the prompt, -1 marks the count as stopped.
    EXPECT_EQ(SettingsInstance.RateCount, -1);
    EXPECT_EQ(PendingScene, &map);
    RateGameSceneInstance.DrawOverlay();
    RateGameSceneInstance.Suspend();
    EXPECT_EQ(RateGameSceneInstance.rateButton, nullptr);
}

}  // namespace
