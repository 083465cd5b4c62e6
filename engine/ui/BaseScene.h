#pragma once
// Engine UI: the scene base every screen of the game derives from, with layouts, pop-ups and switching.

#include <string>

#include "engine/ui/GUIControl.h"

class Button;
class GUIElement;

// Every screen of the game is one global object of a class derived from this. Exactly one scene
// is current; a pop-up is a scene whose Parent is the scene it covers. Scene objects live for the
// whole process and are never deleted through this base.
class BaseScene {
public:
    BaseScene() = default;
    virtual ~BaseScene() = default;
    BaseScene(const BaseScene&) = delete;
    BaseScene& operator=(const BaseScene&) = delete;

    // Becomes current by a plain switch; the base resumes.
    virtual void Init();
    // Stops being current and is not merely covered; toParent when the new scene is this one's
    // parent. The base suspends, forgets its parent and frees its layout textures.
    virtual void Release(bool toParent);
    // Current again after its pop-up closed.
    virtual void Resume();
    // A pop-up opens over it.
    virtual void Suspend();
    virtual void Update();
    // After effect layers 0 to 2.
    virtual void DrawOverlay();
    // First in the frame.
    virtual void Draw();
    // The base hands presses and held moves to the GUI elements.
    virtual void OnMouseDown(float x, float y);
    virtual void OnMouseMove(float x, float y);
    virtual void OnMouseUp(float x, float y);
    virtual void OnRightButton();
    // A back or close request; true when the scene handled it.
    virtual bool OnBack();
    // The screen size changed: layout, controls, then the parent chain.
    virtual void Relayout();
    // The window lost activation.
    virtual void OnDeactivate();
    virtual void LoadLayout(bool noBind);
    virtual void UnloadTextures();
    virtual void CreateControls();
    virtual void HideSocialButtons();

    // Current at once when no scene is current, nothing when already current, else pending
    // (a later request of the same frame wins).
    void SwitchTo();
    // This scene lies under the current scene, one or two pop-ups deep.
    bool IsUnderCurrent() const;
    // The resource bar's reaction to a clicked element; true when it opened a scene.
    bool HandleResourceButtons(GUIElement* element);
    // The energy button greys out while energy is full.
    void UpdateEnergyButton();
    // The resource bar's add buttons, made from the layout's "button_res_add_*" controls when it
    // holds them, or moved onto them when they already exist (a relayout).
    void CreateResourceButtons();
    // Takes the add buttons out of the element list and forgets them.
    void ReleaseResourceButtons();
    GUIControl* FindControl(const std::string& name) { return layout.FindControl(name); }

    BaseScene* Parent = nullptr;
    // The layout groups (filled by each scene's constructor) and the controls read from them.
    SceneLayout layout;
    // None of this system's scenes creates it; kept for HideSocialButtons.
    GUIElement* socialButton = nullptr;
    GUIElement* goldButton = nullptr;
    GUIElement* coinsButton = nullptr;
    Button* energyButton = nullptr;
    // Set and read by the scenes that lie under pop-ups.
    bool covered = false;
    // Set by the scenes while their buttons exist.
    bool controlsCreated = false;
};

// The scene that gets update, draw and input, and the one that takes its place at the next frame.
extern BaseScene* CurrentScene;
extern BaseScene* PendingScene;

// Makes the pending scene current (run at the start of a frame): a pop-up opening suspends the
// scene under it; otherwise the old scene is released, told whether it returns to its parent; the
// new scene resumes when it is that parent, else it is initialised.
void PerformPendingSwitch();

// The screen size changed: the drawing layer's size, the tile size and art variants, then the
// current scene's layout.
void ApplyScreenSize();

// After a won level: the next level of the current pack (true), or, at its end, NextPackIndex
// pointed at the following pack when there is one (false).
bool AdvanceLevel();
