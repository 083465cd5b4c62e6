/*
 * Checks how a cell's text token becomes a chip, layers, a bonus or an obstacle, how obstacle
 * descriptions are read, and how obstacles then count down, move and take hits. The parsing tests
 * load the descriptions first and parse single cells. The field tests put tokens into a uniform
 * grid and drive it with TickObstacleMoveCounters for moves and Update for time. A counter that
 * has run out makes a dynamic obstacle choose a neighbouring target, which it enters halfway
 * through its move while its Cell still names the old place.
 */
#include "MatchTestSupport.h"

namespace {

// One token with what Parse must make of it. Without an obstacle the hit points and counters are
// not compared, and the counters matter for dynamic obstacles only.
struct TokenCase {
    const char* token;
    int kind;  // -1: any colour of the level
    int layers;
    const char* obstacle;
    int hitPoints;
    // Mode 0 counts moves and mode 1 counts milliseconds, so m3 starts at 3 and t5 at 5000.
    int counterMode;
    int counterStart;
    int bonus;
};

class CellToken : public MatchTest, public ::testing::WithParamInterface<TokenCase> {
protected:
    void SetUp() override {
        MatchTest::SetUp();
        LoadObstacleDescsFromText(ObstacleDescsText());
        // Five colours make Kind 0 to 4 the valid range, so the tokens 7 and 9x name a colour the
        // level lacks and get a random one.
        LevelInstance.Subset = {"r", "g", "b", "y", "p"};
        LevelInstance.RandomWeights = {1, 1, 1, 1, 1};
        LevelInstance.Normalize();
    }
};

TEST_P(CellToken, Parses) {
    const TokenCase& c = GetParam();
    FieldCell cell;
    cell.Parse(c.token);
    if (c.kind < 0) {
        EXPECT_TRUE(cell.IsColour());
        // A random colour can only be checked by its range, which ends at the five colours set up
        // above.
        EXPECT_LT(cell.Kind, 5);
    } else {
        EXPECT_EQ(cell.Kind, c.kind);
    }
    EXPECT_EQ(cell.TileLayers, c.layers);
    EXPECT_EQ(cell.Bonus, c.bonus);
    if (!c.obstacle) {
        EXPECT_EQ(cell.Obstacle, nullptr);
        return;
    }
    ASSERT_NE(cell.Obstacle, nullptr);
    EXPECT_EQ(cell.Obstacle->Desc->Name, c.obstacle);
    EXPECT_EQ(cell.Obstacle->HitPoints, c.hitPoints);
    // The obstacle points back at the cell that holds it, and a move relies on that link to tell
    // where it started.
    EXPECT_EQ(cell.Obstacle->Cell, &cell);
    if (!cell.Obstacle->IsDynamic()) return;
    EXPECT_EQ(cell.Obstacle->CounterMode, c.counterMode);
    EXPECT_EQ(cell.Obstacle->CounterStart, c.counterStart);
    // The counter starts full and runs down to 0, so a fresh obstacle waits for its whole interval
    // before the first step.
    EXPECT_EQ(cell.Obstacle->Counter, static_cast<float>(c.counterStart));
}

// A digit gives Kind one lower, so 3 is Kind 2, and w, x and y stand for 3, 2 and 1 layers. Left
// out numbers fall back: 2f has 1 hit point and 4n2 counts 4 moves. A time of 0 becomes 1000 ms.
// An obstacle suppresses the bonus, so 5pf2 has none, and a token without a colour, such as wfp,
// stays a hole.
INSTANTIATE_TEST_SUITE_P(Table, CellToken,
                         ::testing::Values(TokenCase{"3", 2, 0, nullptr, 0, 0, 0, 0},
                                           TokenCase{"3w", 2, 3, nullptr, 0, 0, 0, 0},
                                           TokenCase{"3x", 2, 2, nullptr, 0, 0, 0, 0},
                                           TokenCase{"3y", 2, 1, nullptr, 0, 0, 0, 0},
                                           TokenCase{"-", ChipKind::NoCell, 0, nullptr, 0, 0, 0, 0},
                                           TokenCase{"b", ChipKind::Empty, 0, nullptr, 0, 0, 0, 0},
                                           TokenCase{"a", ChipKind::Wildcard, 0, nullptr, 0, 0, 0, 0},
                                           TokenCase{"0", -1, 0, nullptr, 0, 0, 0, 0},
                                           TokenCase{"2g3", 1, 0, "lock_a", 3, 0, 0, 0},
                                           TokenCase{"2f10", -1, 0, "static_a", 10, 0, 0, 0},
                                           TokenCase{"2f", 1, 0, "static_a", 1, 0, 0, 0},
                                           TokenCase{"4n2m3", 3, 0, "dynamic0_a", 2, 0, 3, 0},
                                           TokenCase{"4n2t5", 3, 0, "dynamic0_a", 2, 1, 5000, 0},
                                           TokenCase{"4n2", 3, 0, "dynamic0_a", 2, 0, 4, 0},
                                           TokenCase{"1n2t0", 0, 0, "dynamic0_a", 2, 1, 1000, 0},
                                           TokenCase{"5p", 4, 0, nullptr, 0, 0, 0, BonusType::Fireball3x3},
                                           TokenCase{"5pf2", 4, 0, "static_a", 2, 0, 0, 0},
                                           TokenCase{"1s", 0, 0, nullptr, 0, 0, 0, BonusType::Fireball5x5},
                                           TokenCase{"2j", 1, 0, nullptr, 0, 0, 0, BonusType::LightningRow},
                                           TokenCase{"3i", 2, 0, nullptr, 0, 0, 0, 0},
                                           TokenCase{"3ip", 2, 0, nullptr, 0, 0, 0, BonusType::Fireball3x3},
                                           TokenCase{"wfp", ChipKind::NoCell, 0, nullptr, 0, 0, 0, 0},
                                           TokenCase{"7", -1, 0, nullptr, 0, 0, 0, 0},
                                           TokenCase{"9x", -1, 2, nullptr, 0, 0, 0, 0}));

TEST_F(MatchTest, SlowObstaclesBoosterDoublesThePace) {
    LoadObstacleDescsFromText(ObstacleDescsText());
    // The factor is applied while the token is parsed, so it has to be set first. Time and moves
    // both stretch: 5000 ms become 10000 and 3 moves become 6.
    Gameplay.ObstacleSlowdownFactor = 2.0f;
    FieldCell time;
    time.Parse("4n2t5");
    EXPECT_EQ(time.Obstacle->CounterStart, 10000);
    FieldCell moves;
    moves.Parse("4n2m3");
    EXPECT_EQ(moves.Obstacle->CounterStart, 6);
}

TEST_F(MatchTest, ABonusChipStartsAtARandomPhase) {
    LevelInstance.Subset = {"r", "g"};
    SetRandState(5);
    FieldCell cell;
    cell.Parse("1p");
    // Replaying the seed gives the same first draw, which is scaled from 0 to 32767 onto 0 to
    // 3000. The match also shows that Parse draws nothing before the phase when the token names
    // its colour.
    SetRandState(5);
    EXPECT_EQ(cell.Clock, Rand() * 3000.0f / 32767.0f);
}

TEST_F(MatchTest, ObstacleDescriptionsKeepTheFirstOfAName) {
    LoadObstacleDescsFromText(
        "<DescObstacle>\n{\nName = b\nType = 1\n}\n<Other>\n{\nName = x\n}\n"
        "<DescObstacle>\n{\nName = a\nMoveTime =\n}\n<DescObstacle>\n{\nName = b\nType = 2\n}\n");
    ASSERT_NE(FindObstacleDesc("a"), nullptr);
    ASSERT_NE(FindObstacleDesc("b"), nullptr);
    EXPECT_EQ(FindObstacleDesc("x"), nullptr);
    // Type 1 comes from the first description named b, and the later one with type 2 is ignored.
    // The section called Other adds nothing, although it has a Name.
    EXPECT_EQ(FindObstacleDesc("b")->Type, ObstacleType::Lock);
    // A MoveTime key without a value gives 1000 and not 0.
    EXPECT_EQ(FindObstacleDesc("a")->MoveTime, 1000);
    FieldCell cell;
    cell.Kind = 0;
    // An unknown name leaves the cell without an obstacle instead of with one that has no
    // description.
    cell.SetObstacle("missing");
    EXPECT_EQ(cell.Obstacle, nullptr);
}

TEST_F(MatchTest, MoveTimeIsAtLeastOneMs) {
    LoadObstacleDescsFromText(ObstacleDescsText());
    EXPECT_EQ(FindObstacleDesc("dynamic1_a")->MoveTime, 1);
}

TEST_F(MatchTest, SpritePairsSortByHitPointsAndTheStrongestDrawsBeyondThem) {
    ObstacleDesc desc;
    // These made-up addresses only serve to tell the sprites apart by comparison and must not be
    // dereferenced.
    Sprite* a = reinterpret_cast<Sprite*>(0x10);
    Sprite* b = reinterpret_cast<Sprite*>(0x20);
    Sprite* c = reinterpret_cast<Sprite*>(0x30);
    desc.AddSpritePair(b, 3);
    desc.AddSpritePair(a, 1);
    desc.AddSpritePair(c, 3);
    ASSERT_EQ(desc.Sprites.size(), 3u);
    EXPECT_EQ(desc.Sprites[0].first, a);
    EXPECT_EQ(desc.Sprites[1].first, c) << "inserted before the first pair of equal hit points";
    // The pick is the first pair whose hit points reach the value, and the last pair beyond that.
    // The order is a with 1, c with 3, b with 3, so 2 and 3 give index 1, while 4 and 10 give
    // index 2.
    const std::vector<std::pair<int, int>> table = {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {10, 2}};
    for (const auto& row : table) EXPECT_EQ(desc.PairIndexFor(row.first), row.second) << row.first;
    EXPECT_EQ(desc.SpriteFor(10), b);
    ObstacleDesc plain;
    // A description without sprites yields -1 and a null sprite, so a caller has to allow for
    // both.
    EXPECT_EQ(plain.PairIndexFor(2), -1);
    EXPECT_EQ(plain.SpriteFor(2), nullptr);
}

TEST_F(MatchTest, AChildObstacleStartsWithOneHitPointPerSpritePair) {
    LoadObstacleDescsFromText("<DescObstacle>\n{\nName = child\nSprites = x, y, z\nSpritesHP = 1, 2, 3\n}\n");
    FieldCell cell;
    cell.Kind = 0;
    // Only a name is passed here, so the hit points must come from the description, whose three
    // sprite pairs give 3.
    cell.SetObstacle("child");
    ASSERT_NE(cell.Obstacle, nullptr);
    EXPECT_EQ(cell.Obstacle->HitPoints, 3);
}

// Obstacle moves and hits on a ClearField level, which never looks for lost moves.
class ObstacleField : public MatchTest {
protected:
    void SetUp() override {
        MatchTest::SetUp();
        LoadObstacleDescsFromText(ObstacleDescsText());
        LevelInstance.Mode = LevelMode::ClearField;
        LevelInstance.FullMoves = 10;
        LevelInstance.Subset = {"r", "g", "b"};
        // The same chip everywhere gives an obstacle free neighbours on all sides, and a test then
        // blocks the cells it needs.
        for (auto& row : field->Cells)
            for (FieldCell& cell : row) cell.Kind = 1;
        field->Layout();
        // Obstacles only count down and move in play, so the state is set directly instead of
        // running through the level's opening.
        field->State = FieldState::Play;
    }
};

TEST_F(ObstacleField, SurroundedDynamicObstacleWaitsForAFreeNeighbour) {
    field->Cells[0][0].Parse("1n1m1");
    // The corner cell has just three neighbours, and they are blocked in three ways: by an
    // obstacle, by an empty cell and by a hole.
    field->Cells[0][1].Parse("1f1");
    field->Cells[1][0].Kind = ChipKind::Empty;
    field->Cells[1][1].Kind = ChipKind::NoCell;
    field->TickObstacleMoveCounters();
    // The counter stays at 0 while there is nowhere to go, so the move starts as soon as a
    // neighbour is free.
    EXPECT_EQ(field->Cells[0][0].Obstacle->Counter, 0.0f);
    field->Update(10.0f);
    EXPECT_EQ(field->Cells[0][0].Obstacle->Moving, 0);
    // A chip at the diagonal neighbour opens the only way out, so the target is certain in spite
    // of the random choice.
    field->Cells[1][1].Kind = 2;
    field->Update(10.0f);
    ASSERT_EQ(field->Cells[0][0].Obstacle->Moving, 1);
    EXPECT_EQ(field->Cells[0][0].Obstacle->Target, &field->Cells[1][1]);
}

TEST_F(ObstacleField, MovesIntoItsTargetAtHalfTimeAndLeavesItsChild) {
    field->Cells[3][3].Parse("2n1m1");
    ::Obstacle* mover = field->Cells[3][3].Obstacle.get();
    field->TickObstacleMoveCounters();
    field->Update(10.0f);
    ASSERT_EQ(mover->Moving, 1);
    FieldCell* target = mover->Target;
    // The steps of 490, 20 and 500 ms end just before the middle of the move, just past it, and
    // after its end.
    field->Update(490.0f);
    EXPECT_EQ(target->Obstacle, nullptr) << "not yet half of the move time";
    field->Update(20.0f);
    // The object itself passes from one cell to the other, so the raw pointer taken at the start
    // stays valid.
    EXPECT_EQ(target->Obstacle.get(), mover) << "past half of the move time";
    ASSERT_NE(field->Cells[3][3].Obstacle, nullptr);
    EXPECT_EQ(field->Cells[3][3].Obstacle->Desc->Name, "static_a");
    // Until the move ends, Cell still names the start, although the target already holds the
    // obstacle.
    EXPECT_EQ(mover->Cell, &field->Cells[3][3]);
    EXPECT_EQ(target->Kind, 1) << "the chip stays in its cell";
    field->Update(500.0f);
    EXPECT_EQ(mover->Moving, 0);
    EXPECT_EQ(mover->Cell, target);
    // The end of the move refills the counter, so the next step again waits for one move.
    EXPECT_EQ(mover->Counter, 1.0f);
}

// Moving into a later cell of the row-major walk must not run that obstacle's update twice.
TEST_F(ObstacleField, AnObstacleEnteringALaterCellIsUpdatedOncePerFrame) {
    field->Cells[2][2].Parse("2n1m5");
    ::Obstacle* mover = field->Cells[2][2].Obstacle.get();
    mover->Target = &field->Cells[2][3];
    mover->Moving = 1;
    // One step of 40 ms takes 520 to 480 and so past the middle at 500. A second update in the
    // same frame would leave 440.
    mover->MoveTimeLeft = 520.0f;
    field->Update(40.0f);
    EXPECT_EQ(field->Cells[2][3].Obstacle.get(), mover);
    EXPECT_EQ(mover->MoveTimeLeft, 480.0f);
    float clock = mover->AnimClock;
    field->Update(40.0f);
    EXPECT_EQ(mover->AnimClock, clock + 40.0f);
}

// The clocks of still obstacles and of the cells take every frame's time, to the last bit, once
// something reads them: a still obstacle from the frame it stands there, the one a moving obstacle
// leaves behind from the frame after, and a new obstacle in the cell of a destroyed one from its own.
TEST_F(ObstacleField, StillObstacleAndCellClocksTakeEveryFrameTheyStand) {
    field->Cells[0][0].Parse("1f1");
    field->Cells[6][6].Parse("1f1");
    field->Cells[2][2].Parse("2n1m5");
    ::Obstacle* still = field->Cells[6][6].Obstacle.get();
    ::Obstacle* mover = field->Cells[2][2].Obstacle.get();
    mover->Target = &field->Cells[2][3];
    mover->Moving = 1;
    mover->MoveTimeLeft = 520.0f;
    // The expected clocks add the steps one by one, as the field must do. Adding one sum of all
    // steps could round differently and miss the exact comparison.
    float stillClock = still->AnimClock;
    float cellClock = field->Cells[5][5].Clock;
    const float steps[] = {40.0f, 16.7f, 3.3f, 33.4f, 0.1f, 16.6f, 7.7f, 12.9f};
    field->Update(steps[0]);
    stillClock += steps[0];
    cellClock += steps[0];
    ASSERT_EQ(field->Cells[2][3].Obstacle.get(), mover) << "entered its target in the first frame";
    ::Obstacle* child = field->Cells[2][2].Obstacle.get();
    ASSERT_NE(child, nullptr);
    // Read after the frame that made the child, because that frame's 40 ms do not count for it.
    float childClock = child->AnimClock;
    for (int i = 1; i < 4; ++i) {
        field->Update(steps[i]);
        stillClock += steps[i];
        childClock += steps[i];
        cellClock += steps[i];
    }
    // Made while the steps of the one it replaces still wait.
    field->Cells[0][0].Parse("1f1");
    ::Obstacle* next = field->Cells[0][0].Obstacle.get();
    float nextClock = next->AnimClock;
    for (int i = 4; i < 8; ++i) {
        field->Update(steps[i]);
        stillClock += steps[i];
        nextClock += steps[i];
        childClock += steps[i];
        cellClock += steps[i];
    }
    // Clocks may lag behind until something needs them, so they have to be brought up to date
    // before the comparison.
    field->CatchUpClocks();
    EXPECT_EQ(still->AnimClock, stillClock);
    EXPECT_EQ(child->AnimClock, childClock);
    EXPECT_EQ(next->AnimClock, nextClock);
    EXPECT_EQ(field->Cells[5][5].Clock, cellClock);
}

TEST_F(ObstacleField, TwoObstaclesNeverChooseTheSameTarget) {
    for (int seed = 1; seed < 40; ++seed) {
        // Called again for a fresh grid on every round, and before the seed is set, so that
        // nothing in it shifts the draws.
        SetUp();
        SetRandState(seed);
        for (int c = 0; c < 8; ++c) field->Cells[0][c].Kind = ChipKind::Empty;
        for (int c = 0; c < 8; ++c) field->Cells[2][c].Kind = ChipKind::Empty;
        for (int c = 0; c < 8; ++c) field->Cells[1][c].Parse(c == 3 || c == 5 ? "2n1m1" : "2f1");
        // The empty rows above and below and the static obstacles leave this cell as the only free
        // neighbour of both movers, so exactly one of them may start.
        field->Cells[1][4].Parse("2");
        field->TickObstacleMoveCounters();
        field->Update(10.0f);
        int moving = 0;
        for (int c : {3, 5})
            if (field->Cells[1][c].Obstacle->Moving) ++moving;
        EXPECT_EQ(moving, 1) << "seed " << seed;
    }
}

TEST_F(ObstacleField, TimePacedObstacleStepsAfterItsInterval) {
    field->Cells[4][4].Parse("2n1t2");
    ::Obstacle* mover = field->Cells[4][4].Obstacle.get();
    // These 199 steps make 1990 ms, just short of the interval of 2000 ms, and the next one
    // completes it.
    for (int i = 0; i < 199; ++i) field->Update(10.0f);
    EXPECT_EQ(mover->Moving, 0);
    field->Update(10.0f);
    EXPECT_EQ(mover->Moving, 1);
}

TEST_F(ObstacleField, ObstaclesRestWhileTheLevelIsShown) {
    field->Cells[4][4].Parse("2n1t1");
    field->State = FieldState::LevelGoal;
    field->StateTimer = -1.0f;
    // In play 2000 ms would use up the interval of 1000 ms twice, so the full counter shows that
    // no time was taken.
    field->Update(2000.0f);
    EXPECT_EQ(field->Cells[4][4].Obstacle->Counter, 1000.0f);
}

TEST_F(ObstacleField, HitsDestroyAndTheCellFreesTheObstacle) {
    field->Cells[0][0].Parse("1f2");
    ::Obstacle& obstacle = *field->Cells[0][0].Obstacle;
    // A hit only lowers the hit points. The obstacle stays in its cell at 0 until Clear removes
    // it, so the reference must not be used after that call.
    obstacle.Hit();
    EXPECT_EQ(obstacle.HitPoints, 1);
    obstacle.Hit();
    EXPECT_EQ(obstacle.HitPoints, 0);
    field->Clear();
    EXPECT_EQ(field->Cells[0][0].Obstacle, nullptr);
}

}  // namespace
