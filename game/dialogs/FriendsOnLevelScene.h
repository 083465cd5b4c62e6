#pragma once
// Game dialogs: the base of the scenes before and after a level, with the friends' strip.

#include <string>
#include <utility>
#include <vector>

#include "engine/graphics/Geometry.h"
#include "engine/ui/BaseScene.h"

class Button;

// The base of the scenes before and after a level: the strip of friends with a score on the
// current level, each with a send-energy and a send-booster button, dragged along the strip.
// The rows hold data only; their buttons stay hidden and nothing draws them.
class FriendsOnLevelScene : public BaseScene {
public:
    FriendsOnLevelScene();
    ~FriendsOnLevelScene() override;

    void Update() override;
    void CreateControls() override;
    void Suspend() override;
    void OnMouseDown(float x, float y) override;
    void OnMouseMove(float x, float y) override;
    void OnMouseUp(float x, float y) override;
    // The strip layout; the derived scenes replace it with the centred layout.
    void LoadLayout(bool noBind) override;

    void RefreshFriendRows();
    void FreeFriendRows();
    PointF GetRowStep();
    void ClampScroll();
    void TrackRequestSent();

    // The level whose friends are shown: the current pack and level.
    std::string CurrentLevelPath() const;

    bool dragging = false;
    PointF lastPointer;
    bool moved = false;
    PointF scrollOffset;
    bool canScrollBack = false;
    bool canScrollForward = false;
    // Friend id and best score, highest first.
    std::vector<std::pair<std::string, int>> rows;
    // Owned here, never in the element list.
    std::vector<Button*> energyButtons;
    std::vector<Button*> wakeButtons;

private:
    bool RowButtonsTake(bool press, float x, float y);
    void SendFromRow(const std::string& friendId, int requestType);
};
