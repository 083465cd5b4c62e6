/*
 * Builds and places the buttons and the field from the scene's layout, and turns mouse input into
 * button actions or field input. Resume goes through Relayout, which loads the layout, creates or
 * rebinds the controls and then puts the field beside or between the two mount panels. A press is
 * offered to the GUI elements first and reaches the field only if no button took it. The covered
 * flag links this with the dialogs: it decides whether Suspend keeps the controls for the return
 * or deletes them and clears the pointers.
 */
#include <algorithm>
#include <string>

#include "engine/core/DescFile.h"
#include "engine/core/FileSystem.h"
#include "engine/core/Log.h"
#include "engine/core/StringUtils.h"
#include "engine/core/TileSize.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/GUIElementList.h"
#include "game/field/Field.h"
#include "game/field/FieldHooks.h"
#include "game/field/GameplayParams.h"
#include "game/field/Level.h"
#include "game/level/ChipSprites.h"
#include "game/level/GameEffects.h"
#include "game/level/GameScene.h"
#include "game/level/GameSceneHooks.h"
#include "game/level/GameTextures.h"
#include "game/level/ScoreControl.h"

namespace {

constexpr int ScoreDigitCount = 6;
constexpr int NotEnoughMoneyActionItem = 17;

bool InPlayOrTutorial(const Field& field) {
    return field.State == FieldState::Play || field.State == FieldState::TutorialStep;
}

// Relies on the order of the enum: a state inserted between OfferContinue and LostDone counts as
// ending too.
bool LevelEnding(const Field& field) {
    int state = static_cast<int>(field.State);
    return state >= static_cast<int>(FieldState::OfferContinue) &&
           state <= static_cast<int>(FieldState::LostDone);
}

void SetButtonRect(Button* button, const GUIControl* control) {
    if (!button || !control) return;
    button->centre = control->GetRect().GetCenter();
    button->size = control->GetSize();
}

// Both edges move by the same amount, so the height stays; a control the layout lacks is skipped.
void MoveRectDown(GUIControl* control, float dy) {
    if (!control) return;
    control->rect.y1 += dy;
    control->rect.y2 += dy;
}

}  // namespace

bool IsStartBonusBooster(int booster) {
    switch (booster) {
        case BoosterType::START_2_RAINBOWS:
        case BoosterType::START_2_FIREBALLS:
        case BoosterType::START_2_LIGHTNINGS:
        case BoosterType::START_2_RAIN_2_FIRE:
        case BoosterType::FROM_FRIENDS:
            return true;
        // A booster not listed above counts as one with an icon, and so makes the info button
        // show.
        default:
            return false;
    }
}

int GameScene::ActionPrice(int action) const {
    // The field is asked first because its price can differ from the plain one, which applies
    // while there is no field.
    return CurrentField ? CurrentField->ActionPrice(action) : InGameActionPriceFor(action);
}

void GameScene::Resume() {
    // Cleared first, since Relayout and SetControlsCovered both read it.
    covered = false;
    Relayout();
    SetControlsCovered();
    UpdateBoosterInfoButton();
    // Set last, because CreateControls reads it during Relayout to tell a first build from a
    // rebind.
    controlsCreated = true;
}

void GameScene::Suspend() {
    // The flag has to be in the controls before RemoveUncovered sorts them by it.
    SetControlsCovered();
    if (covered) {
        GUIElementList::RemoveUncovered();
    } else {
        GUIElementList::DeleteAll();
        // The elements are gone after DeleteAll, so each pointer to them must be cleared.
        // CreateControls also takes a pauseButton that is not null as a sign that the controls
        // still exist.
        pauseButton = nullptr;
        boosterInfoButton = nullptr;
        scoreControl = nullptr;
        buyButton = nullptr;
        for (Button*& button : actionButtons) button = nullptr;
    }
    controlsCreated = false;
}

void GameScene::OnMouseDown(float x, float y) {
    Field* field = CurrentField;
    if (!field) return;
    // A press a button took is the button's alone: on a free tutorial step it would hide the panel.
    // The fireball toggle lets presses through to the elements under it, but not to the field.
    bool taken = GUIElementList::MouseDown(x, y) != nullptr;
    if (Button* toggle = actionButtons[InGameAction::ADD_FIREBALL]) taken = taken || toggle->pressed;
    if (taken) return;
    field->OnMouseDown(x, y);
    // Tested after the field has handled the press: if the step no longer holds, its panel and
    // effects go.
    if (field->State == FieldState::TutorialStep && !field->IsTutorialStepValid()) {
        TutorialPanelVisible = false;
        GetFieldHooks().ClearFieldFX();
    }
}

void GameScene::OnMouseMove(float x, float y) {
    Field* field = CurrentField;
    if (!field) return;
    GUIElementList::MouseMove(x, y);
    // PointerDown is required so that a drag that began on a button does not reach the field.
    if (InPlayOrTutorial(*field) && field->PointerDown) field->OnMouseMove(x, y);
}

void GameScene::OnRightButton() {
    Field* field = CurrentField;
    if (!field || !InPlayOrTutorial(*field) || !field->PointerDown) return;
    // With this cleared, the release that follows is not passed to the field, so the selection is
    // dropped and not played.
    field->PointerDown = false;
    field->ClearSelection();
    field->SelectionMesh.clear();
}

void GameScene::OnMouseUp(float x, float y) {
    Field* field = CurrentField;
    if (!field) return;
    GUIElement* clicked = GUIElementList::MouseUp(x, y);
    // The element list gets the release in any case; only the reaction to a click is dropped while
    // the level is ending.
    if (clicked && !LevelEnding(*field)) {
        if (clicked == pauseButton) {
            OnBack();
        } else if (clicked == boosterInfoButton) {
            if (BaseScene* info = GameSceneHookTable.boosterInfoScene) {
                covered = true;
                if (GameSceneHookTable.clearBoosterInfoIds) GameSceneHookTable.clearBoosterInfoIds();
                info->Parent = this;
                info->SwitchTo();
            }
        } else if (clicked == buyButton) {
            BuyExtraMovesOrTime(true, this);
        }
        for (int action = 0; action < InGameAction::Count; ++action) {
            if (!actionButtons[action] || clicked != actionButtons[action]) continue;
            // The toggle can always go off while it waits for a target.
            bool toggleOff = action == InGameAction::ADD_FIREBALL && field->State == FieldState::ChooseTarget;
            // The click has already switched the fireball toggle. If the field cannot accept it
            // now, the last branch flips it back, so that the button matches the field again.
            if (field->AcceptsActions() || toggleOff)
                ActionButtonClicked(action);
            else if (action == InGameAction::ADD_FIREBALL)
                actionButtons[action]->highlighted = !actionButtons[action]->highlighted;
        }
    }
    // The state is read afresh here, since a click handled above can have changed it, for instance
    // by buying moves.
    if (InPlayOrTutorial(*field) && field->PointerDown) {
        field->PointerDown = false;
        field->OnMouseUp();
    }
}

// Compares gold with the price but takes none itself. Except for the fireball, which first needs a
// target, an action is carried out at once.
void GameScene::ActionButtonClicked(int action) {
    Field* field = CurrentField;
    const GameSceneHooks& hooks = GameSceneHookTable;
    int price = ActionPrice(action);
    // Without the hook the gold counts as 0, so only a free action gets past the test.
    int gold = hooks.getMoney ? hooks.getMoney(1) : 0;
    if (gold < price) {
        if (BaseScene* offer = hooks.notEnoughMoneyScene) {
            // The item tells the offer which action was wanted: action 3 is passed as 17 + 3 = 20.
            if (hooks.setNotEnoughMoney) hooks.setNotEnoughMoney(true, NotEnoughMoneyActionItem + action);
            offer->Parent = this;
            offer->SwitchTo();
        }
        // The click may have lit the fireball toggle, and without the gold it must not stay lit.
        ReleaseActionToggle(InGameAction::None);
        return;
    }
    if (action == InGameAction::ADD_FIREBALL) {
        Button* toggle = actionButtons[action];
        // The toggle already shows its new state. Switched on, it selects the fireball; switched
        // off in tutorial stage 0 or 1, it is lit again so that the tutorial cannot be left this
        // way; otherwise the choice of a target is cancelled.
        if (toggle->highlighted) {
            field->SelectedAction = InGameAction::ADD_FIREBALL;
            field->CheckActionTutorial();
        } else if (field->ActionTutorialStage == 0 || field->ActionTutorialStage == 1) {
            toggle->highlighted = true;
        } else {
            field->CancelChooseTarget();
        }
        return;
    }
    // The cell (-1, -1) stands for no target.
    CellPos none(-1, -1);
    // A refusal leaves the selected action and the toggle as they are; only an accepted action
    // drops a waiting fireball.
    if (!field->CanApplyInGameAction(action, none)) return;
    field->SelectedAction = InGameAction::None;
    field->UseInGameAction(action, none);
    ReleaseActionToggle(InGameAction::None);
}

void GameScene::ReleaseActionToggle(int kept) {
    if (kept == InGameAction::ADD_FIREBALL) return;
    if (Button* toggle = actionButtons[InGameAction::ADD_FIREBALL]) toggle->highlighted = false;
}

void GameScene::UpdateBoosterInfoButton() {
    if (!boosterInfoButton) return;
    bool show = LevelOffersActions();
    // One booster beyond the start bonuses is enough. With only START_2_RAINBOWS and no offered
    // action, the button stays hidden.
    for (int booster : LevelInstance.Session.Boosters) {
        if (!IsStartBonusBooster(booster)) show = true;
    }
    boosterInfoButton->visible = show;
}

void GameScene::SetupActionTutorial() {
    Field* field = CurrentField;
    const std::vector<int>& ids = LevelInstance.InGameActionTutorial;
    if (ids.empty() || !field) return;
    field->ActionButtonPoints.clear();
    // Declared outside the loop so that an id without a button repeats the point before it, or the
    // default point at the start. The list thus keeps one entry per id, in the same order.
    PointF point;
    for (int id : ids) {
        bool known = id >= 0 && id < InGameAction::Count && id != InGameAction::CHANGE_GRAVITY;
        if (known && actionButtons[id]) point = actionButtons[id]->centre;
        field->ActionButtonPoints.push_back(point);
    }
}

void GameScene::SetControlsCovered() {
    GUIElement* controls[] = {pauseButton, boosterInfoButton, buyButton, scoreControl};
    for (GUIElement* control : controls) {
        if (control) control->covered = covered;
    }
    for (Button* button : actionButtons) {
        if (button) button->covered = covered;
    }
}

void GameScene::PlaceField() {
    Field* field = CurrentField;
    GUIControl* up = FindControl("mount_up");
    GUIControl* down = FindControl("mount_down");
    if (!field || !up || !down) return;
    const RectF& a = up->GetRect();
    const RectF& b = down->GetRect();
    // Half the side of a field of 8 by 8 tiles, which turns the centre computed below into the top
    // left corner.
    float half = 4.0f * TileSize;
    if (ScreenHeight > ScreenWidth) {
        field->Origin.x = (a.GetCenter().x + b.GetCenter().x) / 2.0f - half;
        // Centred in the gap between the panels: with edges at 200 and 1000 and tiles of 80, the
        // origin is 600 - 320 = 280.
        field->Origin.y = (a.y2 + b.y1) / 2.0f - half;
    } else {
        // In landscape the field is centred between the upper panel's right edge and the right
        // edge of the screen.
        field->Origin.x = (a.x2 + ScreenWidth) / 2.0f - half;
        field->Origin.y = (b.y2 + a.y1) / 2.0f - half;
    }
    if (field->Origin.x < 0.0f) field->Origin.x = 0.0f;
}

float GameSceneFieldRoom(float width, float height) {
    std::string text;
    bool portrait = height > width;
    if (!FileSystemInstance.ReadText(portrait ? "gamescene_v.desc" : "gamescene_h.desc", text, true))
        return 0.0f;
    DescFile file(text);
    std::string tag, name, value;
    DescFile body;
    // The file holds design units, scaled here by the shorter side of the screen.
    float scale = std::min(width, height) / LayoutDesignSide;
    RectF up, down;
    int found = 0;
    while (file.NextBlock(tag, body)) {
        if (tag != "<GUIControl>" || !body.GetString("Name", name) || !body.GetString("Rect", value))
            continue;
        float c[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        if ((name != "mount_up" && name != "mount_down") || !ParseRect(value, c)) continue;
        RectF rect(c[0] * scale, c[1] * scale, c[2] * scale, c[3] * scale);
        (name == "mount_up" ? up : down) = rect;
        // One bit per panel, so 3 means that both were found and a repeated name cannot pass for
        // the other panel.
        found |= name == "mount_up" ? 1 : 2;
    }
    if (found != 3) return 0.0f;
    // Around the field's centre as PlaceField puts it; LoadLayout moves the lower panel to the bottom.
    if (portrait) {
        float dy = height - down.y2;
        down.y1 += dy;
        float x = (up.GetCenter().x + down.GetCenter().x) / 2.0f;
        // Twice the distance to the nearer edge is the widest square centred on x. With a width of
        // 720, x at 350 and a gap of 800 between the panels, the result is min(800, 700) = 700.
        return std::min(down.y1 - up.y2, 2.0f * std::min(x, width - x));
    }
    float x = (up.x2 + width) / 2.0f;
    float y = (down.y2 + up.y1) / 2.0f;
    // The wider panel limits the room. With right edges at 300 and 320 and a width of 1280, x is
    // 790 and the horizontal room is 2 * min(470, 490) = 940.
    float left = std::max(up.x2, down.x2);
    return std::min(2.0f * std::min(x - left, width - x), 2.0f * std::min(y, height - y));
}

void GameScene::LoadLayout(bool noBind) {
    BaseScene::LoadLayout(noBind);
    if (!(ScreenHeight > ScreenWidth)) return;
    GUIControl* down = FindControl("mount_down");
    if (!down || down->rect.y2 == ScreenHeight) return;
    // The lower panel moves to the screen's bottom with everything on it: if it ends at 1280 on a
    // screen 1400 high, all its controls move down by 120. A control missing from the names below
    // would stay behind.
    float dy = ScreenHeight - down->rect.y2;
    static const char* const lowerPanel[] = {"mount_down",          "rect_money",
                                             "mount_down_coins",    "booster_frame",
                                             "booster_info_button", "booster_info_button_hl"};
    for (const char* name : lowerPanel) MoveRectDown(FindControl(name), dy);
    for (int k = 0; k < 3; ++k) {
        std::string n = std::to_string(k);
        for (const char* prefix :
             {"rect_ingame", "rect_ingame_cost", "rect_ingame_mount", "rect_booster", "rect_booster_mount"})
            MoveRectDown(FindControl(prefix + n), dy);
    }
}

void GameScene::Relayout() {
    LoadLayout(false);
    LoadLayout(false);
    CreateControls();
    if (Parent) Parent->Relayout();
    Field* field = CurrentField;
    FieldHooks& fieldHooks = GetFieldHooks();
    if (field) {
        // Sets the origin before the field lays itself out. The tutorial effects follow, cleared
        // and shown again for the new positions.
        PlaceField();
        field->Layout();
        bool tutorialShown = field->ActionTutorialStage >= 0 && field->ActionTutorialStage <= 2;
        if (field->State == FieldState::TutorialStep || tutorialShown) {
            fieldHooks.ClearFieldFX();
            field->ShowTutorialStep();
        }
        if (TutorialPanelVisible &&
            (field->State == FieldState::TutorialStep || field->IsActionTutorialActive()))
            TutorialPanelSliding = true;
    }
    // Comes after ShowTutorialStep, so that effects just created get the right layer as well.
    for (FXBase* effect : GameFX.TutorialFXList) effect->layer = covered ? 2 : 3;
}

void GameScene::UnloadTextures() {
    BaseScene::UnloadTextures();
    if (Texture* background = GameTextures::FieldBackground()) {
        Texture* owner = PixelOwner(background);
        // The deletion goes through the texture that owns the pixels, and is skipped for an id of
        // -1 or without a renderer.
        if (owner && owner->rendererId != -1 && ActiveRenderer) ActiveRenderer->DeleteTexture(owner);
    }
    ChipSprites::UnloadBonusVariants();
    GameTextures::UnloadIconTextures();
    if (CurrentField) CurrentField->SelectionMesh.clear();
    GetFieldHooks().ClearFieldFX();
    UnloadTutorialCursorSprites();
}

namespace {

std::vector<RectF> ScoreRects(GameScene& scene) {
    std::vector<RectF> rects;
    for (int k = 0; k < ScoreDigitCount; ++k) {
        // A missing digit control is left out, so the list can be shorter than ScoreDigitCount but
        // stays in order.
        if (GUIControl* control = scene.FindControl("rect_score" + std::to_string(k)))
            rects.push_back(control->GetRect());
    }
    return rects;
}

void RebindButton(Button* button, GUIControl* control, GUIControl* highlighted) {
    if (!button || !control) return;
    SetButtonRect(button, control);
    // The textures are taken again because a newly loaded layout may hold others; without a
    // highlighted control the old highlight is cleared.
    button->texture = control->GetTexture();
    button->highlightedTexture = highlighted ? highlighted->GetTexture() : nullptr;
}

}  // namespace

void GameScene::CreateControls() {
    if (IsUnderCurrent()) return;
    std::vector<RectF> rects = ScoreRects(*this);
    // Existing controls are updated in place, which keeps the pointers valid; building them again
    // would leave a second set in the element list.
    if (controlsCreated || covered || pauseButton) {
        RebindButton(pauseButton, FindControl("pause"), FindControl("pause_hl"));
        RebindButton(boosterInfoButton, FindControl("booster_info_button"),
                     FindControl("booster_info_button_hl"));
        if (scoreControl) scoreControl->SetRects(rects);
        if (GUIControl* buy = FindControl("buy_button"); buy && buyButton) buyButton->size = buy->GetSize();
        CreateActionButtons(false);
    } else {
        pauseButton = layout.CreateButton("pause", "pause_hl");
        boosterInfoButton = layout.CreateButton("booster_info_button", "booster_info_button_hl");
        scoreControl = new ScoreControl(rects);
        // The list takes over the control: Suspend only clears the pointer after DeleteAll and
        // deletes nothing itself.
        GUIElementList::Add(scoreControl);
        buyButton = layout.CreateTextButton("buy_button", "buy_button_hl");
        if (buyButton) {
            bool moves = LevelInstance.FullMoves > 0;
            int amount = moves ? Gameplay.ExtraMovesValue : Gameplay.ExtraTimeValue;
            buyButton->label = u"+" + StringToWide(std::to_string(amount));
            buyButton->fontIndex = 1;
            buyButton->textColor = ColorF(1.0f, 0.0f, 0.0f, 1.0f);
            buyButton->textScale = 0.9f;
        }
        CreateActionButtons(true);
    }
    // Needed on both paths, since the field holds copies of the button centres, which may just
    // have moved.
    SetupActionTutorial();
}

void GameScene::CreateActionButtons(bool create) {
    if (!LevelOffersActions()) return;
    int k = 0;
    int gravity = CurrentField ? CurrentField->Gravity : 0;
    for (int action = 0; action < InGameAction::Count; ++action) {
        if (!IsActionOffered(action)) continue;
        // Slots are counted by offered actions, not by action number: if only 1 and 4 are offered,
        // they take rect_ingame0 and rect_ingame1. The count rises even when the control is
        // missing, so later actions keep their slots.
        GUIControl* control = FindControl("rect_ingame" + std::to_string(k++));
        if (!control) {
            if (create)
                DebugLog("gamescene: no slot \"rect_ingame%d\" for the in-game action %d", k - 1, action);
            continue;
        }
        if (!create) {
            SetButtonRect(actionButtons[action], control);
            continue;
        }
        Texture* normal = nullptr;
        Texture* highlighted = nullptr;
        GameTextures::GetActionIcons(action, gravity, normal, highlighted);
        PointF centre = control->GetRect().GetCenter();
        // The fireball needs a button that stays lit between clicks, because ActionButtonClicked
        // reads highlighted as on or off.
        if (action == InGameAction::ADD_FIREBALL)
            actionButtons[action] = StateButton::Create(centre, control->GetSize(), normal, highlighted);
        else
            actionButtons[action] = Button::Create(centre, control->GetSize(), normal, highlighted);
    }
}
