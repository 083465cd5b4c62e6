#pragma once
// Field tests: the field fixture, with recording hooks, a field that logs its states, and level texts.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/TileSize.h"
#include "game/field/Field.h"
#include "game/field/FieldHooks.h"
#include "game/field/GameplayParams.h"
#include "game/field/Level.h"
#include "game/field/Obstacle.h"

// Records what the field asks of the effects and sounds.
class RecordingHooks : public FieldHooks {
public:
    void PlaySound(const std::string& name) override { sounds.push_back(name); }
    bool IsBonusFXFlying() override { return flying; }
    void ShowScoreStarEffect(int tier) override { starEffects.push_back(tier); }

    std::vector<std::string> sounds;
    std::vector<int> starEffects;
    bool flying = false;
};

struct StateEntry {
    FieldState state;
    float time;
    bool operator==(const StateEntry& other) const { return state == other.state && time == other.time; }
};

inline std::ostream& operator<<(std::ostream& out, const StateEntry& entry) {
    return out << "(" << static_cast<int>(entry.state) << " at " << entry.time << ")";
}

// A field that notes every state it enters, with the time of the entry.
class TimelineField : public Field {
public:
    void OnEnterState() override {
        entries.push_back({State, now});
        Field::OnEnterState();
    }
    // Runs frames of stepMs until the time limit or the state is reached.
    void RunUntil(float limitMs, FieldState stopAt = FieldState::Count, float stepMs = 10.0f) {
        while (now < limitMs && State != stopAt) {
            now += stepMs;
            Update(stepMs);
        }
    }

    std::vector<StateEntry> entries;
    float now = 0.0f;
};

// Fresh globals for every test: level, gameplay block, obstacle list, generator, hooks, field.
class MatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        LevelInstance = Level();
        GameplayParams::SetDefaults();
        DestroyObstacleDescs();
        SetRandState(1);
        ResetRandomCues();
        SetFieldHooks(&hooks);
        AutoTestEnabled = false;
        TileSize = 100.0f;
        AssetScale = 1.0f;
        field = std::make_unique<TimelineField>();
        CurrentField = field.get();
    }
    void TearDown() override {
        CurrentField = nullptr;
        field.reset();
        SetFieldHooks(nullptr);
        DestroyObstacleDescs();
    }

    // A level from desc text, normalised and filled into the field.
    void StartLevel(const std::string& text) {
        ASSERT_TRUE(LoadLevelFromText("test.lvl", text));
        LevelInstance.Normalize();
        LevelInstance.FillField();
    }

    RecordingHooks hooks;
    std::unique_ptr<TimelineField> field;
};

// "<Level> { ... }" around the keys, with an 8 x 8 field given row by row.
inline std::string LevelText(const std::string& keys, const std::vector<std::string>& rows) {
    std::string text = "<Level>\n{\n" + keys + "\nField = {\n";
    for (const std::string& row : rows) text += row + "\n";
    return text + "}\n}\n";
}

// Colours 0..2 in diagonal stripes: every colour forms long diagonal chains.
inline std::vector<std::string> MixedRows() {
    return {"1 2 3 1 2 3 1 2", "3 1 2 3 1 2 3 1", "2 3 1 2 3 1 2 3", "1 2 3 1 2 3 1 2",
            "3 1 2 3 1 2 3 1", "2 3 1 2 3 1 2 3", "1 2 3 1 2 3 1 2", "3 1 2 3 1 2 3 1"};
}

inline const char* ObstacleDescsText() {
    return "<DescObstacle>\n{\nName = static_a\nType = 0\n}\n"
           "<DescObstacle>\n{\nName = lock_a\nType = 1\n}\n"
           "<DescObstacle>\n{\nName = dynamic0_a\nType = 2\nMoveTime = 1000\nChild = static_a\n}\n"
           "<DescObstacle>\n{\nName = dynamic1_a\nType = 2\nMoveTime = 0\n}\n";
}
