/*
 * Shows the scrolling achievement list and plays the claiming of reached rewards, on a timer or
 * after the player's own choice. CreateControls sets up an AchievementControl that holds rows and
 * scroll state; the scene draws from that state and writes ScrollOffset back when the scroll bar
 * is used. Update takes the automatic or the manual path by AutoClaim, and both end in
 * ShowClaimEffect, with SelectedIndex naming the row concerned. Suspend drops the controls, so
 * CreateControls has to build them again for the next showing.
 */
#include "game/dialogs/AchievementScene.h"

#include "game/RequiredAssets.h"

#include <algorithm>

#include "engine/audio/SoundManager.h"
#include "engine/core/StringTable.h"
#include "engine/core/StringUtils.h"
#include "engine/core/TileSize.h"
#include "engine/fx/FXHost.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"
#include "engine/platform/Frame.h"
#include "engine/ui/Button.h"
#include "engine/ui/GUIElementList.h"
#include "engine/ui/GameHooks.h"
#include "game/dialogs/AchievementControl.h"
#include "game/dialogs/ComicsScene.h"
#include "game/dialogs/DialogScene.h"
#include "game/dialogs/LevelEndScene.h"
#include "game/field/Field.h"
#include "game/level/GameTextures.h"
#include "game/level/SoundCues.h"
#include "game/progress/AchievementRegistry.h"
#include "game/progress/LevelPack.h"
#include "game/progress/Settings.h"

AchievementScene AchievementSceneInstance;

namespace {

constexpr float ClaimPeriodMs = 700.0f;
constexpr float ClaimEffectMs = 350.0f;
constexpr int FirstClaimCue = 31;
constexpr int AchievementsSceneCue = 52;

bool InsideVertically(const RectF& rect, float y) {
    return y >= std::min(rect.y1, rect.y2) && y <= std::max(rect.y1, rect.y2);
}

// Scale at which one line of the current font fills the height: 30 over a line height of 40 gives
// 0.75. Without a usable font it is 0.
float LineScale(float height) {
    Font* font = GetCurrentFont();
    return font && font->lineHeight > 0.0f ? height / font->lineHeight : 0.0f;
}

}  // namespace

AchievementScene::AchievementScene() {
    layout.groups = {"common", "achievements"};
}

void AchievementScene::Init() {
    if (HasPendingAchievement() || HasWaitingAchievement()) {
        PlaySoundCue(AchievementsSceneCue);
        StopMusic();
        PlayMusic(2500.0f, "music_menu.ogg");
    }
    AddJustAchievedAchievements();
    Resume();
}

// Gives the automatic claim a full period again and starts the rising cues from the first one.
void AchievementScene::Resume() {
    PopupResume(*this);
    ClaimCountdown = ClaimPeriodMs;
    ClaimStep = 0;
}

void AchievementScene::Suspend() {
    InitAchievements();
    GUIElementList::DeleteAll();
    closeButton = showAchievementsButton = gameServicesButton = nullptr;
    control = nullptr;
    controlsCreated = false;
    // The opener has to set this again for each showing; left set, a list opened from the map
    // would lead to the level end.
    AfterLevel = false;
}

// Fits the label by the tighter of width and height, then measures it again at that scale. The
// result has the size of the text, not of rect_claim, because CreateControls puts the claim button
// at its right edge.
RectF AchievementScene::LayoutClaimText(float& scale) {
    RectF rect = ControlRect(*this, "rect_claim");
    std::u16string label = Localize("ach_claim");
    float width = 0.0f, height = 0.0f;
    MeasureText(1.0f, label, width, height);
    float byWidth = width > 0.0f ? rect.GetWidth() / width : 0.0f;
    scale = std::min(byWidth, LineScale(rect.GetHeight()));
    MeasureText(scale, label, width, height);
    float left = std::min(rect.x1, rect.x2), top = std::min(rect.y1, rect.y2);
    return RectF(left, top, left + width, top + height);
}

void AchievementScene::CreateControls() {
    RectF clip = ControlRect(*this, "rect_clip");
    RectF row = ControlRect(*this, "rect_mount_ach");
    RectF claim = ControlRect(*this, "button_claim");
    ClaimLabelRect = LayoutClaimText(ClaimTextScale);
    AchievementClaimTemplate claimTemplate;
    float width = claim.GetWidth();
    // The button follows the label's right edge, so a longer translation pushes it along. With the
    // row at x 100, a label ending at 340 and a button 80 wide, the template spans 240 to 320
    // relative to the row.
    float left = ClaimLabelRect.x2 - row.x1;
    claimTemplate.rect = RectF(left, claim.y1 - row.y1, left + width, claim.y2 - row.y1);
    if (GUIControl* normal = FindControl("button_claim")) claimTemplate.texture = normal->GetTexture();
    if (GUIControl* highlighted = FindControl("button_claim_hl"))
        claimTemplate.highlightedTexture = highlighted->GetTexture();
    SetAchievementClaimTemplate(claimTemplate);
    // An existing control means the open scene is being laid out again: the list is kept and given
    // the new rects, and the existing buttons are passed on for placing.
    if (control) {
        control->SetRects(clip, row);
        closeButton =
            PlaceDialogButton(*this, closeButton, "common_button_close", "common_button_close_hl", false);
        gameServicesButton = PlaceDialogButton(*this, gameServicesButton, "button_gpg_connect",
                                               "button_gpg_connect_hl", false);
        return;
    }
    control = new AchievementControl();
    control->ListRect = clip;
    control->ItemRect = row;
    GUIElementList::Add(control);
    control->Setup(AutoClaim);
    closeButton = PlaceDialogButton(*this, nullptr, "common_button_close", "common_button_close_hl", true);
    gameServicesButton =
        PlaceDialogButton(*this, nullptr, "button_gpg_connect", "button_gpg_connect_hl", true);
}

// Both claim paths come through here. The step rises after the cue is played and stops at 3, so
// claims sound as cues 31, 32, 33 and then 34 until Resume.
void AchievementScene::ShowClaimEffect(PointF position) {
    if (ActiveFXHost) ActiveFXHost->AddParticleFX(0.0f, 3, position, AchievementEmitter, TileSize / 156.0f);
    PlaySoundCue(FirstClaimCue + ClaimStep);
    if (ClaimStep < 3) ++ClaimStep;
}

// Rewards still waiting from a list closed before it had claimed them are claimed too: their
// states were re-initialised to Done and would never be pending again.
void AchievementScene::UpdateAutoClaim() {
    if (!control || !(HasPendingAchievement() || HasWaitingAchievement())) return;
    float before = ClaimCountdown;
    ClaimCountdown -= FrameTimeMs;
    // Comparing the countdown before and after the subtraction makes the step happen once per
    // period, on the frame that crosses the mark. From 360 a 20 ms frame reaches 340 and plays the
    // effect; the next frame starts below 350 and does not repeat it.
    if (before >= ClaimEffectMs && ClaimCountdown < ClaimEffectMs) {
        control->FindFirstClaimable();
        if (AchievementListItem* item = control->ItemAt(control->SelectedIndex)) {
            PointF offset(item->Position.x - control->ItemRect.x1, item->Position.y - control->ItemRect.y1);
            ShowClaimEffect(Shifted(ControlRect(*this, "rect_reward"), offset).GetCenter());
        }
    }
    if (before >= 0.0f && ClaimCountdown < 0.0f) {
        // Kept in a local so that the test below concerns the same row whatever ClaimItem does to
        // the selection. If there is no such row, the countdown stays negative and claiming rests
        // until Resume.
        int index = control->SelectedIndex;
        control->ClaimItem(index);
        if (control->ItemAt(index)) ClaimCountdown = ClaimPeriodMs;
    }
}

void AchievementScene::UpdateManualClaim() {
    if (!control) return;
    // The selection serves as a one-time message: it is read, then reset to -1, so the effect is
    // not repeated on the next frame. This method adds particles and sound but does not call
    // ClaimItem.
    int index = control->SelectedIndex;
    control->SelectedIndex = -1;
    AchievementListItem* item = control->ItemAt(index);
    if (item && item->ClaimButton) ShowClaimEffect(item->ClaimButton->centre);
}

void AchievementScene::Update() {
    if (gameServicesButton) gameServicesButton->visible = false;
    if (showAchievementsButton) showAchievementsButton->visible = false;
    if (AutoClaim)
        UpdateAutoClaim();
    else
        UpdateManualClaim();
}

RectF AchievementScene::GetScrollTrackRect() {
    RectF line = ControlRect(*this, "scroll_line");
    RectF thumb = ControlRect(*this, "scroll_hl");
    PointF centre = line.GetCenter();
    float halfWidth = thumb.GetWidth() * 0.5f, halfHeight = line.GetHeight() * 0.5f;
    return RectF(centre.x - halfWidth, centre.y - halfHeight, centre.x + halfWidth, centre.y + halfHeight);
}

// The layout holds the thumb twice, scroll for the top of the list and scroll_hl for the bottom,
// and the centre moves between them. Centres at y 200 and 600 with a fraction of 0.25 give 300.
RectF AchievementScene::GetScrollThumbRect() {
    RectF top = ControlRect(*this, "scroll");
    RectF bottom = ControlRect(*this, "scroll_hl");
    float f = control ? control->ScrollFraction : 0.0f;
    PointF from = top.GetCenter(), to = bottom.GetCenter();
    PointF centre(from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f);
    float halfWidth = bottom.GetWidth() * 0.5f, halfHeight = bottom.GetHeight() * 0.5f;
    return RectF(centre.x - halfWidth, centre.y - halfHeight, centre.x + halfWidth, centre.y + halfHeight);
}

// An arrow responds under the same test on ScrollFraction that makes DrawScrollBar highlight it.
// Raising ScrollOffset moves towards the top, lowering it towards the bottom.
void AchievementScene::OnScrollArrowPress(float x, float y) {
    if (!control) return;
    float f = control->ScrollFraction;
    if (f > 0.0f && Inside(ControlRect(*this, "scroll_arrow_up_hl"), x, y)) {
        control->ScrollOffset += TileSize * 0.5f;
        control->ClampScroll();
    } else if (f < 1.0f && Inside(ControlRect(*this, "scroll_arrow_down_hl"), x, y)) {
        control->ScrollOffset -= TileSize * 0.5f;
        control->ClampScroll();
    }
}

void AchievementScene::DragScrollThumb(float fraction) {
    if (!control) return;
    float f = std::min(1.0f, std::max(0.0f, fraction));
    float total = control->ItemRect.GetHeight() * static_cast<float>(control->Items.size());
    // The offset runs from 0 at the top to list height minus total row height at the bottom. Ten
    // rows of 100 in a list 400 high give -600, so a fraction of 0.5 sets -300.
    control->ScrollOffset = (control->ListRect.GetHeight() - total) * f;
    control->ClampScroll();
}

void AchievementScene::OnScrollTrackPress(float x, float y) {
    RectF track = GetScrollTrackRect();
    if (!Inside(track, x, y) || track.GetHeight() <= 0.0f) return;
    DragScrollThumb((y - std::min(track.y1, track.y2)) / track.GetHeight());
}

void AchievementScene::OnMouseDown(float x, float y) {
    GUIElementList::MouseDown(x, y);
    ThumbPointer = PointF(x, y);
    OnScrollArrowPress(x, y);
    // Tested after the arrows, which may have scrolled the list. A press on the thumb begins a
    // drag and skips the track, which would otherwise make the list jump to the pointer.
    ThumbDrag = Inside(GetScrollThumbRect(), x, y);
    if (!ThumbDrag) OnScrollTrackPress(x, y);
}

void AchievementScene::OnMouseMove(float x, float y) {
    GUIElementList::MouseMove(x, y);
    if (ThumbDrag && control && (x != ThumbPointer.x || y != ThumbPointer.y)) {
        float height = GetScrollTrackRect().GetHeight();
        // The drag adds the pointer's vertical move to the current fraction, so the thumb keeps
        // its distance from the pointer. On a track 400 high, a move of 20 adds 0.05.
        if (height > 0.0f) DragScrollThumb(control->ScrollFraction + (y - ThumbPointer.y) / height);
    }
    ThumbPointer = PointF(x, y);
}

void AchievementScene::OnMouseUp(float x, float y) {
    GUIElement* element = GUIElementList::MouseUp(x, y);
    if (element && element == closeButton) {
        OnBack();
    } else if (element && element == showAchievementsButton) {
        for (auto& listener : AchievementRegistryInstance.Listeners) listener->ShowAchievements();
    }
    ThumbDrag = false;
}

// Without a finished level the way leads back to the map. PrepareComics is asked only after a win,
// a null field counts as not won, and the level end is the fallback.
bool AchievementScene::OnBack() {
    if (!AfterLevel) return BackToMap();
    std::string key = LevelPackPath(PlayedPackIndex(), PlayedLevelNumber());
    bool won = CurrentField && CurrentField->State == FieldState::WonDone;
    if (won && PrepareComics(key, ComicsAfterWin))
        ComicsSceneInstance.SwitchTo();
    else
        LevelEndSceneInstance.SwitchTo();
    return true;
}

void AchievementScene::LoadLayout(bool noBind) {
    CenteredLayout(*this, noBind, "common_mount", false);
}

void AchievementScene::DrawScrollBar() {
    float f = control ? control->ScrollFraction : 0.0f;
    DrawControl(*this, "scroll_line");
    DrawControl(*this, f > 0.0f ? "scroll_arrow_up_hl" : "scroll_arrow_up");
    DrawControl(*this, f < 1.0f ? "scroll_arrow_down_hl" : "scroll_arrow_down");
    DrawControlTextureOn(*this, "scroll_hl", GetScrollThumbRect());
}

void AchievementScene::DrawOverlay() {
    if (!GameTextures::Backgrounds.empty() && GameTextures::Backgrounds[0]) {
        SetTexture(GameTextures::Backgrounds[0]);
        DrawFullScreen();
    }
    DrawControl(*this, "common_mount");
    UseDialogFont(0);
    RectF header = ControlRect(*this, "rect_header");
    DrawTextCentred(Localize("achievements"), header, 0.9f * LineScale(header.GetHeight()));
    RectF completed = ControlRect(*this, "rect_completed");
    if (control)
        DrawTextLeft(control->HeaderText, std::min(completed.x1, completed.x2), completed.GetCenter().y,
                     0.75f * LineScale(completed.GetHeight()));
    DrawScrollBar();
    // The scissor cuts rows that are partly scrolled out. Header and scroll bar are drawn before
    // it is set, so they stay whole.
    ChangeScissor(ControlRect(*this, "rect_clip"));
    if (control)
        for (size_t i = 0; i < control->Items.size(); ++i) DrawItem(static_cast<int>(i));
    RestoreScissor();
}

void AchievementScene::DrawProgress(PointF offset, const AchievementDescriptor& descriptor) {
    DrawControlTextureOn(*this, "pb_mount", Shifted(ControlRect(*this, "pb_mount"), offset));
    RectF bar = Shifted(ControlRect(*this, "pb"), offset);
    float p = descriptor.Threshold < 1
                  ? 0.0f
                  : std::min(1.0f, static_cast<float>(descriptor.Value) / descriptor.Threshold);
    if (GUIControl* pb = FindControl("pb"); pb && pb->GetTexture() && p > 0.0f) {
        SetTexture(pb->GetTexture());
        // Sprite and texture range shrink together, so the bar is uncovered from the left instead
        // of squeezed. A value of 30 out of 120 draws a bar of 200 as 50, with the first quarter
        // of its texture.
        float width = bar.GetWidth() * p;
        DrawSprite(PointF(bar.x1 + width * 0.5f, bar.GetCenter().y), PointF(width, bar.GetHeight()),
                   RectF(0.0f, 0.0f, p, 1.0f));
    }
    if (p < 1.0f) {
        RectF edge = ControlRect(*this, "pb_edge1");
        float x = bar.x1 + p * bar.GetWidth(), y = bar.GetCenter().y;
        float halfWidth = edge.GetWidth() * 0.5f, halfHeight = edge.GetHeight() * 0.5f;
        DrawControlTextureOn(*this, "pb_edge1",
                             RectF(x - halfWidth, y - halfHeight, x + halfWidth, y + halfHeight));
    }
    std::u16string text =
        FormatShortNumber(descriptor.Value) + u"/" + FormatShortNumber(descriptor.Threshold);
    DrawTextCentred(text, bar, LineScale(bar.GetHeight()));
}

namespace {

// The icon centred half an icon in from left; the amount follows it.
void DrawRewardPart(BaseScene& scene, const char* icon, float left, float centreY,
                    const std::u16string& amount, float scale) {
    RectF iconRect = ControlRect(scene, icon);
    float width = iconRect.GetWidth(), height = iconRect.GetHeight();
    float centreX = left + 0.51f * width;
    DrawControlTextureOn(scene, icon,
                         RectF(centreX - width * 0.5f, centreY - height * 0.5f, centreX + width * 0.5f,
                               centreY + height * 0.5f));
    DrawTextLeft(amount, centreX + 0.51f * width, centreY, scale);
}

}  // namespace

void AchievementScene::DrawReward(PointF offset, int id, bool done) {
    RectF box = Shifted(ControlRect(*this, "rect_reward"), offset);
    float scale = 0.85f * LineScale(box.GetHeight());
    if (done) {
        DrawControlTextureOn(*this, "star", Shifted(ControlRect(*this, "star"), offset));
        DrawTextCentred(Localize("achcomplete"), box, scale);
        return;
    }
    if (id < 0 || id >= AchievementCount) return;
    const AchievementReward& reward = AchievementRegistryInstance.Rewards[id];
    float left = std::min(box.x1, box.x2);
    float centreY = box.GetCenter().y;
    if (reward.Gold > 0) DrawRewardPart(*this, "gold", left, centreY, NumberText(reward.Gold), scale);
    if (reward.Coins > 0) {
        // Coins move to the middle of the box when gold already stands at the left. 5000 coins are
        // written as 5K.
        float from = reward.Gold > 0 ? box.GetCenter().x : left;
        DrawRewardPart(*this, "coin", from, centreY, NumberText(reward.Coins / 1000) + u"K", scale);
    }
}

void AchievementScene::DrawItem(int index) {
    AchievementListItem* item = control ? control->ItemAt(index) : nullptr;
    if (!item) return;
    RectF rowRect = ControlRect(*this, "rect_mount_ach");
    // The layout describes a single row, and this offset carries its rects to the row at hand.
    // With rect_mount_ach at y 300 and the item at y 450, its parts move down by 150.
    PointF offset(item->Position.x - rowRect.x1, item->Position.y - rowRect.y1);
    RectF row = Shifted(rowRect, offset);
    RectF clip = ControlRect(*this, "rect_clip");
    float centreX = row.GetCenter().x;
    bool across = centreX >= std::min(clip.x1, clip.x2) && centreX <= std::max(clip.x1, clip.x2);
    if (!across || !(InsideVertically(clip, row.y1) || InsideVertically(clip, row.y2))) return;
    DrawControlTextureOn(*this, "mount_ach", Shifted(ControlRect(*this, "mount_ach"), offset));

    UseDialogFont(0);
    const AchievementDescriptor& descriptor = item->Descriptor;
    int id = descriptor.Id;
    bool known = id >= 0 && id < AchievementCount;
    RectF name = Shifted(ControlRect(*this, "rect_ach_header"), offset);
    float s = 0.8f * LineScale(name.GetHeight());
    if (known) DrawTextLeft(Localize(AchievementNameKeys[id]), name.x1, name.GetCenter().y, s);
    RectF desc = Shifted(ControlRect(*this, "rect_ach_desc"), offset);
    if (known) DrawTextLeft(Localize(AchievementDescKeys[id]), desc.x1, desc.GetCenter().y, 0.8f * s);

    bool claimable = item->IsClaimable();
    if (!AchievementAutoClaimMode() && claimable) {
        RectF label = Shifted(ClaimLabelRect, offset);
        DrawTextLeft(Localize("ach_claim"), label.x1, label.GetCenter().y, ClaimTextScale);
        if (item->ClaimButton) item->ClaimButton->Draw();
    } else {
        DrawProgress(offset, descriptor);
    }
    // A row that still counts as claimable is done once RewardPending is cleared; another row is
    // done when its state is past NotReached. The remaining rows show their reward amounts instead
    // of the star.
    bool done = (claimable && !item->RewardPending) ||
                (!claimable && descriptor.State != AchievementState::NotReached);
    DrawReward(offset, id, done);
}
