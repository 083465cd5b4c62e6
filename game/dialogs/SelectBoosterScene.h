#pragma once
// Game dialogs: the scene before every level, where boosters are chosen, and the booster and action names.

#include <string>
#include <vector>

#include "game/dialogs/DialogHooks.h"
#include "game/dialogs/FriendsOnLevelScene.h"

class Button;
class StateButton;

// String-table keys of the names and descriptions, by BoosterType and by InGameAction.
extern const char* const BoosterNameKeys[17];
extern const char* const BoosterDescKeys[17];
extern const char* const InGameActionNameKeys[6];
extern const char* const InGameActionDescKeys[6];

// The scene before every level: level, mode, target and stars, up to three offered boosters plus
// the booster from friends to toggle, the booster tutorial panel, and play. The chosen boosters
// are paid for when the scene is left after play.
class SelectBoosterScene : public FriendsOnLevelScene {
public:
    SelectBoosterScene();

    void Init() override;
    void Release(bool toParent) override;
    void Resume() override;
    void Suspend() override;
    void Update() override;
    void DrawOverlay() override;
    void OnMouseUp(float x, float y) override;
    bool OnBack() override;
    void Relayout() override;
    void LoadLayout(bool noBind) override;
    void CreateControls() override;

    void UpdateBoosterFlags();
    // Per ResourceKind, the prices of the toggled offer slots 0 to 2.
    void GetMoneyNeeded(int needed[5]);
    bool CanAffordSelection();
    bool IsOfferSlotEmpty(int slot);
    void SelectDescribedBooster(int slot);
    void DrawBoosterDescription(int offeredCount);
    void LayoutTutorial(PointF& centre, PointF& size);
    void DrawTutorial();
    // Charges the toggled boosters into the level's booster list (Release after play).
    void PayForSelection();
    DialogBoosterOffer Offer(int slot) const;

    Button* playButton = nullptr;
    Button* closeButton = nullptr;
    Button* infoButton = nullptr;
    Button* videoButton = nullptr;
    StateButton* boosterButtons[4] = {};
    bool boosterFlags[4] = {};
    int describedBooster = -1;
    bool playPressed = false;
    float tutorialTimer = 0.0f;
    // The level file read at Init; play starts nothing without it.
    bool levelRead = false;

private:
    void DrawHeaderAndMode();
    void DrawTarget();
    void DrawStars();
    void DrawBoosterSlots();
    void DrawBoosterFromFriends();
    void CreateButtons(bool first);
    void BoosterClicked(int slot);
};

extern SelectBoosterScene SelectBoosterSceneInstance;

bool IsBoosterFromFriendsTutorialDue();
bool IsAnyBoosterOffered();
void GetOfferedBoosterIds(std::vector<int>& out);
bool HasBoosterFromFriendsTimers();
void TrackBoosterPurchase(int kind, int globalLevel, int boosterType, int price);
