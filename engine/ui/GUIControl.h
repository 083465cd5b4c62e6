#pragma once
// Engine UI: a named rectangle of a scene's layout file, the piece scenes place and draw by name.

#include <string>
#include <vector>

#include "engine/graphics/Geometry.h"

class DescFile;
class Texture;
class Button;
class ButtonWithText;

// A named textured rectangle of a scene layout, in screen pixels.
class GUIControl {
public:
    GUIControl() = default;
    // Reads one "<GUIControl>" record, scaling its rectangle from the 1536-pixel layout space.
    explicit GUIControl(const DescFile& record);

    Texture* GetTexture() const { return texture; }
    const RectF& GetRect() const { return rect; }
    PointF GetSize() const { return PointF(rect.x2 - rect.x1, rect.y2 - rect.y1); }
    // Nothing without a texture: an untextured white quad would cover the scene.
    void Draw() const;

    std::string Name;
    Texture* texture = nullptr;
    RectF rect;
};

// Layouts are authored for a screen whose shorter side is this many pixels.
constexpr float LayoutDesignSide = 1536.0f;

// A scene's layout: the group files it reads, the controls read from them in file order, and
// the screen size of the last read (-1 until the first).
struct SceneLayout {
    std::vector<std::string> groups;
    // Name prefixes of controls drawn only at times (goal icons of other goals, pop-up panels):
    // their textures load at their first draw instead of with the layout.
    std::vector<std::string> loadWhenDrawn;
    std::vector<GUIControl> controls;
    float lastScreenWidth = -1.0f;
    float lastScreenHeight = -1.0f;

    // False and out untouched for an index past the groups.
    bool LayoutFileName(size_t index, std::string& out) const;
    // Reads the files again only after a screen-size change (or with no controls), then binds
    // the textures of every control but those loaded when drawn.
    void LoadLayout(bool noBind);
    void BindTextures();
    // Frees the renderer textures of the controls, except the shared ones.
    void UnloadTextures();
    // The same for the controls whose names begin with one of the prefixes: a panel no longer
    // shown; its textures load again at their next draw.
    void UnloadTexturesOf(const std::vector<std::string>& prefixes);
    GUIControl* FindControl(const std::string& name);
    // Null, with one log line, when the layout lacks the control: an authoring error.
    Button* CreateButton(const std::string& name, const std::string& highlightedName);
    ButtonWithText* CreateTextButton(const std::string& name, const std::string& highlightedName);
    // Moves every control but the resource bar so that anchor lands on the screen centre.
    void CenterLayout(PointF anchor, bool belowResourceBar);
    // Moves the resource bar horizontally to the screen centre (or beside the friends strip).
    void CenterResourceBar(bool besideFriends);
};

// The game's first background texture, freed with every scene's layout textures; set by the game.
using BackgroundTextureSource = Texture* (*)();
void SetLayoutBackgroundSource(BackgroundTextureSource source);
