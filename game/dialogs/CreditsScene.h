#pragma once
// Game dialogs: the credits pop-up and its scrolling list read from "credits.txt".

#include <string>
#include <vector>

#include "engine/graphics/Geometry.h"
#include "engine/ui/BaseScene.h"
#include "engine/ui/GUIElement.h"

class Button;
class Texture;

// One entry of the credits: a picture, or a text line with its own size.
struct CreditsLine {
    ::Texture* Texture = nullptr;
    std::u16string Text;
    float Scale = 1.0f;
    PointF Position;
    PointF Size;
};

// The lines of "credits.txt", in file order; sizes are left for the control to set.
void ParseCreditsLines(const std::u16string& text, std::vector<CreditsLine>& out);

// The scrolling list of the credits; it draws nothing itself and never takes an event.
class CreditsControl : public GUIElement {
public:
    void Update() override;
    bool OnMouseDown(float x, float y) override;
    bool OnMouseMove(float x, float y) override;
    bool OnMouseUp(float x, float y) override;

    // Reads "credits.txt" again; a missing file gives no lines.
    void Load();
    void SetRect(const RectF& rect);
    void ClampScroll();

    RectF ListRect;
    bool Dragging = false;
    PointF LastPointer;
    bool Moved = false;
    // 0 or negative: the first line's distance above the list top.
    float ScrollOffset = 0.0f;
    std::vector<CreditsLine> Lines;

private:
    void SizeLines();
};

// The credits screen, opened from the settings; it scrolls by itself after a start delay.
class CreditsScene : public BaseScene {
public:
    CreditsScene();

    void Resume() override;
    void Suspend() override;
    void Update() override;
    void DrawOverlay() override;
    void OnMouseDown(float x, float y) override;
    void OnMouseUp(float x, float y) override;
    bool OnBack() override;
    void LoadLayout(bool noBind) override;
    void CreateControls() override;

    void DrawLines(int index);

    Button* closeButton = nullptr;
    CreditsControl* control = nullptr;
    bool AutoScroll = true;
    float StartDelay = 0.0f;
};

extern CreditsScene CreditsSceneInstance;
