/*
 * Shows the credits as a scrolling list of text and pictures. CreditsControl reads and parses the
 * text file, gives each line a slot and keeps the scroll offset; its Update turns the offset into
 * line positions, which the scene's DrawLines uses. The scene moves the offset by itself after a
 * first second, stops while the pointer is down and goes on after release. Automatic scrolling and
 * dragging change the same offset, and both clamp it afterwards.
 */
#include "game/dialogs/CreditsScene.h"

#include <algorithm>

#include "engine/core/FileSystem.h"
#include "engine/core/StringTable.h"
#include "engine/core/StringUtils.h"
#include "engine/core/TileSize.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/TextureManager.h"
#include "engine/platform/Frame.h"
#include "engine/ui/Button.h"
#include "engine/ui/GUIElementList.h"
#include "game/dialogs/DialogScene.h"
#include "game/level/GameTextures.h"

CreditsScene CreditsSceneInstance;

namespace {

std::u16string Trimmed(std::u16string text) {
    TrimRight(text);
    TrimLeft(text);
    return text;
}

// "%2 word" is "word" at twice the size; "%2" alone keeps its text.
void ReadScalePrefix(const std::u16string& line, CreditsLine& out) {
    size_t space = line.find(u' ');
    if (space == std::u16string::npos) {
        out.Scale = ReadDecimalFloat(WideToString(line.substr(1)));
        out.Text = Trimmed(line);
        return;
    }
    // The substring runs from behind the percent sign through the space, so for "%2 word" the
    // number is read from "2 " and the text is "word".
    out.Scale = ReadDecimalFloat(WideToString(line.substr(1, space)));
    out.Text = Trimmed(line.substr(space + 1));
}

bool InsideVertically(float y, const RectF& clip) {
    // Taking the smaller and larger edge makes the test work for a rectangle whose edges are
    // swapped; points on an edge count as inside.
    return y >= std::min(clip.y1, clip.y2) && y <= std::max(clip.y1, clip.y2);
}

bool InsideHorizontally(float x, const RectF& clip) {
    return x >= std::min(clip.x1, clip.x2) && x <= std::max(clip.x1, clip.x2);
}

}  // namespace

void ParseCreditsLines(const std::u16string& text, std::vector<CreditsLine>& out) {
    out.clear();
    std::vector<std::u16string> lines;
    SplitLines(text, lines);
    for (const std::u16string& line : lines) {
        CreditsLine entry;
        // The picture test comes first, so a line that matches a texture name becomes a picture
        // even if it starts with a percent sign. Empty lines skip the lookup and stay as spacers.
        if (Texture* picture = line.empty() ? nullptr : FindTexture(WideToString(line))) {
            entry.Texture = picture;
        } else if (line.empty()) {
            entry.Scale = 0.5f;
        } else if (line[0] == u'%') {
            ReadScalePrefix(line, entry);
        } else {
            entry.Text = line;
        }
        out.push_back(entry);
    }
}

void CreditsControl::SizeLines() {
    for (CreditsLine& line : Lines) {
        // Pictures take two tiles and everything else three quarters of a tile, whatever the
        // line's Scale. The slot heights decide both the stacking and the scroll range.
        float height = line.Texture ? 2.0f * TileSize : 0.75f * TileSize;
        line.Size = PointF(ListRect.GetWidth(), height);
    }
}

void CreditsControl::Load() {
    std::u16string text;
    // Cleared before reading, so a missing file leaves an empty list. ListRect has to be set
    // before Load, since SizeLines takes the line width from it.
    Lines.clear();
    if (FileSystemInstance.ReadWideText("credits.txt", text, false)) ParseCreditsLines(text, Lines);
    SizeLines();
    Dragging = false;
    Moved = false;
    ScrollOffset = 0.0f;
}

void CreditsControl::SetRect(const RectF& rect) {
    ListRect = rect;
    SizeLines();
    // A new rectangle sends the list back to its start.
    ScrollOffset = 0.0f;
}

void CreditsControl::ClampScroll() {
    float total = 0.0f;
    for (const CreditsLine& line : Lines) total += line.Size.y;
    float height = ListRect.GetHeight();
    if (total > height)
        ScrollOffset = std::min(0.0f, std::max(height - total, ScrollOffset));
    else
        ScrollOffset = 0.0f;
}

void CreditsControl::Update() {
    // Each line starts where the one before it ends, so slots of different heights stack without
    // gaps.
    float y = ListRect.y1 + ScrollOffset;
    for (CreditsLine& line : Lines) {
        line.Position = PointF(ListRect.x1, y);
        y += line.Size.y;
    }
}

bool CreditsControl::OnMouseDown(float x, float y) {
    LastPointer = PointF(x, y);
    Moved = false;
    // A press outside the list records the pointer but starts no drag.
    if (InsideHorizontally(x, ListRect) && InsideVertically(y, ListRect)) Dragging = true;
    return false;
}

bool CreditsControl::OnMouseMove(float x, float y) {
    if (!Dragging || (x == LastPointer.x && y == LastPointer.y)) return false;
    // Moves by the distance since the last event, so the content stays under the pointer until an
    // end is reached.
    ScrollOffset += y - LastPointer.y;
    ClampScroll();
    LastPointer = PointF(x, y);
    Moved = true;
    return false;
}

bool CreditsControl::OnMouseUp(float, float) {
    Dragging = false;
    Moved = false;
    return false;
}

CreditsScene::CreditsScene() {
    layout.groups = {"common", "boosterinfo"};
}

void CreditsScene::Resume() {
    PopupResume(*this);
    AutoScroll = false;
    StartDelay = 1000.0f;
}

void CreditsScene::Suspend() {
    // The list control and the close button go with the other elements, so both pointers must be
    // cleared; a null control also tells CreateControls to load afresh.
    GUIElementList::DeleteAll();
    closeButton = nullptr;
    control = nullptr;
    controlsCreated = false;
}

void CreditsScene::Update() {
    float before = StartDelay;
    StartDelay -= FrameTimeMs;
    // True only in the frame where the delay runs out. Later frames cannot switch scrolling on
    // again, so a press after that keeps the list still until release.
    if (before > 0.0f && StartDelay <= 0.0f) AutoScroll = true;
    if (!AutoScroll || !control) return;
    // Eight tenths of a tile per second, independent of the frame rate: a tile of 50 and a frame
    // of 20 ms move the list by 0.8.
    control->ScrollOffset -= 0.8f * TileSize * FrameTimeMs / 1000.0f;
    control->ClampScroll();
}

void CreditsScene::DrawOverlay() {
    if (!GameTextures::Backgrounds.empty() && GameTextures::Backgrounds[0]) {
        SetTexture(GameTextures::Backgrounds[0]);
        DrawFullScreen();
    }
    DrawControl(*this, "common_mount");
    UseDialogFont(0);
    RectF header = ControlRect(*this, "rect_header");
    std::u16string title = Localize("credits");
    DrawTextCentred(title, header, FitScale(title, header));

    ChangeScissor(ControlRect(*this, "rect_clip"));
    if (control)
        for (size_t i = 0; i < control->Lines.size(); ++i) DrawLines(static_cast<int>(i));
    RestoreScissor();

    UseDialogFont(3);
    if (Font* font = GetFont(3); font && font->lineHeight > 0.0f) {
        float scale = 0.33f * TileSize / font->lineHeight;
        DrawText(scale, Localize("version") + u" 1.0",
                 PointF(0.1f * TileSize, ScreenHeight - 0.5f * TileSize), false, false);
    }
}

void CreditsScene::DrawLines(int index) {
    if (!control || index < 0 || index >= static_cast<int>(control->Lines.size())) return;
    const CreditsLine& line = control->Lines[index];
    RectF clip = ControlRect(*this, "rect_clip");
    // Text and pictures are both drawn around the middle of their slot.
    PointF centre(line.Position.x + line.Size.x * 0.5f, line.Position.y + line.Size.y * 0.5f);
    bool edgeInside =
        InsideVertically(line.Position.y, clip) || InsideVertically(line.Position.y + line.Size.y, clip);
    // Skips lines with neither edge inside the clip; lines partly inside are drawn and cut by the
    // scissor set in DrawOverlay.
    if (!InsideHorizontally(centre.x, clip) || !edgeInside) return;
    if (!line.Texture) {
        UseDialogFont(0);
        Font* font = GetFont(0);
        if (!font || font->lineHeight <= 0.0f) return;
        // At Scale 1 the text is half a tile high. A tile of 64, a line height of 40 and Scale 2
        // give 1.6.
        DrawText(0.5f * TileSize / font->lineHeight * line.Scale, line.Text, centre, true, true);
        return;
    }
    SetTexture(line.Texture);
    Texture* owner = line.Texture;
    if (owner->imageHeight <= 0) return;
    // Fits the picture to the slot's height and keeps its proportions: a 300 by 150 image in a
    // slot 128 high is drawn 256 wide. The test above prevents a division by zero.
    float width = owner->imageWidth * line.Size.y / owner->imageHeight;
    DrawSprite(centre, PointF(width, line.Size.y), RectF(0.0f, 0.0f, 1.0f, 1.0f));
}

void CreditsScene::OnMouseDown(float x, float y) {
    GUIElementList::MouseDown(x, y);
    // Stops the automatic movement so that it does not pull against a drag.
    AutoScroll = false;
}

void CreditsScene::OnMouseUp(float x, float y) {
    GUIElement* element = GUIElementList::MouseUp(x, y);
    if (element && element == closeButton) OnBack();
    // Any release starts the movement again, even before the first second is over. After closing
    // this does no harm, because Resume resets the flag.
    AutoScroll = true;
}

bool CreditsScene::OnBack() {
    return BackToMap();
}

void CreditsScene::LoadLayout(bool noBind) {
    CenteredLayout(*this, noBind, "common_mount", false);
}

void CreditsScene::CreateControls() {
    RectF clip = ControlRect(*this, "rect_clip");
    // With the control already there, only rectangles change and the file is not read again.
    if (control) {
        control->SetRect(clip);
        closeButton =
            PlaceDialogButton(*this, closeButton, "common_button_close", "common_button_close_hl", false);
        return;
    }
    control = new CreditsControl();
    // Set before Load, which sizes the lines from it.
    control->ListRect = clip;
    GUIElementList::Add(control);
    control->Load();
    closeButton = PlaceDialogButton(*this, nullptr, "common_button_close", "common_button_close_hl", true);
}
