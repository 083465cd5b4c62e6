/*
 * Turns pointer events on the map into scrolling, door presses and button clicks, and keeps the
 * scroll within its limits. A press goes to the GUI elements first; if they don't take it, HitDoor
 * looks for a door, and pressedFloor and pressedLevel remember it for the release. A move that
 * counts as a drag clears them, so letting go after scrolling opens nothing. The methods that
 * scroll to a floor work out a target from its position and leave the clamping to ScrollTo.
 */
#include <algorithm>
#include <cmath>

#include "engine/graphics/Graphics.h"
#include "engine/platform/WindowProc.h"
#include "engine/services/Services.h"
#include "engine/services/SocialService.h"
#include "engine/services/WarningBox.h"
#include "engine/ui/Button.h"
#include "engine/ui/GUIElementList.h"
#include "game/level/SoundCues.h"
#include "game/progress/Analytics.h"
#include "game/progress/LevelPack.h"
#include "game/progress/LevelPackProgress.h"
#include "game/progress/MapScene.h"

namespace {

// Without a control the button keeps its former place and size.
void PlaceButton(Button* button, const GUIControl* control, PointF offset) {
    if (!button || !control) return;
    PointF centre = control->GetRect().GetCenter();
    button->centre = PointF(centre.x + offset.x, centre.y + offset.y);
    button->size = PointF(control->GetRect().GetWidth(), control->GetRect().GetHeight());
}

// The social network's login, reached only through a button that nothing creates here.
void SocialLogin() {
    if (!CheckNetwork()) return;
    if (ActiveSocialService) ActiveSocialService->Login();
    Analytics::EventText(32, std::string(), std::string());
}

}  // namespace

// At the upper limit the last floor's centre stands 0.4 of the floor4 height plus the bar's height
// below the top. With a height of 500, a centre at -2000 and a bar of 60 the limit is 200 + 2000 +
// 60 = 2260. With no floors or no floor4 control it stays 0 and the map can't scroll.
void MapScene::ScrollTo(float target) {
    float upper = 0.0f;
    const GUIControl* roof = Control("floor4", true);
    const GUIControl* bar = Control("res_mount", true);
    if (roof && !floors.empty()) {
        upper = 0.4f * roof->GetRect().GetHeight() - floors.back().Centre.y;
        if (bar) upper += bar->GetRect().GetHeight();
    }
    // The ground is the lower limit even on a tower shorter than the screen.
    scroll = std::max(std::min(target, upper), 0.0f);
}

// Brings the pack's floor to the middle of the view. A result from PackFloor at or past the end
// leaves the scroll alone.
void MapScene::ScrollToPack(int packIndex) {
    int i = PackFloor(packIndex);
    if (i >= static_cast<int>(floors.size())) return;
    ScrollTo((viewRect.y1 + viewRect.y2) / 2.0f - floors[i].Centre.y);
    bool lastPackFloor = i + 1 >= static_cast<int>(floors.size()) - 1;
    // The step is the distance to the next floor. With 5 floors it is updated for floors 0 to 2;
    // for floors 3 and 4 the earlier value stays.
    if (!lastPackFloor) scrollPerMove = floors[i].Centre.y - floors[i + 1].Centre.y;
}

// Returns the number of floors, one past the last index, when there is no user or no floor's pack
// holds the user's level. Compare the result before indexing with it.
int MapScene::FindUserFloor() const {
    std::vector<MapPlayer> players;
    GetPlayers(players);
    const MapPlayer* user = FindUser(players);
    for (int i = 0; user && i < static_cast<int>(floors.size()); ++i)
        if (floors[i].Pack && floors[i].Pack->ContainsLevel(user->CurrentLevel)) return i;
    return static_cast<int>(floors.size());
}

void MapScene::ScrollToUserFloor() {
    int i = FindUserFloor();
    if (i < static_cast<int>(floors.size())) {
        ScrollToFloorTop(i);
        return;
    }
    // Every pack finished: the avatar stands on the roof.
    std::vector<MapPlayer> players;
    GetPlayers(players);
    const MapPlayer* user = FindUser(players);
    if (user && IsNextUserPackLevel(user->CurrentLevel) && !floors.empty())
        ScrollToFloorTop(static_cast<int>(floors.size()) - 1);
}

void MapScene::ScrollToFloorTop(int i) {
    if (i < 0 || i >= static_cast<int>(floors.size())) return;
    std::string name;
    FloorLayoutName(i, name);
    const GUIControl* control = Control(name, true);
    if (!control) return;
    float h = control->GetRect().GetHeight();
    // Puts the floor's top edge a quarter of its height below the top of the screen. With h = 400
    // and the centre at -1000 the edge lies at -1200, so the target is 100 + 1200 = 1300, which
    // ScrollTo may still cut.
    ScrollTo(h / 4.0f - (floors[i].Centre.y - h / 2.0f));
}

// Besides returning the level index this sets pressedFloor, to -1 on a miss, and OnMouseDown reads
// it straight afterwards.
int MapScene::HitDoor(PointF point) {
    int level = -1;
    for (int i = 0; i < static_cast<int>(floors.size()); ++i) {
        if (HitDoorOnFloor(i, point, level)) {
            pressedFloor = i;
            return level;
        }
    }
    pressedFloor = -1;
    return -1;
}

// The door names and the MaxDoors limit have to match DrawDoors, or clicks and pictures drift
// apart. Closed doors are hit as well; OnMouseDown sorts them out by their progress.
bool MapScene::HitDoorOnFloor(int i, PointF point, int& levelIndex) const {
    RectF floorRect, door;
    PointF offset;
    if (i < 0 || i >= static_cast<int>(floors.size()) || !floors[i].Pack) return false;
    if (!FloorRect(i, floorRect, offset) || !Inside(floorRect, point)) return false;
    std::string name;
    FloorLayoutName(i, name);
    int doors = std::min(floors[i].Pack->LevelsNum, MaxDoors);
    for (int n = 1; n <= doors; ++n) {
        std::string door_n = name + "_door" + std::to_string(n);
        if ((ControlRect(door_n + "_open", offset, door) && Inside(door, point)) ||
            (ControlRect("rect_" + door_n + "_number", offset, door) && Inside(door, point))) {
            levelIndex = n - 1;
            return true;
        }
    }
    return false;
}

// Checks both indices against the present floors, which lets OnMouseUp index floors[pressedFloor]
// without a test of its own.
bool MapScene::HasPressedDoor() const {
    if (pressedFloor < 0 || pressedFloor >= static_cast<int>(floors.size())) return false;
    const LevelPack* pack = floors[pressedFloor].Pack;
    return pack && pressedLevel >= 0 && pressedLevel <= pack->LevelsNum - 1;
}

// Centres the button mount across the screen: a width of 1000 and a mount centred at 400 give 100.
// DrawOverlay draws the mount with this shift, so PlaceButtons needs the same value to keep the
// buttons on it.
PointF MapScene::ButtonsOffset() const {
    const GUIControl* mount = Control("mount_buttons", true);
    if (!mount) return PointF();
    return PointF(ScreenWidth / 2.0f - mount->GetRect().GetCenter().x, 0.0f);
}

void MapScene::PlaceButtons(PointF offset) {
    PlaceButton(settingsButton, Control("button_settings", settingsButton != nullptr), offset);
    PlaceButton(messagesButton, Control("button_messages", messagesButton != nullptr), offset);
    PlaceButton(achievementsButton, Control("button_ach", achievementsButton != nullptr), offset);
    PlaceButton(gameServicesButton, Control("button_gpg", gameServicesButton != nullptr), offset);
    Button* social = dynamic_cast<Button*>(socialButton);
    PlaceButton(social, Control("button_fb", social != nullptr), offset);
    PlaceButton(exitButton, Control("button_exit", exitButton != nullptr), offset);
}

void MapScene::OnMouseDown(float x, float y) {
    if (GUIElementList::MouseDown(x, y)) return;
    lastPointer = PointF(x, y);
    dragging = true;
    int level = HitDoor(lastPointer);
    // Stays -1 on a closed door even though pressedFloor is set, so HasPressedDoor is false and a
    // drag from there starts without the jitter limit.
    pressedLevel = -1;
    if (pressedFloor < 0 || pressedFloor >= static_cast<int>(floors.size())) return;
    const LevelPack* pack = floors[pressedFloor].Pack;
    const LevelPackProgress* progress = pack ? FindLevelPackProgress(pack->Name) : nullptr;
    if (progress && level >= 0 && level < static_cast<int>(progress->Progress.size()) &&
        progress->Progress[level] >= 1)
        pressedLevel = level;
}

void MapScene::OnMouseMove(float x, float y) {
    if (GUIElementList::MouseMove(x, y)) return;
    float dy = y - lastPointer.y;
    // A pressed door survives small jitter.
    if (!dragging || (HasPressedDoor() && std::fabs(dy) < 4.0f)) return;
    if (x == lastPointer.x && y == lastPointer.y) return;
    ScrollTo(scroll + dy);
    lastPointer = PointF(x, y);
    pressedLevel = -1;
    pressedFloor = -1;
}

void MapScene::OnMouseUp(float x, float y) {
    GUIElement* element = GUIElementList::MouseUp(x, y);
    if (HandleResourceButtons(element)) return;
    OnButtonClicked(element);
    // The door indices outlive a click, so the dragging flag is what shows that this release
    // belongs to a press on the map and not on a button.
    if (dragging && HasPressedDoor()) {
        CurrentPackIndex = LevelPackIndex(floors[pressedFloor].Pack);
        NextPackIndex = -1;
        // Level numbers count from 1 here while pressedLevel counts from 0, so the first door
        // gives 1.
        CurrentLevelNumber = pressedLevel + 1;
        OpenSelectBoosterScene();
        PlaySoundCue(CueClick);
    }
    dragging = false;
}

// Elements are matched by pointer. A scene hook left null makes its button do nothing.
void MapScene::OnButtonClicked(GUIElement* element) {
    if (!element) return;
    const MapSceneHooks& hooks = MapSceneHookTable;
    if (element == settingsButton) {
        if (BaseScene* settings = hooks.settingsScene) {
            settings->Parent = this;
            settings->SwitchTo();
        }
    } else if (element == messagesButton) {
        if (hooks.pickMessagesStartTab) hooks.pickMessagesStartTab();
        if (hooks.messagesScene) hooks.messagesScene->SwitchTo();
    } else if (element == achievementsButton) {
        if (hooks.achievementScene) hooks.achievementScene->SwitchTo();
    } else if (element == socialButton) {
        SocialLogin();
    } else if (element == exitButton) {
        QuitGame();
    }
}
