#pragma once
// Game dialogs: the achievement scene, the full list where reached rewards are claimed.

#include "engine/graphics/Geometry.h"
#include "engine/ui/BaseScene.h"

class AchievementControl;
class Button;

// The full-screen list of achievements; newly reached rewards are claimed one by one, one every
// 700 ms, with an effect and a rising sound. After a level it leads on to the comics or the
// level end.
class AchievementScene : public BaseScene {
public:
    AchievementScene();

    void Init() override;
    void Resume() override;
    void Suspend() override;
    void Update() override;
    void DrawOverlay() override;
    void OnMouseDown(float x, float y) override;
    void OnMouseMove(float x, float y) override;
    void OnMouseUp(float x, float y) override;
    bool OnBack() override;
    void LoadLayout(bool noBind) override;
    void CreateControls() override;

    void DrawItem(int index);
    // The claim label's rectangle and text scale.
    RectF LayoutClaimText(float& scale);
    RectF GetScrollTrackRect();
    RectF GetScrollThumbRect();
    void OnScrollArrowPress(float x, float y);
    void OnScrollTrackPress(float x, float y);
    void DragScrollThumb(float fraction);

    Button* closeButton = nullptr;
    // Never created here.
    Button* showAchievementsButton = nullptr;
    Button* gameServicesButton = nullptr;
    AchievementControl* control = nullptr;
    float ClaimCountdown = 700.0f;
    // Set by the opener when the list follows a finished level.
    bool AfterLevel = false;
    int ClaimStep = 0;
    bool AutoClaim = true;
    bool ThumbDrag = false;
    PointF ThumbPointer;

private:
    void UpdateAutoClaim();
    void UpdateManualClaim();
    void ShowClaimEffect(PointF position);
    void DrawScrollBar();
    void DrawProgress(PointF offset, const struct AchievementDescriptor& descriptor);
    void DrawReward(PointF offset, int id, bool done);
    float ClaimTextScale = 1.0f;
    RectF ClaimLabelRect;
};

extern AchievementScene AchievementSceneInstance;
