/*
 * Ranks the friends on the level just played and animates the user's row climbing past those whose
 * scores were beaten. Resume does the counting, posting and saving first, because BuildPath sizes
 * its splines by passedCount. moveCountdown then drives the scene: while it is zero or more,
 * DrawOverlay moves the rows along the splines, and once it is negative the rows rest on the two
 * anchors while Update sets off fireworks. BuildRanking, CollectPassedFriends and DrawOverlay
 * share the order of ranking and walkIndex, so a change to the sorting affects all three.
 */
#include "game/social/OutscoreScene.h"

#include <algorithm>

#include "engine/audio/SoundManager.h"
#include "engine/core/StringTable.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/TextureManager.h"
#include "engine/platform/Frame.h"
#include "engine/ui/Button.h"
#include "engine/ui/GUIElementList.h"
#include "engine/ui/GameHooks.h"
#include "game/RequiredAssets.h"
#include "game/dialogs/AchievementScene.h"
#include "game/dialogs/ComicsScene.h"
#include "game/dialogs/DialogScene.h"
#include "game/dialogs/LevelEndScene.h"
#include "game/field/Level.h"
#include "game/level/GameEffects.h"
#include "game/progress/AchievementRegistry.h"
#include "game/progress/LevelPack.h"
#include "game/progress/Scores.h"
#include "game/progress/Settings.h"
#include "game/progress/Statistics.h"
#include "game/social/GameFacebook.h"
#include "game/social/GameNotifications.h"
#include "game/social/Player.h"

OutscoreScene OutscoreSceneInstance;

namespace {

const float FirstEffectMs = 1000.0f;
const float EffectMs = 2000.0f;

// Steps from "from" directly away from "to", by k times the distance between them. From (100, 50)
// with "to" at (200, 50), k = 1 gives (0, 50), and k = 0 gives "from" itself.
PointF Scaled(PointF from, PointF to, float k) {
    return PointF(from.x + (from.x - to.x) * k, from.y + (from.y - to.y) * k);
}

// The id of the user's installed record (the offline one before a login); empty without one.
std::string UserRecordId() {
    if (FindFriend(UserId())) return UserId();
    return FindFriend(OfflinePlayerId) ? std::string(OfflinePlayerId) : std::string();
}

std::string CurrentLevelPath() {
    return LevelPackPath(PlayedPackIndex(), PlayedLevelNumber());
}

// A found picture is kept in the record. A null result is not, so the lookup is repeated at each
// call until the picture exists; until then, and for a null player, the AvatarFile texture stands
// in.
Texture* AvatarOf(Player* player) {
    if (player && !player->Avatar) player->Avatar = FindTexture(FriendPictureName(player->Id));
    if (player && player->Avatar) return player->Avatar;
    return FindTexture(AvatarFile);
}

}  // namespace

OutscoreScene::OutscoreScene() {
    layout.groups = {"common", "outscore"};
}

void OutscoreScene::Init() {
    PlaySound("scene_outscore.ogg");
    StopMusic();
    PlayMusic(2500.0f, "music_menu.ogg");
    Resume();
}

// With userRowScore at 0, friends at 300 and 500 and a stored user score of 900 give the order
// 500, 300, user 0: the climb starts from the bottom. Score entries without an installed record
// are left out, since a row needs a name to show.
void OutscoreScene::BuildRanking() {
    std::vector<std::pair<std::string, int>> scores;
    Scores::FriendsOnLevel(CurrentLevelPath(), scores);
    ranking.clear();
    for (const auto& entry : scores)
        if (FindFriend(entry.first)) ranking.emplace_back(entry.first, entry.second);
    const std::string user = UserRecordId();
    bool userListed = false;
    for (auto& pair : ranking) {
        if (pair.first != user) continue;
        // Must happen before the sort, or the user would be placed by the stored score and have no
        // friends left above to pass.
        pair.second = userRowScore;
        userListed = true;
    }
    // Being stable, the sort leaves equal scores in the order Scores::FriendsOnLevel gave them.
    std::stable_sort(ranking.begin(), ranking.end(),
                     [](const RankingEntry& a, const RankingEntry& b) { return a.second > b.second; });
    // One row for the user: a listed user already has it.
    if (userRowScore == 0 && !user.empty() && !userListed) ranking.emplace_back(user, 0);
}

// Walks down from the top to the user's row. For a level score of 400 and the ranking 500, 300,
// 200, user 0, it skips 500, collects the other two, and ends with passedCount 2 and walkIndex 3.
// Since the ranking descends, the passed friends are the rows directly above the user. Without a
// user row walkIndex ends at ranking.size(), which DrawOverlay checks before indexing.
void OutscoreScene::CollectPassedFriends(std::vector<std::string>& ids) {
    ids.clear();
    const std::string user = UserRecordId();
    walkIndex = 0;
    passedCount = 0;
    for (; walkIndex < int(ranking.size()); ++walkIndex) {
        const auto& pair = ranking[size_t(walkIndex)];
        if (pair.first == user) break;
        if (pair.second > userLevelScore) continue;
        ids.push_back(pair.first);
        ++passedCount;
    }
}

void OutscoreScene::Resume() {
    BuildRanking();
    // CollectPassedFriends compares against this score, so it has to be set before that call.
    userLevelScore = LevelInstance.Score;
    std::vector<std::string> ids;
    CollectPassedFriends(ids);
    const int packIndex = PlayedPackIndex();
    // PostOutscore and GlobalLevelNumber get the number less one, while CurrentLevelPath passes it
    // unchanged: level 5 goes out here as 4.
    const int levelIndex = PlayedLevelNumber() - 1;
    GameFacebookInstance.PostOutscore(packIndex, levelIndex, passedCount);
    pushText.clear();
    // AddRemotePushTimers shortens ids to the friends who may be pushed now. passedCount still
    // holds everyone passed, and that is the number posted and added to the statistics.
    if (AddRemotePushTimers(ids) > 0)
        pushText =
            GameNotifications::MakeOutscoreText(GlobalLevelNumber(GetLevelPack(packIndex), levelIndex)).Text;
    StatisticsInstance.OutscoredFriends = AddClamped(StatisticsInstance.OutscoredFriends, passedCount);
    AchievementsOnOutscored();
    SaveStatisticsTo("statistics.txt");
    Relayout();
    moveCountdown = MoveMs;
    effectCountdown = -1.0f;
    // Set after Relayout, so that layouts made later, while the scene stays open, pass false to
    // PlaceDialogButton.
    controlsCreated = true;
}

void OutscoreScene::Suspend() {
    GUIElementList::DeleteAll();
    closeButton = nullptr;
    controlsCreated = false;
}

void OutscoreScene::Update() {
    // Taken before the subtraction, so the crossing below zero is seen in exactly one frame and
    // the shine sound plays once per move.
    const bool moving = moveCountdown >= 0.0f;
    // After the move it goes on falling: the time since the move ended turns the mount. Whole
    // turns (36000 ms) are taken off so the float keeps its precision.
    moveCountdown -= FrameTimeMs;
    if (moveCountdown < -36000.0f) moveCountdown += 36000.0f;
    if (moving && moveCountdown < 0.0f) {
        PlaySound("scene_outscore_shine.ogg");
        effectCountdown = FirstEffectMs;
        return;
    }
    // Negative means no fireworks are scheduled, as during the move. The first burst comes 1000 ms
    // after the move ends, and the next ones 2000 ms apart.
    if (effectCountdown < 0.0f) return;
    effectCountdown -= FrameTimeMs;
    if (effectCountdown >= 0.0f) return;
    ShowFireworksInRect(ControlRect(*this, "rect_clip"));
    effectCountdown = EffectMs;
    // Cycles through fireworks1 to fireworks4; the fifth burst plays the first sound again.
    PlaySound("fireworks" + std::to_string(fireworksCount % 4 + 1) + ".ogg");
    ++fireworksCount;
}

void OutscoreScene::LoadLayout(bool noBind) {
    CenteredLayout(*this, noBind, "common_mount", false);
}

void OutscoreScene::CreateControls() {
    anchor1 = ControlRect(*this, "rect_player1").GetCenter();
    anchor2 = ControlRect(*this, "rect_player2").GetCenter();
    const RectF clip = ControlRect(*this, "rect_clip");
    clipLeft = clip.LeftMiddle();
    clipRight = PointF(clip.x2, (clip.y1 + clip.y2) * 0.5f);
    closeButton = PlaceDialogButton(*this, closeButton, "button_close", "button_close_hl", !controlsCreated);
    BuildPath();
}

void OutscoreScene::BuildPath() {
    userPath.SetPath({anchor2, clipRight, anchor1});
    friendPaths.assign(size_t(passedCount), BezierSpline());
    for (int n = 0; n < passedCount; ++n) {
        std::vector<PointF> points;
        for (int k = n; k >= 0; --k) points.push_back(Scaled(anchor1, anchor2, float(k)));
        points.push_back(clipLeft);
        for (int d = 0; d <= passedCount - n - 1; ++d)
            points.push_back(Scaled(anchor2, anchor1, 1.2f * float(d)));
        friendPaths[size_t(n)].SetPath(points);
    }
}

void OutscoreScene::DrawPlayerRow(int rank, const RankingEntry& pair, PointF position, bool isUser, float t) {
    // Looked up each time: a login merge frees the offline record.
    Player* player = FindFriend(pair.first);
    GUIControl* mount = FindControl("avatar_mount");
    if (!mount) return;
    const PointF centre = mount->GetRect().GetCenter();
    // The layout holds one row. Every part of it is moved by the same offset from the mount's
    // centre, so the parts keep their places relative to each other.
    const PointF shift(position.x - centre.x, position.y - centre.y);
    DrawTextureOn(mount->GetTexture(), Shifted(mount->GetRect(), shift));
    DrawTextureOn(AvatarOf(player), Shifted(ControlRect(*this, "rect_avatar"), shift));
    auto text = [this, shift](const std::u16string& value, const char* rectName) {
        const RectF rect = Shifted(ControlRect(*this, rectName), shift);
        DrawTextCentred(value, rect, FitScale(value, rect));
    };
    text(NumberText(rank), "rect_position");
    text(player ? player->FirstName : std::u16string(), "rect_name");
    int score = pair.second;
    if (isUser && moveCountdown >= 0.0f)
        score += int(float(userLevelScore - pair.second) * std::min(t, 1.0f));
    text(NumberText(score), "rect_score");
    DrawControlTextureOn(*this, isUser ? "arrow_up" : "arrow_down",
                         Shifted(ControlRect(*this, "rect_arrow"), shift));
}

void OutscoreScene::DrawOverlay() {
    DrawControl(*this, "common_mount");
    UseDialogFont(0);
    const int w = walkIndex;
    const int count = int(ranking.size());
    if (moveCountdown >= 0.0f) {
        // Runs from 0 to 1 as the countdown falls: 600 ms left of 2400 gives 0.75.
        const float t = 1.0f - moveCountdown / MoveMs;
        // The paths start and end outside the visible window, so the rows are cut to rect_clip;
        // the scissor must be restored before the header is drawn.
        ChangeScissor(ControlRect(*this, "rect_clip"));
        if (w < count) DrawPlayerRow(w + 1, ranking[size_t(w)], userPath.Evaluate(t), true, t);
        for (int n = 0; n < int(friendPaths.size()); ++n) {
            // n = 0 is the row just above the user. With w = 3 it is index 2, shown as rank 3, and
            // the user is shown as rank 4 until the move ends.
            const int index = w - n - 1;
            if (index >= 0 && index < count)
                DrawPlayerRow(w - n, ranking[size_t(index)], friendPaths[size_t(n)].Evaluate(t), false, t);
        }
        RestoreScissor();
    } else {
        if (Texture* mount = FindTexture("outscore_mount.png")) {
            SetTexture(mount);
            // The countdown is negative here, so the angle grows from 0: 9000 ms after the move it
            // is 90, a quarter turn.
            DrawRotatedRect(ControlRect(*this, "rect_outscore_mount"), moveCountdown * -0.01f,
                            RectF(0.0f, 0.0f, 1.0f, 1.0f), WhiteColor);
        }
        // Finds the user's new place. For 500, 300, 200, user 0 and a level score of 400, i stops
        // at 1: the user is drawn as rank 2 and the friend with 300 below as rank 3.
        int i = 0;
        while (i < count && ranking[size_t(i)].second >= userLevelScore) ++i;
        const std::string user = UserRecordId();
        if (w < count) DrawPlayerRow(i + 1, ranking[size_t(w)], anchor1, true, 1.0f);
        // When no friend is left below, index i is the user's own row, which must not be drawn
        // twice.
        if (i < count && ranking[size_t(i)].first != user)
            DrawPlayerRow(i + 2, ranking[size_t(i)], anchor2, false, 1.0f);
    }
    const RectF header = ControlRect(*this, "rect_header");
    DrawTextCentred(Localize("outscore"), header, GetTextScaleForHeight(header.GetHeight() * 0.45f));
}

void OutscoreScene::OnMouseUp(float x, float y) {
    GUIElement* element = GUIElementList::MouseUp(x, y);
    // The null test matters: after Suspend closeButton is null too, and a click on nothing would
    // otherwise match it.
    if (element && element == closeButton) OnBack();
}

// A pending achievement goes first, then the comics, which are prepared only after a won level,
// and otherwise the level end scene.
bool OutscoreScene::OnBack() {
    if (HasPendingAchievement()) {
        AchievementSceneInstance.AfterLevel = true;
        AchievementSceneInstance.SwitchTo();
    } else if (LevelEndWon() && PrepareComics(CurrentLevelPath(), ComicsAfterWin)) {
        ComicsSceneInstance.SwitchTo();
    } else {
        LevelEndSceneInstance.SwitchTo();
    }
    return true;
}
