/*
 * Shows a pop-up of stacked cards that describe boosters and in-game actions, and lends its card
 * drawing to other scenes. CreateControls builds the list control from the layout's rectangles and
 * fills it. Drags then change the scroll offset, Update turns that offset into card positions, and
 * DrawOverlay draws the cards at those positions under a scissor. The opener has to set ids before
 * the controls are made, because the list reads them only when it is created. A card is the
 * layout's one sample card shifted by an offset, so the layout decides its size and inner
 * placement.
 */
#include "game/dialogs/BoosterInfoScene.h"

#include <algorithm>
#include <cmath>

#include "engine/core/StringTable.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/TextureManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/GUIElementList.h"
#include "game/RequiredAssets.h"
#include "game/dialogs/DialogScene.h"
#include "game/dialogs/SelectBoosterScene.h"
#include "game/field/Field.h"
#include "game/field/GameplayParams.h"
#include "game/field/InGameAction.h"
#include "game/field/Level.h"
#include "game/level/GameScene.h"
#include "game/level/GameTextures.h"

BoosterInfoScene BoosterInfoSceneInstance;

namespace {

// Boosters that act at the level start (and the one from friends) need no card in the level.
bool ShownInLevel(int booster) {
    return booster != BoosterType::START_2_RAINBOWS && booster != BoosterType::START_2_FIREBALLS &&
           booster != BoosterType::START_2_LIGHTNINGS && booster != BoosterType::START_2_RAIN_2_FIRE &&
           booster != BoosterType::FROM_FRIENDS;
}

// The icon depends on the field's gravity; without a field, gravity 0 is used. The highlighted
// variant is fetched only because the call returns both.
Texture* ActionIcon(int action) {
    Texture* normal = nullptr;
    Texture* highlighted = nullptr;
    int gravity = CurrentField ? CurrentField->Gravity : 0;
    GameTextures::GetActionIcons(action, gravity, normal, highlighted);
    return normal;
}

}  // namespace

BoosterInfoControl::BoosterInfoControl(const RectF& list, const RectF& card)
    : listRect(list), cardRect(card) {}

void BoosterInfoControl::Fill(const std::vector<int>& ids) {
    items.clear();
    PointF size(cardRect.GetWidth(), cardRect.GetHeight());
    // The position stays at its default until Update places the card from the scroll offset.
    auto add = [&](int id, bool isBooster) { items.push_back({id, isBooster, PointF(), size}); };
    if (!ids.empty()) {
        for (int id : ids) add(id, true);
    } else {
        // Action 1 is never listed, even when it is offered. Actions come before boosters, in this
        // order.
        for (int action : {0, 2, 3, 4, 5}) {
            if (IsActionOffered(action)) add(action, false);
        }
        for (int booster : LevelInstance.Session.Boosters) {
            if (ShownInLevel(booster)) add(booster, true);
        }
    }
    scrollOffset = 0.0f;
    dragging = false;
    moved = false;
}

// Keeps the items but gives them the new card size and goes back to the top, since an offset
// measured against the old rectangles could be out of range for the new ones.
void BoosterInfoControl::SetRects(const RectF& list, const RectF& card) {
    listRect = list;
    cardRect = card;
    for (BoosterInfoItem& item : items) item.size = PointF(card.GetWidth(), card.GetHeight());
    scrollOffset = 0.0f;
}

void BoosterInfoControl::ClampScroll() {
    float content = cardRect.GetHeight() * static_cast<float>(items.size());
    // Negative when the cards are taller than the list, and then it is also the lowest offset
    // allowed. Five cards of 100 in a list of 300 give -200, so the offset stays between -200 and
    // 0.
    float overflow = listRect.GetHeight() - content;
    if (content > listRect.GetHeight())
        scrollOffset = std::max(overflow, std::min(scrollOffset, 0.0f));
    else
        scrollOffset = 0.0f;
    // 0 is the top of the list and 1 the bottom: offset -50 of overflow -200 gives 0.25. An
    // overflow within one unit of zero counts as no scrolling, which also avoids a division by
    // zero.
    scrollFraction = std::fabs(overflow) > 1.0f ? scrollOffset / overflow : 0.0f;
}

void BoosterInfoControl::Update() {
    float height = cardRect.GetHeight();
    // Cards are stacked without gaps. With the list at y 100, cards 80 high and offset -30, the
    // third card starts at 100 - 30 + 160 = 230.
    for (size_t i = 0; i < items.size(); ++i)
        items[i].position = PointF(listRect.x1, listRect.y1 + scrollOffset + static_cast<float>(i) * height);
}

bool BoosterInfoControl::OnMouseDown(float x, float y) {
    lastPointer = PointF(x, y);
    // Only a press that starts inside the list can drag it; after that the pointer may leave the
    // list and the drag goes on until release.
    dragging = Inside(listRect, x, y);
    moved = false;
    return false;
}

bool BoosterInfoControl::OnMouseMove(float x, float y) {
    if (!dragging || (x == lastPointer.x && y == lastPointer.y)) return false;
    scrollOffset += y - lastPointer.y;
    ClampScroll();
    // Stored even when the clamp swallowed the movement, so after pulling past an end the list
    // follows as soon as the pointer turns back.
    lastPointer = PointF(x, y);
    moved = true;
    return false;
}

bool BoosterInfoControl::OnMouseUp(float, float) {
    dragging = false;
    moved = false;
    return false;
}

BoosterInfoScene::BoosterInfoScene() {
    layout.groups = {"common", "boosterinfo"};
}

void BoosterInfoScene::Resume() {
    PopupResume(*this);
}

// Both pointers are dropped with the elements, and clearing controlsCreated makes the next
// CreateControls build and fill a new list.
void BoosterInfoScene::Suspend() {
    GUIElementList::RemoveUncovered();
    closeButton = nullptr;
    list = nullptr;
    controlsCreated = false;
}

void BoosterInfoScene::Draw() {
    PopupDraw(*this);
}

void BoosterInfoScene::LoadLayout(bool noBind) {
    CenteredLayout(*this, noBind, "common_mount", false);
}

void BoosterInfoScene::CreateControls() {
    // Buttons made under a further pop-up would sit live beneath it.
    if (IsUnderCurrent()) return;
    RectF listRect = ControlRect(*this, "rect_clip");
    RectF cardRect = ControlRect(*this, "rect_mount_desc");
    // A repeated call, such as after a new layout, only moves the existing controls. The list is
    // not filled again, so a change to ids shows only after a Suspend.
    bool first = !controlsCreated || !list;
    if (first) {
        list = new BoosterInfoControl(listRect, cardRect);
        GUIElementList::Add(list);
        list->Fill(ids);
    } else {
        list->SetRects(listRect, cardRect);
    }
    closeButton =
        PlaceDialogButton(*this, closeButton, "common_button_close", "common_button_close_hl", first);
}

void BoosterInfoScene::OnMouseUp(float x, float y) {
    GUIElement* element = GUIElementList::MouseUp(x, y);
    if (element && element == closeButton) OnBack();
}

bool BoosterInfoScene::OnBack() {
    return BackToParent(*this);
}

void BoosterInfoScene::DrawCards() {
    if (!list) return;
    RectF card = ControlRect(*this, "rect_mount_desc");
    for (const BoosterInfoItem& item : list->items)
        DrawBoosterInfoCardAt(PointF(item.position.x - card.x1, item.position.y - card.y1), item.id,
                              item.isBooster);
}

void BoosterInfoScene::DrawOverlay() {
    DrawScreenTexture(LockedTileFile, false);
    DrawControl(*this, "common_mount");
    UseDialogFont(0);
    RectF header = ControlRect(*this, "rect_header");
    DrawTextCentred(Localize(ids.empty() ? "boosterinfo2" : "boosterinfo1"), header,
                    0.9f * HeightScale(header));
    // The scroll bar appears only when the cards are taller than the list, the same condition
    // under which ClampScroll allows an offset.
    if (list &&
        list->cardRect.GetHeight() * static_cast<float>(list->items.size()) > list->listRect.GetHeight()) {
        float fraction = list->scrollFraction;
        DrawControl(*this, "scroll_line");
        // An arrow is highlighted while there is more to see in its direction: up once the list
        // has left the top, down until it reaches the bottom.
        DrawControl(*this, fraction > 0.0f ? "scroll_arrow_up_hl" : "scroll_arrow_up");
        DrawControl(*this, fraction < 1.0f ? "scroll_arrow_down_hl" : "scroll_arrow_down");
        GUIControl* thumb = FindControl("scroll_hl");
        if (thumb) {
            PointF a = ControlCentre(*this, "scroll");
            PointF b = thumb->GetRect().GetCenter();
            // The thumb slides in a straight line from the centre of "scroll" at fraction 0 to the
            // laid-out centre of "scroll_hl" at 1. With centres at y 100 and 300, fraction 0.25
            // puts it at 150.
            PointF at(a.x + (b.x - a.x) * fraction, a.y + (b.y - a.y) * fraction);
            PointF size = thumb->GetSize();
            DrawTextureOn(thumb->GetTexture(),
                          RectF(at.x - size.x / 2, at.y - size.y / 2, at.x + size.x / 2, at.y + size.y / 2));
        }
    }
    // The scissor cuts off the parts of the first and last cards that stick out of the list. It
    // has to be restored afterwards or later drawing would be cut too.
    ChangeScissor(ControlRect(*this, "rect_clip"));
    DrawCards();
    RestoreScissor();
}

void GetBoosterTexts(int id, bool isBooster, std::u16string& name, std::u16string& description) {
    int count = isBooster ? static_cast<int>(BoosterType::Count) : static_cast<int>(InGameAction::Count);
    // An id outside the key tables falls back to entry 0, so the lookups below stay within the
    // tables. Only the texts fall back; the card's picture still uses the id it was given.
    if (id < 0 || id >= count) id = 0;
    name = Localize(isBooster ? BoosterNameKeys[id] : InGameActionNameKeys[id]);
    description = Localize(isBooster ? BoosterDescKeys[id] : InGameActionDescKeys[id]);
}

void DrawBoosterInfoCardAt(PointF offset, int id, bool isBooster) {
    DrawBoosterInfoCardAt(BoosterInfoSceneInstance, offset, id, isBooster);
}

void DrawBoosterInfoCardAt(BaseScene& scene, PointF offset, int id, bool isBooster) {
    RectF card = Shifted(ControlRect(scene, "rect_mount_desc"), offset);
    RectF clip = ControlRect(scene, "rect_clip");
    float cx = card.GetCenter().x;
    // Skips cards out of view: the centre must lie within the clip's width and the top or bottom
    // edge within its height. With a clip from y 100 to 400, a card from 350 to 450 is drawn and
    // one from 420 to 520 is not.
    bool across = cx >= clip.x1 && cx <= clip.x2;
    bool topIn = card.y1 >= clip.y1 && card.y1 <= clip.y2;
    bool bottomIn = card.y2 >= clip.y1 && card.y2 <= clip.y2;
    if (!across || !(topIn || bottomIn)) return;
    if (GUIControl* mount = scene.FindControl("mount_desc"))
        DrawTextureOn(mount->GetTexture(), Shifted(mount->GetRect(), offset));
    std::u16string name, description;
    GetBoosterTexts(id, isBooster, name, description);
    UseDialogFont(0);
    RectF nameRect = Shifted(ControlRect(scene, "rect_desc_header"), offset);
    RectF descRect = Shifted(ControlRect(scene, "rect_desc_desc"), offset);
    float scale = 0.8f * HeightScale(nameRect);
    DrawTextLeft(name, nameRect.x1, nameRect.GetCenter().y, scale);
    DrawTextLeft(description, descRect.x1, descRect.GetCenter().y, 0.9f * scale);
    if (isBooster) {
        DrawControlTextureOn(scene, "booster_mount", Shifted(ControlRect(scene, "booster_mount"), offset));
        DrawTextureByNameOn("booster" + std::to_string(id) + ".png",
                            Shifted(ControlRect(scene, "rect_booster"), offset));
    } else {
        DrawControlTextureOn(scene, "ingame_mount", Shifted(ControlRect(scene, "ingame_mount"), offset));
        DrawTextureOn(ActionIcon(id), Shifted(ControlRect(scene, "rect_ingame"), offset));
    }
}

void DrawBoosterInfoCard(PointF centre, int id, bool isBooster) {
    DrawBoosterInfoCard(BoosterInfoSceneInstance, centre, id, isBooster);
}

void DrawBoosterInfoCard(BaseScene& layoutScene, PointF centre, int id, bool isBooster) {
    // Converts the wanted centre into a shift from the sample card's centre. The call below still
    // tests against the layout's "rect_clip", so a card placed outside that area does not appear.
    PointF card = ControlCentre(layoutScene, "rect_mount_desc");
    DrawBoosterInfoCardAt(layoutScene, PointF(centre.x - card.x, centre.y - card.y), id, isBooster);
}
