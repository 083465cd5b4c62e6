#pragma once
// Game dialogs: the pause pop-up over a running level.

#include "engine/ui/BaseScene.h"

class Button;

// Over the running level from its back operation: play on, replay, the map, sound and music.
class PauseGameScene : public BaseScene {
public:
    PauseGameScene();

    void Release(bool toParent) override;
    void Resume() override;
    void Suspend() override;
    void DrawOverlay() override;
    void Draw() override;
    void OnMouseUp(float x, float y) override;
    bool OnBack() override;
    void LoadLayout(bool noBind) override;
    void CreateControls() override;

    void UpdateSoundButton();
    void UpdateMusicButton();
    void ToggleSound();
    void ToggleMusic();

    Button* playButton = nullptr;
    Button* replayButton = nullptr;
    Button* mapButton = nullptr;
    Button* soundButton = nullptr;
    Button* musicButton = nullptr;
};

extern PauseGameScene PauseGameSceneInstance;

// [global level, goal progress %, used %] of the current level, for the level-leaving events.
void LevelLeaveValues(int values[3]);
