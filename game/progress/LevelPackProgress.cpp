#include "game/progress/LevelPackProgress.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "engine/core/DescFile.h"
#include "engine/core/DescWriter.h"
#include "game/progress/LevelPack.h"
#include "game/progress/SaveText.h"
#include "game/progress/Settings.h"

LevelPackProgress::LevelPackProgress(const std::string& packName, int levelCount)
    : Name(packName), Progress(size_t(std::max(levelCount, 0)), 0) {}

void LevelPackProgress::Save(DescWriter& writer) const {
    writer.WriteStringKey("Name", CleanDescValue(Name));
    writer.WriteIntListKey("Progress", Progress);
}

void LevelPackProgress::Load(const DescFile& section) {
    // Held as it will be written, so a save and a fresh read give the same record.
    if (section.GetString("Name", Name)) Name = CleanDescValue(Name);
    section.GetIntList("Progress", Progress);
    // The game writes no code outside 0 to 4; one from a damaged or edited file would count its
    // own number of stars on the map and for the star achievements. It keeps what it can say: a
    // level below 0 is locked, one above 4 completed with three stars.
    for (int& code : Progress) code = std::clamp(code, 0, 4);
}

bool LevelPackProgress::AllOpen() const {
    return std::all_of(Progress.begin(), Progress.end(), [](int code) { return code > 0; });
}

bool LevelPackProgress::IsFrontier(int i) const {
    if (i < 0 || i >= int(Progress.size()) || Progress[i] < 2) return false;
    return i + 1 == int(Progress.size()) || Progress[i + 1] < 1;
}

void LevelPackProgress::CountStars(int counts[3]) const {
    for (int code : Progress)
        if (code >= 2 && code <= 4) ++counts[code - 2];
}

void LevelPackProgress::OpenFirstLevel() {
    if (!Progress.empty()) Progress[0] = std::max(Progress[0], 1);
}

void LoadLevelPackProgress(const DescFile& section) {
    auto record = std::make_unique<LevelPackProgress>();
    record->Load(section);
    SettingsInstance.Progress.push_back(std::move(record));
}

LevelPackProgress* FindLevelPackProgress(const std::string& packName) {
    for (const auto& record : SettingsInstance.Progress)
        if (record->Name == packName) return record.get();
    return nullptr;
}

void CreateLevelPackProgress() {
    for (const auto& pack : LevelPacks) {
        if (pack->Type != 0) continue;
        const size_t levels = size_t(std::clamp(pack->LevelsNum, 0, MaxPackLevels));
        if (LevelPackProgress* record = FindLevelPackProgress(pack->Name)) {
            // A content update added levels: a short record would read as all open and keep
            // them locked for good.
            if (record->Progress.size() < levels) record->Progress.resize(levels, 0);
            continue;
        }
        SettingsInstance.Progress.push_back(std::make_unique<LevelPackProgress>(pack->Name, int(levels)));
    }
    if (LevelPacks.empty()) return;
    if (LevelPackProgress* first = FindLevelPackProgress(LevelPacks.front()->Name)) first->OpenFirstLevel();
}

namespace {

// Codes from a damaged file can be anything; the sum stays in range.
int64_t StarsOf(const LevelPackProgress& record) {
    int64_t stars = 0;
    for (int code : record.Progress)
        if (code >= 1) stars += int64_t(code) - 1;
    return stars;
}

int ClampStars(int64_t stars) {
    return int(std::min<int64_t>(stars, INT_MAX));
}

}  // namespace

int CountPackStars(const std::string& packName) {
    const LevelPackProgress* record = FindLevelPackProgress(packName);
    return record ? ClampStars(StarsOf(*record)) : 0;
}

int CountAllStars() {
    int64_t stars = 0;
    for (const auto& record : SettingsInstance.Progress) stars += StarsOf(*record);
    return ClampStars(stars);
}
