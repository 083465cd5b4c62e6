#pragma once
// Game dialogs: the result screen after a level.

#include "game/dialogs/FriendsOnLevelScene.h"

class Button;

// The result screen after a level: won or failed, the stars awarded one by one, the score and
// the gold reward, with close, replay and (after a won level) next. The game scene has settled
// the result before; this scene only shows it.
class LevelEndScene : public FriendsOnLevelScene {
public:
    LevelEndScene();

    void Init() override;
    void Resume() override;
    void Suspend() override;
    void Update() override;
    void DrawOverlay() override;
    void OnMouseUp(float x, float y) override;
    bool OnBack() override;
    void LoadLayout(bool noBind) override;
    void CreateControls() override;

    void UpdateStarAward();
    void NextLevel();

    Button* closeButton = nullptr;
    Button* replayButton = nullptr;
    Button* nextButton = nullptr;
    float starTimer = 1300.0f;
    bool starShown[3] = {};
    int awardStep = 0;
};

extern LevelEndScene LevelEndSceneInstance;

// The current field ended won (WonDone).
bool LevelEndWon();
// The stars the level shows: 0 after a failed level.
int LevelEndStars();
