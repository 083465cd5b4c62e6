/*
 * Drives the screen shown before a level: it draws the target, stars and four booster slots, lets
 * the player switch boosters on, and charges for them once play has been pressed. Init reads the
 * level and clears the selection, then calls Resume for the layout. The lit state lives in the
 * slot buttons and is copied into boosterFlags before they are moved or deleted, so CreateControls
 * can restore it. A press of play only sets playPressed; Release then has PayForSelection add the
 * boosters to the level session and spend the money. Game data largely arrives through
 * DialogHookTable, whose entries are tested for null before the call.
 */
#include "game/dialogs/SelectBoosterScene.h"

#include <algorithm>

#include "engine/audio/SoundManager.h"
#include "engine/core/Log.h"
#include "engine/core/StringTable.h"
#include "engine/core/StringUtils.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/TextureManager.h"
#include "engine/platform/Frame.h"
#include "engine/services/WarningBox.h"
#include "engine/ui/Button.h"
#include "engine/ui/GUIElementList.h"
#include "engine/ui/GameHooks.h"
#include "game/RequiredAssets.h"
#include "game/dialogs/BoosterInfoScene.h"
#include "game/dialogs/DialogScene.h"
#include "game/dialogs/NotEnoughMoneyScene.h"
#include "game/field/GameplayParams.h"
#include "game/field/Level.h"
#include "game/level/GameScene.h"
#include "game/level/GameTextures.h"
#include "game/level/SoundCues.h"

// Indexed by booster type, in the same order as BoosterDescKeys. Entry 0 stands for no booster, so
// a new type must go into both lists at its own number.
const char* const BoosterNameKeys[17] = {"booster_none_name",
                                         "booster_2wildcards_at_start_name",
                                         "booster_2bombs_at_start_name",
                                         "booster_2lightnings_at_start_name",
                                         "booster_bomb_chain_5_name",
                                         "booster_bomb_5x5_name",
                                         "booster_tiles_per_bomb_18_name",
                                         "booster_mega_name",
                                         "booster_tiles_per_lightning_6_name",
                                         "booster_2wildcards_2bombs_at_start_name",
                                         "booster_score_per_wildcard_5300_name",
                                         "booster_score_per_wildcard_4500_name",
                                         "booster_lightning_h_w_name",
                                         "booster_tiles_per_bomb_21_name",
                                         "booster_score_per_tile_125_name",
                                         "booster_from_friends_name",
                                         "booster_slow_obstacles_x2_name"};
// DrawBoosterDescription indexes this list by offer type after checking it against
// BoosterType::Count, and falls back to entry 0 for a type out of range.
const char* const BoosterDescKeys[17] = {"booster_none_desc",
                                         "booster_2wildcards_at_start_desc",
                                         "booster_2bombs_at_start_desc",
                                         "booster_2lightnings_at_start_desc",
                                         "booster_bomb_chain_5_desc",
                                         "booster_bomb_5x5_desc",
                                         "booster_tiles_per_bomb_18_desc",
                                         "booster_mega_desc",
                                         "booster_tiles_per_lightning_6_desc",
                                         "booster_2wildcards_2bombs_at_start_desc",
                                         "booster_score_per_wildcard_5300_desc",
                                         "booster_score_per_wildcard_4500_desc",
                                         "booster_lightning_h_w_desc",
                                         "booster_tiles_per_bomb_21_desc",
                                         "booster_score_per_tile_125_desc",
                                         "booster_from_friends_desc",
                                         "booster_slow_obstacles_x2_desc"};
// Runs parallel to InGameActionDescKeys: the same index must name the same action in both lists.
const char* const InGameActionNameKeys[6] = {
    "ingame_action_shuffle_field_name", "ingame_action_change_gravity_name", "ingame_action_show_field_name",
    "ingame_action_skip_level_name",    "ingame_action_detonate_name",       "ingame_action_add_bomb_name"};
const char* const InGameActionDescKeys[6] = {
    "ingame_action_shuffle_field_desc", "ingame_action_change_gravity_desc", "ingame_action_show_field_desc",
    "ingame_action_skip_level_desc",    "ingame_action_detonate_desc",       "ingame_action_add_bomb_desc"};

SelectBoosterScene SelectBoosterSceneInstance;

namespace {

// Size of the arrays that hold one sum per money kind; GetMoneyNeeded fills exactly this many
// entries.
constexpr int KindCount = 5;
constexpr int GoldKind = 1;
constexpr int FriendsKind = 3;
constexpr int FromFriends = BoosterType::FROM_FRIENDS;
// Length of the tutorial panel's run in milliseconds, since Update takes FrameTimeMs off the
// timer. LayoutTutorial turns the rest into a fraction of this value.
constexpr float TutorialTime = 6000.0f;

// Numbers handed to the analytics and notification hooks. The receiving side tells the events
// apart by them, so they must not be renumbered here alone.
enum : int {
    EventBoosterBought = 23,
    EventBoosterCoins = 24,
    EventBoosterFree = 25,
    EventBoosterGold = 26,
    EventBoosterFromFriends = 45,
    NotificationBoosterFull = 1,
    NotificationPing1 = 2,
    NotificationPing2 = 3,
};

std::string LevelFile() {
    return DialogHookTable.levelPath ? DialogHookTable.levelPath(PlayedPackIndex(), PlayedLevelNumber())
                                     : std::string();
}

// Without a hook the purse counts as empty; free offers still pass, because 0 is not less than 0.
int Money(int kind) {
    return DialogHookTable.getMoney ? DialogHookTable.getMoney(kind) : 0;
}

bool ValidKind(int kind) {
    return kind >= 0 && kind < KindCount;
}

bool IsBooster(int type) {
    return type >= 1 && type <= 16;
}

void ListEvent(int type, const std::vector<int>& values) {
    if (DialogHookTable.analyticsListEvent) DialogHookTable.analyticsListEvent(type, values);
}

std::u16string Text(const std::string& key) {
    return Localize(key);
}

// Edges count as inside. Takes the same centre and size that RectAt turns into a drawn rectangle,
// so the touch area and the picture agree.
bool InsideCentred(PointF centre, PointF size, float x, float y) {
    return x >= centre.x - size.x / 2 && x <= centre.x + size.x / 2 && y >= centre.y - size.y / 2 &&
           y <= centre.y + size.y / 2;
}

RectF RectAt(PointF centre, PointF size) {
    return RectF(centre.x - size.x / 2, centre.y - size.y / 2, centre.x + size.x / 2, centre.y + size.y / 2);
}

// Prefers the loaded icon lists and falls back to a texture looked up by file name, for example
// "booster3_hl.png" for type 3 highlighted. The fallback also covers a list that is too short or
// holds null at that index.
Texture* BoosterIcon(int type, bool highlighted) {
    const std::vector<Texture*>& icons =
        highlighted ? GameTextures::BoosterIconsHighlighted : GameTextures::BoosterIcons;
    if (type >= 0 && type < static_cast<int>(icons.size()) && icons[type]) return icons[type];
    return FindTexture("booster" + std::to_string(type) + (highlighted ? "_hl.png" : ".png"));
}

}  // namespace

// Despite its name this is the gate for the whole fourth slot: it stays true on every level from
// the threshold on, as long as the mode is 0 to 2. The button, the price, the refill text and the
// offered count all depend on it.
bool IsBoosterFromFriendsTutorialDue() {
    int mode = LevelInstance.Mode;
    return mode >= 0 && mode <= 2 && PlayedGlobalLevel() >= Gameplay.BoosterFromFriendsTutorialLevel;
}

bool IsAnyBoosterOffered() {
    for (int slot = 0; slot < 3; ++slot) {
        if (IsBooster(SelectBoosterSceneInstance.Offer(slot).type)) return true;
    }
    return false;
}

// The list is emptied first and then filled in slot order, with the booster from friends last. Two
// slots offering the same type would put it in twice.
void GetOfferedBoosterIds(std::vector<int>& out) {
    out.clear();
    for (int slot = 0; slot < 3; ++slot) {
        int type = SelectBoosterSceneInstance.Offer(slot).type;
        if (IsBooster(type)) out.push_back(type);
    }
    if (IsBoosterFromFriendsTutorialDue()) out.push_back(FromFriends);
}

bool HasBoosterFromFriendsTimers() {
    return DialogHookTable.boosterFromFriendsTimerCount && DialogHookTable.boosterFromFriendsTimerCount() > 0;
}

// Reports one purchase as a list of level, type plus 100, and a converted amount. The price is
// multiplied by 100 and divided by 20 for gold or by 4000 for other kinds: 50 gold gives 250, and
// 6000 coins give 150. The product is formed in long long so that a large price can't overflow.
void TrackBoosterPurchase(int kind, int globalLevel, int boosterType, int price) {
    long long amount = 0;
    if (price > 0)
        amount = std::max(1LL, static_cast<long long>(price) * 100 / (kind == GoldKind ? 20 : 4000));
    // A paid booster never reports 0: a price of 30 coins works out as 3000 / 4000 = 0 and was
    // raised to 1 above. The upper limit keeps the cast to int in range.
    std::vector<int> values = {globalLevel, boosterType + 100,
                               static_cast<int>(std::min(amount, 2147483647LL))};
    // A gold purchase sends two events with the same values; a coin purchase or a free booster
    // sends one.
    if (price > 0 && kind == GoldKind) {
        ListEvent(EventBoosterGold, values);
        ListEvent(EventBoosterBought, values);
    } else if (price > 0) {
        ListEvent(EventBoosterCoins, values);
    } else {
        ListEvent(EventBoosterFree, values);
    }
}

SelectBoosterScene::SelectBoosterScene() {
    layout.groups = {"friendsonlevel", "common", "selectbooster", "resources", "levelgoal"};
}

// The fourth slot isn't an offer of the pack, so slots outside 0 to 2 get a default offer and
// callers handle slot 3 themselves. The hook counts levels from 0 while PlayedLevelNumber counts
// from 1: level 12 is asked for as 11.
DialogBoosterOffer SelectBoosterScene::Offer(int slot) const {
    if (slot < 0 || slot > 2 || !DialogHookTable.getBoosterOffer) return DialogBoosterOffer();
    return DialogHookTable.getBoosterOffer(PlayedPackIndex(), PlayedLevelNumber() - 1, slot);
}

// Starts a fresh visit. The flags must be cleared before Resume, because the layout step it
// triggers copies them onto the new buttons; a selection left from an earlier level would
// otherwise light up again.
void SelectBoosterScene::Init() {
    const DialogHooks& hooks = DialogHookTable;
    if (hooks.topUpBoosterFromFriends) hooks.topUpBoosterFromFriends();
    std::string path = LevelFile();
    // Remembered for OnMouseUp, which refuses to start a level when this is false.
    levelRead = LoadLevel(path);
    if (hooks.loadPackStyle) hooks.loadPackStyle(PlayedGlobalLevel());
    std::fill(std::begin(boosterFlags), std::end(boosterFlags), false);
    describedBooster = -1;
    if (hooks.adoptOfflineScores) hooks.adoptOfflineScores();
    // The panel runs only on levels that have a booster tutorial; a timer of 0 keeps it from being
    // drawn or touched.
    tutorialTimer = FindBoosterTutorialLevel(path) > 0 ? TutorialTime : 0.0f;
    Resume();
    int menuMusic = LoadMusic(SoundFileNames[CueMusicMenu]);
    // A negative result means there is no track to switch to, so the current music plays on.
    if (menuMusic >= 0) SwitchMusic(menuMusic, false, true);
}

// The charge is made here and not at the press, so a back request that arrives in between can
// still cancel it. It comes before the base release, while the scene's selection is still in
// place.
void SelectBoosterScene::Release(bool toParent) {
    if (playPressed) PayForSelection();
    BaseScene::Release(toParent);
}

void SelectBoosterScene::PayForSelection() {
    const DialogHooks& hooks = DialogHookTable;
    // Takes the latest state from buttons that still exist. If Suspend has already deleted them,
    // the flags it saved are used unchanged.
    UpdateBoosterFlags();
    int level = PlayedGlobalLevel();
    // Boosters are appended to the session's list; nothing here empties it first.
    std::vector<int>& chosen = LevelInstance.Session.Boosters;
    for (int slot = 0; slot < 3; ++slot) {
        if (!boosterFlags[slot]) continue;
        // The purse is read again for each slot, after the earlier ones were spent. With 500 coins
        // and two slots at 300, the first is paid, 200 remain and the second is skipped.
        DialogBoosterOffer offer = Offer(slot);
        // A slot that can no longer be paid is skipped quietly.
        if (!ValidKind(offer.kind) || Money(offer.kind) < offer.price) continue;
        if (IsBooster(offer.type)) chosen.push_back(offer.type);
        // A free slot too: the spending step records it and saves the settings. A price below 0
        // (a damaged pack file) would pay money back.
        if (hooks.spendMoney) hooks.spendMoney(offer.kind, std::max(0, offer.price));
        TrackBoosterPurchase(offer.kind, level, offer.type, offer.price);
    }
    // The booster from friends costs one unit of its own stock, not coins or gold, so it is
    // checked and spent apart from the three offers.
    if (!boosterFlags[3] || Money(FriendsKind) < 1) return;
    chosen.push_back(FromFriends);
    if (hooks.spendMoney) hooks.spendMoney(FriendsKind, 1);
    if (hooks.analyticsEvent) hooks.analyticsEvent(EventBoosterFromFriends, level, 0);
    int timers = hooks.boosterFromFriendsTimerCount ? hooks.boosterFromFriendsTimerCount() : 0;
    // The refill timer starts only when the stock is used up and no timer runs. Going from 1 to 0
    // without a timer starts one; going from 2 to 1 does not.
    if (timers + Money(FriendsKind) <= 0 && hooks.startBoosterFromFriendsTimer)
        hooks.startBoosterFromFriendsTimer();
    // Asked after the step that may start a timer, so that a new one can count towards the longest
    // wait. The notification is set for the moment the last timer ends.
    int longest = hooks.maxBoosterFromFriendsRemaining ? hooks.maxBoosterFromFriendsRemaining() : 0;
    if (longest > 0 && hooks.scheduleNotification)
        hooks.scheduleNotification(NotificationBoosterFull, longest);
}

// The layout runs while controlsCreated is still false after a suspend, which makes CreateControls
// build new buttons. Setting the flag before Relayout would make it treat the deleted buttons as
// existing ones.
void SelectBoosterScene::Resume() {
    const DialogHooks& hooks = DialogHookTable;
    Relayout();
    if (hooks.registerNotificationHandler) hooks.registerNotificationHandler();
    if (hooks.scheduleNotification) {
        hooks.scheduleNotification(NotificationPing1, 86400);
        hooks.scheduleNotification(NotificationPing2, 172800);
    }
    // Drops a press left from before, so that a later Release without a new press charges nothing.
    playPressed = false;
    controlsCreated = true;
}

// The order matters: the lit states are saved while the buttons still exist, then DeleteAll frees
// the elements, then the pointers are cleared. UpdateBoosterFlags skips null buttons, so the saved
// selection survives until CreateControls reads it.
void SelectBoosterScene::Suspend() {
    FreeFriendRows();
    UpdateBoosterFlags();
    ReleaseResourceButtons();
    GUIElementList::DeleteAll();
    playButton = closeButton = infoButton = videoButton = nullptr;
    std::fill(std::begin(boosterButtons), std::end(boosterButtons), nullptr);
    socialButton = nullptr;
    controlsCreated = false;
}

void SelectBoosterScene::Update() {
    // Keeps falling below 0 after the panel has gone; the users of the timer only test whether it
    // is above 0.
    tutorialTimer -= FrameTimeMs;
    if (infoButton) infoButton->visible = IsAnyBoosterOffered();
    if (videoButton) videoButton->visible = false;
    RefreshFriendRows();
    UpdateEnergyButton();
    HideSocialButtons();
}

// CreateControls writes boosterFlags back onto the buttons, so the current lit states have to be
// copied first. Otherwise a new layout would undo every click since the last copy.
void SelectBoosterScene::Relayout() {
    UpdateBoosterFlags();
    BaseScene::Relayout();
}

void SelectBoosterScene::LoadLayout(bool noBind) {
    CenteredLayout(*this, noBind, "common_mount", true);
}

// A slot without a button keeps its old flag, which is what carries the selection across a
// suspend.
void SelectBoosterScene::UpdateBoosterFlags() {
    for (int slot = 0; slot < 4; ++slot) {
        if (boosterButtons[slot]) boosterFlags[slot] = boosterButtons[slot]->highlighted;
    }
}

// Adds up the prices of the lit slots per money kind; the array must have room for KindCount
// entries. Slot 3 is left out because it is paid from its own stock.
void SelectBoosterScene::GetMoneyNeeded(int needed[5]) {
    std::fill(needed, needed + KindCount, 0);
    for (int slot = 0; slot < 3; ++slot) {
        if (!boosterButtons[slot] || !boosterButtons[slot]->highlighted) continue;
        DialogBoosterOffer offer = Offer(slot);
        if (ValidKind(offer.kind)) needed[offer.kind] += offer.price;
    }
}

// Compares sums, not single prices: with 500 coins, slots at 300 and 250 are each affordable, but
// together they need 550 and the answer is false.
bool SelectBoosterScene::CanAffordSelection() {
    int needed[KindCount];
    GetMoneyNeeded(needed);
    for (int kind = 0; kind < KindCount; ++kind) {
        if (Money(kind) < needed[kind]) return false;
    }
    // A toggled slot priced in a kind the purse does not hold can never be paid.
    for (int slot = 0; slot < 3; ++slot) {
        if (boosterButtons[slot] && boosterButtons[slot]->highlighted && !ValidKind(Offer(slot).kind))
            return false;
    }
    return true;
}

bool SelectBoosterScene::IsOfferSlotEmpty(int slot) {
    return slot > 3 || Offer(slot).type == 0;
}

// Picks whose text is shown: the clicked slot if it is lit, otherwise the lowest lit slot,
// otherwise -1 for the general text. With slots 0 and 2 lit, switching slot 2 off moves the
// description to slot 0.
void SelectBoosterScene::SelectDescribedBooster(int slot) {
    auto on = [this](int s) {
        return s >= 0 && s < 4 && boosterButtons[s] && boosterButtons[s]->highlighted;
    };
    if (on(slot)) {
        describedBooster = slot;
        return;
    }
    describedBooster = -1;
    for (int s = 0; s < 4; ++s) {
        if (on(s)) {
            describedBooster = s;
            return;
        }
    }
}

void SelectBoosterScene::CreateButtons(bool first) {
    playButton = PlaceDialogButton(*this, playButton, "button_play", "button_play_hl", first);
    closeButton =
        PlaceDialogButton(*this, closeButton, "common_button_close", "common_button_close_hl", first);
    infoButton = PlaceDialogButton(*this, infoButton, "booster_info_button", "booster_info_button_hl", first);
    // Created once with the play button's pictures, then moved onto its own rectangle below.
    // Update hides it every frame.
    if (first) videoButton = PlaceDialogButton(*this, nullptr, "button_play", "button_play_hl", true);
    if (GUIControl* video = FindControl("rect_bff_video_button"); video && videoButton) {
        videoButton->centre = video->GetRect().GetCenter();
        videoButton->size = video->GetSize();
    }
}

// Serves both the first build and a later move. When the buttons already exist only their centre
// and size change, so the player's selection and the pictures stay.
void SelectBoosterScene::CreateControls() {
    FriendsOnLevelScene::CreateControls();
    if (IsUnderCurrent()) return;
    bool first = !controlsCreated;
    CreateButtons(first);
    // The fourth slot shows its icon only when at least one ordinary booster is offered too;
    // otherwise it gets the picture of type 0.
    bool friendsSlot = IsBoosterFromFriendsTutorialDue() && IsAnyBoosterOffered();
    for (int slot = 0; slot < 4; ++slot) {
        int type = slot < 3 ? Offer(slot).type : (friendsSlot ? FromFriends : 0);
        GUIControl* control = FindControl("rect_booster" + std::to_string(slot + 1));
        if (!control) continue;
        PointF centre = control->GetRect().GetCenter();
        if (first || !boosterButtons[slot]) {
            boosterButtons[slot] = StateButton::Create(centre, control->GetSize(), BoosterIcon(type, false),
                                                       BoosterIcon(type, true));
        } else {
            boosterButtons[slot]->centre = centre;
            boosterButtons[slot]->size = control->GetSize();
        }
        // Set for new and moved buttons alike; after a suspend this line is what brings the
        // selection back.
        boosterButtons[slot]->highlighted = boosterFlags[slot];
    }
    CreateResourceButtons();
}

// Runs after GUIElementList::MouseUp and judges the button as it is lit now. The caller has
// matched the button against a non-null element, so it isn't tested here.
void SelectBoosterScene::BoosterClicked(int slot) {
    StateButton* button = boosterButtons[slot];
    if (IsOfferSlotEmpty(slot)) {
        button->highlighted = false;
        return;
    }
    // The whole selection is checked, so a booster affordable alone is refused when the other lit
    // slots already use up the money.
    if (CanAffordSelection()) return;
    // Switched off before the pop-up opens, because suspending or a new layout copies the lit
    // state into boosterFlags and would keep the unpaid booster selected.
    button->highlighted = false;
    DialogBoosterOffer offer = Offer(slot);
    NotEnoughMoneyScene& offerScene = NotEnoughMoneySceneInstance;
    offerScene.ItemId = offer.type;
    offerScene.IsGold = offer.kind == GoldKind;
    offerScene.Parent = this;
    offerScene.SwitchTo();
}

// Resource buttons come first and end the handling. For the rest, one branch deals with the
// element, and then the tutorial panel and the friends list get the same point, even when no
// element was hit.
void SelectBoosterScene::OnMouseUp(float x, float y) {
    GUIElement* element = GUIElementList::MouseUp(x, y);
    if (HandleResourceButtons(element)) return;
    if (element && element == playButton && !levelRead) {
        // A level whose file could not be read must not start.
        DebugLog("booster selection: level \"%s\" could not be read", LevelFile().c_str());
    } else if (element && element == playButton) {
        std::string path = LevelFile();
        BaseScene* comics = DialogHookTable.comicsScene;
        // The comics scene opens instead of the level only when the hook reports that it has
        // something prepared for this level file.
        if (comics && DialogHookTable.prepareComicsBeforeLevel &&
            DialogHookTable.prepareComicsBeforeLevel(path))
            comics->SwitchTo();
        else
            GameSceneInstance.SwitchTo();
        playPressed = true;
    } else if (element && element == closeButton) {
        OnBack();
    } else if (element && element == infoButton) {
        GetOfferedBoosterIds(BoosterInfoSceneInstance.ids);
        BoosterInfoSceneInstance.Parent = this;
        BoosterInfoSceneInstance.SwitchTo();
    } else if (element && element == videoButton) {
        if (CheckNetwork() && DialogHookTable.showVideo) DialogHookTable.showVideo();
    } else if (element && element == socialButton) {
        if (CheckNetwork()) LogInToSocialNetwork();
    } else {
        // A click that hits none of the three offers counts as slot 3, so the friends booster is
        // described if it is lit, and otherwise the first lit slot.
        int pressed = 3;
        for (int slot = 0; slot < 3; ++slot) {
            if (element && element == boosterButtons[slot]) {
                BoosterClicked(slot);
                pressed = slot;
            }
        }
        // The fourth button can't stay lit without stock or before its level. No pop-up opens
        // here, unlike for the three paid slots.
        if (element && element == boosterButtons[3] &&
            (Money(FriendsKind) < 1 || !IsBoosterFromFriendsTutorialDue()))
            boosterButtons[3]->highlighted = false;
        SelectDescribedBooster(pressed);
    }
    if (tutorialTimer > 0.0f) {
        PointF centre, size;
        LayoutTutorial(centre, size);
        // A touch on the panel skips to its last tenth: 600 of 6000 ms left is where
        // LayoutTutorial begins the slide out. Taking the minimum keeps a second touch from
        // lengthening a slide already under way.
        if (InsideCentred(centre, size, x, y)) tutorialTimer = std::min(tutorialTimer, 600.0f);
    }
    FriendsOnLevelScene::OnMouseUp(x, y);
}

bool SelectBoosterScene::OnBack() {
    // The later request wins over a play pressed in the same frame: nothing is charged then.
    playPressed = false;
    return BackToMap();
}

void SelectBoosterScene::DrawHeaderAndMode() {
    RectF header = ControlRect(*this, "rect_header");
    float lineScale = HeightScale(header);
    DrawTextCentred(Text("level") + u" " + NumberText(PlayedGlobalLevel()), header, 0.7f * lineScale);
    DrawControlTextureOn(*this, "ls_game_mode_mount", ControlRect(*this, "rect_game_mode_mount"));
    // Timed levels use their own icon set: Mode 1 gives "ls_game_timemode_1" when FullTime is
    // above 0, and "ls_game_mode_1" otherwise.
    std::string mode = (LevelInstance.FullTime > 0.0f ? "ls_game_timemode_" : "ls_game_mode_") +
                       std::to_string(LevelInstance.Mode);
    DrawControlTextureOn(*this, mode, ControlRect(*this, "rect_game_mode"));
}

void SelectBoosterScene::DrawTarget() {
    const Level& level = LevelInstance;
    DrawControl(*this, "target_mount");
    DialogTarget target;
    if (DialogHookTable.nextToBeat)
        target =
            DialogHookTable.nextToBeat(LevelFile(), level.CompleteScore, level.SilverScore, level.GoldScore);
    RectF iconRect = ControlRect(*this, "rect_target_icon");
    // A friend to beat is shown by picture, or by the avatar file when there is none. Without a
    // friend the star matches the target score, tested from gold down: with silver at 2000 and
    // gold at 3000, a target of 2500 shows "star2".
    if (target.hasFriend) {
        Texture* picture =
            DialogHookTable.friendPicture ? DialogHookTable.friendPicture(target.friendId) : nullptr;
        DrawTextureOn(picture ? picture : FindTexture(AvatarFile), iconRect);
    } else {
        const char* star = target.score >= level.GoldScore     ? "star3"
                           : target.score >= level.SilverScore ? "star2"
                                                               : "star1";
        DrawControlTextureOn(*this, star, iconRect);
    }
    RectF textRect = ControlRect(*this, "rect_target");
    std::u16string text = Text("target") + u" " + NumberText(target.score);
    DrawTextCentred(text, textRect, GetTextScaleToFitWidth(textRect.GetWidth(), text));
}

// The earned star or the empty mount supplies the picture and the size, while the position is that
// of the numbered star. A best score equal to the threshold earns the star.
void SelectBoosterScene::DrawStars() {
    const Level& level = LevelInstance;
    int best = DialogHookTable.bestScore ? DialogHookTable.bestScore(LevelFile()) : 0;
    const int thresholds[3] = {level.CompleteScore, level.SilverScore, level.GoldScore};
    for (int k = 1; k <= 3; ++k) {
        std::string starName = "star" + std::to_string(k);
        GUIControl* used = FindControl(best >= thresholds[k - 1] ? starName : "star_mount");
        if (!used) continue;
        DrawTextureOn(used->GetTexture(), RectAt(ControlCentre(*this, starName.c_str()), used->GetSize()));
    }
}

void SelectBoosterScene::DrawBoosterSlots() {
    RectF firstCost = ControlRect(*this, "rect_booster_cost_1");
    float baseScale = HeightScale(firstCost);
    bool friendsDue = IsBoosterFromFriendsTutorialDue();
    for (int n = 0; n < 4; ++n) {
        std::string suffix = std::to_string(n + 1);
        DrawControlTextureOn(*this, "booster_mount", ControlRect(*this, "rect_booster_mount_" + suffix));
        DialogBoosterOffer offer = Offer(n);
        // Offer has nothing for the fourth slot, so its entry is filled in by hand as a free item
        // with the gold icon.
        if (n == 3) {
            if (!friendsDue) continue;
            offer.type = FromFriends;
            offer.price = 0;
            offer.kind = GoldKind;
        }
        if (offer.type == 0) continue;
        GUIControl* icon = FindControl(offer.kind == 0 ? "money_coin" : "money_gold");
        GUIControl* coin = FindControl("money_coin");
        if (!icon || !coin) continue;
        RectF cost = ControlRect(*this, "rect_booster_cost_" + suffix);
        // The layout places the coin beside the first price only, so its offset from there is
        // reused for every slot. With the coin 10 to the right of the first rectangle, a slot
        // starting at 300 and an icon 40 wide, the icon's centre is 300 + 10 + 18 = 328 and the
        // text starts at 350.
        float mx = coin->GetRect().x1 - firstCost.x1;
        float my = coin->GetRect().GetCenter().y - firstCost.GetCenter().y;
        float w = icon->GetSize().x;
        PointF iconCentre(cost.x1 + mx + 0.45f * w, cost.GetCenter().y + my);
        DrawTextureOn(icon->GetTexture(), RectAt(iconCentre, icon->GetSize()));
        std::u16string text = offer.price == 0 ? Text("price0") : NumberText(offer.price);
        float scale = baseScale;
        // Prices share the height scale of the first slot; only the word for a free booster is
        // also shrunk to the rectangle's width, as its length depends on the language.
        if (offer.price == 0) scale = std::min(scale, GetTextScaleToFitWidth(firstCost.GetWidth(), text));
        DrawTextLeft(text, cost.x1 + mx + w, cost.GetCenter().y, scale);
    }
}

void SelectBoosterScene::DrawBoosterFromFriends() {
    if (!IsBoosterFromFriendsTutorialDue()) return;
    if (HasBoosterFromFriendsTimers()) {
        int left = DialogHookTable.minBoosterFromFriendsRemaining
                       ? DialogHookTable.minBoosterFromFriendsRemaining()
                       : 0;
        RectF rect = ControlRect(*this, "rect_bff_refill");
        std::u16string text = Text("refillplus1") + u" " + FormatTime(left);
        DrawTextCentred(text, rect, GetTextScaleToFitWidth(rect.GetWidth(), text));
    }
    // No video offer exists here, so its header is never drawn.
    if (Money(FriendsKind) == 0) {
        UseDialogFont(2);
        RectF rect = ControlRect(*this, "rect_booster_quantity4");
        DrawTextCentred(u"0", rect, 1.2f * HeightScale(rect));
        // The dialog font goes back in place, since the description and the tutorial measure their
        // lines with the current font.
        UseDialogFont(0);
    }
}

void SelectBoosterScene::DrawBoosterDescription(int offeredCount) {
    std::u16string text;
    if (describedBooster == 3) {
        text = Text("booster_from_friends_desc");
    } else if (describedBooster >= 0 && describedBooster < 3) {
        int type = Offer(describedBooster).type;
        text = Text(type >= 0 && type < BoosterType::Count ? BoosterDescKeys[type] : BoosterDescKeys[0]);
    } else if (offeredCount <= 0) {
        text = Text("selectbooster_none");
    } else {
        text = Text("selectbooster_default") + NumberText(offeredCount);
    }
    RectF rect = ControlRect(*this, "rect_booster_description");
    Font* font = GetCurrentFont();
    float lineHeight = font ? font->lineHeight : 0.0f;
    // Counting at least two lines keeps a short text from growing to fill the box. For a height of
    // 100 and a line height of 40, one line gives 100 / 2 / 40 = 1.25 and five lines give 0.5.
    float lines = static_cast<float>(std::max(2, CountLines(text)));
    float scale = lineHeight > 0.0f ? rect.GetHeight() / lines / lineHeight : 0.0f;
    DrawTextCentred(text, rect, scale);
}

// Computes where the panel is at this moment; drawing and hit testing both use it, so a touch
// follows the moving picture. If a control is missing, the result is an empty box at the origin.
void SelectBoosterScene::LayoutTutorial(PointF& centre, PointF& size) {
    GUIControl* panel = FindControl("ls_tutorial_mount");
    GUIControl* mount = FindControl("rect_booster_mount_1");
    if (!panel || !mount) {
        centre = size = PointF();
        return;
    }
    size = panel->GetSize();
    // Puts the panel's left edge to the right of the first mount's centre by the distance between
    // their left edges in the layout. For a panel at 120, a mount at 100 with its centre at 140,
    // and a width of 200, the edge is at 160 and the centre at 260. The next line keeps the right
    // edge on the screen.
    centre.x = panel->GetRect().x1 - mount->GetRect().x1 + size.x / 2 + mount->GetRect().GetCenter().x;
    if (centre.x + size.x / 2 > ScreenWidth) centre.x = ScreenWidth - size.x / 2;
    centre.y = mount->GetRect().y1 - 0.55f * size.y;
    // The elapsed share of the run, from 0 to 1. The first tenth slides in from beyond the right
    // edge, the last tenth slides out to the left: at 0.05 the panel is halfway in, at 0.95
    // halfway out, and in between it rests.
    float f = std::min(1.0f, 1.0f - tutorialTimer / TutorialTime);
    if (f < 0.1f) {
        float start = ScreenWidth + 0.6f * size.x;
        centre.x = start + (centre.x - start) * 10.0f * f;
    } else if (f > 0.9f) {
        centre.x = centre.x + (-0.6f * size.x - centre.x) * 10.0f * (f - 0.9f);
    }
}

void SelectBoosterScene::DrawTutorial() {
    if (tutorialTimer <= 0.0f) return;
    GUIControl* panel = FindControl("ls_tutorial_mount");
    if (!panel) return;
    PointF centre, size;
    LayoutTutorial(centre, size);
    DrawTextureOn(panel->GetTexture(), RectAt(centre, size));
    PointF panelCentre = panel->GetRect().GetCenter();
    if (GUIControl* avatar = FindControl("ls_avatar")) {
        // The avatar and the text keep their layout offset from the panel's centre, so they travel
        // with it as it slides.
        PointF at = avatar->GetRect().GetCenter();
        DrawTextureOn(avatar->GetTexture(),
                      RectAt(PointF(centre.x + at.x - panelCentre.x, centre.y + at.y - panelCentre.y),
                             avatar->GetSize()));
    }
    int index = FindBoosterTutorialLevel(LevelFile());
    std::u16string text = LocalizeForPlatform("booster_Tutorial" + std::to_string(index));
    RectF textRect = ControlRect(*this, "rect_ls_tutorial");
    Font* font = GetCurrentFont();
    float lineHeight = font ? font->lineHeight : 0.0f;
    float lines = static_cast<float>(std::max(4, CountLines(text)));
    float scale = lineHeight > 0.0f ? textRect.GetHeight() / lines / lineHeight : 0.0f;
    PointF textCentre = textRect.GetCenter();
    DrawText(scale, text,
             PointF(centre.x + textCentre.x - panelCentre.x, centre.y + textCentre.y - panelCentre.y), true,
             true);
}

// Draws from back to front, with the tutorial panel over the slots and the text. The font is
// chosen before the steps that measure or draw text.
void SelectBoosterScene::DrawOverlay() {
    DrawFirstBackground();
    DrawControl(*this, "common_mount");
    UseDialogFont(0);
    DrawHeaderAndMode();
    DrawTarget();
    DrawStars();
    DrawBoosterSlots();
    DrawBoosterFromFriends();
    int offered = 0;
    // Counts the filled offers, plus the friends slot when it is due; the description uses the
    // number when no booster is selected.
    for (int slot = 0; slot < 3; ++slot) offered += Offer(slot).type != 0 ? 1 : 0;
    if (IsBoosterFromFriendsTutorialDue()) ++offered;
    DrawBoosterDescription(offered);
    DrawTutorial();
    // The resource panel receives the sums the lit slots would cost. It is left out while this
    // scene lies under another one.
    if (!IsUnderCurrent()) {
        int pending[KindCount];
        GetMoneyNeeded(pending);
        DrawResourcesPanel(*this, pending);
    }
}
