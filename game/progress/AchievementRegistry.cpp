/*
 * Passes play events on to every achievement kind in one global registry and pays out what has
 * been reached. CreateAchievements has to run before LoadAchievementRewards, because loading ends
 * with Init on the kinds that exist by then. The money hooks and two social hooks go on to
 * CheckAchievement, which tells the listeners, grants and reports pending rows and closes them
 * with Init. UpdateAchievements brings the listeners up to date at the end of a level.
 */
#include "game/progress/AchievementRegistry.h"

#include <algorithm>
#include <climits>

#include "engine/core/DescFile.h"
#include "engine/core/FileSystem.h"
#include "engine/core/Log.h"
#include "game/progress/Analytics.h"
#include "game/progress/Scores.h"
#include "game/progress/Settings.h"

AchievementRegistry AchievementRegistryInstance;

namespace {

template <class Call>
void ForEachAchievement(Call call) {
    for (const auto& achievement : AchievementRegistryInstance.Achievements) call(*achievement);
}

// An id outside 0 to AchievementCount - 1 gives zero gold and zero coins, so callers need no range
// check of their own.
AchievementReward RewardOf(int id) {
    if (id < 0 || id >= AchievementCount) return {};
    return AchievementRegistryInstance.Rewards[id];
}

// Gold and coins become points through different divisors: 3 gold give 3 x 100 / 20 = 15, and 300
// coins give 300 x 100 / 4000 = 7.
int GoldPoints(int gold) {
    return gold > 0 ? AnalyticsAmount(gold, 20) : 0;
}

int CoinPoints(int coins) {
    return coins > 0 ? AnalyticsAmount(coins, 4000) : 0;
}

}  // namespace

void AchievementRegistry::OnMoneyEarned(int kind) {
    ForEachAchievement([kind](Achievement& a) { a.OnMoneyEarned(kind); });
    CheckAchievement(AchievementRegistryInstance.Money);
}

void AchievementRegistry::OnMoneySpent(int kind) {
    ForEachAchievement([kind](Achievement& a) { a.OnMoneySpent(kind); });
    CheckAchievement(AchievementRegistryInstance.Money);
}

void CreateAchievements() {
    AchievementRegistry& r = AchievementRegistryInstance;
    r.Achievements.clear();
    r.Achievements.push_back(std::make_unique<AchievementChainLength>());
    r.Achievements.push_back(std::make_unique<AchievementBonusesInChain>());
    r.Achievements.push_back(std::make_unique<AchievementScore>());
    r.Achievements.push_back(std::make_unique<AchievementObstacles>());
    r.Achievements.push_back(std::make_unique<AchievementStars>());
    r.Achievements.push_back(std::make_unique<AchievementInGameActions>());
    r.Achievements.push_back(std::make_unique<AchievementBoosters>());
    r.Achievements.push_back(std::make_unique<AchievementSocial>());
    // An unowned pointer to the entry just added. Later push_backs move the unique_ptrs but not
    // the objects, so it stays valid until the list is cleared.
    r.Social = r.Achievements.back().get();
    r.Achievements.push_back(std::make_unique<AchievementMoney>());
    r.Money = r.Achievements.back().get();
}

bool LoadAchievementRewards(const std::string& fileName) {
    std::string text;
    const bool found = FileSystemInstance.ReadText(fileName, text, true);
    if (!found) DebugLog("%s is missing: achievements give no rewards\n", fileName.c_str());
    DescFile doc(text);
    // The first Reward block belongs to id 0, the second to id 1. Other blocks use up no id, and
    // blocks past the last id are ignored, which keeps the writes inside Rewards.
    int id = 0;
    for (const DescPair& block : doc.Blocks()) {
        if (block.first != "<Reward>") continue;
        if (id >= AchievementCount) break;
        DescFile body(block.second);
        AchievementReward& reward = AchievementRegistryInstance.Rewards[id++];
        body.GetInt("Gold", reward.Gold);
        body.GetInt("Coins", reward.Coins);
    }
    // Runs for a missing file too, so the kinds are initialised whatever the result says.
    InitAchievements();
    return found;
}

void DestroyAchievements() {
    AchievementRegistry& r = AchievementRegistryInstance;
    // The pointers are reset along with their objects, so a later CheckAchievement stops at its
    // null test instead of using a destroyed kind.
    r.Social = nullptr;
    r.Money = nullptr;
    r.Achievements.clear();
    r.Listeners.clear();
}

void AddAchievementListener(std::unique_ptr<AchievementListener> listener) {
    // A null listener is dropped here because the loops over Listeners call through each entry
    // without a test.
    if (listener) AchievementRegistryInstance.Listeners.push_back(std::move(listener));
}

void InitAchievements() {
    ForEachAchievement([](Achievement& a) { a.Init(); });
}

bool HasPendingAchievement() {
    for (const auto& achievement : AchievementRegistryInstance.Achievements)
        if (achievement->HasPending()) return true;
    return false;
}

void DescribeAllAchievements(std::vector<AchievementDescriptor>& out) {
    out.clear();
    // The list is cleared once and then shared, so each kind's Describe has to append its rows and
    // leave the earlier ones alone.
    ForEachAchievement([&out](Achievement& a) { a.Describe(out); });
}

void CollectPendingAchievements(std::vector<int>& out) {
    out.clear();
    std::vector<AchievementDescriptor> descriptors;
    DescribeAllAchievements(descriptors);
    for (const AchievementDescriptor& d : descriptors)
        if (d.State == AchievementState::Pending) out.push_back(d.Id);
}

void NotifyAchievementProgress(const std::vector<AchievementDescriptor>& descriptors) {
    for (const auto& listener : AchievementRegistryInstance.Listeners)
        for (const AchievementDescriptor& d : descriptors)
            listener->ReportProgress(d.Id, AchievementPercent(d), d.State != AchievementState::NotReached);
}

// The rows are described first, while reached ones still read as Pending. Init at the end turns
// those to Done; without it the next check would pay the same reward again.
void CheckAchievement(Achievement* achievement) {
    if (!achievement) return;
    std::vector<AchievementDescriptor> descriptors;
    achievement->Describe(descriptors);
    NotifyAchievementProgress(descriptors);
    for (const AchievementDescriptor& d : descriptors) {
        if (d.State != AchievementState::Pending) continue;
        GrantAchievementReward(d.Id);
        ReportAchievement(d.Id);
    }
    achievement->Init();
}

void GrantAchievementReward(int id) {
    const AchievementReward reward = RewardOf(id);
    AddMoney(ResourceKind::Gold, reward.Gold);
    AddMoney(ResourceKind::Coins, reward.Coins);
    SaveSettings();
    if (reward.Gold > 0) {
        const int points = GoldPoints(reward.Gold);
        Analytics::LevelEvent(37, points);
        Analytics::LevelEvent(39, points);
    }
    if (reward.Coins > 0) {
        const int points = CoinPoints(reward.Coins);
        Analytics::LevelEvent(38, points);
        Analytics::LevelEvent(42, points);
    }
}

void ReportAchievement(int id) {
    const AchievementReward reward = RewardOf(id);
    // Each part can be as large as INT_MAX, so they are added in 64 bits and the sum is capped.
    // With 3 gold and 300 coins the event carries 15 + 7 = 22.
    const int64_t points = int64_t(GoldPoints(reward.Gold)) + CoinPoints(reward.Coins);
    Analytics::AchievementEvent(id, int(std::min<int64_t>(points, INT_MAX)));
}

void UpdateAchievements() {
    ForEachAchievement([](Achievement& a) { a.Update(); });
    std::vector<AchievementDescriptor> descriptors;
    DescribeAllAchievements(descriptors);
    NotifyAchievementProgress(descriptors);
    SubmitPlayerTotalScore();
}

void SubmitPlayerTotalScore() {
    // Without listeners the total is not even computed.
    if (AchievementRegistryInstance.Listeners.empty()) return;
    const int total = Scores::PlayerTotal();
    for (const auto& listener : AchievementRegistryInstance.Listeners) listener->SubmitScore(total);
}

void AchievementsOnChain(int length) {
    ForEachAchievement([length](Achievement& a) { a.OnChain(length); });
}

void AchievementsOnBonuses() {
    ForEachAchievement([](Achievement& a) { a.OnBonuses(); });
}

void AchievementsOnTurnScore() {
    ForEachAchievement([](Achievement& a) { a.OnTurnScore(); });
}

void AchievementsOnObstacles() {
    ForEachAchievement([](Achievement& a) { a.OnObstacles(); });
}

void AchievementsOnRequestSent() {
    ForEachAchievement([](Achievement& a) { a.OnRequestSent(); });
}

void AchievementsOnRequestAccepted() {
    ForEachAchievement([](Achievement& a) { a.OnRequestAccepted(); });
    CheckAchievement(AchievementRegistryInstance.Social);
}

void AchievementsOnOutscored() {
    ForEachAchievement([](Achievement& a) { a.OnOutscored(); });
    CheckAchievement(AchievementRegistryInstance.Social);
}
