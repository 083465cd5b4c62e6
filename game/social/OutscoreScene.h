#pragma once
// Game social: the scene after a level that shows the friends just overtaken, and their push cooldowns.

#include <string>
#include <utility>
#include <vector>

#include "engine/fx/BezierSpline.h"
#include "engine/graphics/Geometry.h"
#include "engine/ui/BaseScene.h"

// The remote-push cooldowns: one timer per friend id (RemotePushTimers, kept with the settings),
// each living RemotePushCooldown hours.

bool HasRemotePushTimer(const std::string& id);
// Removes the timers whose cooldown has passed; true when any was removed.
bool ExpireRemotePushTimers();
// Drops the ids that still have a timer, starts one for each remaining id, saves the settings when
// anything changed; returns how many ids remain (the friends that may be pushed now).
int AddRemotePushTimers(std::vector<std::string>& ids);
void FreeRemotePushTimers();

class Button;
class Player;

// After a level: the friends the user has just overtaken there, the user's row climbing past
// theirs; the story is posted and the passed friends get a remote-push cooldown.
class OutscoreScene : public BaseScene {
public:
    static constexpr float MoveMs = 2400.0f;

    OutscoreScene();

    void Init() override;
    void Resume() override;
    void Suspend() override;
    void Update() override;
    void DrawOverlay() override;
    void OnMouseUp(float x, float y) override;
    bool OnBack() override;
    void LoadLayout(bool noBind) override;
    void CreateControls() override;

    // The ranking of the current level with the user's pair; the ids passed, walk index and count set.
    void BuildRanking();
    void CollectPassedFriends(std::vector<std::string>& ids);
    void BuildPath();
    // A friend's (or the user's) id and score: ids, since a login merge frees the offline record.
    using RankingEntry = std::pair<std::string, int>;
    void DrawPlayerRow(int rank, const RankingEntry& pair, PointF position, bool isUser, float t);

    Button* closeButton = nullptr;
    // Nothing sets it: the user's own row always starts at 0.
    int userRowScore = 0;
    int userLevelScore = 0;
    int walkIndex = 0;
    int passedCount = 0;
    PointF anchor1;
    PointF anchor2;
    PointF clipLeft;
    PointF clipRight;
    BezierSpline userPath;
    std::vector<BezierSpline> friendPaths;
    float moveCountdown = -1.0f;
    float effectCountdown = -1.0f;
    int fireworksCount = 0;
    std::vector<RankingEntry> ranking;
    // The outscore message of the last resume, empty when no friend could be pushed; sent nowhere.
    std::string pushText;
};

extern OutscoreScene OutscoreSceneInstance;
