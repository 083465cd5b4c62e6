/*
 * Paints the map: clouds and mountains at the back, then the floors in index order with their
 * doors, star counters and friends, then the user's avatar, and the button bar on top unless the
 * map lies under another scene. Controls supply the layout rectangles, and the offset from
 * FloorRect moves them to where a floor now stands. The rectangles from FloorHides are passed down
 * so that a lower layer can skip pixels a later one will cover. The avatar position is shared
 * state: DrawTopFloorAvatars may set it while the floors are drawn, and DrawOverlay reads it
 * afterwards.
 */
#include <algorithm>
#include <cmath>

#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Overdraw.h"
#include "engine/graphics/TextureManager.h"
#include "game/level/GameTextures.h"
#include "game/progress/LevelPack.h"
#include "game/progress/LevelPackProgress.h"
#include "game/progress/MapScene.h"
#include "game/progress/Settings.h"

namespace {

// Serves as texture coordinates here: 0 to 1 on both axes takes the whole picture.
const RectF FullWindow(0.0f, 0.0f, 1.0f, 1.0f);

// Min and max make the test work for rectangles whose corners come in either order. Edges that
// only touch count as an overlap, as with 0 to 100 and 100 to 200.
bool Overlaps(const RectF& a, const RectF& b) {
    return std::min(a.x1, a.x2) <= std::max(b.x1, b.x2) && std::max(a.x1, a.x2) >= std::min(b.x1, b.x2) &&
           std::min(a.y1, a.y2) <= std::max(b.y1, b.y2) && std::max(a.y1, a.y2) >= std::min(b.y1, b.y2);
}

void DrawTextureQuad(Texture* texture, const RectF& rect, const RectF& uv) {
    if (!texture) return;
    SetTexture(texture);
    DrawRect(rect, uv, WhiteColor, 2.0f);
}

void DrawTextureSprite(Texture* texture, PointF centre, PointF size) {
    if (!texture) return;
    SetTexture(texture);
    DrawSprite(centre, size, FullWindow);
}

PointF Size(const RectF& rect) {
    return PointF(rect.GetWidth(), rect.GetHeight());
}

// Copies byte by byte, so it suits only ASCII text such as the digits and slash drawn here; a
// UTF-8 letter of two bytes would become two characters.
std::u16string Widen(const std::string& text) {
    return std::u16string(text.begin(), text.end());
}

}  // namespace

void MapScene::DrawOverlay() {
    // The floors' solid parts hide much of the clouds and mountains and some of the floor below:
    // those pixels are left out of the layers under them.
    std::vector<PixelRect> hidden(floors.size());
    // The list has to be complete before the first layer is drawn: the backdrop needs the entries
    // of all floors, and floor i those of the floors after it.
    for (int i = 0; i < static_cast<int>(floors.size()); ++i) hidden[i] = FloorHides(i);
    DrawBackdrop(hidden);
    for (int i = 0; i < static_cast<int>(floors.size()); ++i) DrawFloor(i, hidden);
    // (0, 0) is "not placed yet": under a pop-up the suspended map has forgotten the spot.
    bool placed = userAvatarPosition.x != 0.0f || userAvatarPosition.y != 0.0f;
    if (placed && Inside(viewRect, userAvatarPosition)) {
        std::vector<MapPlayer> players;
        GetPlayers(players);
        if (const MapPlayer* user = FindUser(players)) DrawAvatar(*user, userAvatarPosition);
    }
    if (IsUnderCurrent()) return;
    PointF offset = ButtonsOffset();
    RectF rect;
    if (const GUIControl* mount = Control("mount_buttons", true);
        mount && ControlRect("mount_buttons", offset, rect))
        DrawTextureQuad(mount->GetTexture(), rect, FullWindow);
    int requests = MapSceneHookTable.receivedRequestCount ? MapSceneHookTable.receivedRequestCount() : 0;
    const GUIControl* count = Control("button_messages_count", requests > 0);
    if (requests > 0 && count && ControlRect("button_messages_count", offset, rect))
        DrawTextureSprite(count->GetTexture(), rect.GetCenter(), Size(rect));
    if (MapSceneHookTable.drawResourcesPanel) MapSceneHookTable.drawResourcesPanel(this, nullptr);
}

// An empty rectangle means that the floor hides nothing, because it is out of view, has no control
// or has no solid part to report. It still gets its entry, so index i in the list stays floor i,
// which DrawFloor relies on.
PixelRect MapScene::FloorHides(int i) const {
    PixelRect hidden;
    RectF rect;
    PointF offset;
    if (!FloorRect(i, rect, offset) || !Overlaps(rect, viewRect)) return hidden;
    std::string name;
    FloorLayoutName(i, name);
    const GUIControl* control = Control(name, true);
    // When HiddenUnder fails, whatever it left in the output is dropped, so a half-filled
    // rectangle can't cut holes in the lower layers.
    if (control && !HiddenUnder(control->GetTexture(), rect, hidden)) hidden = PixelRect();
    return hidden;
}

void MapScene::DrawBackdrop(const std::vector<PixelRect>& hidden) {
    const GUIControl* mountains = Control("mountains", true);
    RectF rect;
    // The mountains take half the scroll and the clouds a fifth, so the farther layer moves more
    // slowly: a scroll of 100 shifts them by 50 and 20.
    bool drawMountains =
        mountains && ControlRect("mountains", PointF(0.0f, 0.5f * scroll), rect) && Overlaps(rect, viewRect);
    if (Texture* clouds = GameTextures::MapClouds) {
        std::vector<PixelRect> overClouds = hidden;
        PixelRect solid;
        // The mountains are painted over the clouds but under the floors, so their solid part goes
        // into this copy only. In the shared list it would cut away the mountains themselves.
        if (drawMountains && HiddenUnder(mountains->GetTexture(), rect, solid)) overClouds.push_back(solid);
        float w = ScreenWidth;
        float h = ScreenHeight;
        // Turns a phase above -1 and up to 1 into a share above 0 and up to 1: -0.25 becomes 0.75,
        // and 0 becomes 1.
        float a = cloudPhase <= 0.0f ? cloudPhase + 1.0f : cloudPhase;
        // Bands overlap by a pixel; a screen one pixel high still steps.
        float step = std::max(h - 1.0f, 1.0f);
        // Starts at the shifted band and climbs until a band would end above the screen. With a
        // scroll of 1000 and a height of 800 the tops are 200 and -599; the next, -1398, would end
        // at -598 and stops the loop.
        for (float top = std::round(0.2f * scroll); top + h >= 0.0f; top -= step) {
            RectF band(0.0f, top, w, top + h);
            if (!Overlaps(band, viewRect)) continue;
            // The picture is cut in two and the parts are swapped, so it wraps round as it drifts.
            // With a = 0.25 the left quarter of the screen shows the last quarter of the texture,
            // and the rest shows its first three quarters. The right part begins a pixel early to
            // leave no gap at the seam.
            RectF left(0.0f, top, a * w, top + h);
            RectF right(a * w - 1.0f, top, w, top + h);
            DrawUncovered(left, overClouds,
                          [&] { DrawTextureQuad(clouds, left, RectF(1.0f - a, 0.0f, 1.0f, 1.0f)); });
            DrawUncovered(right, overClouds,
                          [&] { DrawTextureQuad(clouds, right, RectF(0.0f, 0.0f, 1.0f - a, 1.0f)); });
        }
    }
    if (drawMountains)
        DrawUncovered(rect, hidden, [&] { DrawTextureQuad(mountains->GetTexture(), rect, FullWindow); });
}

void MapScene::DrawFloor(int i, const std::vector<PixelRect>& hidden) {
    RectF rect;
    PointF offset;
    if (!FloorRect(i, rect, offset) || !Overlaps(rect, viewRect)) return;
    std::string name;
    FloorLayoutName(i, name);
    if (const GUIControl* control = Control(name, true)) {
        // Only floors with a higher index are drawn over this one: for floor 1 of 5 these are
        // entries 2 to 4. The floor's own rectangle must stay out, or its solid part would not be
        // drawn at all. The min keeps the start within a shorter list.
        std::vector<PixelRect> above(hidden.begin() + std::min<size_t>(hidden.size(), i + 1), hidden.end());
        DrawUncovered(rect, above, [&] { DrawTextureQuad(control->GetTexture(), rect, FullWindow); });
    }
    // Comes before the pack test so that a roof without a pack can still carry avatars. While the
    // user's position is unset, the lower floors in view ask too, so the spot is found even when
    // the roof is off the screen.
    if (i == static_cast<int>(floors.size()) - 1 ||
        (userAvatarPosition.x == 0.0f && userAvatarPosition.y == 0.0f))
        DrawTopFloorAvatars();
    const LevelPack* pack = floors[i].Pack;
    if (!pack) return;
    DrawDoors(i, name, offset);
    DrawStarCounter(*pack, offset);
    DrawFriendsOnFloor(*pack, offset);
}

// Needs a floor with a pack; DrawFloor returns earlier without one. A progress code is 0 for a
// closed level and 1 plus the stars for an open one, so code 3 is an open door with two stars.
// Without a progress record the doors count as closed but still get their numbers.
void MapScene::DrawDoors(int i, const std::string& name, PointF offset) {
    const LevelPack* pack = floors[i].Pack;
    const LevelPackProgress* progress = FindLevelPackProgress(pack->Name);
    Font* font = GetFont(5);
    if (font) {
        font->ResetDeferred();
        font->colour = WhiteColor;
    }
    int doors = std::min(pack->LevelsNum, MaxDoors);
    for (int n = 1; n <= doors; ++n) {
        int index = n - 1;
        int g = GlobalLevelNumber(pack, index);
        int code =
            progress && index < static_cast<int>(progress->Progress.size()) ? progress->Progress[index] : 0;
        std::string door = name + "_door" + std::to_string(n);
        RectF rect;
        if (code >= 1) DrawOpenDoor(door, offset, code - 1, g);
        if (font && ControlRect("rect_" + door + "_number", offset, rect)) {
            float width = 0.0f, height = 0.0f;
            // Measuring three digits instead of the number itself gives 7 and 120 the same letter
            // size in equal rectangles: if "000" is 40 wide and the rectangle 60, the scale is
            // 1.5.
            font->Measure(1.0f, u"000", width, height);
            float scale = width > 0.0f ? rect.GetWidth() / width : 0.0f;
            font->Draw(scale, Widen(std::to_string(g)), rect.GetCenter(), true, true, true);
        }
    }
    if (font) {
        font->Flush(false);
        font->ResetDeferred();
    }
}

void MapScene::DrawOpenDoor(const std::string& door, PointF offset, int stars, int globalNumber) {
    RectF rect;
    if (const GUIControl* open = Control(door + "_open", true);
        open && ControlRect(door + "_open", offset, rect))
        DrawTextureQuad(open->GetTexture(), rect, FullWindow);
    for (int s = 1; s <= 3; ++s) {
        // With 2 stars the names are star1, star2 and star3_empty.
        std::string starName = "star" + std::to_string(s) + (s > stars ? "_empty" : "");
        const GUIControl* star = Control(starName, true);
        // The door's rectangle gives only the place; the size comes from the star's own control.
        if (star && ControlRect("rect_" + door + "_star" + std::to_string(s), offset, rect))
            DrawTextureSprite(star->GetTexture(), rect.GetCenter(), Size(star->GetRect()));
    }
    // The global number indexes the icon table directly, so a level outside its range goes without
    // a type icon.
    if (globalNumber < 0 || globalNumber >= static_cast<int>(ModeIconNames.size())) return;
    const GUIControl* icon = Control(ModeIconNames[globalNumber], false);
    if (icon && ControlRect("rect_" + door + "_type", offset, rect))
        DrawTextureQuad(icon->GetTexture(), rect, FullWindow);
}

void MapScene::DrawStarCounter(const LevelPack& pack, PointF offset) {
    RectF rect;
    const GUIControl* mount = Control("avatar_mount", true);
    if (mount && ControlRect("rect_floor_star_mount", offset, rect)) {
        PointF centre = rect.GetCenter();
        // Keeps the right half of the mount on the screen when the layout puts its middle beyond
        // the left edge.
        centre.x = std::max(centre.x, 0.0f);
        DrawTextureSprite(mount->GetTexture(), centre, Size(rect));
    }
    const GUIControl* star = Control("floor_star3", true);
    if (star && ControlRect("rect_floor_star", offset, rect))
        DrawTextureSprite(star->GetTexture(), rect.GetCenter(), Size(rect));
    Font* font = GetFont(0);
    if (!font || font->lineHeight <= 0.0f || !ControlRect("rect_floor_star_count", offset, rect)) return;
    // A pack of 20 levels with 14 stars reads 14/60. 3LL makes the product 64 bits wide, so a huge
    // level count can't overflow an int.
    std::string text = std::to_string(CountPackStars(pack.Name)) + "/" + std::to_string(3LL * pack.LevelsNum);
    font->colour = WhiteColor;
    font->Draw(rect.GetHeight() / font->lineHeight, Widen(text), rect.GetCenter(), true, true, false);
}

void MapScene::DrawFriendsOnFloor(const LevelPack& pack, PointF offset) {
    RectF mount;
    if (!ControlRect("avatar_mount", offset, mount)) return;
    std::vector<MapPlayer> players;
    GetPlayers(players);
    const MapPlayer* user = FindUser(players);
    PointF point = mount.GetCenter();
    // Holds the friends' column inside the right edge: with a screen of 1000 and a mount 80 wide,
    // the middle goes no further than 960.
    point.x = std::min(point.x, ScreenWidth - mount.GetWidth() / 2.0f);
    for (const MapPlayer& player : players) {
        // The user is recognised by address, so the pointer has to come from this same list. That
        // avatar is left to DrawOverlay.
        if (&player == user || !pack.ContainsLevel(player.CurrentLevel)) continue;
        DrawAvatar(player, point);
        point.y += mount.GetHeight();
    }
}

void MapScene::DrawAvatar(const MapPlayer& player, PointF point) {
    RectF rect;
    if (const GUIControl* mount = Control("avatar_mount", true))
        DrawTextureSprite(mount->GetTexture(), point, Size(mount->GetRect()));
    Texture* picture = player.Avatar;
    if (!picture && !player.Id.empty()) picture = FindTexture(FriendPictureName(player.Id));
    if (!picture) picture = GameTextures::Avatar;
    if (ControlRect("rect_avatar", PointF(), rect)) DrawTextureSprite(picture, point, Size(rect));
}

void MapScene::DrawTopFloorAvatars() {
    int roof = static_cast<int>(floors.size()) - 1;
    RectF floorRect, star, mount;
    PointF offset;
    if (!FloorRect(roof, floorRect, offset) || !ControlRect("rect_floor_star", offset, star) ||
        !ControlRect("avatar_mount", PointF(), mount))
        return;
    std::string finished;
    NextUserPackLevelName(finished);
    std::vector<MapPlayer> players;
    GetPlayers(players);
    const MapPlayer* user = FindUser(players);
    float w = 1.2f * mount.GetWidth();
    PointF first(star.GetCenter().x + w, star.GetCenter().y);
    int slot = 0;
    for (const MapPlayer& player : players) {
        if (player.CurrentLevel != finished) continue;
        // Six to a row, with further rows climbing: slot 7 is column 1 of row 1, at first.x + w
        // and first.y - w. The user takes a slot too but is only noted here, because DrawOverlay
        // paints that avatar after the floors.
        PointF point(first.x + static_cast<float>(slot % 6) * w, first.y - static_cast<float>(slot / 6) * w);
        ++slot;
        if (&player == user)
            userAvatarPosition = point;
        else
            DrawAvatar(player, point);
    }
}
