/*
 * Keeps the map's floors, avatar and buttons in step with the layout, the scroll and the player's
 * progress. BuildFloors makes the list, LoadLayout fits the templates to the screen, and
 * ComputeFloorOffsets stacks the floors; that order matters because each stage reads what the one
 * before produced. FloorRect then adds the scroll, and door and avatar positions derive from it,
 * so they must be worked out again after scrolling. Update advances the avatar's walk, the scroll
 * and the clouds, and opens the level when a requested walk ends. Dialogs and social data come in
 * through MapSceneHookTable.
 */
#include "game/progress/MapScene.h"

#include <algorithm>
#include <set>

#include "engine/audio/SoundManager.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/Texture.h"
#include "engine/platform/Frame.h"
#include "engine/services/Services.h"
#include "engine/services/SocialService.h"
#include "engine/ui/Button.h"
#include "engine/ui/GUIElementList.h"
#include "game/field/Level.h"
#include "game/level/GameScene.h"
#include "game/level/GameTextures.h"
#include "game/level/SoundCues.h"
#include "game/progress/LevelPack.h"
#include "game/progress/Scores.h"
#include "game/progress/Settings.h"

MapSceneHooks MapSceneHookTable;
MapScene MapSceneInstance;
std::vector<std::string> ModeIconNames;

namespace {

void LogMissingControl(const std::string& name) {
    static std::set<std::string> reported;
    // insert reports true only for a name not yet in the set, so a control missed on frame after
    // frame gives a single log line.
    if (reported.insert(name).second) DebugLog("map layout has no control \"%s\"\n", name.c_str());
}

PointF Minus(PointF a, PointF b) {
    return PointF(a.x - b.x, a.y - b.y);
}

}  // namespace

MapScene::MapScene() {
    layout.groups = {"resources", "map", "levelgoal"};
    inertia.scale = 25.0f;
    inertia.decay = 10.0f;
    inertia.released = true;
}

// Returns the first match as a pointer into layout.controls, so it must not be kept across a
// layout reload.
const GUIControl* MapScene::Control(const std::string& name, bool required) const {
    for (const GUIControl& control : layout.controls)
        if (control.Name == name) return &control;
    if (required) LogMissingControl(name);
    return nullptr;
}

// When the control is missing, out keeps its old value; callers have to test the result before
// using it.
bool MapScene::ControlRect(const std::string& name, PointF offset, RectF& out) const {
    const GUIControl* control = Control(name, true);
    if (!control) return false;
    out = control->GetRect();
    out.x1 += offset.x;
    out.x2 += offset.x;
    out.y1 += offset.y;
    out.y2 += offset.y;
    return true;
}

void MapScene::Init() {
    // The floors must exist before Resume, whose Relayout computes their positions and scrolls to
    // one of them.
    BuildFloors();
    Resume();
    int music = LoadMusic(SoundFileNames[CueMusicMenu]);
    if (music >= 0) SwitchMusic(music, false, true);
    // The two draws in this order: the direction, then the speed.
    float direction = Rand() % 2 == 0 ? 1.0f : -1.0f;
    float r = static_cast<float>(Rand());
    // The speed is in screen widths per second. On a screen 1000 wide, r = 0 gives 1 / 20 = 0.05
    // and r = 32767 gives 1 / 40 = 0.025, to the left or right by direction.
    cloudSpeed = (ScreenWidth / 1000.0f) * direction / (20.0f + 20.0f * r / 32767.0f);
}

void MapScene::Resume() {
    Relayout();
    dragging = false;
    if (MapSceneHookTable.scheduleReminders) MapSceneHookTable.scheduleReminders();
    // Needs the floor positions that Relayout has just computed, since both ends of the walk are
    // door points.
    StartAvatarMove();
    // Set after Relayout, whose CreateControls builds the buttons only while this is false. Later
    // relayouts then just place the existing ones.
    controlsCreated = true;
}

void MapScene::Suspend() {
    ReleaseResourceButtons();
    GUIElementList::DeleteAll();
    // DeleteAll has removed the elements, so the pointers are cleared before Update or a relayout
    // could touch them.
    settingsButton = nullptr;
    messagesButton = nullptr;
    achievementsButton = nullptr;
    gameServicesButton = nullptr;
    exitButton = nullptr;
    socialButton = nullptr;
    controlsCreated = false;
    moveTimeLeft = 0.0f;
    startLevelAfterMove = false;
    userAvatarPosition = PointF();
    // Two equal positions mean no move, so the next Resume does not repeat the walk unless new
    // ones have been set.
    moveFrom = MapLevelPos();
    moveTo = MapLevelPos();
}

void MapScene::CreateControls() {
    if (IsUnderCurrent()) return;
    if (!controlsCreated) {
        settingsButton = layout.CreateButton("button_settings", "button_settings_hl");
        achievementsButton = layout.CreateButton("button_ach", "button_ach_hl");
        exitButton = layout.CreateButton("button_exit", "button_exit_hl");
    }
    PlaceButtons(PointF());
    CreateResourceButtons();
}

void MapScene::Relayout() {
    // The floor count stands for no floor to keep, and the scroll further down is then skipped.
    int keep = static_cast<int>(floors.size());
    bool resized = layout.lastScreenWidth != ScreenWidth || layout.lastScreenHeight != ScreenHeight;
    if (resized && !layout.controls.empty()) {
        // The floor rectangles already carry the scroll, so the old screen centre is compared as is.
        keep = NearestFloor(PointF(layout.lastScreenWidth / 2.0f, layout.lastScreenHeight / 2.0f));
    }
    if (resized) rescale = true;
    LoadLayout(false);
    CreateControls();
    if (Parent) Parent->Relayout();
    viewRect = RectF(0.0f, 0.0f, ScreenWidth, ScreenHeight);
    ComputeFloorOffsets();
    if (keep < static_cast<int>(floors.size())) ScrollToFloorTop(keep);
    // A negative index means no pack is chosen; the user's floor then takes precedence over the
    // floor kept above.
    if (CurrentPackIndex < 0) ScrollToUserFloor();
}

void MapScene::LoadLayout(bool noBind) {
    BaseScene::LoadLayout(noBind);
    if (!rescale) return;
    rescale = false;
    const GUIControl* mountains = Control("mountains", true);
    const GUIControl* mount = Control("mount_buttons", true);
    // The width is a divisor below, so a mountains control without width ends the fitting here.
    if (!mountains || !mount || mountains->GetRect().GetWidth() <= 0.0f) return;
    float d = ScreenWidth / mountains->GetRect().GetWidth();
    std::vector<GUIControl>& controls = layout.controls;
    if (d > 1.0f) {
        // The extra hundredth makes the picture slightly wider than the screen. With a screen of
        // 1500 and mountains of 1000, d is 1.5, the factor 1.51 and the result 1510. Layouts
        // already as wide as the screen or wider are not shrunk.
        float factor = d + 0.01f;
        for (GUIControl& control : controls) {
            // Controls with "res_" anywhere in the name are left out of both the scaling and the
            // shift, so they keep their layout place while the tower moves.
            if (control.Name.find("res_") != std::string::npos) continue;
            control.rect = RectF(control.rect.x1 * factor, control.rect.y1 * factor, control.rect.x2 * factor,
                                 control.rect.y2 * factor);
        }
    }
    // A layout wider than the screen is moved left by a quarter of the mount's centre: a centre at
    // x = 400 gives -100. The mount pointer refers into the controls just scaled, so this line and
    // dy work with the new size.
    float dx = d < 1.0f ? -0.25f * mount->GetRect().GetCenter().x : 0.0f;
    if (ScreenWidth == 1280.0f && ScreenHeight == 1024.0f) dx *= 0.4f;
    // Brings the lower edge of the mount to the bottom of the screen: with a height of 800 and an
    // edge at 1000, all shifted controls go up by 200.
    float dy = ScreenHeight - std::max(mount->GetRect().y1, mount->GetRect().y2);
    for (GUIControl& control : controls) {
        if (control.Name.find("res_") != std::string::npos) continue;
        control.rect = Shifted(control.rect, PointF(dx, dy));
    }
}

void MapScene::UnloadTextures() {
    BaseScene::UnloadTextures();
    Texture* clouds = PixelOwner(GameTextures::MapClouds);
    // An id of -1 means there is no renderer texture to delete. The cache is invalidated after a
    // deletion so that it does not go on referring to the removed texture.
    if (clouds && clouds->rendererId != -1 && ActiveRenderer) {
        ActiveRenderer->DeleteTexture(clouds);
        InvalidateTextureCache();
    }
}

void MapScene::Update() {
    // Clamped at zero, so the frame that uses up the time goes straight to the branch that sets
    // the avatar on its door.
    moveTimeLeft = std::max(moveTimeLeft - FrameTimeMs, 0.0f);
    if (moveTimeLeft > 0.0f) {
        // Each frame scrolls by its share of the 1200 ms walk; a 12 ms frame moves a hundredth of
        // scrollPerMove.
        ScrollTo(scroll + scrollPerMove * FrameTimeMs / AvatarMoveMs);
        // Runs from 0 to 1 as the time runs out: with 900 ms left it is 0.25, a quarter of the
        // way.
        float t = 1.0f - moveTimeLeft / AvatarMoveMs;
        userAvatarPosition =
            PointF(moveStart.x + (moveEnd.x - moveStart.x) * t, moveStart.y + (moveEnd.y - moveStart.y) * t);
    } else {
        // Repeated on frames without a walk because the door's screen position changes with the
        // scroll.
        PlaceUserAvatar();
        if (startLevelAfterMove) {
            // Asked once: the switch happens at the next frame start.
            startLevelAfterMove = false;
            OpenSelectBoosterScene();
        }
    }
    inertia.Update(dragging, lastPointer, FrameTimeMs);
    if (inertia.velocity != 0.0f) ScrollTo(scroll + inertia.velocity);
    cloudPhase += cloudSpeed * FrameTimeMs / 1000.0f;
    // Drops a whole screen width and keeps the remainder, so the drift goes on without a jump:
    // 1.02 becomes 0.02.
    if (cloudPhase <= -1.0f) cloudPhase += 1.0f;
    if (cloudPhase >= 1.0f) cloudPhase -= 1.0f;
    if (ActiveSocialService) ActiveSocialService->Update();
    UpdateMessagesButton();
    if (MapSceneHookTable.takeUserLevelChanged && MapSceneHookTable.takeUserLevelChanged())
        userAvatarPosition = PointF(-100.0f, -100.0f);
    // Placed after the walk and the inertia have scrolled, so the offset belongs to this frame's
    // scroll.
    PlaceButtons(ButtonsOffset());
    UpdateEnergyButton();
    HideSocialButtons();
}

void MapScene::UpdateMessagesButton() {
    if (!messagesButton) return;
    // Hidden first and shown again at the end, so the early return for no requests or a missing
    // rectangle leaves the button hidden.
    messagesButton->visible = false;
    int count = MapSceneHookTable.receivedRequestCount ? MapSceneHookTable.receivedRequestCount() : 0;
    RectF rect;
    if (count <= 0 || !ControlRect("rect_message_request", ButtonsOffset(), rect)) return;
    std::string digits = std::to_string(count);
    // Copying char by char is enough here, since to_string yields plain ASCII digits.
    messagesButton->label = std::u16string(digits.begin(), digits.end());
    messagesButton->fontIndex = 1;
    messagesButton->textColor = WhiteColor;
    messagesButton->textOffset = Minus(rect.GetCenter(), messagesButton->centre);
    Font* font = GetFont(1);
    messagesButton->textScale =
        font && font->lineHeight > 0.0f ? 1.3f * rect.GetHeight() / font->lineHeight : 1.0f;
    messagesButton->visible = true;
}

void MapScene::HideSocialButtons() {
    BaseScene::HideSocialButtons();
    if (gameServicesButton) gameServicesButton->visible = false;
}

// Ground first, then the packs of type 0 in list order, then the roof; three such packs give five
// floors. Other types are skipped, so a floor index cannot be derived from a pack index. The
// floors hold plain pointers into LevelPacks and must be rebuilt if that list is replaced.
void MapScene::BuildFloors() {
    floors.clear();
    floors.push_back(MapFloor());
    for (const auto& pack : LevelPacks)
        if (pack && pack->Type == 0) floors.push_back(MapFloor{pack.get(), PointF()});
    floors.push_back(MapFloor());
}

void MapScene::FloorLayoutName(int i, std::string& out) const {
    if (i == 0)
        out = "floor0";
    else if (i == static_cast<int>(floors.size()) - 1)
        out = "floor4";
    else
        out = "floor" + std::to_string(i % 3 + 1);
}

// Stacks the tower upwards from the ground, which keeps its layout place. Each floor is set so
// that its template's bottom mark meets the top mark of the floor below. With the lower centre at
// y = 500, its top mark at -200 and the upper bottom mark at +180 from their centres, the upper
// centre lands at 500 - 200 - 180 = 120.
void MapScene::ComputeFloorOffsets() {
    if (floors.empty()) return;
    auto centre = [this](const std::string& name) {
        const GUIControl* control = Control(name, true);
        return control ? control->GetRect().GetCenter() : PointF();
    };
    floors[0].Centre = centre("floor0");
    std::string below, above;
    for (size_t i = 0; i + 1 < floors.size(); ++i) {
        FloorLayoutName(static_cast<int>(i), below);
        FloorLayoutName(static_cast<int>(i + 1), above);
        PointF top = Minus(centre("rect_" + below + "_top"), centre(below));
        PointF bottom = Minus(centre("rect_" + above + "_bottom"), centre(above));
        floors[i + 1].Centre = Minus(floors[i].Centre + top, bottom);
    }
}

bool MapScene::FloorRect(int i, RectF& rect, PointF& offset) const {
    if (i < 0 || i >= static_cast<int>(floors.size())) return false;
    std::string name;
    FloorLayoutName(i, name);
    const GUIControl* control = Control(name, true);
    if (!control) return false;
    float w = control->GetRect().GetWidth();
    float h = control->GetRect().GetHeight();
    PointF c = floors[i].Centre;
    rect = RectF(c.x - w / 2.0f, c.y - h / 2.0f + scroll, c.x + w / 2.0f, c.y + h / 2.0f + scroll);
    // One template serves several floors, so its controls need this shift. A template centred at y
    // = 400 for a floor centred at 100 with a scroll of 50 gives 150 - 400 = -250.
    offset = Minus(rect.GetCenter(), control->GetRect().GetCenter());
    return true;
}

int MapScene::NearestFloor(PointF point) const {
    int best = static_cast<int>(floors.size());
    float bestDistance = 0.0f;
    RectF rect;
    PointF offset;
    for (int i = 0; i < static_cast<int>(floors.size()); ++i) {
        if (!FloorRect(i, rect, offset)) continue;
        PointF d = Minus(rect.GetCenter(), point);
        // Squared distances order the floors just as real ones would, without a root; on a tie the
        // lower floor stays.
        float distance = d.x * d.x + d.y * d.y;
        if (best == static_cast<int>(floors.size()) || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

int MapScene::PackFloor(int packIndex) const {
    const LevelPack* pack = GetLevelPack(packIndex);
    // The test of pack matters: the ground and the roof carry a null Pack, so a null pack would
    // match the ground.
    for (int i = 0; pack && i < static_cast<int>(floors.size()); ++i)
        if (floors[i].Pack == pack) return i;
    return static_cast<int>(floors.size());
}

PointF MapScene::DoorAvatarPoint(int packIndex, int levelIndex) const {
    int i = PackFloor(packIndex);
    RectF floorRect, number, mount;
    PointF offset;
    if (!FloorRect(i, floorRect, offset)) return PointF();
    std::string name;
    FloorLayoutName(i, name);
    // Level indexes start at 0 but the door names at 1, so level 0 uses "_door1_number".
    if (!ControlRect("rect_" + name + "_door" + std::to_string(levelIndex + 1) + "_number", offset, number) ||
        !ControlRect("avatar_mount", PointF(), mount))
        return PointF();
    PointF point = number.GetCenter();
    // Stands the avatar on the number plate. With the plate centred at y = 300 and 20 high, and a
    // mount 60 high, the point is 300 - 40 = 260, so the mount's lower edge touches the plate's
    // top at 290.
    point.y -= number.GetHeight() / 2.0f + mount.GetHeight() / 2.0f;
    return point;
}

namespace {

// The user's place from the progress alone: the furthest open level, or past the last level of
// the last pack once that is completed (where the roof shows the players who finished).
std::string UserLevelFromProgress() {
    int pack = -1, level = -1;
    std::string name;
    FindLastOpenLevel(pack, level, name);
    const LevelPack* last = GetLevelPack(pack);
    const LevelPackProgress* record = last ? FindLevelPackProgress(last->Name) : nullptr;
    // Without a progress record for the pack, the name from FindLastOpenLevel stands.
    if (record && !GetLevelPack(pack + 1) && level == last->LevelsNum - 1 && record->IsFrontier(level))
        NextUserPackLevelName(name);
    return name;
}

// Recorded by the social side; unknown without "players.txt" (deleted or damaged) or when it
// names a level no pack holds.
bool IsKnownUserLevel(const std::string& name) {
    if (name.empty()) return false;
    if (IsNextUserPackLevel(name)) return true;
    int pack = -1, level = -1;
    LocateLevel(name, pack, level);
    return pack >= 0;
}

}  // namespace

void MapScene::GetPlayers(std::vector<MapPlayer>& out) const {
    out.clear();
    if (MapSceneHookTable.installedPlayers) {
        MapSceneHookTable.installedPlayers(out);
        const std::string id = UserPlayerId();
        // Only the user's own entry is repaired from the progress; friends with an unknown level
        // are passed on unchanged.
        for (MapPlayer& player : out)
            if (player.Id == id && !IsKnownUserLevel(player.CurrentLevel))
                player.CurrentLevel = UserLevelFromProgress();
        return;
    }
    // Without the social side the user stands on the furthest open level.
    MapPlayer user;
    user.Id = UserPlayerId();
    user.CurrentLevel = UserLevelFromProgress();
    out.push_back(user);
}

// The result points into the caller's vector, so it is valid only while that vector lives and is
// not changed.
const MapPlayer* MapScene::FindUser(const std::vector<MapPlayer>& players) {
    const std::string id = UserPlayerId();
    for (const MapPlayer& player : players)
        if (player.Id == id) return &player;
    return nullptr;
}

void MapScene::PlaceUserAvatar() {
    std::vector<MapPlayer> players;
    GetPlayers(players);
    const MapPlayer* user = FindUser(players);
    if (!user) return;
    // Searching the floors limits this to packs shown on the map. If none holds the user's level,
    // as after finishing the last pack, the avatar position stays as it was.
    for (const MapFloor& floor : floors) {
        if (!floor.Pack || !floor.Pack->ContainsLevel(user->CurrentLevel)) continue;
        int pack = -1, level = -1;
        LocateLevel(user->CurrentLevel, pack, level);
        userAvatarPosition = DoorAvatarPoint(pack, level);
        return;
    }
}

void MapScene::StartAvatarMove() {
    if (moveFrom == moveTo) return;
    moveStart = DoorAvatarPoint(moveFrom.Pack, moveFrom.Level);
    moveEnd = DoorAvatarPoint(moveTo.Pack, moveTo.Level);
    if (moveFrom.Pack == moveTo.Pack) {
        // Both doors are on one floor, so the view stays still; zero also clears the distance left
        // by an earlier move.
        scrollPerMove = 0.0f;
        moveTimeLeft = AvatarMoveMs;
        return;
    }
    ScrollToPack(moveFrom.Pack);
    moveTimeLeft = AvatarMoveMs;
    // The tower shifts by scrollPerMove during the walk, so the end point is moved by the same
    // amount to meet the door where it will be then.
    moveEnd.y += scrollPerMove;
}

// A pack reads at most MaxPackLevels levels, so a broken count cannot ask for billions of names.
void BuildLevelModeIconNames() {
    size_t bound = LevelPacks.size() * static_cast<size_t>(MaxPackLevels);
    size_t total = std::min(static_cast<size_t>(std::max(TotalLevelCount(), 0)), bound);
    // One more than the level count, because entry 0 stays empty and global numbers index the list
    // directly.
    ModeIconNames.assign(total + 1, std::string());
    for (const auto& pack : LevelPacks) {
        if (!pack) continue;
        for (int n = 1; n <= std::min(pack->LevelsNum, MaxPackLevels); ++n) {
            Level level;
            level.ReadModeFromFile(pack->LevelPath(n));
            size_t g = static_cast<size_t>(GlobalLevelNumber(pack.get(), n - 1));
            // A negative number turns into a huge one in the cast to size_t, so this single test
            // rejects both ends of the range.
            if (g >= ModeIconNames.size()) continue;
            // A level with a time limit gets the other icon family: mode 2 with a FullTime of 60
            // gives "ls_game_timemode_2", and without a time "ls_game_mode_2".
            std::string prefix = level.FullTime > 0.0f ? "ls_game_timemode_" : "ls_game_mode_";
            ModeIconNames[g] = prefix + std::to_string(level.Mode);
        }
    }
}

void OpenSelectBoosterScene() {
    if (BaseScene* scene = MapSceneHookTable.selectBoosterScene) {
        scene->SwitchTo();
        return;
    }
    // When the level cannot be loaded there is no switch, and the current scene stays.
    if (LoadPackLevel(CurrentPackIndex, CurrentLevelNumber)) GameSceneInstance.SwitchTo();
}
