/*
 * Reads a scene's group files into one flat vector of named rectangles, already scaled to screen
 * pixels, and answers lookups, button creation, texture loading and moves from it. LoadLayout
 * comes first, since until then there is nothing to find. A re-read rebuilds the vector, which
 * ends pointers from FindControl and puts moved rectangles back at their file positions. Buttons
 * copy a control's geometry when they are made, so the centring calls belong before them.
 * Unloading frees only the renderer's side, and the controls keep their Texture pointers.
 */
#include "engine/ui/GUIControl.h"

#include <algorithm>
#include <set>

#include "engine/core/DescFile.h"
#include "engine/core/FileSystem.h"
#include "engine/core/Log.h"
#include "engine/core/TileSize.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/TextureManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/GUIElementList.h"

namespace {

BackgroundTextureSource backgroundSource = nullptr;

// An authoring error, reported once per name however often the scene is laid out.
void LogMissingControl(const std::string& name) {
    static std::set<std::string> reported;
    if (reported.insert(name).second) DebugLog("layout has no control \"%s\"\n", name.c_str());
}

// Case-sensitive, and the match may sit anywhere in the text, not just at its start.
bool Contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

// Textures shared by many scenes stay loaded when one scene lets its layout go.
bool IsSharedTexture(const std::string& name) {
    return Contains(name, "common_") || Contains(name, "ls_") || Contains(name, "resources_");
}

// Acts on what PixelOwner returns, not on the texture passed in. Nothing happens without an owner,
// with an owner whose rendererId is -1, or while no renderer is active.
void DeleteFromRenderer(Texture* texture) {
    Texture* owner = PixelOwner(texture);
    if (!owner || owner->rendererId == -1 || !ActiveRenderer) return;
    ActiveRenderer->DeleteTexture(owner);
}

void MoveRect(RectF& rect, float dx, float dy) {
    rect.x1 += dx;
    rect.x2 += dx;
    rect.y1 += dy;
    rect.y2 += dy;
}

// Appends without clearing, so the controls of several groups gather in file order. A file that
// cannot be read adds nothing, and blocks with other tags are skipped.
void AppendGroupControls(std::vector<GUIControl>& controls, const std::string& fileName) {
    std::string text;
    if (!FileSystemInstance.ReadText(fileName, text, true)) return;
    DescFile file(text);
    std::string tag;
    DescFile body;
    while (file.NextBlock(tag, body)) {
        if (tag == "<GUIControl>") controls.emplace_back(body);
    }
}

}  // namespace

void SetLayoutBackgroundSource(BackgroundTextureSource source) {
    backgroundSource = source;
}

// Every field may be absent: the name then stays empty, the texture null and the rectangle all
// zeros.
GUIControl::GUIControl(const DescFile& record) {
    record.GetString("Name", Name);
    std::string textureName;
    if (record.GetString("Texture", textureName)) {
        texture = FindTextureVariantOrPlain(textureName, GetLargeTileSuffix());
    }
    std::string value;
    float corners[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    if (record.GetString("Rect", value)) ParseRect(value, corners);
    // One factor serves both axes, so shapes keep their proportions. On a 1080 by 1920 screen it
    // is 1080 / 1536 = 0.703125, and a corner at 512 lands on pixel 360.
    float scale = std::min(ScreenWidth, ScreenHeight) / LayoutDesignSide;
    rect = RectF(corners[0] * scale, corners[1] * scale, corners[2] * scale, corners[3] * scale);
}

void GUIControl::Draw() const {
    if (!texture) return;
    SetTexture(texture);
    DrawRect(rect, RectF(0.0f, 0.0f, 1.0f, 1.0f), WhiteColor, 2.0f);
}

bool SceneLayout::LayoutFileName(size_t index, std::string& out) const {
    if (index >= groups.size()) return false;
    out = groups[index];
    // Only these groups have portrait and landscape versions.
    if (Contains(out, "gamescene") || Contains(out, "friends")) {
        // A square screen counts as landscape: "gamescene" becomes "gamescene_v.desc" at 1080 by
        // 1920 and "gamescene_h.desc" at 1000 by 1000.
        out += ScreenHeight > ScreenWidth ? "_v" : "_h";
    }
    out += ".desc";
    return true;
}

void SceneLayout::LoadLayout(bool noBind) {
    // The initial size of -1 forces the first read. While the size stays the same, rectangles
    // shifted by the centring calls stay shifted.
    if (ScreenWidth != lastScreenWidth || ScreenHeight != lastScreenHeight || controls.empty()) {
        lastScreenWidth = ScreenWidth;
        lastScreenHeight = ScreenHeight;
        controls.clear();
        std::string fileName;
        for (size_t i = 0; LayoutFileName(i, fileName); ++i) AppendGroupControls(controls, fileName);
    }
    if (!noBind) BindTextures();
}

void SceneLayout::BindTextures() {
    for (const GUIControl& control : controls) {
        // A prefix test: a name shorter than the prefix compares unequal, while an empty prefix
        // would match every control.
        bool later = std::any_of(loadWhenDrawn.begin(), loadWhenDrawn.end(), [&](const std::string& prefix) {
            return control.Name.compare(0, prefix.size(), prefix) == 0;
        });
        if (!later) SetTexture(control.texture);
    }
}

// The shared-name test covers the controls only; the background goes whatever it is called.
void SceneLayout::UnloadTextures() {
    for (const GUIControl& control : controls) {
        if (control.texture && !IsSharedTexture(control.texture->name)) DeleteFromRenderer(control.texture);
    }
    if (backgroundSource) {
        if (Texture* background = backgroundSource()) DeleteFromRenderer(background);
    }
}

// The choice is made by control name, so a texture that a control outside the prefixes also uses
// is freed with the rest.
void SceneLayout::UnloadTexturesOf(const std::vector<std::string>& prefixes) {
    for (const GUIControl& control : controls) {
        if (!control.texture || IsSharedTexture(control.texture->name)) continue;
        if (std::any_of(prefixes.begin(), prefixes.end(), [&](const std::string& prefix) {
                return control.Name.compare(0, prefix.size(), prefix) == 0;
            }))
            DeleteFromRenderer(control.texture);
    }
}

// With duplicate names the first in file order wins. The pointer leads into the vector, so it must
// not be kept across a LoadLayout that reads the files again.
GUIControl* SceneLayout::FindControl(const std::string& name) {
    for (GUIControl& control : controls) {
        if (control.Name == name) return &control;
    }
    return nullptr;
}

Button* SceneLayout::CreateButton(const std::string& name, const std::string& highlightedName) {
    GUIControl* control = FindControl(name);
    if (!control) {
        LogMissingControl(name);
        return nullptr;
    }
    // A missing highlighted control is not logged. The button then has no highlighted texture, and
    // Button::Draw shows nothing while it is pressed.
    GUIControl* highlighted = FindControl(highlightedName);
    return Button::Create(control->GetRect().GetCenter(), control->GetSize(), control->GetTexture(),
                          highlighted ? highlighted->GetTexture() : nullptr);
}

ButtonWithText* SceneLayout::CreateTextButton(const std::string& name, const std::string& highlightedName) {
    GUIControl* control = FindControl(name);
    if (!control) {
        LogMissingControl(name);
        return nullptr;
    }
    GUIControl* highlighted = FindControl(highlightedName);
    // Built by hand because the inherited Create would make a plain Button. The list owns the
    // result, and the caller only borrows it to set the label and font.
    auto* button =
        new ButtonWithText(control->GetRect().GetCenter(), control->GetSize(), control->GetTexture(),
                           highlighted ? highlighted->GetTexture() : nullptr);
    GUIElementList::Add(button);
    return button;
}

// The shift is added to the current positions, so a second call with the same anchor moves
// everything again.
void SceneLayout::CenterLayout(PointF anchor, bool belowResourceBar) {
    PointF target(ScreenWidth * 0.5f, ScreenHeight * 0.5f);
    if (belowResourceBar) {
        GUIControl* mount = FindControl("res_mount");
        // Checked before anything moves, so a layout without the mount stays as it was.
        if (!mount) {
            LogMissingControl("res_mount");
            return;
        }
        // The centre drops by the bar's own centre height: with a screen height of 1920 and a bar
        // centred at 60, the target is 960 + 60 = 1020.
        target.y += mount->GetRect().GetCenter().y;
    }
    for (GUIControl& control : controls) {
        if (!Contains(control.Name, "res_")) MoveRect(control.rect, target.x - anchor.x, target.y - anchor.y);
    }
}

// CenterLayout also moves "fol_mount", so the order of the two calls matters when the bar goes
// beside the friends strip.
void SceneLayout::CenterResourceBar(bool besideFriends) {
    GUIControl* mount = FindControl("res_mount");
    GUIControl* friends = besideFriends ? FindControl("fol_mount") : nullptr;
    if (!mount || (besideFriends && !friends)) {
        // When both mounts are missing, only "res_mount" is reported.
        LogMissingControl(mount ? "fol_mount" : "res_mount");
        return;
    }
    float targetX = ScreenWidth * 0.5f;
    if (friends) targetX += friends->GetRect().GetCenter().x;
    // Measured from where the bar is now, and the mount moves with it, so repeating the call
    // leaves the bar in place. With a width of 1920, friends centred at 200 and the mount at 700,
    // dx is 960 + 200 - 700 = 460.
    float dx = targetX - mount->GetRect().GetCenter().x;
    for (GUIControl& control : controls) {
        if (Contains(control.Name, "res_")) MoveRect(control.rect, dx, 0.0f);
    }
}
