/*
 * Offers extra moves or time for gold when a level runs out, and otherwise gives the level up.
 * Play goes through Buy, which returns to the level only when the purchase succeeds. Closing goes
 * through OnBack, which puts the field into its lost state, returns to the parent and reports the
 * attempt to the analytics hooks. Whether the level counts moves or time decides the title, offer,
 * price and event.
 */
#include "game/dialogs/ContinueGameScene.h"

#include <string>

#include "engine/core/StringTable.h"
#include "engine/graphics/Font.h"
#include "engine/ui/Button.h"
#include "engine/ui/GUIElementList.h"
#include "engine/ui/GameHooks.h"
#include "game/RequiredAssets.h"
#include "game/dialogs/DialogHooks.h"
#include "game/dialogs/DialogScene.h"
#include "game/field/Field.h"
#include "game/field/GameplayParams.h"
#include "game/field/Level.h"
#include "game/level/GameScene.h"
#include "game/level/SoundCues.h"

ContinueGameScene ContinueGameSceneInstance;

namespace {

enum : int { EventGaveUpMoves = 16, EventGaveUpTime = 17 };

// The first "%i" of the text becomes the number.
std::u16string WithNumber(std::u16string text, int value) {
    size_t at = text.find(u"%i");
    // A text without the placeholder is returned unchanged.
    if (at != std::u16string::npos) text.replace(at, 2, NumberText(value));
    return text;
}

void TrackGivingUp() {
    const DialogHooks& hooks = DialogHookTable;
    int level = PlayedGlobalLevel();
    // The cast cuts off the fraction, so a goal progress of 0.847 counts as 84 and misses the
    // bracket at 85.
    int progress = static_cast<int>(LevelInstance.GoalProgress() * 100.0f);
    int used = static_cast<int>(LevelInstance.UsedFraction() * 100.0f);
    // Each hook may be unset and is tested on its own, so one works without the other.
    if (hooks.analyticsListEvent)
        hooks.analyticsListEvent(LevelIsMoveLimited() ? EventGaveUpMoves : EventGaveUpTime,
                                 {level, progress, used});
    if (!hooks.analyticsEvent) return;
    // Cumulative: a near miss also counts as every nearer-miss bracket below it.
    const struct { int atLeast, event; } brackets[] = {{80, 13}, {85, 12}, {90, 11}, {95, 10}};
    // Progress 92 sends events 13, 12 and 11 but not 10; progress below 80 sends none.
    for (const auto& bracket : brackets) {
        if (progress >= bracket.atLeast) hooks.analyticsEvent(bracket.event, level, 0);
    }
}

}  // namespace

bool LevelIsMoveLimited() {
    return LevelInstance.FullMoves >= 1;
}

ContinueGameScene::ContinueGameScene() {
    layout.groups = {"common", "continue", "resources"};
}

void ContinueGameScene::Init() {
    Resume();
    // Played here and not in Resume, so coming back from a pop-up over this one does not start the
    // cue again.
    PlaySoundCue(CueSceneOutOfMoves);
}

void ContinueGameScene::Release(bool toParent) {
    InGamePopupRelease(*this, toParent);
}

void ContinueGameScene::Resume() {
    PopupResume(*this);
}

// The button pointers are cleared along with the elements, and the cleared flag makes the next
// CreateControls place them as new.
void ContinueGameScene::Suspend() {
    ReleaseResourceButtons();
    GUIElementList::RemoveUncovered();
    closeButton = playButton = nullptr;
    controlsCreated = false;
}

void ContinueGameScene::Update() {
    UpdateEnergyButton();
}

void ContinueGameScene::Draw() {
    PopupDraw(*this);
}

void ContinueGameScene::LoadLayout(bool noBind) {
    // The controls must be loaded before the mount can be found. The layout is then centred on
    // that mount; without one it is not centred.
    BaseScene::LoadLayout(noBind);
    layout.CenterResourceBar(false);
    if (GUIControl* anchor = FindControl("common_mount_medium"))
        layout.CenterLayout(anchor->GetRect().GetCenter(), false);
}

void ContinueGameScene::CreateControls() {
    // While another scene covers this one, no buttons are made, because they would be live beneath
    // it.
    if (IsUnderCurrent()) return;
    bool first = !controlsCreated;
    closeButton =
        PlaceDialogButton(*this, closeButton, "common_button_close", "common_button_close_hl", first);
    playButton = PlaceDialogButton(*this, playButton, "button_play", "button_play_hl", first);
    CreateResourceButtons();
}

void ContinueGameScene::DrawOverlay() {
    bool moves = LevelIsMoveLimited();
    DrawScreenTexture(LockedTileFile, false);
    DrawControl(*this, "common_mount_medium");
    DrawControl(*this, "gold");
    UseDialogFont(0);
    RectF header = ControlRect(*this, "rect_header");
    std::u16string title = Localize(moves ? "outofmoves" : "outoftime");
    DrawTextCentred(title, header, 0.8f * FitScale(title, header));
    RectF progressHeader = ControlRect(*this, "rect_progress_header");
    DrawTextCentred(Localize("progress"), progressHeader, 0.9f * HeightScale(progressHeader));
    GameSceneInstance.DrawGoalPanel(ControlRect(*this, "rect_progress"), false);
    // Selects the font again so that the offer and the price do not depend on what the goal panel
    // left selected.
    UseDialogFont(0);
    RectF buyHeader = ControlRect(*this, "rect_buy_header");
    std::u16string offer = WithNumber(Localize(moves ? "continuemoves" : "continuetime"),
                                      moves ? Gameplay.ExtraMovesValue : Gameplay.ExtraTimeValue);
    DrawTextCentred(offer, buyHeader, FitScale(offer, buyHeader));
    RectF cost = ControlRect(*this, "rect_buy_cost");
    int price = moves ? Gameplay.ExtraMovesLevelFailedPrice : Gameplay.ExtraTimeLevelFailedPrice;
    // The price starts a tenth of the box's width in from the left: a box at x 200 and 100 wide
    // puts it at 210.
    DrawTextLeft(NumberText(price), cost.x1 + 0.1f * cost.GetWidth(), cost.GetCenter().y, HeightScale(cost));
    DrawResourcesPanel(*this, nullptr);
}

void ContinueGameScene::Buy() {
    // When the purchase does not go through, this scene stays open and the field is left alone.
    if (BuyExtraMovesOrTime(false, this)) BackToParent(*this);
}

void ContinueGameScene::OnMouseUp(float x, float y) {
    GUIElement* element = GUIElementList::MouseUp(x, y);
    // The resource buttons are asked first, and before the null test, so the handler also receives
    // a release that hit no element.
    if (HandleResourceButtons(element)) return;
    if (!element) return;
    if (element == closeButton)
        OnBack();
    else if (element == playButton)
        Buy();
}

bool ContinueGameScene::OnBack() {
    if (Field* field = CurrentField) {
        // State and timer are both set before OnEnterState, so it runs with the lost state in
        // place. Without a field only the return and the report remain.
        field->State = FieldState::Lost;
        field->StateTimer = 1300.0f;
        field->OnEnterState();
    }
    BackToParent(*this);
    TrackGivingUp();
    return true;
}
