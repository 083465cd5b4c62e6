#include "game/progress/MapScene.h"

MapSceneHooks MapSceneHookTable;
MapScene MapSceneInstance;
std::vector<std::string> ModeIconNames;

MapScene::MapScene() {
    layout.groups = {"resources", "map", "levelgoal"};
    inertia.scale = 25.0f;
    inertia.decay = 10.0f;
    inertia.released = true;
}

void MapScene::Init() {
    Resume();
}
void MapScene::Resume() {}
void MapScene::Suspend() {}
void MapScene::Update() {}
void MapScene::DrawOverlay() {}
void MapScene::OnMouseDown(float, float) {}
void MapScene::OnMouseMove(float, float) {}
void MapScene::OnMouseUp(float, float) {}
void MapScene::Relayout() {}
void MapScene::LoadLayout(bool noBind) {
    BaseScene::LoadLayout(noBind);
}
void MapScene::UnloadTextures() {
    BaseScene::UnloadTextures();
}
void MapScene::CreateControls() {}
void MapScene::HideSocialButtons() {}
void MapScene::BuildFloors() {}
void MapScene::FloorLayoutName(int, std::string& out) const {
    out.clear();
}
void MapScene::ComputeFloorOffsets() {}
bool MapScene::FloorRect(int, RectF&, PointF&) const {
    return false;
}
int MapScene::NearestFloor(PointF) const {
    return static_cast<int>(floors.size());
}
int MapScene::PackFloor(int) const {
    return static_cast<int>(floors.size());
}
PointF MapScene::DoorAvatarPoint(int, int) const {
    return PointF();
}
void MapScene::PlaceUserAvatar() {}
void MapScene::DrawBackdrop() {}
void MapScene::DrawFloor(int) {}
void MapScene::DrawAvatar(const MapPlayer&, PointF) {}
void MapScene::DrawTopFloorAvatars() {}
void MapScene::ScrollTo(float target) {
    scroll = target;
}
void MapScene::ScrollToPack(int) {}
int MapScene::FindUserFloor() const {
    return static_cast<int>(floors.size());
}
void MapScene::ScrollToUserFloor() {}
void MapScene::ScrollToFloorTop(int) {}
int MapScene::HitDoor(PointF) {
    return -1;
}
bool MapScene::HitDoorOnFloor(int, PointF, int&) const {
    return false;
}
bool MapScene::HasPressedDoor() const {
    return false;
}
PointF MapScene::ButtonsOffset() const {
    return PointF();
}
void MapScene::PlaceButtons(PointF) {}
void MapScene::StartAvatarMove() {}
void MapScene::GetPlayers(std::vector<MapPlayer>&) const {}
const MapPlayer* MapScene::FindUser(const std::vector<MapPlayer>&) {
    return nullptr;
}
void BuildLevelModeIconNames() {}
void OpenSelectBoosterScene() {}
