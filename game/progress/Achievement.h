#pragma once
// Game progress: the achievements, their descriptors and the nine kinds that test the statistics.

#include <cstdint>
#include <vector>

struct AchievementState {
    enum : int32_t { NotReached = 0, Pending = 1, Done = 2 };
};

// One row of the achievement list: progress is Value / Threshold.
struct AchievementDescriptor {
    int32_t Id = 0;
    int32_t Value = 0;
    int32_t Threshold = 0;
    int32_t State = AchievementState::NotReached;
};

constexpr int AchievementCount = 41;
// String-table keys ("achievements.txt") by id; empty for 27, 33 and 35, which do not exist.
extern const char* const AchievementNameKeys[AchievementCount];
extern const char* const AchievementDescKeys[AchievementCount];

// Progress in percent, at most 100; 0 for a threshold of 0 or less.
int AchievementPercent(const AchievementDescriptor& descriptor);

// A group of achievements evaluated from the statistics and the pack progress. A hook moves a
// state from NotReached to Pending when its condition now holds; Init turns every state to Done or
// NotReached from the counters alone.
class Achievement {
public:
    virtual ~Achievement() = default;
    virtual void Init() = 0;
    // The end-of-level conditions.
    virtual void Update() {}
    virtual bool HasPending() const = 0;
    virtual void Describe(std::vector<AchievementDescriptor>& /*out*/) const {}
    // length 0 to 16.
    virtual void OnChain(int /*length*/) {}
    virtual void OnBonuses() {}
    virtual void OnTurnScore() {}
    virtual void OnObstacles() {}
    virtual void OnFacebookConnected() {}
    virtual void OnOutscored() {}
    virtual void OnRequestSent() {}
    virtual void OnRequestAccepted() {}
    virtual void OnMoneyEarned(int /*kind*/) {}
    virtual void OnMoneySpent(int /*kind*/) {}
};

// Chains: 0, 1 (longest chain 8, 16), 2 (100 chains of six), 3 (five in a row), 11, 12 (chips).
class AchievementChainLength : public Achievement {
public:
    void Init() override;
    bool HasPending() const override;
    void Describe(std::vector<AchievementDescriptor>& out) const override;
    void OnChain(int length) override;
    int32_t States[6] = {};
};

// Bonuses: ids 4 to 10.
class AchievementBonusesInChain : public Achievement {
public:
    void Init() override;
    bool HasPending() const override;
    void Describe(std::vector<AchievementDescriptor>& out) const override;
    void OnBonuses() override;
    int32_t States[7] = {};
};

// Scores: 13, 14 (turn scores, during play), 15, 16 (level and total, at the level's end).
class AchievementScore : public Achievement {
public:
    void Init() override;
    void Update() override;
    bool HasPending() const override;
    void Describe(std::vector<AchievementDescriptor>& out) const override;
    void OnTurnScore() override;
    int32_t States[4] = {};
};

// Obstacles: 17 to 19 per class, 20 all.
class AchievementObstacles : public Achievement {
public:
    void Init() override;
    bool HasPending() const override;
    void Describe(std::vector<AchievementDescriptor>& out) const override;
    void OnObstacles() override;
    int32_t States[4] = {};
};

// Stars: ids 21 to 25, from the pack progress.
class AchievementStars : public Achievement {
public:
    void Init() override;
    void Update() override;
    bool HasPending() const override;
    void Describe(std::vector<AchievementDescriptor>& out) const override;
    int32_t States[5] = {};
};

// In-game actions: totals 26 + action, most in one level 32 + action.
class AchievementInGameActions : public Achievement {
public:
    void Init() override;
    void Update() override;
    bool HasPending() const override;
    void Describe(std::vector<AchievementDescriptor>& out) const override;
    int32_t TotalStates[6] = {};
    int32_t PerLevelStates[6] = {};
};

// Boosters: 38 (from friends), 39 (all), 40 (a level with four).
class AchievementBoosters : public Achievement {
public:
    void Init() override;
    void Update() override;
    bool HasPending() const override;
    void Describe(std::vector<AchievementDescriptor>& out) const override;
    int32_t BoosterStates[17] = {};
    int32_t CountStates[5] = {};
    int32_t TotalState = AchievementState::NotReached;
};

// Social conditions without ids, rows or rewards: they only turn Done silently.
class AchievementSocial : public Achievement {
public:
    enum : int { Connected = 0, Outscored = 1, Sent = 2, Accepted = 3 };
    void Init() override;
    bool HasPending() const override;
    void OnFacebookConnected() override;
    void OnOutscored() override;
    void OnRequestSent() override;
    void OnRequestAccepted() override;
    int32_t States[4] = {};
};

// Money totals without ids: coins earned and gold spent, checked only by Init.
class AchievementMoney : public Achievement {
public:
    void Init() override;
    bool HasPending() const override;
    int32_t EarnedStates[5] = {};
    int32_t SpentStates[5] = {};
};
