#pragma once
// Level scene: the in-level scene around the field, its buttons, display and the hand-over at the end.

#include <string>

#include "engine/graphics/Geometry.h"
#include "engine/ui/BaseScene.h"
#include "game/field/InGameAction.h"

class Button;
class ButtonWithText;
class ScoreControl;

// The side of the square the scene's panels leave for the field with its border on a screen of this
// size (0 without the layout), read from its layout for that orientation; the tile size keeps to it.
float GameSceneFieldRoom(float width, float height);

// A bar animation of the heads-up display: from and to in bar lengths, time left and duration in ms.
struct BarAnimation {
    float from = 0.0f;
    float to = 0.0f;
    float timeLeft = 0.0f;
    float duration = 0.0f;
};

// The in-level scene: a running level on a fresh field, its buttons and heads-up display, and at
// the end the hand-over to the level-end dialogs and the settlement of the result.
class GameScene : public BaseScene {
public:
    GameScene();

    void Init() override;
    void Release(bool toParent) override;
    void Resume() override;
    void Suspend() override;
    void Update() override;
    void DrawOverlay() override;
    void Draw() override;
    void OnMouseDown(float x, float y) override;
    void OnMouseMove(float x, float y) override;
    void OnMouseUp(float x, float y) override;
    void OnRightButton() override;
    bool OnBack() override;
    void Relayout() override;
    void OnDeactivate() override;
    void LoadLayout(bool noBind) override;
    void UnloadTextures() override;
    void CreateControls() override;

    // Level flow (GameScene.cpp)
    void PrepareLevel();
    void StartLevel();
    void UpdateGame();
    // Controls and layout (GameSceneControls.cpp)
    void PlaceField();
    void SetControlsCovered();
    void CreateActionButtons(bool create);
    // Switches the ADD_FIREBALL toggle off unless kept is ADD_FIREBALL.
    void ReleaseActionToggle(int kept);
    void UpdateBoosterInfoButton();
    void SetupActionTutorial();
    // Heads-up display (GameSceneHud.cpp)
    void DrawHud();
    void DrawTimeMovesPanel();
    void DrawGoalPanel(const RectF& area, bool inHud);
    void DrawStarProgress();
    void DrawBoosterPanel();
    void DrawBonusPanel();
    void DrawActionPrices();
    void DrawMoneyPanel();
    void DrawLevelGoalPanel();
    void DrawCountdown();
    // Once the field is past the level start, its panel is not drawn again in this level.
    void FreeLevelStartPanel();
    void DrawTutorialPanel();
    void DrawTileLayerGoal(const RectF& area, bool inHud, float counterScale);
    void DrawCollectGoal(const RectF& area, bool inHud, float counterScale);
    void DrawCellsLeftGoal(float counterScale);
    // The number left, or the tick once nothing is left.
    void DrawGoalCounter(const PointF& at, int remaining, float scale);
    // A charge bar by its control names, with the glow while its animation passes the end.
    void DrawProgressBar(const char* icon, const char* bar, const char* edge1, const char* edge2, float value,
                         const BarAnimation& animation, const char* glow1, const char* glow2);
    void GetLevelGoalPanelPosition(PointF& centre, PointF& size);
    void GetTutorialPanelPosition(float& x, float& y, bool& above, bool& sliding);
    void ShowActionTutorialArrow(const RectF& panel);

    // The price the scene asks for an action now (free during the action tutorials).
    int ActionPrice(int action) const;
    // An action button's click: the not-enough-money offer, the fireball toggle, or the action.
    void ActionButtonClicked(int action);

    Button* pauseButton = nullptr;
    Button* boosterInfoButton = nullptr;
    ScoreControl* scoreControl = nullptr;
    // One per InGameAction, null where the level offers none; ADD_FIREBALL's is a StateButton.
    Button* actionButtons[InGameAction::Count] = {};
    ButtonWithText* buyButton = nullptr;
    PointF StarMarkPositions[3];
    bool TutorialPanelVisible = true;
    bool TutorialPanelSliding = false;
    bool IntroSoundPending = false;
    bool LevelStartPanelFreed = false;
    BarAnimation WildcardBarAnimation;
    BarAnimation FireballBarAnimation;
};

extern GameScene GameSceneInstance;
// Counts level starts from 1 and picks the gameplay track (odd: the first, even: the second).
extern int GameMusicCounter;

// The level of a pack into LevelInstance (the first launch's road); false when it cannot be read.
bool LoadPackLevel(int packIndex, int levelNumber);
// Extra moves or seconds for gold, during play (inLevel) or from the continue offer; without the
// gold, the not-enough-money offer opens over returnScene and nothing else changes.
bool BuyExtraMovesOrTime(bool inLevel, BaseScene* returnScene);

// True when the level offers an in-game action that is shown (any but CHANGE_GRAVITY).
bool LevelOffersActions();
// The level lists the action and it can work here; each offered action takes the next slot.
bool IsActionOffered(int action);
// The boosters that only place bonuses at the start: no icon, no reason for the info button.
bool IsStartBonusBooster(int booster);
// Played out: no time or moves left (the settlement's condition).
bool LevelPlayedOut();
