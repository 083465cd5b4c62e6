#pragma once
// Engine UI: the base of the live screen elements (buttons, lists) that take the pointer.

// Base of every interactive or animated screen element; the live list owns them.
class GUIElement {
public:
    GUIElement() = default;
    virtual ~GUIElement() = default;
    GUIElement(const GUIElement&) = delete;
    GUIElement& operator=(const GUIElement&) = delete;

    virtual void Update() {}
    virtual void Draw() {}
    virtual bool OnMouseDown(float x, float y);
    virtual bool OnMouseMove(float x, float y);
    // True when the release completes a click on this element.
    virtual bool OnMouseUp(float x, float y);
    // A release that another element took: forget any press without clicking.
    virtual void CancelPress() {}

    bool removeOnPress = false;
    bool visible = true;
    // Set while a pop-up covers the owning scene: drawn underneath, inert, kept by RemoveUncovered.
    bool covered = false;
};
