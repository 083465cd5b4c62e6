#pragma once
// Game dialogs: what every dialog scene shares, the pop-up steps, layout, drawing and text helpers.

#include <string>

#include "engine/graphics/Geometry.h"
#include "engine/ui/BaseScene.h"

class Button;
class GUIControl;
class Texture;

// The pop-up pattern shared by the dialog scenes: each scene places these in its own slots.

// Relayout (own layout, controls, then the parent chain), then controls created.
void PopupResume(BaseScene& scene);
// The parent's Draw and DrawOverlay underneath; nothing without a parent.
void PopupDraw(BaseScene& scene);
// Switch request to the parent; always handled.
bool BackToParent(BaseScene& scene);
// Switch request to the map; always handled.
bool BackToMap();
// Leaving a pop-up over the level for another scene releases the level as well (which settles
// it) before the pop-up's own release steps.
void InGamePopupRelease(BaseScene& scene, bool toParent);
// A social button after its network check passed: the social service's Login (when one exists)
// and the analytics text event 32.
void LogInToSocialNetwork();
// The global number of the level being played, through the hooks; 0 without them.
int PlayedGlobalLevel();
// LoadLayout, then the controls centred on the anchor control's centre; the resource bar is kept
// apart on a portrait screen when barShift is set.
void CenteredLayout(BaseScene& scene, bool noBind, const char* anchorName, bool barShift);

// Loading step 11: every dialog's layout read once, unbound and uncentred.
void LayoutAllDialogs();
// The gold panel of the scene's resource bar; pending is null or five amounts about to be spent.
void DrawResourcesPanel(BaseScene& scene, const int* pending);

// Drawing helpers of the dialog screens (font 0, white unless set otherwise).
// The control's centre; (0, 0) when the layout lacks it.
PointF ControlCentre(BaseScene& scene, const char* name);
RectF ControlRect(BaseScene& scene, const std::string& name);
// The control's texture; null when the layout lacks the control.
Texture* ControlTexture(BaseScene& scene, const char* name);
void DrawControl(BaseScene& scene, const std::string& name);
// The texture of one control drawn on the rectangle of another.
void DrawControlTextureOn(BaseScene& scene, const std::string& textureControl, const RectF& rect);
void DrawTextureOn(Texture* texture, const RectF& rect);
void DrawTextureByNameOn(const std::string& textureName, const RectF& rect);
// White font 0 made current.
void UseDialogFont(int index = 0);
float FitScale(const std::u16string& text, const RectF& rect);
float HeightScale(const RectF& rect);
void DrawTextCentred(const std::u16string& text, const RectF& rect, float scale);
void DrawTextLeft(const std::u16string& text, float x, float centreY, float scale);
std::u16string NumberText(int value);
// The first of the game's backgrounds over the whole screen, cropped square.
void DrawFirstBackground();
// A named texture over the whole screen: stretched ("tilelocked.png") or cropped square (backgrounds).
void DrawScreenTexture(const std::string& textureName, bool cropSquare);
// The button moved onto the named control (MoveDialogButton); nothing without either.
void MoveOnto(BaseScene& scene, Button* button, const std::string& name);
// Button::Create on the named control with the highlighted control's texture the first time;
// later the existing button is moved onto the control (MoveDialogButton). Null without the control.
Button* PlaceDialogButton(BaseScene& scene, Button* button, const char* name, const char* highlightedName,
                          bool first);
// After a change of screen size: the button takes the control's centre and size, and its pictures
// (the control's, or those its state chose) in the size variant the new screen uses.
void MoveDialogButton(Button* button, const GUIControl& control);
// The same picture in the size variant of the current screen (the plain file or its "_156" twin,
// as layout controls pick them); the texture itself when there is no such file.
Texture* TextureForScreenSize(Texture* texture);
