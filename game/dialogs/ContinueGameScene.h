#pragma once
// Game dialogs: the offer of more moves or seconds when a level runs out.

#include "engine/ui/BaseScene.h"

class Button;

// Over the level when the moves or the time ran out: extra moves or seconds for gold, or give up.
class ContinueGameScene : public BaseScene {
public:
    ContinueGameScene();

    void Init() override;
    void Release(bool toParent) override;
    void Resume() override;
    void Suspend() override;
    void Update() override;
    void DrawOverlay() override;
    void Draw() override;
    void OnMouseUp(float x, float y) override;
    // Gives the level up.
    bool OnBack() override;
    void LoadLayout(bool noBind) override;
    void CreateControls() override;

    // Play: bought, back to the level; short of gold, the not-enough-money offer over this one.
    void Buy();

    Button* closeButton = nullptr;
    Button* playButton = nullptr;
};

extern ContinueGameScene ContinueGameSceneInstance;

// A level with FullMoves of 1 or more counts moves; any other counts time.
bool LevelIsMoveLimited();
