/*
 * Keeps a scrolling list of achievements, one row each, and pays a reward when a row's claim
 * button is released. The claim template and the rectangles must be set before Setup, which takes
 * row and button sizes from them. Update then places rows and buttons from ScrollOffset, which
 * dragging and inertia change within the limits of ClampScroll. A claim goes from OnMouseUp to
 * ClaimItem, which changes both the saved waiting list and the row's own state. The template and
 * the auto-claim mode are shared by all controls.
 */
#include "game/dialogs/AchievementControl.h"

#include <algorithm>
#include <cmath>

#include "engine/core/StringTable.h"
#include "engine/platform/Frame.h"
#include "engine/ui/Button.h"
#include "game/progress/AchievementRegistry.h"
#include "game/progress/Settings.h"

namespace {

// Its rectangle is relative to a row's top left corner. Update reads the centre afresh, but size
// and textures are copied into the buttons by Setup, so a later change of those needs another
// Setup.
AchievementClaimTemplate ClaimTemplate;
bool AutoClaimMode = true;

// Widening char by char is enough because std::to_string gives only ASCII characters.
std::u16string Digits(int value) {
    std::string text = std::to_string(value);
    return std::u16string(text.begin(), text.end());
}

}  // namespace

// These are defined here, where Button is a complete type, as destroying the row's owned
// ClaimButton requires.
AchievementListItem::AchievementListItem() = default;
AchievementListItem::~AchievementListItem() = default;
// Rows own their button and so can only be moved, which is what the growing vector and the sort in
// Setup do.
AchievementListItem::AchievementListItem(AchievementListItem&&) noexcept = default;
AchievementListItem& AchievementListItem::operator=(AchievementListItem&&) noexcept = default;

// Two sources count: the state copied into the row by Setup, and the live waiting list in the
// settings. A claim has to clear both, or the row stays claimable.
bool AchievementListItem::IsClaimable() const {
    if (Descriptor.State == AchievementState::Pending) return true;
    const std::vector<int>& just = SettingsInstance.JustAchievedAchievements;
    return std::find(just.begin(), just.end(), Descriptor.Id) != just.end();
}

// Claimable rows give 2, other reached ones 1, the rest 0; Setup puts the highest first.
int AchievementListItem::SortKey() const {
    if (IsClaimable()) return 2;
    return Descriptor.State != AchievementState::NotReached ? 1 : 0;
}

void SetAchievementClaimTemplate(const AchievementClaimTemplate& claimTemplate) {
    ClaimTemplate = claimTemplate;
}

const AchievementClaimTemplate& GetAchievementClaimTemplate() {
    return ClaimTemplate;
}

bool AchievementAutoClaimMode() {
    return AutoClaimMode;
}

AchievementControl::AchievementControl() {
    Inertia.scale = 25.0f;
    Inertia.decay = 10.0f;
    Inertia.released = true;
}

// Rebuilds every row, so pointers from ItemAt are no longer valid afterwards.
void AchievementControl::Setup(bool autoClaim) {
    std::vector<AchievementDescriptor> descriptors;
    DescribeAllAchievements(descriptors);
    Items.clear();
    int completed = 0;
    for (const AchievementDescriptor& descriptor : descriptors) {
        AchievementListItem item;
        item.Descriptor = descriptor;
        item.Size = PointF(ItemRect.GetWidth(), ItemRect.GetHeight());
        // Counted by value, not by State, so a reached achievement counts whether or not its
        // reward was claimed.
        if (descriptor.Value >= descriptor.Threshold) ++completed;
        Items.push_back(std::move(item));
    }
    AutoClaimMode = autoClaim;
    HeaderText =
        Localize("ach_completed") + u" " + Digits(completed) + u"/" + Digits(static_cast<int>(Items.size()));
    PointF size(ClaimTemplate.rect.GetWidth(), ClaimTemplate.rect.GetHeight());
    for (AchievementListItem& item : Items) {
        item.ClaimButton = std::make_unique<Button>(ClaimTemplate.rect.GetCenter(), size,
                                                    ClaimTemplate.texture, ClaimTemplate.highlightedTexture);
        // Hidden until the first update places it, so an early click claims nothing.
        item.ClaimButton->visible = false;
    }
    Dragging = false;
    Moved = false;
    ScrollOffset = 0.0f;
    // With nothing to claim the rows keep the order they were described in. Otherwise equal keys
    // keep their order: rows A, B, C, D with keys 0, 2, 1, 2 become B, D, C, A.
    if (HasPendingAchievement() || HasWaitingAchievement())
        std::stable_sort(Items.begin(), Items.end(),
                         [](const AchievementListItem& a, const AchievementListItem& b) {
                             return a.SortKey() > b.SortKey();
                         });
}

void AchievementControl::SetRects(const RectF& listRect, const RectF& itemRect) {
    ListRect = listRect;
    ItemRect = itemRect;
    for (AchievementListItem& item : Items) item.Size = PointF(itemRect.GetWidth(), itemRect.GetHeight());
    ScrollOffset = 0.0f;
}

// ScrollOffset is zero at the top and negative further down. With a list 300 high and ten rows of
// 50, d is -200, so an offset of -250 becomes -200 and ScrollFraction is 1.
void AchievementControl::ClampScroll() {
    float total = ItemRect.GetHeight() * static_cast<float>(Items.size());
    float d = ListRect.GetHeight() - total;
    if (total > ListRect.GetHeight())
        ScrollOffset = std::min(0.0f, std::max(d, ScrollOffset));
    else
        ScrollOffset = 0.0f;
    // The test avoids dividing by zero or nearly so when the rows just fill the list.
    ScrollFraction = std::fabs(d) > 1.0f ? ScrollOffset / d : 0.0f;
}

bool AchievementControl::ClaimButtonVisible(const AchievementListItem& item) const {
    return item.ClaimButton && item.ClaimButton->visible;
}

// Rows are placed before inertia moves the offset, so that movement shows at the next update.
void AchievementControl::Update() {
    float y = ListRect.y1 + ScrollOffset;
    PointF centre = ClaimTemplate.rect.GetCenter();
    for (AchievementListItem& item : Items) {
        item.Position = PointF(ListRect.x1, y);
        if (item.ClaimButton) {
            // Worked out anew at each update, so the button goes away once its row has been
            // claimed.
            item.ClaimButton->visible = !AutoClaimMode && item.IsClaimable();
            item.ClaimButton->centre = item.Position + centre;
        }
        y += ItemRect.GetHeight();
    }
    Inertia.Update(Dragging, LastPointer, FrameTimeMs);
    if (Inertia.velocity != 0.0f) {
        ScrollOffset += Inertia.velocity;
        ClampScroll();
    }
}

// A press taken by a visible claim button returns before Dragging is set, so it does not start a
// scroll.
bool AchievementControl::OnMouseDown(float x, float y) {
    for (AchievementListItem& item : Items)
        if (ClaimButtonVisible(item) && item.ClaimButton->OnMouseDown(x, y)) return false;
    LastPointer = PointF(x, y);
    Moved = false;
    Dragging = Inside(ListRect, x, y);
    return false;
}

bool AchievementControl::OnMouseMove(float x, float y) {
    for (AchievementListItem& item : Items)
        if (ClaimButtonVisible(item)) item.ClaimButton->OnMouseMove(x, y);
    if (!Dragging || (x == LastPointer.x && y == LastPointer.y)) return false;
    // Moves by the step since the last pointer position: from y 200 to 185 shifts the rows by -15.
    // LastPointer must follow each step, or the same distance would be added again.
    ScrollOffset += y - LastPointer.y;
    ClampScroll();
    LastPointer = PointF(x, y);
    Moved = true;
    return false;
}

// Buttons are asked first and the loop stops at the first that takes the release, so one release
// claims one row at most. The drag ends either way.
bool AchievementControl::OnMouseUp(float x, float y) {
    bool claimed = false;
    for (size_t i = 0; i < Items.size(); ++i) {
        AchievementListItem& item = Items[i];
        if (ClaimButtonVisible(item) && item.ClaimButton->OnMouseUp(x, y)) {
            ClaimItem(static_cast<int>(i));
            claimed = true;
            break;
        }
    }
    Dragging = false;
    Moved = false;
    return claimed;
}

// SelectedIndex stays -1 when no row can be claimed, and ItemAt answers that index with null.
void AchievementControl::FindFirstClaimable() {
    SelectedIndex = -1;
    for (size_t i = 0; i < Items.size(); ++i) {
        if (Items[i].IsClaimable()) {
            SelectedIndex = static_cast<int>(i);
            return;
        }
    }
}

// The index is selected even when it is out of range or its row has nothing to claim; only the
// reward is held back.
void AchievementControl::ClaimItem(int index) {
    SelectedIndex = index;
    AchievementListItem* item = ItemAt(index);
    // A row already claimed must not pay its reward a second time.
    if (!item || !item->IsClaimable()) return;
    int id = item->Descriptor.Id;
    // Off the waiting list first: the reward's save then holds both, and a restart after it
    // cannot pay the reward again.
    DropJustAchievedAchievement(id);
    GrantAchievementReward(id);
    ReportAchievement(id);
    // With the id already off the waiting list, leaving Pending makes IsClaimable false, which
    // blocks a second claim.
    item->Descriptor.State = AchievementState::Done;
    item->RewardPending = false;
}

// The pointer leads into Items and holds only until Setup fills the list again.
AchievementListItem* AchievementControl::ItemAt(int index) {
    if (index < 0 || index >= static_cast<int>(Items.size())) return nullptr;
    return &Items[index];
}
