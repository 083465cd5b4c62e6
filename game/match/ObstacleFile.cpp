// Reading "obstacles.desc"; waits for the desc reader.
#include "game/match/Obstacle.h"

bool LoadObstacleDescs(const std::string&) {
    return false;
}

void AddObstacleDesc(const DescFile&) {}

void ObstacleDesc::Read(const DescFile&) {}
