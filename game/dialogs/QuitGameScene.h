#pragma once
#include "engine/ui/BaseScene.h"

class Button;
class ButtonWithText;

// Asks whether to quit the game. Complete, but nothing opens it.
class QuitGameScene : public BaseScene {
public:
    QuitGameScene();

    void Resume() override;
    void Suspend() override;
    void DrawOverlay() override;
    void OnMouseUp(float x, float y) override;
    bool OnBack() override;
    void LoadLayout(bool noBind) override;
    void CreateControls() override;

    ButtonWithText* yesButton = nullptr;
    ButtonWithText* noButton = nullptr;

private:
    void LabelButtons();
};

extern QuitGameScene QuitGameSceneInstance;

// The two bodies the quit and rate prompts share: every element deleted and both buttons
// forgotten; the layout centred on "ls_mount".
void PromptSuspend(BaseScene& scene, Button*& first, Button*& second);
void PromptLoadLayout(BaseScene& scene, bool noBind);
