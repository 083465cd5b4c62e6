#pragma once
// Game dialogs: the pop-up shown when the player cannot pay.

#include "engine/ui/BaseScene.h"

class Button;

// Shown when the player cannot pay: the short currency, the wanted booster or action, a message.
class NotEnoughMoneyScene : public BaseScene {
public:
    NotEnoughMoneyScene();

    void Resume() override;
    void Suspend() override;
    void DrawOverlay() override;
    void Draw() override;
    void OnMouseUp(float x, float y) override;
    bool OnBack() override;
    void LoadLayout(bool noBind) override;
    void CreateControls() override;

    // Gold is short (else coins).
    bool IsGold = true;
    // 1 to 16 a BoosterType, 17 + an InGameAction an action; anything else shows no card.
    int ItemId = 0;
    Button* closeButton = nullptr;
    // No code creates it.
    Button* buyButton = nullptr;
};

extern NotEnoughMoneyScene NotEnoughMoneySceneInstance;
