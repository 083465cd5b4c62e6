#include "game/dialogs/RefillEnergyScene.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/StringTable.h"
#include "engine/core/StringUtils.h"
#include "engine/graphics/Font.h"
#include "engine/services/Services.h"
#include "engine/services/SocialService.h"
#include "engine/services/WarningBox.h"
#include "engine/ui/Button.h"
#include "engine/ui/GUIElementList.h"
#include "game/RequiredAssets.h"
#include "game/dialogs/DialogHooks.h"
#include "game/dialogs/DialogScene.h"
#include "game/dialogs/NotEnoughMoneyScene.h"
#include "game/field/GameplayParams.h"
#include "game/progress/Analytics.h"
#include "game/progress/Settings.h"

RefillEnergyScene RefillEnergySceneInstance;

namespace {

// Index 2 of the purchase item names: the energy refill.
constexpr int EnergyRefillItem = 2;

}  // namespace

RefillEnergyScene::RefillEnergyScene() {
    layout.groups = {"common", "refillenergy", "resources"};
}

void RefillEnergyScene::Resume() {
    PopupResume(*this);
}

// Only its own elements: over the continue offer the level's covered controls lie in the same
// list, and the level still points at them.
void RefillEnergyScene::Suspend() {
    ReleaseResourceButtons();
    GUIElementList::RemoveUncovered();
    closeButton = buyButton = askFriendButton = socialLoginButton = nullptr;
    controlsCreated = false;
}

void RefillEnergyScene::Update() {
    if (ActiveSocialService) ActiveSocialService->Update();
    if (askFriendButton) askFriendButton->visible = false;
    if (socialLoginButton) socialLoginButton->visible = false;
    UpdateEnergyButton();
    UpdateBuyButton();
}

bool RefillEnergyScene::CanSell() {
    return GetMoney(ResourceKind::Energy) < Gameplay.EnergyMaxValue;
}

std::u16string RefillEnergyScene::PriceText() {
    return NumberText(Gameplay.EnergyFullRefillPrice);
}

// Grey at or above the maximum, as the resource bar's energy button is: nothing to sell.
void RefillEnergyScene::UpdateBuyButton() {
    if (!buyButton) return;
    GUIControl* normal = FindControl("button_buy");
    GUIControl* highlighted = FindControl("button_buy_hl");
    GUIControl* gray = FindControl("button_buy_gray");
    if (!normal || !highlighted || !gray) return;
    const bool selling = CanSell();
    buyButton->texture = selling ? normal->GetTexture() : gray->GetTexture();
    buyButton->highlightedTexture = selling ? highlighted->GetTexture() : gray->GetTexture();
}

int RefillEnergyScene::SecondsLeft() {
    const EnergyRefillTimer& timer = EnergyRefillTimerInstance;
    if (timer.start.seconds <= 0) return 0;
    // A start after the clock counts as now: never more than one period.
    int64_t left = Gameplay.EnergyRefillTime - std::max<int64_t>(timer.now.seconds - timer.start.seconds, 0);
    // A clock read before the refill step caught up would show a negative time.
    return static_cast<int>(std::max<int64_t>(0, std::min<int64_t>(INT32_MAX, left)));
}

void RefillEnergyScene::DrawTexts() {
    UseDialogFont(0);
    RectF header = ControlRect(*this, "rect_header");
    std::u16string title = Localize(GetMoney(ResourceKind::Energy) != 0 ? "refillenergy" : "outofenergy");
    DrawTextCentred(title, header, 0.8f * FitScale(title, header));

    RectF energy = ControlRect(*this, "rect_energy");
    DrawTextCentred(NumberText(GetMoney(ResourceKind::Energy)), energy, 1.2f * HeightScale(energy));

    // The line starts where the template would, so it stays put while the digits change.
    RectF timerRect = ControlRect(*this, "rect_energy_timer");
    std::u16string prefix = Localize("refillplus1");
    std::u16string sample = prefix + u" 00:00";
    float scale = FitScale(sample, timerRect);
    float width = 0.0f, height = 0.0f;
    MeasureText(scale, sample, width, height);
    float left = timerRect.GetCenter().x - width * 0.5f;
    DrawTextLeft(prefix + u" " + FormatTime(SecondsLeft()), left, timerRect.GetCenter().y, scale);

    RectF buy = ControlRect(*this, "rect_buy");
    std::u16string offer = Localize("refillnow");
    DrawTextCentred(offer, buy, FitScale(offer, buy));

    // What the refill costs, beside the gold icon and the buy button.
    RectF price = ControlRect(*this, "rect_buy_price");
    std::u16string priceText = PriceText();
    DrawTextCentred(priceText, price, FitScale(priceText, price));
}

void RefillEnergyScene::DrawOverlay() {
    PopupDraw(*this);
    DrawScreenTexture(LockedTileFile, false);
    DrawControl(*this, "common_mount_medium");
    DrawControl(*this, "gold");
    DrawControl(*this, "money_energy");
    DrawTexts();
    DrawResourcesPanel(*this, nullptr);
}

bool RefillEnergyScene::BuyRefill() {
    // At or above the maximum (a gift can bring it there) the refill would take gold for nothing.
    if (!CanSell()) return false;
    int price = Gameplay.EnergyFullRefillPrice;
    // Gold equal to the price is not enough.
    if (GetMoney(ResourceKind::Gold) <= price) {
        NotEnoughMoneySceneInstance.IsGold = true;
        NotEnoughMoneySceneInstance.Parent = this;
        NotEnoughMoneySceneInstance.SwitchTo();
        return false;
    }
    AddMoney(ResourceKind::Energy, std::max(0, Gameplay.EnergyMaxValue - GetMoney(ResourceKind::Energy)));
    // Takes the gold, records it as spent, tells the achievements and saves the settings.
    SpendMoney(ResourceKind::Gold, price);
    OnBack();
    Analytics::PurchaseEvent(23, EnergyRefillItem, price);
    Analytics::PurchaseEvent(29, EnergyRefillItem, price);
    return true;
}

void RefillEnergyScene::OnMouseUp(float x, float y) {
    GUIElement* element = GUIElementList::MouseUp(x, y);
    if (!element || HandleResourceButtons(element)) return;
    if (element == buyButton) {
        BuyRefill();
    } else if (element == askFriendButton) {
        if (prepareAskFriend) prepareAskFriend();
        if (DialogHookTable.messagesScene) DialogHookTable.messagesScene->SwitchTo();
    } else if (element == socialLoginButton) {
        if (!CheckNetwork()) return;
        if (ActiveSocialService) ActiveSocialService->Login();
        Analytics::EventText(32, "", "");
    } else if (element == closeButton) {
        OnBack();
    }
}

bool RefillEnergyScene::OnBack() {
    return BackToParent(*this);
}

void RefillEnergyScene::LoadLayout(bool noBind) {
    BaseScene::LoadLayout(noBind);
    layout.CenterResourceBar(false);
    GUIControl* anchor = FindControl("common_mount_medium");
    if (anchor) layout.CenterLayout(anchor->GetRect().GetCenter(), ScreenHeight <= ScreenWidth);
}

void RefillEnergyScene::CreateControls() {
    if (IsUnderCurrent()) return;
    CreateResourceButtons();
    if (closeButton || buyButton || askFriendButton || socialLoginButton) {
        // The close and buy buttons too take the new size and pictures, as every dialog's do.
        MoveOnto(*this, closeButton, "common_button_close");
        MoveOnto(*this, buyButton, "button_buy");
        MoveOnto(*this, askFriendButton, "button_ask_friend");
        MoveOnto(*this, socialLoginButton, "button_ask");
        UpdateBuyButton();
        return;
    }
    closeButton = PlaceDialogButton(*this, nullptr, "common_button_close", "common_button_close_hl", true);
    buyButton = PlaceDialogButton(*this, nullptr, "button_buy", "button_buy_hl", true);
    askFriendButton = PlaceDialogButton(*this, nullptr, "button_ask_friend", "button_ask_friend_hl", true);
    socialLoginButton = PlaceDialogButton(*this, nullptr, "button_ask", "button_ask_hl", true);
    UpdateBuyButton();
}
