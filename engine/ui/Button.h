#pragma once
// Engine UI: push buttons (plain, two-state and with a text) that scenes build from their layouts.

#include <string>

#include "engine/graphics/Geometry.h"
#include "engine/ui/GUIElement.h"

class Texture;

// A textured push button; it reports a click when a press that began inside ends inside.
class Button : public GUIElement {
public:
    Button(PointF centre, PointF size, Texture* texture, Texture* highlightedTexture);
    // A new button appended to the live element list, which owns it.
    static Button* Create(PointF centre, PointF size, Texture* texture, Texture* highlightedTexture);

    void Draw() override;
    bool OnMouseDown(float x, float y) override;
    bool OnMouseMove(float x, float y) override;
    bool OnMouseUp(float x, float y) override;
    void CancelPress() override;

    // Edges count as inside.
    bool Contains(float x, float y) const;

    PointF centre;
    PointF size;
    Texture* texture = nullptr;
    Texture* highlightedTexture = nullptr;
    bool pressed = false;
    bool highlighted = false;
};

// A toggle: its state is the highlighted flag. A press never stops at a toggle.
class StateButton : public Button {
public:
    using Button::Button;
    static StateButton* Create(PointF centre, PointF size, Texture* texture, Texture* highlightedTexture);

    bool OnMouseDown(float x, float y) override;
    bool OnMouseMove(float x, float y) override;
    bool OnMouseUp(float x, float y) override;
    void CancelPress() override;
};

// The owner sets label, font, colour, offset and scale after creation.
class ButtonWithText : public Button {
public:
    using Button::Button;

    void Draw() override;

    std::u16string label;
    PointF textOffset;
    ColorF textColor = ColorF(1.0f, 1.0f, 1.0f, 1.0f);
    int fontIndex = 0;
    float textScale = 1.0f;
};

// Loaded on first use (after every start of the sound manager) and played by every click.
void PlayClickSound();
