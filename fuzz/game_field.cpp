// A level played by the automatic player from files read as the game reads them: the first byte
// picks which of ".lvl", "gameplay.desc" and "obstacles.desc" comes from the rest of the input (stored
// scrambled, as the build writes them); the other two are small fixed files.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/FileSystem.h"
#include "engine/core/Random.h"
#include "fuzz/GameFolders.h"
#include "game/field/AutoPlayRun.h"
#include "game/field/Field.h"
#include "game/field/GameplayParams.h"
#include "game/field/Level.h"
#include "game/field/Obstacle.h"

namespace {

const char* const FixedObstacles =
    "<DescObstacle>\n{\nName = static_a\nType = 0\nSprites = { static_a1, static_a2, static_a3 }\n"
    "SpritesHP = { 1, 2, 3 }\n}\n"
    "<DescObstacle>\n{\nName = lock_a\nType = 1\nSprites = { lock_a1, lock_a2 }\nSpritesHP = { 1, 2 }\n}\n"
    "<DescObstacle>\n{\nName = dynamic0_a\nType = 2\nMoveTime = 600\nSprite = dynamic0_a\n}\n"
    "<DescObstacle>\n{\nName = dynamic1_a\nType = 2\nMoveTime = 600\nSprite = dynamic1_a\nChild = "
    "static_a\n}\n"
    "<DescObstacle>\n{\nName = dynamic3_a\nType = 2\nMoveTime = 700\nSprite = dynamic3_a\nChild = "
    "lock_a\n}\n";

const char* const FixedLevel =
    "<Level>\n{\nMode = 1\nFullMoves = 6\nCompleteScore = 900\n"
    "Subset = { 1, 2, 3, 4 }\nRandom = { 1, 1, 1, 1 }\nField = {\n"
    "0g1 0 0 0 0 0 0 0g1\n0 0 0 0 0 0 0 0\n0 0 0f1 0f1 0f1 0f1 0 0\n"
    "0 0 0f1 0f2 0f2 0f1 0 0\n0 0 0f1 0f2 0f2 0f1 0 0\n0 0 0f1 0f1 0f1 0f1 0 0\n"
    "0 0 0 0n1m3 0 0 0 0\n0g1 0 0 0 0 0 0 0g1\n}\n}\n";

// A minute of play and more: the content's levels play to their end.
constexpr int Frames = 1200;
constexpr float FrameMs = 50.0f;

void InitRun() {
    InitFuzzFolders("game_field");
    AutoTestEnabled = true;
}

void Play() {
    // The map's quick read of the mode and limits first, as the map reads every level.
    Level modes;
    modes.ReadModeFromFile("fuzz.lvl");
    if (!LoadLevel("fuzz.lvl")) return;
    StartAutoPlayLevel(AutoPlaySetup());
    for (int frame = 0; frame < Frames && !IsAutoPlayDone(); ++frame) StepAutoPlayFrame(FrameMs);
    EndAutoPlayLevel();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    InitRun();
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const int picked = data[0] % 3;
    WriteScrambledFile("fuzz.lvl", picked == 0 ? text : FixedLevel);
    WriteScrambledFile("gameplay.desc", picked == 1 ? text : "");
    WriteScrambledFile("obstacles.desc", picked == 2 ? text : FixedObstacles);
    LevelInstance = Level();
    GameplayParams::SetDefaults();
    DestroyObstacleDescs();
    SetRandState(1);
    GameplayParams::Load("gameplay.desc");
    LoadObstacleDescs("obstacles.desc");
    Play();
    DestroyObstacleDescs();
    return 0;
}
