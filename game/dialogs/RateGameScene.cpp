/*
 * Runs a two-button prompt drawn over its parent scene, and supplies the suspend and layout steps
 * that another prompt can reuse. Resume lays the scene out, then resets RateCount and saves the
 * settings. Either button ends in OnBack, and the rate button sets the count to -1 first.
 */
#include "game/dialogs/RateGameScene.h"

#include <algorithm>

#include "engine/core/StringTable.h"
#include "engine/graphics/Font.h"
#include "engine/ui/Button.h"
#include "engine/ui/GUIElementList.h"
#include "game/RequiredAssets.h"
#include "game/dialogs/DialogScene.h"
#include "game/progress/Settings.h"

RateGameScene RateGameSceneInstance;

// The buttons come in by reference so that the scene's own members become null. CreateControls
// takes two null pointers as the sign to build new buttons.
void PromptSuspend(BaseScene& scene, Button*& first, Button*& second) {
    GUIElementList::DeleteAll();
    first = nullptr;
    second = nullptr;
    scene.controlsCreated = false;
}

void PromptLoadLayout(BaseScene& scene, bool noBind) {
    CenteredLayout(scene, noBind, "ls_mount", false);
}

RateGameScene::RateGameScene() {
    layout.groups = {"levelgoal"};
}

void RateGameScene::Resume() {
    Relayout();
    // Shown once: the count of finished levels starts again.
    SettingsInstance.RateCount = 0;
    SaveSettingsTo("settings.txt");
    controlsCreated = true;
}

void RateGameScene::Suspend() {
    PromptSuspend(*this, rateButton, laterButton);
}

void RateGameScene::DrawOverlay() {
    // The parent draws first, so the prompt and its darkening texture lie on top of it.
    if (Parent) Parent->DrawOverlay();
    DrawScreenTexture(LockedTileFile, false);
    DrawControl(*this, "ls_mount");
    DrawControl(*this, "ls_avatar");
    UseDialogFont(0);
    RectF message = ControlRect(*this, "rect_ls_rate_message");
    std::u16string header = Localize("rate_header");
    float width = 0.0f, height = 0.0f;
    MeasureText(1.0f, header, width, height);
    // Measured at scale 1: a header 500 wide in a rectangle of 400 gives 0.8. Zero width gives 0
    // instead of a division by zero.
    float byWidth = width > 0.0f ? message.GetWidth() / width : 0.0f;
    DrawTextCentred(header, message, std::min(byWidth, HeightScale(message)));

    RectF rateRect = ControlRect(*this, "rect_ls_rate");
    RectF laterRect = ControlRect(*this, "rect_ls_later");
    std::u16string rate = Localize("rate_rate"), later = Localize("rate_later");
    // The smaller scale serves both labels, so they match in size.
    float scale = std::min(FitScale(rate, rateRect), FitScale(later, laterRect));
    DrawTextCentred(rate, rateRect, scale);
    DrawTextCentred(later, laterRect, scale);
}

void RateGameScene::OnMouseUp(float x, float y) {
    GUIElement* element = GUIElementList::MouseUp(x, y);
    if (!element) return;
    if (element == rateButton) {
        // The player rated: the count stops for good (saved with the next settings save).
        SettingsInstance.RateCount = -1;
        OnBack();
    } else if (element == laterButton) {
        OnBack();
    }
}

bool RateGameScene::OnBack() {
    return BackToParent(*this);
}

void RateGameScene::LoadLayout(bool noBind) {
    PromptLoadLayout(*this, noBind);
}

void RateGameScene::CreateControls() {
    bool first = !rateButton && !laterButton;
    rateButton = PlaceDialogButton(*this, rateButton, "button_ls_rate", "button_ls_rate_hl", first);
    laterButton = PlaceDialogButton(*this, laterButton, "button_ls_later", "button_ls_later_hl", first);
}
