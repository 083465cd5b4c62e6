#pragma once
// Game progress: every achievement by id with its reward, and the platform listeners that mirror them.

#include <memory>
#include <string>
#include <vector>

#include "game/progress/Achievement.h"

// A platform achievement service mirroring progress; none exists on the desktop.
class AchievementListener {
public:
    virtual ~AchievementListener() = default;
    virtual void Init() {}
    virtual void ShowAchievements() = 0;
    virtual void ReportProgress(int id, int percent, bool completed) = 0;
    virtual void SubmitScore(int score) = 0;
};

struct AchievementReward {
    int Gold = 0;
    int Coins = 0;
};

// The nine achievement kinds, the reward of every id and the listeners.
class AchievementRegistry {
public:
    std::vector<std::unique_ptr<Achievement>> Achievements;
    Achievement* Social = nullptr;
    Achievement* Money = nullptr;
    std::vector<std::unique_ptr<AchievementListener>> Listeners;
    AchievementReward Rewards[AchievementCount];

    static void OnMoneyEarned(int kind);
    static void OnMoneySpent(int kind);
};

extern AchievementRegistry AchievementRegistryInstance;

// Loading: the kinds (all NotReached), then "ar.desc" and Init on every kind.
void CreateAchievements();
bool LoadAchievementRewards(const std::string& fileName);
void DestroyAchievements();
// Tests and platform layers; the registry owns it.
void AddAchievementListener(std::unique_ptr<AchievementListener> listener);

// Init on every kind: reached states become Done.
void InitAchievements();
bool HasPendingAchievement();
void DescribeAllAchievements(std::vector<AchievementDescriptor>& out);
void CollectPendingAchievements(std::vector<int>& out);
void NotifyAchievementProgress(const std::vector<AchievementDescriptor>& descriptors);
// Describes the kind, grants and reports its pending rows, then Init on it; null does nothing.
void CheckAchievement(Achievement* achievement);
// The claim of one achievement: the reward in gold and coins (settings saved), then analytics.
void GrantAchievementReward(int id);
void ReportAchievement(int id);
// The end of a level: Update on every kind, progress to the listeners, the total score submitted.
void UpdateAchievements();
void SubmitPlayerTotalScore();

// The hooks of the play events (each informs every kind).
void AchievementsOnChain(int length);
void AchievementsOnBonuses();
void AchievementsOnTurnScore();
void AchievementsOnObstacles();
void AchievementsOnRequestSent();
// The social callers' whole step: the hook on every kind, then the Social kind checked.
void AchievementsOnRequestAccepted();
void AchievementsOnOutscored();
