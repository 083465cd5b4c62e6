#pragma once
// Field rules: the obstacle kinds of "obstacles.desc" and the obstacles that sit in cells.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/graphics/Geometry.h"

class Sprite;
class Texture;
class DescFile;
struct FieldCell;

struct ObstacleType {
    enum : int { Static = 0, Lock = 1, Dynamic = 2 };
};

struct ObstacleDesc {
    std::string Name;
    // Left behind in the cell a moving obstacle leaves.
    std::string Child;
    std::string DieFX;
    int Type = ObstacleType::Static;
    int MoveTime = 1000;
    ::Sprite* Sprite = nullptr;
    std::string HitSound;
    std::string DieSound;
    std::string MoveSound;
    // Sprite by strength, sorted by hit points, rising.
    std::vector<std::pair<::Sprite*, int>> Sprites;

    void Read(const DescFile& record);
    // The sprite pair that draws an obstacle with this many hit points (the last past the top), -1 with none.
    int PairIndexFor(int hitPoints) const;
    const ::Sprite* SpriteFor(int hitPoints) const;
    // Animation period of the first sprite, 0 with none.
    int FirstSpritePeriod() const;
    void AddSpritePair(::Sprite* sprite, int hitPoints);
};

// Counts every obstacle made, destroyed or moved to another cell, so that a field can keep the
// cells holding one and look again only after a change.
extern uint32_t ObstacleChanges;

struct Obstacle {
    const ObstacleDesc* Desc = nullptr;
    int HitPoints = 1;
    // 0 = steps after moves, 1 = after time (Dynamic only).
    int CounterMode = 0;
    int CounterStart = 1;
    // Still obstacles' clocks run behind in their field's steps (Field::CatchUpClocks).
    float AnimClock = 0.0f;
    float Counter = 1000.0f;
    float MoveTimeLeft = 0.0f;
    int Moving = 0;
    // The cell it stands on (while moving: the cell it left) and the cell it moves to.
    FieldCell* Cell = nullptr;
    FieldCell* Target = nullptr;
    // Unique among all obstacles ever made: tells this one from a later one in the same cell.
    uint32_t Serial = 0;

    Obstacle(const ObstacleDesc* desc, FieldCell* cell);
    ~Obstacle();
    Obstacle(const Obstacle&) = delete;
    Obstacle& operator=(const Obstacle&) = delete;
    bool IsDynamic() const { return Desc && Desc->Type == ObstacleType::Dynamic; }
    bool IsLock() const { return Desc && Desc->Type == ObstacleType::Lock; }
    // One hit; the caller frees the obstacle when its hit points reach 0.
    void Hit();
    void EnterTargetCell();
};

// Obstacle sprites are found by name in the drawing side's sprite list, which the game hands over
// before it reads the descriptions; without it (runs without a screen) they name no sprite.
void SetObstacleSpriteLookup(::Sprite* (*lookup)(const std::string& name));
bool LoadObstacleDescs(const std::string& fileName);
void LoadObstacleDescsFromText(const std::string& text);
void AddObstacleDesc(const DescFile& record);
// Keeps the first description of a name.
void InsertObstacleDesc(std::unique_ptr<ObstacleDesc> desc);
void DestroyObstacleDescs();
const ObstacleDesc* FindObstacleDesc(const std::string& name);
// Move time of a description, never below 1 ms so that move progress stays finite.
int ObstacleMoveTime(const ObstacleDesc* desc);
