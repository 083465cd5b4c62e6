#include "game/dialogs/NotEnoughMoneyScene.h"

#include "engine/core/StringTable.h"
#include "engine/ui/Button.h"
#include "engine/ui/GUIElementList.h"
#include "engine/ui/GameHooks.h"
#include "game/RequiredAssets.h"
#include "game/dialogs/BoosterInfoScene.h"
#include "game/dialogs/DialogScene.h"

NotEnoughMoneyScene NotEnoughMoneySceneInstance;

namespace {

constexpr int FirstActionItem = 17;

}  // namespace

NotEnoughMoneyScene::NotEnoughMoneyScene() {
    layout.groups = {"common", "notenoughmoney", "levelgoal", "boosterinfo"};
}

void NotEnoughMoneyScene::Resume() {
    PopupResume(*this);
}

void NotEnoughMoneyScene::Suspend() {
    GUIElementList::RemoveUncovered();
    buyButton = nullptr;
    closeButton = nullptr;
    ItemId = 0;
    controlsCreated = false;
}

void NotEnoughMoneyScene::Draw() {
    PopupDraw(*this);
}

void NotEnoughMoneyScene::LoadLayout(bool noBind) {
    CenteredLayout(*this, noBind, "common_mount_medium", false);
}

void NotEnoughMoneyScene::CreateControls() {
    // Buttons made under a further pop-up would sit live beneath it.
    if (IsUnderCurrent()) return;
    closeButton = PlaceDialogButton(*this, closeButton, "common_button_close", "common_button_close_hl",
                                    !controlsCreated);
}

void NotEnoughMoneyScene::DrawOverlay() {
    DrawScreenTexture(LockedTileFile, false);
    DrawControl(*this, "common_mount_medium");
    UseDialogFont(0);
    RectF header = ControlRect(*this, "rect_header");
    std::u16string title = Localize(IsGold ? "notenough_gold" : "notenough_coins");
    DrawTextCentred(title, header, FitScale(title, header));
    RectF message = ControlRect(*this, "rect_message");
    bool booster = ItemId >= 1 && ItemId <= 16;
    // 18 would be the gravity action, which is never sold.
    bool action = ItemId == FirstActionItem || (ItemId >= 19 && ItemId <= 22);
    if (booster || action) {
        PointF centre((header.GetCenter().x + message.GetCenter().x) * 0.5f, (header.y2 + message.y1) * 0.5f);
        // The card controls of this scene's own layout: the information scene's layout keeps the
        // size of the screen it was last shown on, which after a change of screen size is too wide
        // for this panel (or puts the card outside its own clip, so that none shows).
        DrawBoosterInfoCard(*this, centre, booster ? ItemId : ItemId - FirstActionItem, booster);
        UseDialogFont(0);
    } else {
        DrawControlTextureOn(*this, "ls_avatar", ControlRect(*this, "rect_avatar"));
    }
    std::u16string text = Localize("notenough_message_gold_freemium");
    DrawTextCentred(text, message, 0.9f * FitScale(text, message));
}

void NotEnoughMoneyScene::OnMouseUp(float x, float y) {
    GUIElement* element = GUIElementList::MouseUp(x, y);
    if (!element) return;
    if (element == closeButton) {
        OnBack();
    } else if (element == buyButton && GameHookTable.shopScene) {
        // The shop returns past this pop-up to the opener.
        BaseScene* shop = GameHookTable.shopScene;
        if (GameHookTable.setShopGoldTab) GameHookTable.setShopGoldTab(IsGold);
        shop->Parent = Parent;
        shop->SwitchTo();
    }
}

bool NotEnoughMoneyScene::OnBack() {
    return BackToParent(*this);
}
