// Reading "gameplay.desc"; waits for the desc reader.
#include "game/match/GameplayParams.h"

bool GameplayParams::Load(const std::string&) {
    return false;
}
