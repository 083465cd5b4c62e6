/*
 * Runs the life cycle of scenes and the resource bar they share. Once a scene is current, SwitchTo
 * only records a request; PerformPendingSwitch later carries it out, choosing between suspend and
 * release, and between resume and init, by the Parent links. A pop-up's Parent must therefore be
 * set before the switch is performed. A change of screen size travels through tile size and
 * atlases into Relayout, which climbs the same links.
 */
#include "engine/ui/BaseScene.h"

#include <algorithm>
#include <vector>

#include "engine/core/TileSize.h"
#include "engine/fx/FXHost.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/TextureManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/GUIElementList.h"
#include "engine/ui/GameHooks.h"

BaseScene* CurrentScene = nullptr;
BaseScene* PendingScene = nullptr;

void BaseScene::Init() {
    Resume();
}

void BaseScene::Release(bool) {
    if (ActiveFXHost && ActiveFXHost->GetParticleManager()) ActiveFXHost->GetParticleManager()->StopAll();
    // Suspend is virtual, so a scene's override runs on release too, while its parent link and
    // textures are still there.
    Suspend();
    Parent = nullptr;
    UnloadTextures();
}

void BaseScene::Resume() {}
void BaseScene::Suspend() {}
void BaseScene::Update() {}
void BaseScene::DrawOverlay() {}
void BaseScene::Draw() {}
void BaseScene::OnMouseDown(float x, float y) {
    GUIElementList::MouseDown(x, y);
}
void BaseScene::OnMouseMove(float x, float y) {
    GUIElementList::MouseMove(x, y);
}
void BaseScene::OnMouseUp(float, float) {}
void BaseScene::OnRightButton() {}
bool BaseScene::OnBack() {
    return false;
}

void BaseScene::Relayout() {
    LoadLayout(false);
    // Controls may already exist at this point, so an override must cope with being called again.
    // The climb ends at a scene without a parent, so the links must not form a loop.
    CreateControls();
    if (Parent) Parent->Relayout();
}

void BaseScene::OnDeactivate() {}
void BaseScene::LoadLayout(bool noBind) {
    layout.LoadLayout(noBind);
}
void BaseScene::UnloadTextures() {
    layout.UnloadTextures();
}
void BaseScene::CreateControls() {}

void BaseScene::HideSocialButtons() {
    if (socialButton) socialButton->visible = false;
}

void BaseScene::SwitchTo() {
    // With no old scene to leave, the first one starts at once instead of waiting for
    // PerformPendingSwitch.
    if (!CurrentScene) {
        CurrentScene = this;
        Init();
        return;
    }
    if (CurrentScene == this) return;
    PendingScene = this;
}

bool BaseScene::IsUnderCurrent() const {
    if (!CurrentScene || !CurrentScene->Parent) return false;
    // With a second pop-up over a first over the map, both the first pop-up and the map match;
    // anything deeper does not.
    return CurrentScene->Parent == this || CurrentScene->Parent->Parent == this;
}

void PerformPendingSwitch() {
    BaseScene* next = PendingScene;
    if (!next) return;
    BaseScene* old = CurrentScene;
    // Worked out before the old scene is released, because Release clears its Parent.
    bool returning = old && old->Parent == next;
    if (old) {
        if (next->Parent == old)
            old->Suspend();
        else
            old->Release(returning);
    }
    // Both pointers are settled before Resume or Init runs, so a SwitchTo made inside them is kept
    // as the next request.
    CurrentScene = next;
    PendingScene = nullptr;
    if (returning)
        next->Resume();
    else
        next->Init();
}

namespace {

bool EnergyBelowMax() {
    const GameHooks& hooks = GameHookTable;
    // A missing hook counts as full energy: the button turns grey and no refill scene opens.
    if (!hooks.getEnergy || !hooks.getEnergyMaxValue) return false;
    return hooks.getEnergy() < hooks.getEnergyMaxValue();
}

}  // namespace

bool BaseScene::HandleResourceButtons(GUIElement* element) {
    // Absent buttons are null pointers, so a null element would match them below.
    if (!element) return false;
    BaseScene* shop = GameHookTable.shopScene;
    BaseScene* refill = GameHookTable.refillEnergyScene;
    if ((element == goldButton || element == coinsButton) && shop && CurrentScene != shop) {
        // Over the refill pop-up the shop opens on the scene underneath instead.
        shop->Parent = this == refill ? Parent : this;
        if (GameHookTable.setShopGoldTab) GameHookTable.setShopGoldTab(element == goldButton);
        shop->SwitchTo();
        return true;
    }
    if (element == energyButton && refill && EnergyBelowMax() && CurrentScene != refill) {
        // From the shop, the refill scene takes over the shop's parent, so the switch releases the
        // shop instead of suspending it.
        refill->Parent = this == shop ? Parent : this;
        refill->SwitchTo();
        return true;
    }
    return false;
}

void BaseScene::UpdateEnergyButton() {
    if (!energyButton) return;
    GUIControl* normal = FindControl("button_res_add_energy");
    GUIControl* highlighted = FindControl("button_res_add_energy_hl");
    GUIControl* gray = FindControl("button_res_add_energy_gray");
    // A layout without the three controls is an authoring error: leave the button as it is.
    if (!normal || !highlighted || !gray) return;
    if (EnergyBelowMax()) {
        energyButton->texture = normal->GetTexture();
        energyButton->highlightedTexture = highlighted->GetTexture();
    } else {
        // The grey picture serves as the highlight too, so the button looks the same in either
        // state.
        energyButton->texture = gray->GetTexture();
        energyButton->highlightedTexture = gray->GetTexture();
    }
}

namespace {

// A layout without the control has no such button: nothing to log.
template <class Element>
Element* PlaceResourceButton(BaseScene& scene, Element* element, const std::string& name) {
    GUIControl* control = scene.FindControl(name);
    if (!control) return element;
    // The highlighted control is found by suffix: "button_res_add_gold" pairs with
    // "button_res_add_gold_hl".
    if (!element) return scene.layout.CreateButton(name, name + "_hl");
    // The gold and coins members are plain GUIElement pointers, so the cast is needed to reach
    // centre and size. An element of another type is left where it is.
    Button* button = dynamic_cast<Button*>(element);
    if (!button) return element;
    button->centre = control->GetRect().GetCenter();
    button->size = control->GetSize();
    return button;
}

void ReleaseElement(GUIElement*& element) {
    const std::vector<GUIElement*>& live = GUIElementList::Elements();
    // The scene may have emptied the list already; a dead pointer must not reach the removal queue.
    if (element && std::find(live.begin(), live.end(), element) != live.end())
        GUIElementList::Remove(element);
    // The parameter is a reference, so this clears the caller's own pointer.
    element = nullptr;
}

}  // namespace

void BaseScene::CreateResourceButtons() {
    goldButton = PlaceResourceButton(*this, goldButton, "button_res_add_gold");
    coinsButton = PlaceResourceButton(*this, coinsButton, "button_res_add_coins");
    energyButton = PlaceResourceButton(*this, energyButton, "button_res_add_energy");
    // Runs after placing, so that a relayout also takes the textures from the controls of the new
    // layout.
    UpdateEnergyButton();
}

void BaseScene::ReleaseResourceButtons() {
    // A Button pointer cannot bind to the GUIElement*& parameter, so a copy is passed and the
    // member is cleared by hand.
    GUIElement* energy = energyButton;
    ReleaseElement(goldButton);
    ReleaseElement(coinsButton);
    ReleaseElement(energy);
    energyButton = nullptr;
}

void ApplyScreenSize() {
    // The order matters: the tile size is chosen from the new screen size, the suffixes follow the
    // tile size, and the scene is laid out last, with all of them in place.
    UpdateScreenSize();
    ChooseTileSize(ScreenWidth, ScreenHeight);
    LoadAtlases(GetTileSizeSuffix(), GetLargeTileSuffix());
    if (CurrentScene) CurrentScene->Relayout();
}

bool AdvanceLevel() {
    const GameHooks& hooks = GameHookTable;
    if (!hooks.getPackCount || !hooks.getPackLevelsNum || !hooks.currentPackIndex ||
        !hooks.currentLevelNumber || !hooks.nextPackIndex)
        return false;
    int packCount = hooks.getPackCount();
    int pack = *hooks.currentPackIndex;
    // The pack index comes from the map or a save; a stale one must not index past the list.
    bool packExists = pack >= 0 && pack < packCount && hooks.getPackLevelsNum(pack) >= 0;
    if (packExists) {
        int level = *hooks.currentLevelNumber;
        // In a pack of 15, level 14 becomes 15 and returns true; level 15 falls through to the
        // next pack.
        if (level >= 0 && level < hooks.getPackLevelsNum(pack)) {
            *hooks.currentLevelNumber = level + 1;
            return true;
        }
    }
    // The current pack index stays unchanged. After the last pack nothing is written, while a
    // stale index of -1 points to pack 0 if it exists.
    int next = pack + 1;
    if (next >= 0 && next < packCount && hooks.getPackLevelsNum(next) >= 0) *hooks.nextPackIndex = next;
    return false;
}
