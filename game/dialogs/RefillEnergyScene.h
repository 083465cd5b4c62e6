#pragma once
// Game dialogs: the energy refill pop-up, energy for gold.

#include <string>

#include "engine/ui/BaseScene.h"

class Button;

// The pop-up of the energy button: the energy count, the time to the next unit and a full
// refill for gold.
class RefillEnergyScene : public BaseScene {
public:
    RefillEnergyScene();

    void Resume() override;
    void Suspend() override;
    void Update() override;
    void DrawOverlay() override;
    void OnMouseUp(float x, float y) override;
    bool OnBack() override;
    void LoadLayout(bool noBind) override;
    void CreateControls() override;

    // Seconds to the next energy unit; 0 while no refill timer runs.
    static int SecondsLeft();
    // The buy button's whole action: true when the refill was paid (the pop-up then closes),
    // false when gold was short (the not-enough-money pop-up opens over this one) or when the
    // energy is at or above the maximum (nothing happens).
    bool BuyRefill();
    // Below the maximum: only then is there a refill to sell.
    static bool CanSell();
    // The price shown beside the buy button.
    static std::u16string PriceText();

    Button* closeButton = nullptr;
    Button* buyButton = nullptr;
    // Both hidden every frame: no social network here.
    Button* askFriendButton = nullptr;
    Button* socialLoginButton = nullptr;

    // The social side picks the messages scene's list before it opens; null skips it.
    void (*prepareAskFriend)() = nullptr;

private:
    void DrawTexts();
    void UpdateBuyButton();
};

extern RefillEnergyScene RefillEnergySceneInstance;
