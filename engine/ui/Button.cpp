#include "engine/ui/Button.h"

#include "engine/audio/SoundManager.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"
#include "engine/ui/GUIElementList.h"

// The sound manager keeps what it loaded and ignores a second load; a flag of our own would
// outlive a restart of the manager and leave every later click silent.
void PlayClickSound() {
    LoadSound("click.ogg");
    PlaySound("click.ogg");
}

Button::Button(PointF centre_, PointF size_, Texture* texture_, Texture* highlightedTexture_)
    : centre(centre_), size(size_), texture(texture_), highlightedTexture(highlightedTexture_) {}

Button* Button::Create(PointF centre, PointF size, Texture* texture, Texture* highlightedTexture) {
    Button* button = new Button(centre, size, texture, highlightedTexture);
    GUIElementList::Add(button);
    return button;
}

bool Button::Contains(float x, float y) const {
    return centre.x - size.x / 2 <= x && x <= centre.x + size.x / 2 && centre.y - size.y / 2 <= y &&
           y <= centre.y + size.y / 2;
}

void Button::Draw() {
    Texture* shown = highlighted ? highlightedTexture : texture;
    if (!shown) return;
    SetTexture(shown);
    DrawSprite(centre, size, RectF(0.0f, 0.0f, 1.0f, 1.0f), 0);
}

bool Button::OnMouseDown(float x, float y) {
    bool inside = !covered && Contains(x, y);
    pressed = inside;
    highlighted = inside;
    return inside;
}

bool Button::OnMouseMove(float x, float y) {
    if (pressed) highlighted = Contains(x, y);
    return highlighted;
}

bool Button::OnMouseUp(float x, float y) {
    bool wasPressed = pressed;
    pressed = false;
    highlighted = false;
    if (!wasPressed || !Contains(x, y)) return false;
    PlayClickSound();
    return true;
}

void Button::CancelPress() {
    pressed = false;
    highlighted = false;
}

StateButton* StateButton::Create(PointF centre, PointF size, Texture* texture, Texture* highlightedTexture) {
    StateButton* button = new StateButton(centre, size, texture, highlightedTexture);
    GUIElementList::Add(button);
    return button;
}

// Covered, as under a pop-up, a toggle stops reacting like every other button: a click on the
// pop-up's dimmed area must not flip it.
bool StateButton::OnMouseDown(float x, float y) {
    pressed = !covered && Contains(x, y);
    return false;
}

bool StateButton::OnMouseMove(float, float) {
    return false;
}

bool StateButton::OnMouseUp(float x, float y) {
    bool wasPressed = pressed;
    // A release ends the press, so a later release without a press cannot flip the toggle.
    pressed = false;
    if (covered || !wasPressed || !Contains(x, y)) return false;
    highlighted = !highlighted;
    PlayClickSound();
    return true;
}

// The highlight is the toggle's state, not a press: only the press is forgotten.
void StateButton::CancelPress() {
    pressed = false;
}

void ButtonWithText::Draw() {
    Button::Draw();
    if (label.empty()) return;
    Font* font = GetFont(fontIndex);
    if (!font) return;
    SetCurrentFont(fontIndex);
    font->colour = textColor;
    DrawText(textScale, label, centre + textOffset, true, true);
}
