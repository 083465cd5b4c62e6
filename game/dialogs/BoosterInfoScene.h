#pragma once
// Game dialogs: the cards that explain boosters and in-game actions, a pop-up with a drag-scrolled list.

#include <string>
#include <vector>

#include "engine/graphics/Geometry.h"
#include "engine/ui/BaseScene.h"
#include "engine/ui/GUIElement.h"

class Button;

struct BoosterInfoItem {
    int id = 0;
    bool isBooster = true;
    PointF position;
    PointF size;
};

// The drag-scrolled list of cards; it never reports a click.
class BoosterInfoControl : public GUIElement {
public:
    BoosterInfoControl(const RectF& listRect, const RectF& cardRect);

    // Booster cards for the ids; with none, the level's actions and its chosen boosters.
    void Fill(const std::vector<int>& ids);
    void SetRects(const RectF& listRect, const RectF& cardRect);
    void ClampScroll();

    void Update() override;
    bool OnMouseDown(float x, float y) override;
    bool OnMouseMove(float x, float y) override;
    bool OnMouseUp(float x, float y) override;

    RectF listRect;
    RectF cardRect;
    bool dragging = false;
    PointF lastPointer;
    bool moved = false;
    float scrollOffset = 0.0f;
    float scrollFraction = 0.0f;
    std::vector<BoosterInfoItem> items;
};

// Cards explaining boosters and in-game actions: the offered boosters before a level, the
// level's actions and chosen boosters during it.
class BoosterInfoScene : public BaseScene {
public:
    BoosterInfoScene();

    void Resume() override;
    void Suspend() override;
    void DrawOverlay() override;
    void Draw() override;
    void OnMouseUp(float x, float y) override;
    bool OnBack() override;
    void LoadLayout(bool noBind) override;
    void CreateControls() override;

    void DrawCards();

    Button* closeButton = nullptr;
    BoosterInfoControl* list = nullptr;
    // Booster types set by the opener; empty inside a level.
    std::vector<int> ids;
};

extern BoosterInfoScene BoosterInfoSceneInstance;

void GetBoosterTexts(int id, bool isBooster, std::u16string& name, std::u16string& description);
void DrawBoosterInfoCardAt(PointF offset, int id, bool isBooster);
// The same with the card controls of another scene's layout (one that reads the "boosterinfo"
// group): the card then takes that layout's size.
void DrawBoosterInfoCardAt(BaseScene& layoutScene, PointF offset, int id, bool isBooster);
// One card centred anywhere, in the booster information scene's layout.
void DrawBoosterInfoCard(PointF centre, int id, bool isBooster);
void DrawBoosterInfoCard(BaseScene& layoutScene, PointF centre, int id, bool isBooster);
