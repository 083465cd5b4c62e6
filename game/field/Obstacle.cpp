/*
 * Keeps the obstacle descriptions in one name-sorted table and runs the obstacles that field cells
 * own. StepDynamicObstacle picks a free neighbour and starts a move, then UpdateObstacle counts
 * the move down each frame, hands ownership to the target cell past the halfway point and settles
 * the obstacle at the end. Obstacles point into the table, so it must outlive their use of it.
 * ObstacleChanges rises with each creation, destruction and handover.
 */
#include "game/field/Obstacle.h"

#include <algorithm>
#include <memory>

#include "engine/core/Random.h"
#include "engine/core/TileSize.h"
#include "engine/graphics/Sprite.h"
#include "game/field/Field.h"
#include "game/field/FieldHooks.h"
#include "game/field/GameplayParams.h"
#include "game/field/Level.h"

namespace {

// Sorted by name, byte-wise.
std::vector<std::unique_ptr<ObstacleDesc>> Descs;

// Gives the first description whose name is not less than the key, which may be another name or
// the end, so callers must still compare names.
std::vector<std::unique_ptr<ObstacleDesc>>::iterator LowerBound(const std::string& name) {
    return std::lower_bound(
        Descs.begin(), Descs.end(), name,
        [](const std::unique_ptr<ObstacleDesc>& desc, const std::string& key) { return desc->Name < key; });
}

}  // namespace

void InsertObstacleDesc(std::unique_ptr<ObstacleDesc> desc) {
    auto at = LowerBound(desc->Name);
    // A duplicate is dropped and freed here, so pointers already handed out for that name stay
    // valid.
    if (at != Descs.end() && (*at)->Name == desc->Name) return;
    Descs.insert(at, std::move(desc));
}

const ObstacleDesc* FindObstacleDesc(const std::string& name) {
    auto at = LowerBound(name);
    if (at == Descs.end() || (*at)->Name != name) return nullptr;
    return at->get();
}

void DestroyObstacleDescs() {
    // Frees the descriptions, so every pointer from FindObstacleDesc dangles afterwards.
    Descs.clear();
}

int ObstacleMoveTime(const ObstacleDesc* desc) {
    return desc ? std::max(1, desc->MoveTime) : 1000;
}

void ObstacleDesc::AddSpritePair(::Sprite* sprite, int hitPoints) {
    // Inserting before the first pair that is not weaker keeps the list rising, as PairIndexFor
    // needs. Of two pairs with equal hit points the later added comes first and is the one drawn.
    auto at =
        std::find_if(Sprites.begin(), Sprites.end(),
                     [hitPoints](const std::pair<::Sprite*, int>& pair) { return pair.second >= hitPoints; });
    Sprites.insert(at, std::make_pair(sprite, hitPoints));
}

// Past the strongest pair the last one still draws, so a tougher obstacle never goes invisible.
int ObstacleDesc::PairIndexFor(int hitPoints) const {
    if (Sprites.empty()) return -1;
    // With pairs at 1, 3 and 5 hit points, 2 gives index 1 and 9 falls through to index 2.
    for (size_t i = 0; i < Sprites.size(); ++i)
        if (Sprites[i].second >= hitPoints) return static_cast<int>(i);
    return static_cast<int>(Sprites.size()) - 1;
}

const ::Sprite* ObstacleDesc::SpriteFor(int hitPoints) const {
    int index = PairIndexFor(hitPoints);
    return index < 0 ? Sprite : Sprites[index].first;
}

int ObstacleDesc::FirstSpritePeriod() const {
    const ::Sprite* sprite = Sprites.empty() ? Sprite : Sprites.front().first;
    return sprite ? sprite->Time : 0;
}

uint32_t ObstacleChanges = 0;

Obstacle::Obstacle(const ObstacleDesc* desc, FieldCell* cell) : Desc(desc), Cell(cell) {
    Serial = ++ObstacleChanges;
    // Strength is the number of pairs, not their hit point values: three pairs take three hits,
    // none takes one.
    HitPoints = desc->Sprites.empty() ? 1 : static_cast<int>(desc->Sprites.size());
    int period = desc->FirstSpritePeriod();
    // A random start within the period keeps equal obstacles from animating in step. The product
    // is taken in 64 bits so a long period cannot overflow it.
    AnimClock = static_cast<float>(static_cast<long long>(Rand()) * period / RandMax);
    MoveTimeLeft = static_cast<float>(ObstacleMoveTime(desc));
}

Obstacle::~Obstacle() {
    ++ObstacleChanges;
}

void Obstacle::Hit() {
    --HitPoints;
    bool destroyed = HitPoints <= 0;
    FieldHooks& hooks = GetFieldHooks();
    hooks.PlaySound(destroyed ? Desc->DieSound : Desc->HitSound);
    // During a move Cell is still the cell being left, so the effect appears there even after the
    // handover.
    PointF at = Cell ? Cell->Position : PointF();
    hooks.AddParticleFX(destroyed ? Desc->DieFX : std::string("hit_obstacle"), 1, at, TileSize / 156.0f,
                        0.0f);
    if (destroyed && Desc->Type >= ObstacleType::Static && Desc->Type <= ObstacleType::Dynamic)
        hooks.OnObstacleDestroyed(Desc->Type);
}

void Obstacle::EnterTargetCell() {
    FieldCell* left = Cell;
    FieldCell* target = Target;
    if (!left || !target || left->Obstacle.get() != this) return;
    // Ownership must move before SetObstacle runs on the left cell, since that call resets the
    // cell's pointer and would destroy this obstacle.
    target->Obstacle = std::move(left->Obstacle);
    ++ObstacleChanges;
    // This obstacle now lives in the target cell; the child (if any) takes the cell it left.
    if (!Desc->Child.empty()) left->SetObstacle(Desc->Child);
    if (CurrentField) CurrentField->MovesDirty = true;
}

void FieldCell::SetObstacle(const std::string& name) {
    // The old obstacle goes even when the name is unknown, which leaves the cell empty.
    Obstacle.reset();
    const ObstacleDesc* desc = FindObstacleDesc(name);
    if (desc) Obstacle = std::make_unique<::Obstacle>(desc, this);
}

void FieldCell::UpdateObstacle(float dt) {
    ::Obstacle* obstacle = Obstacle.get();
    if (!obstacle) return;
    obstacle->AnimClock += dt;
    if (!obstacle->IsDynamic()) return;
    if (!obstacle->Moving) {
        if (obstacle->CounterMode == 1) obstacle->Counter -= dt;
        return;
    }
    float moveTime = static_cast<float>(ObstacleMoveTime(obstacle->Desc));
    obstacle->MoveTimeLeft -= dt;
    // With a move time of 1000 the handover comes once less than 500 is left. The ownership test
    // lets it happen once per move, as Cell keeps naming the old cell until the end.
    if (obstacle->MoveTimeLeft / moveTime < 0.5f && obstacle->Cell &&
        obstacle->Cell->Obstacle.get() == obstacle)
        obstacle->EnterTargetCell();
    // A long frame can pass both thresholds in one call; the handover above has then already run.
    if (obstacle->MoveTimeLeft <= 0.0f) {
        if (obstacle->Target) obstacle->Cell = obstacle->Target;
        obstacle->Target = nullptr;
        obstacle->Moving = 0;
        obstacle->Counter = static_cast<float>(obstacle->CounterStart);
        obstacle->MoveTimeLeft = moveTime;
    }
}

// Scans the whole grid so that two obstacles never choose the same destination.
bool Field::IsObstacleTarget(const FieldCell* cell) const {
    for (const auto& row : Cells)
        for (const FieldCell& other : row)
            if (other.Obstacle && other.Obstacle->Target == cell) return true;
    return false;
}

void Field::CollectNeighbours(const CellPos& pos, CellList& out, bool removedOnly, bool freeOnly) const {
    out.clear();
    // Clamping keeps the scan on the 8 by 8 grid: from row 0, column 0 it visits rows 0 to 1 and
    // columns 0 to 1.
    for (int r = std::max(0, pos.row - 1); r <= std::min(7, pos.row + 1); ++r) {
        for (int c = std::max(0, pos.col - 1); c <= std::min(7, pos.col + 1); ++c) {
            const FieldCell& cell = Cells[r][c];
            if ((r == pos.row && c == pos.col) || cell.IsHole()) continue;
            if (removedOnly && !cell.IsMarked()) continue;
            if (freeOnly && (cell.Kind == ChipKind::Empty || cell.Obstacle || IsObstacleTarget(&cell)))
                continue;
            out.emplace_back(r, c);
        }
    }
}

// Meant for Dynamic obstacles, as UpdateObstacle advances no other type. With no free neighbour it
// changes nothing, the counter included.
void Field::StepDynamicObstacle(const CellPos& pos) {
    FieldCell* cell = CellAt(pos);
    if (!cell || !cell->Obstacle) return;
    // Kept between frames with its memory: a step runs inside the frame's update.
    CellList& free = NeighbourScratch;
    free.clear();
    CollectNeighbours(pos, free, false, true);
    if (free.empty()) return;
    ::Obstacle& obstacle = *cell->Obstacle;
    obstacle.Target = CellAt(free[Rand() % free.size()]);
    obstacle.Moving = 1;
    obstacle.MoveTimeLeft = static_cast<float>(ObstacleMoveTime(obstacle.Desc));
    obstacle.Counter = static_cast<float>(obstacle.CounterStart);
    GetFieldHooks().PlaySound(obstacle.Desc->MoveSound);
}

// Only the cells holding a moving obstacle, from the field's bit board of them, in row order.
void Field::TickObstacleMoveCounters() {
    KnowObstacleCells();
    FieldCell* cells = &Cells[0][0];
    // Each pass clears the lowest set bit; bit 10 is row 1, column 2.
    for (uint64_t rest = DynamicObstacleCells; rest; rest &= rest - 1) {
        ::Obstacle* obstacle = cells[__builtin_ctzll(rest)].Obstacle.get();
        if (obstacle && obstacle->IsDynamic() && obstacle->CounterMode == 0 && !obstacle->Moving)
            obstacle->Counter -= 1.0f;
    }
}
