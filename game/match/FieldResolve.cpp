// Placeholder bodies for chain resolution, gravity and the move search; replaced by their own files.
#include "game/match/Field.h"
#include "game/match/Level.h"

void Field::RunChainResolution() {
    // A chain set off by a detonation costs no move; either flag is enough to exempt it.
    if (!EndDetonation && !DetonateAction) ++LevelInstance.MovesUsed;
    // Cleared only after the test above, so the exemption holds for one chain. EndDetonation is
    // left as it was.
    DetonateAction = false;
}
void Field::ExpandBonuses(bool) {}
void Field::ApplyBonus(const CellPos&, bool) {}
// This and the other collectors leave the list as the caller passed it, including cells already in
// it.
void Field::CollectRow(int, CellList&) const {}
void Field::CollectColumn(int, CellList&) const {}
void Field::CollectDiagonal(int, int, CellList&) const {}
void Field::CollectAntiDiagonal(int, int, CellList&) const {}
void Field::CollectRect(const CellPos&, int, int, bool, CellList&) const {}
void Field::MarkHitByBonus(const CellList&) {}
void Field::MarkPreview(const CellList&) {}
void Field::SpawnBlastEffect(const CellPos&, int) {}
int Field::HitObstacles(bool) {
    return 0;
}
void Field::BreakTileLayers() {}
void Field::SpawnChipBreakEffects() {}
void Field::SpawnLineFX() {}
void Field::SortLineFX() {}
void Field::RecordChainStatistics() {}
void Field::ScoreChain(bool) {}
void Field::StartScoreBarAnimation() {}
void Field::PlayMoveSounds() {}
void Field::ChargeFireball() {}
void Field::AddRemovedToCuts() {}
// The counts are neither resized nor zeroed, so the caller's own contents remain.
void Field::CountChipsByKind(std::vector<int>&) const {}
void Field::CreateBonusesFromChain() {}
void Field::PlaceBonuses(float, const int[BonusType::Count]) {}
void Field::FreeCellsShuffled(CellList& out) {
    // Emptied, so cells from an earlier use of the list cannot be taken for free ones.
    out.clear();
}
void Field::SpawnBonusFX(float, const CellPos&, int) {}
void Field::PlaceStartBonuses() {}
void Field::MarkAllBonuses() {}

void Field::ApplyGravity(bool) {}
void Field::CollapseColumns(bool) {}
void Field::CollapseRows(bool) {}
void Field::CollapseRun(const CellList&, bool) {}

void Field::RecomputeMoves() {
    // Marks the moves as up to date, so a test of MovesDirty does not ask for them again.
    MovesDirty = false;
}
void Field::FindGroups() {}
void Field::FloodFill(CellList&, CellList&, bool) {}
bool Field::IsInGroup(const CellPos&) const {
    return false;
}
bool Field::IsInWildcardGroup(const CellPos&) const {
    return false;
}
void Field::FindCandidateChains() {}
void Field::KeepLongChains() {}
void Field::EvaluateChains() {}
void Field::PickHint() {}
bool Field::IsHintCell(const CellPos&) const {
    return false;
}
bool Field::CheckNoMoves(bool) {
    return false;
}
void Field::Shuffle(bool) {
    // Takes back the request that SHUFFLE_FIELD sets in ApplyInGameAction; left set, it would stay
    // pending.
    ShuffleRequested = false;
}
void Field::ShuffleIntoSecondGrid() {}
bool Field::ShuffledGridHasTriple() const {
    return true;
}
bool Field::ShapeAllowsChain() {
    return true;
}
void Field::ApplyShuffle() {}
void Field::AnimateShuffle() {}

bool LineFXLess(const LineFX&, const LineFX&) {
    // False for every pair makes all elements equivalent, which is still a valid ordering for
    // std::sort.
    return false;
}
bool LineFXSame(const LineFX&, const LineFX&) {
    // No two effects count as the same, so removing duplicates with this test keeps them all.
    return false;
}
bool GroupsTouch(const CellList&, const CellList&) {
    return false;
}
bool GroupsTouchDiagonally(const CellList&, const CellList&) {
    return false;
}
std::vector<std::vector<int>> Combinations(int, int) {
    // An empty list: a loop over the combinations runs zero times.
    return {};
}
bool ChainValueGreater(const ChainCandidate& a, const ChainCandidate& b) {
    // Sorts the highest value first, 30 before 20. The comparison must stay strict, as std::sort
    // does not allow >= here.
    return a.value > b.value;
}
