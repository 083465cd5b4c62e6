#include "game/field/AutoPlayRun.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "game/field/AutoPlayField.h"
#include "game/field/BonusFlights.h"
#include "game/field/GameplayParams.h"
#include "game/field/Level.h"

namespace {

bool LevelClockStopped(const Field& field) {
    switch (field.State) {
        case FieldState::Intro:
        case FieldState::LevelGoal:
        case FieldState::Countdown:
        case FieldState::WonDone:
        case FieldState::LostDone:
            return true;
        case FieldState::TutorialStep:
            return field.IsTutorialStepValid();
        default:
            return false;
    }
}

// The stream's general format with two significant digits. The same few pairs come back run
// after run, and the library's formatting costs more than the rest of a report row: each pair is
// formatted once and kept in a small table.
std::string Ratio(int count, int moves) {
    struct Formatted {
        int count = 0;
        int moves = 0;
        bool known = false;
        char text[32] = {};
    };
    static Formatted table[1024];
    Formatted& slot = table[(static_cast<unsigned>(count) * 131u + static_cast<unsigned>(moves)) % 1024u];
    if (!slot.known || slot.count != count || slot.moves != moves) {
        float value = static_cast<float>(count) / static_cast<float>(moves);
        std::snprintf(slot.text, sizeof slot.text, "%.2g", static_cast<double>(value));
        slot.count = count;
        slot.moves = moves;
        slot.known = true;
    }
    return slot.text;
}

}  // namespace

std::vector<int> AutoPlayBoosters(const std::vector<int>& ids) {
    std::vector<int> kept;
    for (int id : ids)
        if (id >= 1 && id <= 16) kept.push_back(id);
    return kept;
}

void AdvanceLevelTime(const Field& field, float dtMs) {
    if (!LevelClockStopped(field)) LevelInstance.TimeUsed += dtMs / 1000.0f;
}

namespace {

// The memory of the move search's lists, from one run's field to the next: a new field's lists are
// empty either way, and the next run does not take it from the heap again.
struct ListMemory {
    std::vector<ChainCandidate> candidates;
    std::vector<Field::SearchChain> chains;
    std::vector<uint64_t> chainParts;
} KeptLists;

void KeepListMemory(Field* field) {
    if (!field) return;
    for (std::vector<ChainCandidate>* from : {&field->Candidates, &field->SpareCandidates}) {
        for (ChainCandidate& candidate : *from) {
            candidate.cells.clear();
            KeptLists.candidates.push_back(std::move(candidate));
        }
    }
    if (field->SearchInput.chains.capacity() > KeptLists.chains.capacity())
        KeptLists.chains.swap(field->SearchInput.chains);
    if (field->SearchInput.chainParts.capacity() > KeptLists.chainParts.capacity())
        KeptLists.chainParts.swap(field->SearchInput.chainParts);
}

void GiveListMemory(Field& field) {
    field.SpareCandidates.swap(KeptLists.candidates);
    KeptLists.chains.clear();
    KeptLists.chainParts.clear();
    field.SearchInput.chains.swap(KeptLists.chains);
    field.SearchInput.chainParts.swap(KeptLists.chainParts);
}

}  // namespace

AutoPlayField* StartAutoPlayLevel(const AutoPlaySetup& setup) {
    Level& level = LevelInstance;
    level.Normalize();
    KeepListMemory(CurrentField);
    delete CurrentField;
    auto* field = new AutoPlayField();
    GiveListMemory(*field);
    CurrentField = field;
    field->HintPoolPercent = setup.hintPoolPercent;
    level.Session.Boosters = AutoPlayBoosters(setup.boosters);
    GameplayParams::ApplyBoosters(level.Session.Boosters);
    // The game scene binds the bonus overlays here, choosing them as the bonus rules do (each choice
    // draws from the generator): a run without a scene draws the same numbers, so its report rows
    // are the game's.
    RandomFireballType();
    RandomLightningType();
    level.FillField();
    level.Restart();
    field->SwitchOffTutorials();
    level.EndBonusEnabled = setup.endLevelBonus;
    return field;
}

namespace {

// seconds: dtMs / 1000, which a run of frames divides once.
void StepFrame(Field& field, float dtMs, float seconds) {
    if (!LevelClockStopped(field)) LevelInstance.TimeUsed += seconds;
    field.Update(dtMs);
    UpdateBonusFlights(dtMs);
}

}  // namespace

void StepAutoPlayFrame(float dtMs) {
    if (Field* field = CurrentField) StepFrame(*field, dtMs, dtMs / 1000.0f);
}

bool IsAutoPlayDone() {
    const Field* field = CurrentField;
    return !field || field->State == FieldState::WonDone || field->State == FieldState::LostDone;
}

double PlayAutoPlayFrames(float dtMs, double maxMs) {
    double played = 0.0;
    float seconds = dtMs / 1000.0f;
    while (!IsAutoPlayDone() && played < maxMs) {
        StepFrame(*CurrentField, dtMs, seconds);
        played += dtMs;
    }
    return played;
}

void EndAutoPlayLevel() {
    // As the scene's release unloads the overlays, choosing them again.
    RandomFireballType();
    RandomLightningType();
    KeepListMemory(CurrentField);
    delete CurrentField;
    CurrentField = nullptr;
}

std::string AutoTestHeaderLine() {
    std::string line = "Booster\tMoves\tTime\tScore\tShuffles\t% complete\t";
    for (int n = 3; n <= 8; ++n) line += "Unique " + std::to_string(n) + "\t";
    for (int n = 3; n <= 8; ++n) line += "Total " + std::to_string(n) + "\t";
    return line;
}

std::string AutoTestResultRow(const std::vector<int>& boosters) {
    const Level& level = LevelInstance;
    std::string line;
    for (int id : boosters) line += std::to_string(id) + "_";
    line += "\t";
    line += std::to_string(level.MovesUsed) + "\t";
    line += std::to_string(static_cast<int>(level.TimeUsed)) + "\t";
    line += std::to_string(level.Score) + "\t";
    line += std::to_string(CurrentField ? CurrentField->ShuffleCount : 0) + "\t";
    line += std::to_string(static_cast<int>(level.GoalProgress() * 100.0f)) + "\t";
    std::array<int, 9> unique = {}, total = {};
    if (CurrentField) CurrentField->GetChainHistograms(unique, total);
    for (int n = 3; n <= 8; ++n) line += Ratio(unique[n], level.MovesUsed) + "\t";
    for (int n = 3; n <= 8; ++n) line += Ratio(total[n], level.MovesUsed) + "\t";
    return line;
}
