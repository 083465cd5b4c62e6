#pragma once
// Game dialogs: the rate prompt, and the prompt steps the quit prompt shares with it.

#include "engine/ui/BaseScene.h"

class Button;

// Asks the player to rate the game. Complete, but nothing opens it; rating opens no store page.
class RateGameScene : public BaseScene {
public:
    RateGameScene();

    void Resume() override;
    void Suspend() override;
    void DrawOverlay() override;
    void OnMouseUp(float x, float y) override;
    bool OnBack() override;
    void LoadLayout(bool noBind) override;
    void CreateControls() override;

    Button* rateButton = nullptr;
    Button* laterButton = nullptr;
};

extern RateGameScene RateGameSceneInstance;

// The two bodies the quit and rate prompts share: every element deleted and both buttons
// forgotten; the layout centred on "ls_mount".
void PromptSuspend(BaseScene& scene, Button*& first, Button*& second);
void PromptLoadLayout(BaseScene& scene, bool noBind);
