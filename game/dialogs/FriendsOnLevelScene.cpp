/*
 * Keeps a scrolling strip of friends' scores for the played level and sends energy or booster
 * requests from its rows. Each Update reads the scores again and sorts them, and row i belongs to
 * energyButtons[i] and wakeButtons[i]. The scene owns these buttons and frees them on Suspend and
 * on destruction. A press goes to a row button or starts a drag, moves shift scrollOffset within
 * the limits of ClampScroll, and a release may send a request. LoadLayout fits the remaining
 * dialog controls into the space that the strip and the resource bar leave.
 */
#include "game/dialogs/FriendsOnLevelScene.h"

#include <algorithm>

#include "engine/graphics/Graphics.h"
#include "engine/services/WarningBox.h"
#include "engine/ui/Button.h"
#include "engine/ui/GUIElementList.h"
#include "engine/ui/GameHooks.h"
#include "game/dialogs/DialogHooks.h"
#include "game/field/GameplayParams.h"

namespace {

constexpr int RequestSendEnergy = 0;
constexpr int RequestSendBooster = 2;
constexpr int EventRequestSent = 33;

// A square screen counts as landscape.
bool Portrait() {
    return ScreenHeight > ScreenWidth;
}

// Accepts rectangles whose corners are swapped; points on the edge are inside.
bool InsideRect(const RectF& rect, float x, float y) {
    return x >= std::min(rect.x1, rect.x2) && x <= std::max(rect.x1, rect.x2) &&
           y >= std::min(rect.y1, rect.y2) && y <= std::max(rect.y1, rect.y2);
}

// Returns a button even when the control is missing, then with no size or picture, so both lists
// can grow in step with the rows. The caller owns the result.
Button* NewRowButton(BaseScene& scene, const char* name, const char* highlightedName) {
    GUIControl* control = scene.FindControl(name);
    GUIControl* highlighted = scene.FindControl(highlightedName);
    RectF rect = control ? control->GetRect() : RectF();
    return new Button(rect.GetCenter(), control ? control->GetSize() : PointF(),
                      control ? control->GetTexture() : nullptr,
                      highlighted ? highlighted->GetTexture() : nullptr);
}

}  // namespace

FriendsOnLevelScene::FriendsOnLevelScene() {
    layout.groups = {"friendsonlevel"};
}

FriendsOnLevelScene::~FriendsOnLevelScene() {
    FreeFriendRows();
}

std::string FriendsOnLevelScene::CurrentLevelPath() const {
    const GameHooks& engine = GameHookTable;
    // Without the hooks for the pack and the level number there is no level to name, and the path
    // stays empty.
    if (!DialogHookTable.levelPath || !engine.currentPackIndex || !engine.currentLevelNumber)
        return std::string();
    return DialogHookTable.levelPath(PlayedPackIndex(), PlayedLevelNumber());
}

void FriendsOnLevelScene::Update() {
    RefreshFriendRows();
}

void FriendsOnLevelScene::CreateControls() {
    RefreshFriendRows();
    // Must follow the refresh, because the scroll range depends on the number of rows and on the
    // row step of the layout just read.
    ClampScroll();
}

void FriendsOnLevelScene::Suspend() {
    FreeFriendRows();
}

void FriendsOnLevelScene::RefreshFriendRows() {
    rows.clear();
    if (DialogHookTable.friendsOnLevel) DialogHookTable.friendsOnLevel(CurrentLevelPath(), rows);
    // Highest score first; the stable sort keeps friends with equal scores in the order the hook
    // gave, so they do not swap places between updates.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    // Existing buttons are reused and only the shortfall is created: going from 3 rows to 5 adds
    // two of each kind. Pushing them in pairs keeps the lists equally long, which RowButtonsTake
    // relies on.
    while (energyButtons.size() < rows.size()) {
        energyButtons.push_back(NewRowButton(*this, "fol_button_energy", "fol_button_energy_hl"));
        wakeButtons.push_back(NewRowButton(*this, "fol_button_wake", "fol_button_wake_hl"));
    }
    // Hidden again on each refresh, so a row's button reacts to the pointer only if it has been
    // shown since.
    for (size_t i = 0; i < rows.size(); ++i) {
        energyButtons[i]->visible = false;
        wakeButtons[i]->visible = false;
    }
}

void FriendsOnLevelScene::FreeFriendRows() {
    for (Button* button : energyButtons) delete button;
    for (Button* button : wakeButtons) delete button;
    // Emptying the lists prevents a second delete when the destructor runs after Suspend.
    energyButtons.clear();
    wakeButtons.clear();
}

PointF FriendsOnLevelScene::GetRowStep() {
    GUIControl* first = FindControl("rect_fol_friend1");
    GUIControl* second = FindControl("rect_fol_friend2");
    // A zero step leaves ClampScroll a range of zero, so the strip stays still.
    if (!first || !second) return PointF();
    PointF a = first->GetRect().GetCenter();
    PointF b = second->GetRect().GetCenter();
    return PointF(b.x - a.x, b.y - a.y);
}

void FriendsOnLevelScene::ClampScroll() {
    int n = static_cast<int>(rows.size());
    // Up to three rows need no scrolling, so any old offset is dropped.
    if (n < 4) {
        scrollOffset = PointF();
        canScrollBack = false;
        canScrollForward = false;
        return;
    }
    PointF step = GetRowStep();
    float along = Portrait() ? step.x : step.y;
    // The offset runs from this bound up to 0. With 6 rows and a step of 120 the bound is -(6 - 3)
    // * 120 = -360; an offset of -400 is pulled back to -360, where canScrollForward turns false
    // and canScrollBack stays true.
    float bound = -static_cast<float>(n - 3) * along;
    float& component = Portrait() ? scrollOffset.x : scrollOffset.y;
    // A step against the strip's direction would make the bound positive: keep the range ordered.
    float low = std::min(bound, 0.0f);
    component = std::max(low, std::min(component, 0.0f));
    canScrollBack = component < 0.0f;
    canScrollForward = component > low;
}

void FriendsOnLevelScene::TrackRequestSent() {
    if (DialogHookTable.analyticsTextEvent) DialogHookTable.analyticsTextEvent(EventRequestSent, "", "");
}

bool FriendsOnLevelScene::RowButtonsTake(bool press, float x, float y) {
    for (size_t i = 0; i < wakeButtons.size(); ++i) {
        for (Button* button : {wakeButtons[i], energyButtons[i]}) {
            if (!button->visible) continue;
            // The first visible button that takes the event ends the search, the wake button
            // before the energy button of the same row.
            if (press ? button->OnMouseDown(x, y) : button->OnMouseMove(x, y)) return true;
        }
    }
    return false;
}

void FriendsOnLevelScene::OnMouseDown(float x, float y) {
    GUIElementList::MouseDown(x, y);
    // A press taken by a row button leaves before the drag state is set, so it does not start a
    // drag.
    if (RowButtonsTake(true, x, y)) return;
    lastPointer = PointF(x, y);
    GUIControl* mount = FindControl("fol_mount");
    dragging = mount && InsideRect(mount->GetRect(), x, y);
    moved = false;
}

void FriendsOnLevelScene::OnMouseMove(float x, float y) {
    GUIElementList::MouseMove(x, y);
    // The result is ignored: a drag in progress goes on while the pointer passes over buttons.
    RowButtonsTake(false, x, y);
    if (!dragging || (x == lastPointer.x && y == lastPointer.y)) return;
    // Both axes are added, then the one across the strip is zeroed: portrait scrolls along x,
    // landscape along y.
    scrollOffset.x += x - lastPointer.x;
    scrollOffset.y += y - lastPointer.y;
    (Portrait() ? scrollOffset.y : scrollOffset.x) = 0.0f;
    ClampScroll();
    // Updated even when the clamp held the strip back, so reversing the drag at the end moves it
    // at once.
    lastPointer = PointF(x, y);
    moved = true;
}

void FriendsOnLevelScene::SendFromRow(const std::string& friendId, int requestType) {
    const DialogHooks& hooks = DialogHookTable;
    // Only a friend known from the social network has a player record to send to.
    if (!hooks.isKnownFriend || !hooks.isKnownFriend(friendId)) return;
    int energy = hooks.getMoney ? hooks.getMoney(2) : 0;
    // The cooldown depends on the request type and on whether the user's own energy is full.
    int cooldown = GetRequestCooldownSeconds(requestType, energy >= Gameplay.EnergyMaxValue);
    if (hooks.requestDue && !hooks.requestDue(friendId, requestType, cooldown)) return;
    // Checked after the friend and cooldown tests, so the network matters only for a request that
    // is due.
    if (!CheckNetwork()) return;
    if (hooks.sendGameRequest) hooks.sendGameRequest(friendId, requestType);
    TrackRequestSent();
}

void FriendsOnLevelScene::OnMouseUp(float x, float y) {
    dragging = false;
    moved = false;
    // Suspend frees the buttons but leaves the rows, hence the test on both sizes.
    for (size_t i = 0; i < rows.size() && i < energyButtons.size(); ++i) {
        if (energyButtons[i]->visible && energyButtons[i]->OnMouseUp(x, y))
            SendFromRow(rows[i].first, RequestSendEnergy);
        if (wakeButtons[i]->visible && wakeButtons[i]->OnMouseUp(x, y))
            SendFromRow(rows[i].first, RequestSendBooster);
    }
}

void FriendsOnLevelScene::LoadLayout(bool noBind) {
    BaseScene::LoadLayout(noBind);
    GUIControl* strip = FindControl("fol_mount");
    GUIControl* bar = FindControl("res_mount");
    GUIControl* mount = FindControl("common_mount");
    if (!strip || !bar || !mount) return;
    std::vector<GUIControl>& controls = layout.controls;
    // Matches the text anywhere in the name, so a dialog control containing "fol_" or "res_" would
    // be left out of the scaling and shifting below.
    auto isStrip = [](const GUIControl& c) { return c.Name.find("fol_") != std::string::npos; };
    auto isBar = [](const GUIControl& c) { return c.Name.find("res_") != std::string::npos; };
    if (Portrait()) {
        const RectF r = strip->GetRect();
        // Only a strip still at the origin is moved to the bottom edge: on a screen 1136 high, a
        // strip 200 high goes down by 936 and ends at 1136.
        if (r.x1 == 0.0f && r.y1 == 0.0f) {
            float down = ScreenHeight - r.GetHeight();
            for (GUIControl& c : controls) {
                if (!isStrip(c)) continue;
                c.rect.y1 += down;
                c.rect.y2 += down;
            }
        }
    } else {
        layout.CenterResourceBar(true);
    }
    // Read after the strip has moved. In landscape the free height reaches to the bottom of the
    // screen.
    float top = Portrait() ? strip->GetRect().y1 : ScreenHeight;
    float barBottom = bar->GetRect().y2;
    float available = top - barBottom;
    float mountHeight = mount->GetRect().GetHeight();
    // The dialog is only ever shrunk. With the top at 936 and the bar's bottom at 100, 836 is
    // available; a mount 1045 high gives a ratio of 0.8. The test on the height avoids a division
    // by zero.
    float ratio = mountHeight > 0.0f ? available / mountHeight : 1.0f;
    if (ratio < 1.0f) {
        for (GUIControl& c : controls) {
            if (isStrip(c) || isBar(c)) continue;
            // Scaling about the origin shrinks the gaps along with the controls but also shifts
            // everything, so the centring must come afterwards.
            c.rect = RectF(c.rect.x1 * ratio, c.rect.y1 * ratio, c.rect.x2 * ratio, c.rect.y2 * ratio);
        }
    }
    PointF mountCentre = mount->GetRect().GetCenter();
    float dx = bar->GetRect().GetCenter().x - mountCentre.x;
    // The middle of the free band: 100 + 836 * 0.5 = 518 is where the mount's centre ends up.
    // Horizontally it follows the bar's centre.
    float dy = barBottom + available * 0.5f - mountCentre.y;
    if (dx == 0.0f && dy == 0.0f) return;
    for (GUIControl& c : controls) {
        if (isStrip(c) || isBar(c)) continue;
        c.rect = Shifted(c.rect, PointF(dx, dy));
    }
}
