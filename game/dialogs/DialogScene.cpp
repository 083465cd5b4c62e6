/*
 * Carries out the steps that dialog scenes share: showing a pop-up over its parent, leaving it,
 * centring its layout, and drawing pictures and text at places named in the layout. Most helpers
 * look a control up by name and do nothing, or return an empty value, when the layout lacks it.
 * The current font and texture are global state, so a helper that sets one affects the drawing
 * that follows. When the screen size changes, the layout is read again first and the buttons are
 * then moved onto its new rectangles.
 */
#include "game/dialogs/DialogScene.h"

#include "engine/core/StringUtils.h"
#include "engine/core/TileSize.h"
#include "engine/fx/FXHost.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/TextureManager.h"
#include "engine/services/Services.h"
#include "engine/services/SocialService.h"
#include "engine/ui/Button.h"
#include "engine/ui/GameHooks.h"
#include "game/dialogs/BoosterInfoScene.h"
#include "game/dialogs/ContinueGameScene.h"
#include "game/dialogs/DialogHooks.h"
#include "game/dialogs/LevelEndScene.h"
#include "game/dialogs/NotEnoughMoneyScene.h"
#include "game/dialogs/PauseGameScene.h"
#include "game/dialogs/SelectBoosterScene.h"
#include "game/level/GameScene.h"
#include "game/level/GameTextures.h"

void PopupResume(BaseScene& scene) {
    scene.Relayout();
    scene.controlsCreated = true;
}

// The parent is drawn before the pop-up's own content so that it lies underneath. If the parent's
// Draw also calls PopupDraw, the whole chain is painted from the bottom up.
void PopupDraw(BaseScene& scene) {
    if (!scene.Parent) return;
    scene.Parent->Draw();
    scene.Parent->DrawOverlay();
}

// Without a parent the key press still counts as handled, and no switch takes place.
bool BackToParent(BaseScene& scene) {
    if (scene.Parent) scene.Parent->SwitchTo();
    return true;
}

void LogInToSocialNetwork() {
    if (ActiveSocialService) ActiveSocialService->Login();
    // Sent whether or not a social service was there to take the login.
    if (DialogHookTable.analyticsTextEvent) DialogHookTable.analyticsTextEvent(32, "", "");
}

bool BackToMap() {
    if (BaseScene* map = DialogMapScene()) map->SwitchTo();
    return true;
}

// Going back to the parent keeps the level alive, so the parent is released only when toParent is
// false.
void InGamePopupRelease(BaseScene& scene, bool toParent) {
    if (!toParent && scene.Parent) {
        // Cleared before the call so that the parent's Release sees itself as uncovered.
        scene.Parent->covered = false;
        scene.Parent->Release(false);
    }
    // The qualified name bypasses the scene's override; a scene that calls this helper from its
    // own Release would otherwise recurse without end.
    scene.BaseScene::Release(toParent);
}

void CenteredLayout(BaseScene& scene, bool noBind, const char* anchorName, bool barShift) {
    // Qualified for the same reason as in InGamePopupRelease: the helper can be called from a
    // LoadLayout override.
    scene.BaseScene::LoadLayout(noBind);
    GUIControl* anchor = scene.FindControl(anchorName);
    if (!anchor) return;
    scene.layout.CenterLayout(anchor->GetRect().GetCenter(), barShift && ScreenHeight > ScreenWidth);
}

void LayoutAllDialogs() {
    const DialogHooks& hooks = DialogHookTable;
    // The hook entries are read at the moment of the call, so the hooks must be installed before
    // this step. Scenes nobody supplied are null and are skipped below.
    BaseScene* scenes[] = {&GameSceneInstance,
                           hooks.settingsScene,
                           &PauseGameSceneInstance,
                           GameHookTable.refillEnergyScene,
                           &ContinueGameSceneInstance,
                           hooks.outscoreScene,
                           DialogMapScene(),
                           GameHookTable.shopScene,
                           &SelectBoosterSceneInstance,
                           &LevelEndSceneInstance,
                           &SelectBoosterSceneInstance,
                           hooks.messagesScene,
                           &BoosterInfoSceneInstance,
                           hooks.creditsScene,
                           hooks.comicsScene,
                           &NotEnoughMoneySceneInstance,
                           hooks.rateScene};
    // The base reading only: no scene's own centring runs here.
    for (BaseScene* scene : scenes) {
        // Goes to the layout object directly, past any LoadLayout override of the scene.
        if (scene) scene->layout.LoadLayout(true);
    }
}

void DrawResourcesPanel(BaseScene& scene, const int* pending) {
    SetCurrentFont(0);
    Font* font = GetCurrentFont();
    if (font) font->colour = WhiteColor;
    // The panel's number forms a batch of its own.
    if (font && FontsLoaded) font->ResetDeferred();
    RectF goldRect = ControlRect(scene, "rect_res_gold");
    float scale = HeightScale(goldRect);
    DrawControl(scene, "res_mount");
    int gold = DialogHookTable.getMoney ? DialogHookTable.getMoney(1) : 0;
    // Index 1 is gold, as in getMoney. With 120 gold in the purse and pending[1] at 30, the panel
    // shows 90 while the purse itself is unchanged.
    if (pending) gold -= pending[1];
    // Tested this late so that the panel's mount is drawn even without a font.
    if (!font) return;
    font->Draw(scale, NumberText(gold), goldRect.GetCenter(), true, true, true);
    if (FontsLoaded) font->Flush(false);
}

int PlayedGlobalLevel() {
    const DialogHooks& hooks = DialogHookTable;
    // PlayedLevelNumber counts from 1 and the hook from 0, so level 1 is passed as index 0.
    return hooks.globalLevelNumber ? hooks.globalLevelNumber(PlayedPackIndex(), PlayedLevelNumber() - 1) : 0;
}

PointF ControlCentre(BaseScene& scene, const char* name) {
    GUIControl* control = scene.FindControl(name);
    return control ? control->GetRect().GetCenter() : PointF();
}

// A missing control gives a default rectangle. A caller that must tell this from a real one has to
// use FindControl itself.
RectF ControlRect(BaseScene& scene, const std::string& name) {
    GUIControl* control = scene.FindControl(name);
    return control ? control->GetRect() : RectF();
}

Texture* ControlTexture(BaseScene& scene, const char* name) {
    GUIControl* control = scene.FindControl(name);
    return control ? control->GetTexture() : nullptr;
}

void DrawControl(BaseScene& scene, const std::string& name) {
    if (GUIControl* control = scene.FindControl(name)) control->Draw();
}

void DrawTextureOn(Texture* texture, const RectF& rect) {
    // A missing texture draws nothing rather than a white box.
    if (!texture) return;
    SetTexture(texture);
    // The second rectangle is in texture coordinates, so the whole picture is stretched onto rect
    // whatever its proportions.
    DrawRect(rect, RectF(0.0f, 0.0f, 1.0f, 1.0f), WhiteColor, 2.0f);
}

void DrawControlTextureOn(BaseScene& scene, const std::string& textureControl, const RectF& rect) {
    if (GUIControl* control = scene.FindControl(textureControl)) DrawTextureOn(control->GetTexture(), rect);
}

void DrawTextureByNameOn(const std::string& textureName, const RectF& rect) {
    DrawTextureOn(FindTexture(textureName), rect);
}

void UseDialogFont(int index) {
    SetCurrentFont(index);
    // The colour belongs to the shared font object and stays until changed, so any other colour
    // must be set after this call.
    if (Font* font = GetCurrentFont()) font->colour = WhiteColor;
}

float FitScale(const std::u16string& text, const RectF& rect) {
    return GetTextScaleToFitRect(text, rect);
}

float HeightScale(const RectF& rect) {
    return GetTextScaleForHeight(rect.GetHeight());
}

void DrawTextCentred(const std::u16string& text, const RectF& rect, float scale) {
    DrawText(scale, text, rect.GetCenter(), true, true);
}

void DrawTextLeft(const std::u16string& text, float x, float centreY, float scale) {
    // The two flags centre by axis: x stays the left edge, while centreY is the middle of the
    // line.
    DrawText(scale, text, PointF(x, centreY), false, true);
}

std::u16string NumberText(int value) {
    std::string digits = std::to_string(value);
    // Widening char by char is enough because to_string yields just ASCII digits and a minus sign:
    // -1250 becomes "-1250", with no separators.
    return std::u16string(digits.begin(), digits.end());
}

void DrawFirstBackground() {
    const std::vector<Texture*>& backgrounds = GameTextures::Backgrounds;
    Texture* texture = backgrounds.empty() ? nullptr : backgrounds[0];
    // Reached both when the list is empty and when its first entry is null.
    if (!texture) texture = FindTexture("back0.jpg");
    if (!texture) return;
    SetTexture(texture);
    DrawFullScreen();
}

void DrawScreenTexture(const std::string& textureName, bool cropSquare) {
    Texture* texture = FindTexture(textureName);
    if (!texture) return;
    if (!cropSquare) {
        DrawTextureOn(texture, RectF(0.0f, 0.0f, ScreenWidth, ScreenHeight));
        return;
    }
    // DrawFullScreen takes no texture argument, so the texture must be made current first.
    SetTexture(texture);
    DrawFullScreen();
}

void MoveOnto(BaseScene& scene, Button* button, const std::string& name) {
    if (GUIControl* control = scene.FindControl(name)) MoveDialogButton(button, *control);
}

Button* PlaceDialogButton(BaseScene& scene, Button* button, const char* name, const char* highlightedName,
                          bool first) {
    GUIControl* control = scene.FindControl(name);
    // On the first call there is no button to return; later the existing one comes back unmoved,
    // so the caller can store the result either way.
    if (!control) return first ? nullptr : button;
    if (!first) {
        MoveDialogButton(button, *control);
        return button;
    }
    GUIControl* highlighted = scene.FindControl(highlightedName);
    return Button::Create(control->GetRect().GetCenter(), control->GetSize(), control->GetTexture(),
                          highlighted ? highlighted->GetTexture() : nullptr);
}

void MoveDialogButton(Button* button, const GUIControl& control) {
    if (!button) return;
    // The size too, or a button keeps the old screen's size and overlaps its neighbours on a
    // smaller screen; the pictures too, or it keeps the small ones on a large screen.
    button->centre = control.GetRect().GetCenter();
    button->size = control.GetSize();
    // Derived from the button's current picture and not from the control's, so a button whose
    // state chose another picture keeps that choice.
    button->texture = TextureForScreenSize(button->texture);
    button->highlightedTexture = TextureForScreenSize(button->highlightedTexture);
}

Texture* TextureForScreenSize(Texture* texture) {
    if (!texture) return nullptr;
    static const std::string Large = "_156";
    std::string base, extension;
    SplitFileExtension(texture->name, base, extension);
    // The suffix is removed before the lookup so that either variant leads to the same plain name:
    // "play_156.png" has the base "play_156", becomes "play", and is looked up as "play.png" with
    // the current suffix. A base that is nothing but the suffix is left whole, since stripping it
    // would leave an empty name.
    if (base.size() > Large.size() && base.compare(base.size() - Large.size(), Large.size(), Large) == 0)
        base.erase(base.size() - Large.size());
    Texture* found = FindTextureVariantOrPlain(base + "." + extension, GetLargeTileSuffix());
    return found ? found : texture;
}
