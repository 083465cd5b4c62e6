/*
 * Presents the outcome of the level just played and leads on from it. Init resets the star award
 * after a win and ends in Resume, which lays out the screen. Update then runs one countdown,
 * starTimer, whose crossings move awardStep and fill starShown, and DrawOverlay reads those flags.
 * The win itself is not stored: LevelEndWon asks CurrentField each time, so the field must keep
 * its end state while the scene is up. OnMouseUp leads to the map, to the booster choice for a
 * replay, or through NextLevel to the following level.
 */
#include "game/dialogs/LevelEndScene.h"

#include "engine/audio/SoundManager.h"
#include "engine/core/StringTable.h"
#include "engine/graphics/Font.h"
#include "engine/platform/Frame.h"
#include "engine/services/WarningBox.h"
#include "engine/ui/Button.h"
#include "engine/ui/GUIElementList.h"
#include "engine/ui/GameHooks.h"
#include "game/dialogs/DialogHooks.h"
#include "game/dialogs/DialogScene.h"
#include "game/dialogs/SelectBoosterScene.h"
#include "game/field/Field.h"
#include "game/field/Level.h"
#include "game/level/SoundCues.h"

LevelEndScene LevelEndSceneInstance;

namespace {

void ShowInterstitial() {
    if (DialogHookTable.showInterstitial) DialogHookTable.showInterstitial();
}

}  // namespace

// Without a current field the level counts as not won, which also makes LevelEndStars return 0.
bool LevelEndWon() {
    return CurrentField && CurrentField->State == FieldState::WonDone;
}

int LevelEndStars() {
    return LevelEndWon() ? LevelInstance.Stars() : 0;
}

LevelEndScene::LevelEndScene() {
    layout.groups = {"friendsonlevel", "common", "resources", "levelend", "levelgoal"};
}

void LevelEndScene::Init() {
    bool won = LevelEndWon();
    PlaySoundCue(won ? CueSceneLevelComplete : CueSceneLevelFailed);
    StopMusic();
    PlayMusic(2500.0f, SoundFileNames[CueMusicMenu]);
    if (won) {
        // 240 lies below the 300 mark in UpdateStarAward, so the first crossing is that of zero:
        // it starts the first star's effect and marks no star as shown.
        starTimer = 240.0f;
        awardStep = 0;
        for (bool& shown : starShown) shown = false;
    } else {
        // A failed level asks for the interstitial on entry; after a win NextLevel asks for it on
        // the way out.
        ShowInterstitial();
    }
    Resume();
}

// Leaves the award state alone, so a return without Init carries on where the stars stood.
// controlsCreated is set after Relayout so that a CreateControls run during it still counts as the
// first.
void LevelEndScene::Resume() {
    Relayout();
    controlsCreated = true;
    if (DialogHookTable.registerNotificationHandler) DialogHookTable.registerNotificationHandler();
}

// DeleteAll does not reach the friends' buttons, which are outside the element list, so
// FreeFriendRows has to. The pointers are cleared because CreateControls hands them back to
// PlaceDialogButton.
void LevelEndScene::Suspend() {
    FreeFriendRows();
    ReleaseResourceButtons();
    GUIElementList::DeleteAll();
    closeButton = replayButton = nextButton = nullptr;
    socialButton = nullptr;
    controlsCreated = false;
}

// Passing 300 shows a star and raises awardStep; passing 0 picks the next phase. With 2 stars, the
// first zero starts star 1's effect and sets 1300; 1000 ms later the star is shown and the step is
// 1. Star 2 brings the step to 2, the star count, so a pause of 1300 follows and the step becomes
// 3. Later zeros set off fireworks, 2000 apart.
void LevelEndScene::UpdateStarAward() {
    const DialogHooks& hooks = DialogHookTable;
    float old = starTimer;
    starTimer -= FrameTimeMs;
    int stars = LevelEndStars();
    // The limit of 3 keeps the index inside starShown. After a one-star win the pause passes 300
    // with awardStep at 2 and sets starShown[2]; the star count test in DrawOverlay keeps that
    // star from being drawn.
    if (old >= 300.0f && starTimer < 300.0f && awardStep < 3) {
        starShown[awardStep] = true;
        ++awardStep;
        return;
    }
    if (!(old >= 0.0f && starTimer < 0.0f)) return;
    if (awardStep < stars) {
        RectF rect = ControlRect(*this, "rect_star_mount_" + std::to_string(awardStep + 1));
        if (hooks.showStarEffectInRect) hooks.showStarEffectInRect(awardStep + 1, rect);
        starTimer = 1300.0f;
        PlaySoundCue(CueStarAchievedInt1 + awardStep);
    } else if (awardStep == stars) {
        starTimer = 1300.0f;
        ++awardStep;
    } else {
        RectF rect(ControlRect(*this, "rect_star_mount_1").x1,
                   ControlRect(*this, "rect_header").GetCenter().y,
                   ControlRect(*this, "rect_star_mount_3").x2, ControlRect(*this, "rect_score").y2);
        if (hooks.showFireworksInRect) hooks.showFireworksInRect(rect);
        starTimer = 2000.0f;
        // The remainder cycles through four consecutive cues: step 3 plays the fourth, step 4 the
        // first.
        PlaySoundCue(CueFireworks1 + awardStep % 4);
        ++awardStep;
    }
}

void LevelEndScene::Update() {
    if (LevelEndWon()) UpdateStarAward();
    RefreshFriendRows();
    HideSocialButtons();
    UpdateEnergyButton();
}

void LevelEndScene::LoadLayout(bool noBind) {
    CenteredLayout(*this, noBind, "common_mount", true);
}

void LevelEndScene::CreateControls() {
    FriendsOnLevelScene::CreateControls();
    if (IsUnderCurrent()) return;
    bool first = !controlsCreated;
    bool won = LevelEndWon();
    closeButton =
        PlaceDialogButton(*this, closeButton, "common_button_close", "common_button_close_hl", first);
    replayButton = PlaceDialogButton(*this, replayButton, "button_replay", "button_replay_hl", first);
    if (won) nextButton = PlaceDialogButton(*this, nextButton, "button_next", "button_next_hl", first);
    // With no next button, replay goes midway between the two places, for example x 200 for 100
    // and 300. This follows each PlaceDialogButton call, so a new layout keeps it centred.
    if (!won && replayButton) {
        PointF a = ControlCentre(*this, "button_replay");
        PointF b = ControlCentre(*this, "button_next");
        replayButton->centre = PointF((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f);
    }
    CreateResourceButtons();
}

void LevelEndScene::NextLevel() {
    const DialogHooks& hooks = DialogHookTable;
    int oldPack = PlayedPackIndex();
    int oldLevel = PlayedLevelNumber() - 1;
    int packs = hooks.packCount ? hooks.packCount() : 0;
    // When AdvanceLevel returns false, a pack waiting in nextPackIndex is entered at its level 1,
    // provided the index is in range. Writing -1 uses the request up.
    if (!AdvanceLevel() && GameHookTable.nextPackIndex) {
        int& next = *GameHookTable.nextPackIndex;
        if (next >= 0 && next < packs) {
            if (GameHookTable.currentPackIndex) *GameHookTable.currentPackIndex = next;
            if (GameHookTable.currentLevelNumber) *GameHookTable.currentLevelNumber = 1;
            next = -1;
        }
    }
    int lastPack = -1;
    int lastLevel = -1;
    if (hooks.getLastOpenLevelIndices) hooks.getLastOpenLevelIndices(lastPack, lastLevel);
    if (PlayedPackIndex() == lastPack && PlayedLevelNumber() - 1 == lastLevel && hooks.requestAvatarMove)
        hooks.requestAvatarMove(oldPack, oldLevel, PlayedPackIndex(), PlayedLevelNumber() - 1);
    if (oldPack == packs - 1 && oldLevel == 5 && hooks.setStartLevelAfterMove)
        hooks.setStartLevelAfterMove(false);
    if (BaseScene* map = DialogMapScene()) map->SwitchTo();
    ShowInterstitial();
}

void LevelEndScene::OnMouseUp(float x, float y) {
    GUIElement* element = GUIElementList::MouseUp(x, y);
    if (HandleResourceButtons(element)) return;
    // nextButton is null after a failed level, so without the null test a release over nothing
    // would match it.
    if (element && element == nextButton) {
        NextLevel();
    } else if (element && element == closeButton) {
        OnBack();
    } else if (element && element == replayButton) {
        SelectBoosterSceneInstance.SwitchTo();
    } else if (element && element == socialButton) {
        if (CheckNetwork()) LogInToSocialNetwork();
    }
    FriendsOnLevelScene::OnMouseUp(x, y);
}

bool LevelEndScene::OnBack() {
    return BackToMap();
}

void LevelEndScene::DrawOverlay() {
    bool won = LevelEndWon();
    int stars = LevelEndStars();
    DrawFirstBackground();
    DrawControl(*this, "common_mount");
    UseDialogFont(0);
    std::u16string header = Localize("level") + u" " + NumberText(PlayedGlobalLevel()) + u"\n" +
                            Localize(won ? "levelcomplete" : "levelfailed");
    RectF headerRect = ControlRect(*this, "rect_header");
    float widthScale = GetTextScaleToFitWidth(headerRect.GetWidth(), header);
    DrawTextCentred(header, headerRect, std::min(widthScale, HeightScale(headerRect) / 2.0f));
    DrawControlTextureOn(*this, won ? "ls_avatar_win" : "ls_avatar_lose",
                         ControlRect(*this, "rect_game_mode_mount"));
    for (int k = 1; k <= 3; ++k) {
        std::string n = std::to_string(k);
        // Both tests matter: the flag delays an earned star until its effect has played, and the
        // count hides flags beyond the result.
        if (starShown[k - 1] && k <= stars)
            DrawControl(*this, "star" + n);
        else
            DrawControlTextureOn(*this, "star_mount", ControlRect(*this, "rect_star_mount_" + n));
    }
    float scale = HeightScale(ControlRect(*this, "rect_score_header"));
    DrawTextCentred(Localize("score"), ControlRect(*this, "rect_score_header"), scale);
    DrawTextCentred(NumberText(LevelInstance.Score), ControlRect(*this, "rect_score"), scale);
    DrawTextCentred(Localize("rewards"), ControlRect(*this, "rect_reward_header"), scale);
    const DialogHooks& hooks = DialogHookTable;
    int reward =
        hooks.getMoneyReward ? hooks.getMoneyReward(PlayedPackIndex(), PlayedLevelNumber() - 1, stars) : 1;
    std::u16string amount = NumberText(reward);
    float w = 0.0f;
    float h = 0.0f;
    MeasureText(scale, amount, w, h);
    RectF rewardRect = ControlRect(*this, "rect_reward");
    if (GUIControl* gold = FindControl("gold")) {
        PointF size = gold->GetSize();
        // Icon and amount are placed as one group around the centre. With centre 500, icon width
        // 100 and text width 60, x is 446: the icon spans 396 to 496 and the amount is placed at
        // 514.
        float x = rewardRect.GetCenter().x - 0.24f * size.x - w / 2;
        float cy = rewardRect.GetCenter().y;
        DrawTextureOn(gold->GetTexture(),
                      RectF(x - size.x / 2, cy - size.y / 2, x + size.x / 2, cy + size.y / 2));
        DrawTextLeft(amount, x + 0.68f * size.x, cy, scale);
    }
    DrawResourcesPanel(*this, nullptr);
}
