#pragma once
// Game progress: which levels of a pack are open and with how many stars, kept in "settings.txt".

#include <string>
#include <vector>

class DescFile;
class DescWriter;

// One code per level of a pack: 0 locked, 1 open, 2 to 4 completed with 1 to 3 stars.
// The records live in the settings block and are saved with "settings.txt".
class LevelPackProgress {
public:
    LevelPackProgress() = default;
    LevelPackProgress(const std::string& packName, int levelCount);

    void Save(DescWriter& writer) const;
    void Load(const DescFile& section);

    // True when every level is open (also for an empty list).
    bool AllOpen() const;
    // Level i is completed and is the last level, or the next one is still locked.
    bool IsFrontier(int i) const;
    // Adds one to counts[stars - 1] per completed level; the counts are not reset.
    void CountStars(int counts[3]) const;
    void OpenFirstLevel();

    std::string Name;
    std::vector<int> Progress;
};

// Appends a record read from a "<LevelPackProgress>" block (the settings reader).
void LoadLevelPackProgress(const DescFile& section);
LevelPackProgress* FindLevelPackProgress(const std::string& packName);
// A record for every map pack that has none, then the first pack's first level opened.
void CreateLevelPackProgress();
int CountPackStars(const std::string& packName);
int CountAllStars();
