#pragma once
// Game progress: the map, a tower of level packs the player climbs, and its avatar, buttons and scrolling.

#include <string>
#include <vector>

#include "engine/graphics/Geometry.h"
#include "engine/ui/BaseScene.h"
#include "engine/ui/DragInertia.h"

class Button;
class ButtonWithText;
class GUIElement;
class LevelPack;
class Texture;

// One floor of the map tower; the ground and the roof carry no pack.
struct MapFloor {
    const LevelPack* Pack = nullptr;
    // Centre in layout pixels, before scrolling.
    PointF Centre;
};

// A level of the avatar move: pack index and level index inside the pack.
struct MapLevelPos {
    int Pack = 0;
    int Level = 0;
    bool operator==(const MapLevelPos& other) const { return Pack == other.Pack && Level == other.Level; }
};

// A player as the map draws one.
struct MapPlayer {
    std::string Id;
    // File name of the player's furthest level, as "level0101.lvl"; empty when unknown.
    std::string CurrentLevel;
    // The picture; null: looked up as Id + ".jpg", else the default avatar.
    Texture* Avatar = nullptr;
};

// What the map needs from the dialogs, the social side and the game's start-up. Those folders
// build on this one, so each owner fills its entries at start-up. A null entry is skipped.
struct MapSceneHooks {
    // Booster selection for CurrentPackIndex and CurrentLevelNumber. Without it the level is
    // read and the game scene opens directly.
    BaseScene* selectBoosterScene = nullptr;
    // Opened over the map (the map becomes its parent).
    BaseScene* settingsScene = nullptr;
    BaseScene* messagesScene = nullptr;
    BaseScene* achievementScene = nullptr;
    // Before the messages scene opens.
    void (*pickMessagesStartTab)() = nullptr;
    // DrawResourcesPanel(scene, pending); the map passes no pending amounts.
    void (*drawResourcesPanel)(BaseScene* scene, const int* pending) = nullptr;

    // The installed players in installed-friends order, the user among them (by UserPlayerId).
    // Without it the user alone stands on the furthest open level.
    void (*installedPlayers)(std::vector<MapPlayer>& out) = nullptr;
    // Reads and clears the flag set whenever the user's level was recorded.
    bool (*takeUserLevelChanged)() = nullptr;
    // Received game requests (those with an id).
    int (*receivedRequestCount)() = nullptr;
    // The notification handler (when a service exists) and the two reminders.
    void (*scheduleReminders)() = nullptr;
};

extern MapSceneHooks MapSceneHookTable;

// The hub between levels: a tower of floors, one per map pack, between a ground and a roof, over
// a parallax sky. Doors of open levels start them; the user's avatar walks to the next level.
class MapScene : public BaseScene {
public:
    MapScene();

    void Init() override;
    void Resume() override;
    void Suspend() override;
    void Update() override;
    void DrawOverlay() override;
    void OnMouseDown(float x, float y) override;
    void OnMouseMove(float x, float y) override;
    void OnMouseUp(float x, float y) override;
    void Relayout() override;
    void LoadLayout(bool noBind) override;
    void UnloadTextures() override;
    void CreateControls() override;
    void HideSocialButtons() override;

    // Floors and their geometry (MapScene.cpp)
    void BuildFloors();
    // "floor0", "floor4" for the roof, and "floor1" to "floor3" in turn between them.
    void FloorLayoutName(int i, std::string& out) const;
    void ComputeFloorOffsets();
    // The floor's rectangle on the screen, and the shift to add to its template's controls.
    // False (nothing set) for a floor index outside the list or a missing template.
    bool FloorRect(int i, RectF& rect, PointF& offset) const;
    // The floor count when there are no floors.
    int NearestFloor(PointF point) const;
    // The floor of the pack at that index; the floor count when it has none.
    int PackFloor(int packIndex) const;
    PointF DoorAvatarPoint(int packIndex, int levelIndex) const;
    void PlaceUserAvatar();

    // Drawing (MapSceneDraw.cpp)
    // The screen pixels floor i's picture paints solid this frame; empty when none for certain.
    PixelRect FloorHides(int i) const;
    // hidden: what the floors drawn later paint solid, one entry a floor.
    void DrawBackdrop(const std::vector<PixelRect>& hidden = {});
    void DrawFloor(int i, const std::vector<PixelRect>& hidden = {});
    void DrawAvatar(const MapPlayer& player, PointF point);
    void DrawTopFloorAvatars();
    // The parts of a pack floor: doors with numbers, stars and mode icons, the star counter, and
    // the friends whose level lies in the pack.
    void DrawDoors(int i, const std::string& name, PointF offset);
    void DrawOpenDoor(const std::string& door, PointF offset, int stars, int globalNumber);
    void DrawStarCounter(const LevelPack& pack, PointF offset);
    void DrawFriendsOnFloor(const LevelPack& pack, PointF offset);

    // Scrolling, doors and buttons (MapSceneInput.cpp)
    void ScrollTo(float target);
    void ScrollToPack(int packIndex);
    int FindUserFloor() const;
    void ScrollToUserFloor();
    // Shows the floor's top edge a quarter of its height below the top of the screen.
    void ScrollToFloorTop(int i);
    int HitDoor(PointF point);
    bool HitDoorOnFloor(int i, PointF point, int& levelIndex) const;
    bool HasPressedDoor() const;
    PointF ButtonsOffset() const;
    void PlaceButtons(PointF offset);
    void StartAvatarMove();
    // The map's own buttons after a release.
    void OnButtonClicked(GUIElement* element);

    // The installed players (the user among them) and the user's own entry in that list.
    void GetPlayers(std::vector<MapPlayer>& out) const;
    static const MapPlayer* FindUser(const std::vector<MapPlayer>& players);
    // A layout control by name; a required one that is missing is logged once.
    const GUIControl* Control(const std::string& name, bool required) const;
    // The control's rectangle moved by offset; false when the control is missing.
    bool ControlRect(const std::string& name, PointF offset, RectF& out) const;
    // The received-requests count on the messages button.
    void UpdateMessagesButton();

    std::vector<MapFloor> floors;
    // Left, top, right, bottom of the visible area.
    RectF viewRect;
    // Added to every floor's y; 0 shows the ground.
    float scroll = 0.0f;
    bool dragging = false;
    PointF lastPointer;
    // The next LoadLayout stretches the layout to the screen (at start and after a resize).
    bool rescale = true;
    int pressedFloor = -1;
    // -1 when no door or a locked one is pressed.
    int pressedLevel = -1;
    float moveTimeLeft = 0.0f;
    float scrollPerMove = 0.0f;
    // In (-1, 1), a fraction of the screen width.
    float cloudPhase = 0.0f;
    float cloudSpeed = 0.0f;
    // (0, 0) while not placed yet.
    PointF userAvatarPosition;
    PointF moveStart;
    PointF moveEnd;
    bool startLevelAfterMove = false;
    DragInertia inertia;
    // Set by the level-end scene before it switches here.
    MapLevelPos moveFrom;
    MapLevelPos moveTo;

    Button* settingsButton = nullptr;
    ButtonWithText* messagesButton = nullptr;
    Button* achievementsButton = nullptr;
    Button* gameServicesButton = nullptr;
    Button* exitButton = nullptr;

    static constexpr float AvatarMoveMs = 1200.0f;
    static constexpr int MaxDoors = 6;
};

extern MapScene MapSceneInstance;

// Per global level number the name of its goal-mode icon control; entry 0 stays empty.
extern std::vector<std::string> ModeIconNames;
// Reads every level's goal mode (loading step 14).
void BuildLevelModeIconNames();

// Booster selection for the chosen level, or the level itself when there is none.
void OpenSelectBoosterScene();
