/*
 * Turns the counters in StatisticsInstance and the pack progress in SettingsInstance into
 * achievement states. Goal builders make a fresh list of id, value and threshold on each call; the
 * chain, bonus, score, obstacle and star classes pair entry i with States[i], so list order binds
 * builder, Init, hooks and Describe together. Hooks and Update can only raise a state to Pending,
 * while Init rewrites it from the counters. Counters must therefore be brought up to date before a
 * hook is called. The social and money classes test their counters directly and add no rows.
 */
#include "game/progress/Achievement.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "game/field/GameplayParams.h"
#include "game/field/InGameAction.h"
#include "game/progress/AchievementThresholds.h"
#include "game/progress/LevelPackProgress.h"
#include "game/progress/Settings.h"
#include "game/progress/Statistics.h"

// The position is the id, so rows can't be moved or removed: the empty strings keep id 28 on the
// show_field row. A row missing at the end would still compile and leave a null pointer.
const char* const AchievementNameKeys[AchievementCount] = {
    "ac_ach_chain_8_name",
    "ac_ach_chain_16_name",
    "ac_ach_chain_6_x_100_name",
    "ac_ach_chain_6_in_a_row_5_name",
    "ac_ach_bonus_bomb_100_name",
    "ac_ach_bonus_lightning_50_name",
    "ac_ach_bonus_wildcard_300_name",
    "ac_ach_bonus_2_bombs_in_chain_name",
    "ac_ach_bonus_3_lightnings_in_chain_name",
    "ac_ach_bonus_4_wildcards_in_chain_name",
    "ac_ach_bonus_5_bonuses_in_chain_name",
    "ac_ach_10k_chips_name",
    "ac_ach_100k_chips_name",
    "ac_ach_score_per_turn_3k_x_20_name",
    "ac_ach_score_per_turn_8k_name",
    "ac_ach_score_per_level_100k_name",
    "ac_ach_total_score_1m_name",
    "ac_ach_obstacles_static_x_60_name",
    "ac_ach_obstacles_lock_x_70_name",
    "ac_ach_obstacles_dynamic_x_120_name",
    "ac_ach_obstacles_all_x_400_name",
    "ac_ach_stars_1_x_54_name",
    "ac_ach_stars_2_x_50_name",
    "ac_ach_stars_3_x_25_name",
    "ac_ach_stars_100_name",
    "ac_ach_stars_200_name",
    "ac_ach_ingame_shuffle_x_100_name",
    "",
    "ac_ach_ingame_show_field_x_10_name",
    "ac_ach_ingame_skip_level_x_5_name",
    "ac_ach_ingame_use_detonator_x_50_name",
    "ac_ach_ingame_add_bomb_x_75_name",
    "ac_ach_ingame_per_level_shuffle_x_5_name",
    "",
    "ac_ach_ingame_per_level_show_field_x_3_name",
    "",
    "ac_ach_ingame_per_level_use_detonator_x_5_name",
    "ac_ach_ingame_per_level_add_bomb_x_3_name",
    "ac_ach_booster_from_friends_x_15_name",
    "ac_ach_booster_all_x_60_name",
    "ac_ach_booster_per_level_x_4_name",
};

// Must keep the same order and the same gaps as the name keys, since one id indexes both tables.
const char* const AchievementDescKeys[AchievementCount] = {
    "ac_ach_chain_8_desc",
    "ac_ach_chain_16_desc",
    "ac_ach_chain_6_x_100_desc",
    "ac_ach_chain_6_in_a_row_5_desc",
    "ac_ach_bonus_bomb_100_desc",
    "ac_ach_bonus_lightning_50_desc",
    "ac_ach_bonus_wildcard_300_desc",
    "ac_ach_bonus_2_bombs_in_chain_desc",
    "ac_ach_bonus_3_lightnings_in_chain_desc",
    "ac_ach_bonus_4_wildcards_in_chain_desc",
    "ac_ach_bonus_5_bonuses_in_chain_desc",
    "ac_ach_10k_chips_desc",
    "ac_ach_100k_chips_desc",
    "ac_ach_score_per_turn_3k_x_20_desc",
    "ac_ach_score_per_turn_8k_desc",
    "ac_ach_score_per_level_100k_desc",
    "ac_ach_total_score_1m_desc",
    "ac_ach_obstacles_static_x_60_desc",
    "ac_ach_obstacles_lock_x_70_desc",
    "ac_ach_obstacles_dynamic_x_120_desc",
    "ac_ach_obstacles_all_x_400_desc",
    "ac_ach_stars_1_x_54_desc",
    "ac_ach_stars_2_x_50_desc",
    "ac_ach_stars_3_x_25_desc",
    "ac_ach_stars_100_desc",
    "ac_ach_stars_200_desc",
    "ac_ach_ingame_shuffle_x_100_desc",
    "",
    "ac_ach_ingame_show_field_x_10_desc",
    "ac_ach_ingame_skip_level_x_5_desc",
    "ac_ach_ingame_use_detonator_x_50_desc",
    "ac_ach_ingame_add_bomb_x_75_desc",
    "ac_ach_ingame_per_level_shuffle_x_5_desc",
    "",
    "ac_ach_ingame_per_level_show_field_x_3_desc",
    "",
    "ac_ach_ingame_per_level_use_detonator_x_5_desc",
    "ac_ach_ingame_per_level_add_bomb_x_3_desc",
    "ac_ach_booster_from_friends_x_15_desc",
    "ac_ach_booster_all_x_60_desc",
    "ac_ach_booster_per_level_x_4_desc",
};

int AchievementPercent(const AchievementDescriptor& descriptor) {
    if (descriptor.Threshold <= 0) return 0;
    // The product is taken in 64 bits because a value above 21,474,836 times 100 no longer fits an
    // int. Division rounds down, so 7 of 8 gives 87 and 100 appears only once the threshold is
    // met. Only the top is limited; a negative value gives a negative percentage.
    return int(std::min<int64_t>(int64_t(descriptor.Value) * 100 / descriptor.Threshold, 100));
}

namespace {

const Statistics& Stats() {
    return StatisticsInstance;
}

// The limit is applied before the cast, so a total too large for an int stays at INT_MAX instead
// of wrapping to a negative value that would fail its goal.
int Clamped(int64_t value) {
    return int(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

// Adds a half-open range: last is not read, and an empty range gives 0. The 64-bit running sum
// keeps several large counters from overflowing before the clamp.
int Sum(const int* first, const int* last) {
    int64_t sum = 0;
    for (const int* it = first; it != last; ++it) sum += *it;
    return Clamped(sum);
}

// A hook's rule: only NotReached moves, and only to Pending.
void Reach(int32_t& state, bool holds) {
    if (state == AchievementState::NotReached && holds) state = AchievementState::Pending;
}

// Ignores the old state: Pending becomes Done if the condition holds, and even Done falls back to
// NotReached if the counter no longer supports it.
void Evaluate(int32_t& state, bool holds) {
    state = holds ? AchievementState::Done : AchievementState::NotReached;
}

bool AnyPending(const int32_t* first, const int32_t* last) {
    return std::any_of(first, last, [](int32_t state) { return state == AchievementState::Pending; });
}

// One achievement of a kind: its id, value and threshold.
struct Goal {
    int Id;
    int Value;
    int Threshold;
    // Meeting the threshold exactly counts, so 8 of 8 holds. With a threshold of 0 a value of 0
    // would hold too, which is why the action loops skip such goals.
    bool Holds() const { return Value >= Threshold; }
};

void Append(std::vector<AchievementDescriptor>& out, const Goal& goal, int32_t state) {
    out.push_back({goal.Id, goal.Value, goal.Threshold, state});
}

int LongestChain() {
    // Walks down from the top slot, so the first slot in use is the longest length recorded; slot
    // 0 is ignored and no chains at all gives 0. ChainSlots must be at least 17 for a length of 16
    // to be found.
    for (int n = Statistics::ChainSlots - 1; n > 0; --n)
        if (Stats().Chains[n] > 0) return n;
    return 0;
}

// Positions are not ids: entries 4 and 5 carry ids 11 and 12. OnChain picks entries by position,
// so a new goal belongs at the end.
std::vector<Goal> ChainGoals() {
    const int longest = LongestChain(), chips = Stats().CountChainedChips();
    return {{0, longest, 8},
            {1, longest, 16},
            {2, Stats().CountLongChains(), 100},
            {3, Stats().ChainsInARow[6], 5},
            {11, chips, 10000},
            {12, chips, 100000}};
}

std::vector<Goal> BonusGoals() {
    const Statistics& s = Stats();
    // Id 4 adds slots 5 to 8 and id 5 adds slots 1 to 4, as the end pointer is excluded. By the
    // name keys these are the bombs and the lightnings, with wildcards in slot 9.
    return {{4, Sum(s.Bonuses + 5, s.Bonuses + 9), 100},
            {5, Sum(s.Bonuses + 1, s.Bonuses + 5), 50},
            {6, s.Bonuses[9], 300},
            {7, s.BonusesInChain[5], 2},
            {8, s.BonusesInChain[1], 3},
            {9, s.BonusesInChain[9], 4},
            {10, s.BonusesInChain[0], 5}};
}

// Ids 13 and 14 compare a count of turns, so a single turn at 8000 is enough for id 14. Ids 15 and
// 16 compare the scores themselves.
std::vector<Goal> ScoreGoals() {
    const Statistics& s = Stats();
    return {{13, s.CountTurnsWithScore(3000), 20},
            {14, s.CountTurnsWithScore(8000), 1},
            {15, s.ScorePerLevel, 100000},
            {16, s.TotalScore, 1000000}};
}

// Id 20 adds the same three counters that ids 17 to 19 test singly. Meeting those three exactly
// gives 60 + 70 + 120 = 250, still short of its 400.
std::vector<Goal> ObstacleGoals() {
    const Statistics& s = Stats();
    return {{17, s.Obstacles[0], 60},
            {18, s.Obstacles[1], 70},
            {19, s.Obstacles[2], 120},
            {20, Sum(s.Obstacles, s.Obstacles + 3), 400}};
}

// In id order 21 to 25.
std::vector<Goal> StarGoals() {
    int counts[3] = {0, 0, 0};
    // One array goes through every record, so the counts cover all packs. Entries of Progress must
    // not be null.
    for (const auto& record : SettingsInstance.Progress) record->CountStars(counts);
    const int stars = CountAllStars();
    // Higher results count towards the lower goals as well: counts of 10, 5 and 3 give 18 levels
    // for id 21, 8 for id 22 and 3 for id 23.
    return {{21, Clamped(int64_t(counts[0]) + counts[1] + counts[2]), StarLevelsOneThreshold},
            {22, Clamped(int64_t(counts[1]) + counts[2]), StarLevelsTwoThreshold},
            {23, counts[2], StarLevelsThreeThreshold},
            {24, stars, StarsFirstThreshold},
            {25, stars, StarsSecondThreshold}};
}

// The action loops index this table up to Count - 1, so a shorter one would be read past its end.
// ActionPerLevelThresholds is indexed the same way and needs the same length.
static_assert(sizeof(ActionTotalThresholds) / sizeof(int) == InGameAction::Count, "one per action");

// CHANGE_GRAVITY is never counted.
int ActionCounter(const int* counters, int action) {
    // The range tests come before the read, so counters is touched only at slots 0 to 5. An
    // excluded action reports 0, which can't meet a positive threshold.
    return action == InGameAction::CHANGE_GRAVITY || action < 0 || action > 5 ? 0 : counters[action];
}

// Action 4 gives id 30, the detonator row of the key tables. The threshold lookup has no range
// check, so action must lie in 0 to Count - 1.
Goal ActionTotalGoal(int action) {
    return {26 + action, ActionCounter(Stats().InGameActions, action), ActionTotalThresholds[action]};
}

// Action 4 gives id 36 here. The two id ranges stay apart only while there are six actions: a
// total for action 6 would take id 32, the first per-level id.
Goal ActionPerLevelGoal(int action) {
    return {32 + action, ActionCounter(Stats().InGameActionsPerLevel, action),
            ActionPerLevelThresholds[action]};
}

std::vector<Goal> BoosterGoals() {
    const Statistics& s = Stats();
    // The total covers slots 1 to 16 and leaves slot 0 out.
    return {{38, s.Boosters[BoosterType::FROM_FRIENDS], FriendsBoosterThreshold},
            {39, Sum(s.Boosters + 1, s.Boosters + 17), BoostersThreshold},
            {40, s.BoostersPerLevel[4], FourBoosterLevelsThreshold}};
}

}  // namespace

// Chains.

void AchievementChainLength::Init() {
    const std::vector<Goal> goals = ChainGoals();
    // The list length bounds the loop, so States needs a slot for every goal; adding a goal
    // without widening the array would write past it.
    for (size_t i = 0; i < goals.size(); ++i) Evaluate(States[i], goals[i].Holds());
}

bool AchievementChainLength::HasPending() const {
    return AnyPending(std::begin(States), std::end(States));
}

void AchievementChainLength::Describe(std::vector<AchievementDescriptor>& out) const {
    const std::vector<Goal> goals = ChainGoals();
    // Values are read now but states are the stored ones, so a row can show its threshold reached
    // while still NotReached until a hook or Init runs.
    for (size_t i = 0; i < goals.size(); ++i) Append(out, goals[i], States[i]);
}

void AchievementChainLength::OnChain(int length) {
    const std::vector<Goal> goals = ChainGoals();
    // The first two goals test the chain just made, not the longest on record, so an old long
    // chain can't raise them during a short one.
    Reach(States[0], length > 7);
    Reach(States[1], length > 15);
    // Only a chain of six or more can raise these two, even if the counter already meets the goal.
    Reach(States[2], length > 5 && goals[2].Holds());
    Reach(States[3], length > 5 && goals[3].Value > 4);
    // Chip totals are tested at any chain length.
    Reach(States[4], goals[4].Holds());
    Reach(States[5], goals[5].Holds());
}

// Bonuses.

void AchievementBonusesInChain::Init() {
    const std::vector<Goal> goals = BonusGoals();
    for (size_t i = 0; i < goals.size(); ++i) Evaluate(States[i], goals[i].Holds());
}

bool AchievementBonusesInChain::HasPending() const {
    return AnyPending(std::begin(States), std::end(States));
}

void AchievementBonusesInChain::Describe(std::vector<AchievementDescriptor>& out) const {
    const std::vector<Goal> goals = BonusGoals();
    for (size_t i = 0; i < goals.size(); ++i) Append(out, goals[i], States[i]);
}

void AchievementBonusesInChain::OnBonuses() {
    const std::vector<Goal> goals = BonusGoals();
    // Tests all seven goals whatever bonus was used; repeated calls do no harm, since Reach leaves
    // Pending and Done alone.
    for (size_t i = 0; i < goals.size(); ++i) Reach(States[i], goals[i].Holds());
}

// Scores.

void AchievementScore::Init() {
    const std::vector<Goal> goals = ScoreGoals();
    for (size_t i = 0; i < goals.size(); ++i) Evaluate(States[i], goals[i].Holds());
}

void AchievementScore::Update() {
    const std::vector<Goal> goals = ScoreGoals();
    // Entries 2 and 3 are ids 15 and 16. OnTurnScore handles entries 0 and 1, so a new score goal
    // must be added to one of the two methods.
    Reach(States[2], goals[2].Holds());
    Reach(States[3], goals[3].Holds());
}

bool AchievementScore::HasPending() const {
    return AnyPending(std::begin(States), std::end(States));
}

void AchievementScore::Describe(std::vector<AchievementDescriptor>& out) const {
    const std::vector<Goal> goals = ScoreGoals();
    for (size_t i = 0; i < goals.size(); ++i) Append(out, goals[i], States[i]);
}

void AchievementScore::OnTurnScore() {
    const std::vector<Goal> goals = ScoreGoals();
    Reach(States[0], goals[0].Holds());
    Reach(States[1], goals[1].Holds());
}

// Obstacles.

void AchievementObstacles::Init() {
    const std::vector<Goal> goals = ObstacleGoals();
    for (size_t i = 0; i < goals.size(); ++i) Evaluate(States[i], goals[i].Holds());
}

bool AchievementObstacles::HasPending() const {
    return AnyPending(std::begin(States), std::end(States));
}

void AchievementObstacles::Describe(std::vector<AchievementDescriptor>& out) const {
    const std::vector<Goal> goals = ObstacleGoals();
    for (size_t i = 0; i < goals.size(); ++i) Append(out, goals[i], States[i]);
}

void AchievementObstacles::OnObstacles() {
    const std::vector<Goal> goals = ObstacleGoals();
    // One call can raise several states: counters of 60, 70 and 270 meet all four goals.
    for (size_t i = 0; i < goals.size(); ++i) Reach(States[i], goals[i].Holds());
}

// Stars.

void AchievementStars::Init() {
    const std::vector<Goal> goals = StarGoals();
    for (size_t i = 0; i < goals.size(); ++i) Evaluate(States[i], goals[i].Holds());
}

void AchievementStars::Update() {
    const std::vector<Goal> goals = StarGoals();
    // The goals are rebuilt from every pack record on each call, so progress must be stored before
    // Update runs.
    for (size_t i = 0; i < goals.size(); ++i) Reach(States[i], goals[i].Holds());
}

bool AchievementStars::HasPending() const {
    return AnyPending(std::begin(States), std::end(States));
}

void AchievementStars::Describe(std::vector<AchievementDescriptor>& out) const {
    const std::vector<Goal> goals = StarGoals();
    // Three stars first, then two, one, and the star totals.
    for (size_t i : {2, 1, 0, 3, 4}) Append(out, goals[i], States[i]);
}

// In-game actions.

void AchievementInGameActions::Init() {
    for (int a = 0; a < InGameAction::Count; ++a) {
        // A threshold of 0 or less marks an action without this achievement. Without the guard its
        // count of 0 would satisfy 0 >= 0 and turn it Done.
        if (ActionTotalThresholds[a] > 0) Evaluate(TotalStates[a], ActionTotalGoal(a).Holds());
        if (ActionPerLevelThresholds[a] > 0) Evaluate(PerLevelStates[a], ActionPerLevelGoal(a).Holds());
    }
}

void AchievementInGameActions::Update() {
    for (int a = 0; a < InGameAction::Count; ++a) {
        // The same guard keeps an id that has no achievement from becoming Pending.
        if (ActionTotalThresholds[a] > 0) Reach(TotalStates[a], ActionTotalGoal(a).Holds());
        if (ActionPerLevelThresholds[a] > 0) Reach(PerLevelStates[a], ActionPerLevelGoal(a).Holds());
    }
}

bool AchievementInGameActions::HasPending() const {
    return AnyPending(std::begin(TotalStates), std::end(TotalStates)) ||
           AnyPending(std::begin(PerLevelStates), std::end(PerLevelStates));
}

void AchievementInGameActions::Describe(std::vector<AchievementDescriptor>& out) const {
    for (int a = 0; a < InGameAction::Count; ++a) {
        // An action with both goals adds its total and then its per-level row, such as 26 then 32,
        // so rows don't come out in id order.
        if (ActionTotalThresholds[a] > 0) Append(out, ActionTotalGoal(a), TotalStates[a]);
        if (ActionPerLevelThresholds[a] > 0) Append(out, ActionPerLevelGoal(a), PerLevelStates[a]);
    }
}

// Boosters.

void AchievementBoosters::Init() {
    const std::vector<Goal> goals = BoosterGoals();
    // The three goals have states in three separate fields, so each is matched by hand; Update and
    // Describe must use the same pairing.
    Evaluate(BoosterStates[BoosterType::FROM_FRIENDS], goals[0].Holds());
    Evaluate(TotalState, goals[1].Holds());
    Evaluate(CountStates[4], goals[2].Holds());
}

void AchievementBoosters::Update() {
    const std::vector<Goal> goals = BoosterGoals();
    Reach(BoosterStates[BoosterType::FROM_FRIENDS], goals[0].Holds());
    Reach(TotalState, goals[1].Holds());
    Reach(CountStates[4], goals[2].Holds());
}

bool AchievementBoosters::HasPending() const {
    // Scans the whole arrays, though this class's own methods write only one slot in each; the
    // other slots stay NotReached unless set from outside.
    return AnyPending(std::begin(BoosterStates), std::end(BoosterStates)) ||
           AnyPending(std::begin(CountStates), std::end(CountStates)) ||
           TotalState == AchievementState::Pending;
}

void AchievementBoosters::Describe(std::vector<AchievementDescriptor>& out) const {
    const std::vector<Goal> goals = BoosterGoals();
    Append(out, goals[0], BoosterStates[BoosterType::FROM_FRIENDS]);
    Append(out, goals[1], TotalState);
    Append(out, goals[2], CountStates[4]);
}

// Social.

namespace {

// The switch values are also the indexes into States. Accepted has no case of its own and falls to
// default, as would any value outside the enum.
bool SocialHolds(int which) {
    const Statistics& s = Stats();
    switch (which) {
        case AchievementSocial::Connected:
            return s.FBConnected > 0;
        case AchievementSocial::Outscored:
            return s.OutscoredFriends >= 20;
        case AchievementSocial::Sent:
            return s.SentRequests[0] >= 50;
        default:
            return s.AcceptedRequests[0] >= 250;
    }
}

}  // namespace

void AchievementSocial::Init() {
    // The bound of 4 must match both the enum and the size of States.
    for (int i = 0; i < 4; ++i) Evaluate(States[i], SocialHolds(i));
}

bool AchievementSocial::HasPending() const {
    return AnyPending(std::begin(States), std::end(States));
}

void AchievementSocial::OnFacebookConnected() {
    // Each social hook tests only its own condition. Pending is then seen by HasPending, and the
    // next Init makes it Done if the counter still holds.
    Reach(States[Connected], SocialHolds(Connected));
}

void AchievementSocial::OnOutscored() {
    Reach(States[Outscored], SocialHolds(Outscored));
}

void AchievementSocial::OnRequestSent() {
    Reach(States[Sent], SocialHolds(Sent));
}

void AchievementSocial::OnRequestAccepted() {
    Reach(States[Accepted], SocialHolds(Accepted));
}

// Money.

void AchievementMoney::Init() {
    // Only the coin slot of EarnedStates and the gold slot of SpentStates are written; the other
    // kinds keep NotReached.
    Evaluate(EarnedStates[ResourceKind::Coins], Stats().MoneyEarned[ResourceKind::Coins] >= 10000);
    Evaluate(SpentStates[ResourceKind::Gold], Stats().MoneySpent[ResourceKind::Gold] >= 100);
}

bool AchievementMoney::HasPending() const {
    // Init writes only Done or NotReached and this class overrides no hook, so the result is true
    // only if a Pending state was set from outside.
    return AnyPending(std::begin(EarnedStates), std::end(EarnedStates)) ||
           AnyPending(std::begin(SpentStates), std::end(SpentStates));
}
