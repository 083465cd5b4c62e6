#pragma once
// Field rules: one automatic run of a level without a scene, as levelsim and the tests play it.

#include <string>
#include <vector>

class AutoPlayField;
class Field;

// One automatic run of the level in LevelInstance, as the automatic test scene plays it, for every
// caller that has no scene (levelsim, tests).
struct AutoPlaySetup {
    std::vector<int> boosters;
    int hintPoolPercent = 0;
    bool endLevelBonus = false;
};

// The boosters a test run applies: the ids 1 to 16 of the list, in order.
std::vector<int> AutoPlayBoosters(const std::vector<int>& ids);

// The level time runs except while the level is being shown or waits in a valid tutorial step; the
// game scene advances it the same way.
void AdvanceLevelTime(const Field& field, float dtMs);

// Level::Normalize, a new AutoPlayField behind CurrentField, the boosters, the fill and the restart,
// then the tutorials off. LevelInstance must hold a freshly read level.
AutoPlayField* StartAutoPlayLevel(const AutoPlaySetup& setup);
// One frame: the level time, the field, then the bonus flights (as the effect host after the scene).
void StepAutoPlayFrame(float dtMs);
bool IsAutoPlayDone();
// Frames of dtMs until the level is done or maxMs have been played; the ms played.
double PlayAutoPlayFrames(float dtMs, double maxMs);
// Deletes the field behind CurrentField.
void EndAutoPlayLevel();

// The report of the automatic test runs: the header, and the row of the run just played.
std::string AutoTestHeaderLine();
std::string AutoTestResultRow(const std::vector<int>& boosters);
