/*
 * Asks whether to quit, over the scene that opened it. Resume and Suspend bracket the prompt's
 * life, and the two button pointers tell CreateControls whether to build the buttons or move them
 * to a new layout. Both paths end in LabelButtons, which fits the captions to the current
 * rectangle. Either answer closes the prompt through OnBack; yes calls QuitGame first.
 */
#include "game/dialogs/QuitGameScene.h"

#include <algorithm>
#include <utility>

#include "engine/core/StringTable.h"
#include "engine/graphics/Font.h"
#include "engine/platform/WindowProc.h"
#include "engine/ui/Button.h"
#include "engine/ui/GUIElementList.h"
#include "game/RequiredAssets.h"
#include "game/dialogs/DialogScene.h"
#include "game/dialogs/RateGameScene.h"

QuitGameScene QuitGameSceneInstance;

QuitGameScene::QuitGameScene() {
    layout.groups = {"levelgoal"};
}

void QuitGameScene::Resume() {
    PopupResume(*this);
}

void QuitGameScene::Suspend() {
    Button* yes = yesButton;
    Button* no = noButton;
    PromptSuspend(*this, yes, no);
    // CreateControls takes a set pointer as a sign that the buttons exist, so both must be null
    // before the prompt is shown again.
    yesButton = noButton = nullptr;
}

void QuitGameScene::DrawOverlay() {
    // The parent is painted first, then the covering texture, then the panel, so that the prompt
    // ends up on top.
    if (Parent) Parent->DrawOverlay();
    DrawScreenTexture(LockedTileFile, false);
    DrawControl(*this, "ls_mount");
    DrawControl(*this, "ls_avatar");
    UseDialogFont(0);
    RectF message = ControlRect(*this, "rect_ls_rate_message");
    std::u16string header = Localize("quit_header");
    DrawTextCentred(header, message, FitScale(header, message));
}

void QuitGameScene::OnMouseUp(float x, float y) {
    GUIElement* element = GUIElementList::MouseUp(x, y);
    if (!element) return;
    if (element == yesButton) {
        // Sound pauses before the loop ends; nothing is saved on the way out.
        QuitGame();
        OnBack();
    } else if (element == noButton) {
        OnBack();
    }
}

bool QuitGameScene::OnBack() {
    return BackToParent(*this);
}

void QuitGameScene::LoadLayout(bool noBind) {
    PromptLoadLayout(*this, noBind);
}

void QuitGameScene::LabelButtons() {
    RectF textRect = ControlRect(*this, "rect_button_ls_yes_text");
    std::u16string yes = Localize("quit_yes"), no = Localize("quit_no");
    // Both captions take the smaller of the two fits, so they have the same text size: fits of 0.9
    // and 0.7 give 0.7 for both. The yes button's text rectangle serves as the measure for both.
    float scale = std::min(FitScale(yes, textRect), FitScale(no, textRect));
    for (auto [button, label] : {std::make_pair(yesButton, yes), std::make_pair(noButton, no)}) {
        // A button that could not be created is skipped, and the other still gets its caption.
        if (!button) continue;
        button->label = label;
        button->textOffset = PointF(0.0f, 0.0f);
        button->textColor = WhiteColor;
        button->fontIndex = 1;
        button->textScale = scale;
    }
}

void QuitGameScene::CreateControls() {
    if (yesButton || noButton) {
        // Onto their controls' new rectangles: size and pictures as well as centre.
        for (auto [button, name] : {std::pair<Button*, const char*>{yesButton, "button_ls_yes"},
                                    std::pair<Button*, const char*>{noButton, "rect_button_ls_no"}}) {
            if (GUIControl* control = FindControl(name)) MoveDialogButton(button, *control);
        }
    } else {
        yesButton = layout.CreateTextButton("button_ls_yes", "button_ls_yes_hl");
        noButton = layout.CreateTextButton("rect_button_ls_no", "rect_button_ls_no_hl");
        // Both answers look alike.
        GUIControl* normal = FindControl("button_ls_yes");
        GUIControl* highlighted = FindControl("button_ls_yes_hl");
        // The no button is created from its own controls but takes the yes button's pictures. A
        // missing control gives a null texture here.
        if (noButton) {
            noButton->texture = normal ? normal->GetTexture() : nullptr;
            noButton->highlightedTexture = highlighted ? highlighted->GetTexture() : nullptr;
        }
    }
    // Labelling comes last in both cases, because a moved button needs its text scale worked out
    // again from the new layout.
    LabelButtons();
}
