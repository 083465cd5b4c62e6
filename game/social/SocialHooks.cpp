/*
 * Fills the hook tables of the loading, score, map, level and dialog code with functions and
 * objects of the social side, so that those parts reach friends, requests, ads and notifications
 * through pointers instead of direct calls. Nearly all of it is plain assignment, and the work
 * happens later, when the owner of a table calls an entry. One entry, the level-start energy step,
 * wraps the function already in its slot instead of replacing it, so that function has to be
 * installed first.
 */
#include "game/social/SocialHooks.h"

#include "game/dialogs/DialogHooks.h"
#include "game/dialogs/RefillEnergyScene.h"
#include "game/dialogs/SettingsScene.h"
#include "game/level/GameSceneHooks.h"
#include "game/progress/LoadingSteps.h"
#include "game/progress/MapScene.h"
#include "game/progress/Scores.h"
#include "game/progress/Settings.h"
#include "game/social/GameAdHost.h"
#include "game/social/GameFacebook.h"
#include "game/social/GameNotifications.h"
#include "game/social/GameRequestControl.h"
#include "game/social/MessagesScene.h"
#include "game/social/OutscoreScene.h"
#include "game/social/Player.h"
#include "game/social/SocialRequest.h"

namespace {

// Hands out a snapshot: the entries are copies, so later changes to the friend list show only
// after another call. Whatever out held before is dropped.
void InstalledPlayers(std::vector<MapPlayer>& out) {
    out.clear();
    for (const auto& player : InstalledFriends) {
        MapPlayer entry;
        entry.Id = player->Id;
        entry.CurrentLevel = player->CurrentLevel;
        entry.Avatar = player->Avatar;
        out.push_back(entry);
    }
}

// Reading clears the flag, so one level change is reported to one caller; a second call straight
// after returns false.
bool TakeUserLevelChanged() {
    const bool changed = UserLevelChanged;
    UserLevelChanged = false;
    return changed;
}

// The end of a level: the furthest open level, then the level it opened.
void UpdatePlayerLevel(const std::string& nextLevel) {
    // Only the level's name is used from the search; the two indexes are there because the call
    // fills them. With an empty nextLevel the furthest level is the only one recorded.
    int pack = -1, level = -1;
    std::string furthest;
    FindLastOpenLevel(pack, level, furthest);
    SetPlayerLevel(UserId(), furthest);
    if (!nextLevel.empty()) SetPlayerLevel(UserId(), nextLevel);
}

bool IsKnownFriend(const std::string& id) {
    return FindFriend(id) || FindInvitableFriend(id);
}

void InstallDialogSocialHooks() {
    DialogHooks& hooks = DialogHookTable;
    hooks.isKnownFriend = IsKnownFriend;
    hooks.requestDue = RequestDue;
    hooks.sendGameRequest = SendGameRequest;
    hooks.showInterstitial = [] { GameAdHostInstance.ShowInterstitial(); };
    hooks.showVideo = [] { GameAdHostInstance.ShowVideo(); };
    hooks.scheduleNotification = [](int type, int seconds) { GameNotifications::Schedule(type, seconds); };
    hooks.registerNotificationHandler = GameNotifications::SetHandler;
    hooks.outscoreScene = &OutscoreSceneInstance;
    hooks.messagesScene = &MessagesSceneInstance;
    SettingsSceneInstance.scheduleAllNotifications = GameNotifications::ScheduleAll;
    // The energy refill's ask button: the friends to ask, else the ones to invite.
    RefillEnergySceneInstance.prepareAskFriend = [] {
        // Decided at each call of the hook, not at installation, so it follows the current rows:
        // one ask row is enough for AskFriends, and invite rows alone give InviteFriends.
        MessagesSceneInstance.ListMode =
            HasFriendsToAsk() ? RequestListMode::AskFriends : RequestListMode::InviteFriends;
    };
}

// The progression's level-start step, then the notification of when the energy is full again.
void (*ProgressLevelStartEnergy)() = nullptr;

// The earlier step runs first so that the notification is scheduled from the energy it leaves.
// With no earlier step only the scheduling happens.
void TakeLevelStartEnergy() {
    if (ProgressLevelStartEnergy) ProgressLevelStartEnergy();
    GameNotifications::ScheduleEnergyFull();
}

void InstallGameHooks() {
    LoadingHooks& loading = LoadingHookTable;
    loading.facebook = &GameFacebookInstance;
    loading.notifications = &GameNotificationsInstance;
    loading.loadPlayers = LoadPlayers;

    ScorePlayerHooks.userId = UserId;
    ScorePlayerHooks.isInstalledFriend = [](const std::string& id) { return FindFriend(id) != nullptr; };

    MapSceneHooks& map = MapSceneHookTable;
    map.installedPlayers = InstalledPlayers;
    map.takeUserLevelChanged = TakeUserLevelChanged;
    map.receivedRequestCount = ReceivedRequestCount;
    map.scheduleReminders = GameNotifications::ScheduleReminders;
    map.messagesScene = &MessagesSceneInstance;
    map.pickMessagesStartTab = [] { MessagesSceneInstance.PickStartTab(); };

    GameSceneHooks& scene = GameSceneHookTable;
    scene.lowerInterstitialCooldown = [] { GameAdHostInstance.LowerInterstitialCooldown(); };
    scene.updatePlayerLevel = UpdatePlayerLevel;
    // The comparison keeps a repeated installation harmless. Without it the second run would save
    // this wrapper as its own predecessor, and the first level start would recurse without end.
    if (scene.takeLevelStartEnergy != TakeLevelStartEnergy) {
        ProgressLevelStartEnergy = scene.takeLevelStartEnergy;
        scene.takeLevelStartEnergy = TakeLevelStartEnergy;
    }

    // The ad host keeps its own timers in "settings.txt" from here on.
    SetSettingsAdEntries(&GameAdHostInstance);
}

}  // namespace

void InstallSocialHooks() {
    InstallGameHooks();
    InstallDialogSocialHooks();
}
