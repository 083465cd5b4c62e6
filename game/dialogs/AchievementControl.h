#pragma once
// Game dialogs: the scrolling achievement list of the achievement scene, its rows and claim buttons.

#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/Geometry.h"
#include "engine/ui/DragInertia.h"
#include "engine/ui/GUIElement.h"
#include "game/progress/Achievement.h"

class Button;
class Texture;

// One row of the achievement list.
struct AchievementListItem {
    AchievementListItem();
    ~AchievementListItem();
    AchievementListItem(AchievementListItem&&) noexcept;
    AchievementListItem& operator=(AchievementListItem&&) noexcept;

    AchievementDescriptor Descriptor;
    PointF Position;
    PointF Size;
    // Cleared once the row's reward was claimed in this list.
    bool RewardPending = true;
    // Owned by the row, not by the live element list; the list's scene draws it.
    std::unique_ptr<Button> ClaimButton;

    // Reached and not yet claimed: state 1, or waiting in the settings' just-achieved list.
    bool IsClaimable() const;
    // Claimable rows first, then the claimed ones, then the open ones.
    int SortKey() const;
};

// What every row's claim button looks like: its rectangle relative to the row's top left.
struct AchievementClaimTemplate {
    RectF rect;
    Texture* texture = nullptr;
    Texture* highlightedTexture = nullptr;
};

void SetAchievementClaimTemplate(const AchievementClaimTemplate& claimTemplate);
const AchievementClaimTemplate& GetAchievementClaimTemplate();
// The mode given to the last Setup: rewards are claimed by the scene, not by buttons.
bool AchievementAutoClaimMode();

// The scrolling list of every achievement over the scene's clip area, with drag and inertia.
// It draws nothing: the scene draws the rows and the scroll bar.
class AchievementControl : public GUIElement {
public:
    AchievementControl();

    void Update() override;
    bool OnMouseDown(float x, float y) override;
    bool OnMouseMove(float x, float y) override;
    bool OnMouseUp(float x, float y) override;

    void Setup(bool autoClaim);
    void SetRects(const RectF& listRect, const RectF& itemRect);
    void ClampScroll();
    void FindFirstClaimable();
    void ClaimItem(int index);
    AchievementListItem* ItemAt(int index);

    RectF ListRect;
    RectF ItemRect;
    bool Dragging = false;
    PointF LastPointer;
    bool Moved = false;
    float ScrollOffset = 0.0f;
    float ScrollFraction = 0.0f;
    std::u16string HeaderText;
    int SelectedIndex = -1;
    std::vector<AchievementListItem> Items;
    DragInertia Inertia;

private:
    bool ClaimButtonVisible(const AchievementListItem& item) const;
};
