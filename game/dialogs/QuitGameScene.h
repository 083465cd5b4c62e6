#pragma once
// Game dialogs: the quit prompt.

#include "engine/ui/BaseScene.h"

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
