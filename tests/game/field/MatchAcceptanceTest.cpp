// Rules of match play checked end to end: bonus creation and its random draws, the end of a level
// with bonuses in the air, the refill colours, in-game fireballs without a kind, and whole
// generated levels whose holes must stay holes.
#include <algorithm>
#include <random>

#include "game/field/AutoPlayField.h"
#include "game/field/AutoPlayRun.h"
#include "game/field/BonusFlights.h"
#include "tests/game/field/MatchTestSupport.h"

namespace {

// One bonus flight as the hooks saw it. The target is stored as a position, since the cell's
// contents change when the flight lands.
struct SeenFlight {
    CellPos target;
    int payload;
    float duration;
    float delay;
};

// Leaves IsBonusFXFlying to the field's own flights, so that landings decide the end of a level.
class FlightHooks : public FieldHooks {
public:
    void PlaySound(const std::string& name) override { sounds.push_back(name); }
    void PlaySoundDelayed(const std::string& name, float delay) override {
        delayed.emplace_back(name, delay);
    }
    void ShowBonusFlight(const FieldCell& target, int payload, const PointF&, float duration,
                         float delay) override {
        // PosOf finds the position from the cell's address, so the cell must belong to the field
        // that is current at the time of the call.
        flights.push_back({CurrentField->PosOf(&target), payload, duration, delay});
    }
    void SetWildcardBar(float from, float to, float timeLeft, float duration) override {
        wildcardBar = {from, to, timeLeft, duration};
    }
    void SpendGold(int price) override { spent.push_back(price); }
    void OnInGameActionUsed(int action) override { used.push_back(action); }

    std::vector<std::string> sounds;
    std::vector<std::pair<std::string, float>> delayed;
    std::vector<SeenFlight> flights;
    // Holds from, to, time left and duration of the latest call only, while the other lists keep
    // growing until a test clears them.
    std::vector<float> wildcardBar;
    std::vector<int> spent;
    std::vector<int> used;
};

// Adds to the match fixture a recorder for flights and a loop that also moves them. Tests with a
// table call SetUp and TearDown again for every row, so both have to work repeatedly within one
// test.
class Acceptance : public MatchTest {
protected:
    void SetUp() override {
        MatchTest::SetUp();
        flightHooks = FlightHooks();
        // Comes after the base SetUp so that this recorder is the one in force, and with fresh,
        // empty lists for every round.
        SetFieldHooks(&flightHooks);
        LoadObstacleDescsFromText(ObstacleDescsText());
    }
    void TearDown() override {
        // The bonus flights are kept outside the field, so they are dropped while the field they
        // fly to still exists.
        DropBonusFlights(field.get());
        MatchTest::TearDown();
    }
    void Start(const std::string& keys, const std::vector<std::string>& rows = MixedRows()) {
        StartLevel(LevelText(keys, rows));
    }
    // Frames of the field followed by the bonus flights, as the game's frame runs them.
    void Run(float limitMs, FieldState stopAt = FieldState::Count, float stepMs = 10.0f) {
        // The limit is a point on the field's own clock, not a length: a second call has to add
        // field->now. With the default stop state only the time ends the loop, so callers must
        // check which state was reached.
        while (field->now < limitMs && field->State != stopAt) {
            field->now += stepMs;
            field->Update(stepMs);
            UpdateBonusFlights(stepMs);
        }
    }
    // Marks the first n cells row by row, whatever their colours, and selects the last. For 12
    // that is the whole first row and four cells of the second, ending at row 1, column 3. It
    // bypasses the rules for picking a chain.
    void MarkChain(int n) {
        for (int i = 0; i < n; ++i) field->Cells[i / 8][i % 8].Mark = CellMark::InChain;
        field->SelectedCell = CellPos((n - 1) / 8, (n - 1) % 8);
    }
    std::vector<int> Payloads() const {
        std::vector<int> out;
        for (const SeenFlight& flight : flightHooks.flights) out.push_back(flight.payload);
        return out;
    }
    // Counts how often the field entered a state, from its log of entries. Entering the same state
    // again adds another entry.
    int Entries(FieldState state) const {
        return static_cast<int>(std::count_if(field->entries.begin(), field->entries.end(),
                                              [&](const StateEntry& e) { return e.state == state; }));
    }

    FlightHooks flightHooks;
};

const char* const ScoreKeys = "Mode = 0\nSubset = a, b, c\nRandom = 1, 1, 1\nFullMoves = 20";

// A divisor of 0 or less names no bonus: nothing flies and nothing divides by it.
TEST_F(Acceptance, BonusDivisorsOfZeroOrLessEarnNothing) {
    struct Case {
        const char* name;
        std::vector<int> tilesPerLightning, tilesPerBomb, scorePerWildcard;
    };
    // A filled list names the divisor under test. The empty ones switch the other bonuses off
    // below, so a flight can only come from the one the row is about.
    const std::vector<Case> table = {{"lightning 0", {0}, {}, {}}, {"lightning -6", {-6}, {}, {}},
                                     {"fireball 0", {}, {0}, {}},  {"fireball -10", {}, {-10}, {}},
                                     {"wildcard 0", {}, {}, {0}},  {"wildcard -4500", {}, {}, {-4500}},
                                     {"all 0", {0}, {0}, {0}}};
    for (const Case& c : table) {
        SetUp();
        Start(ScoreKeys);
        Gameplay.LightningBonus.list = c.tilesPerLightning.empty() ? std::vector<int>{} : std::vector<int>{3};
        Gameplay.TilesPerLightning.list = c.tilesPerLightning;
        Gameplay.BombBonus.list = c.tilesPerBomb.empty() ? std::vector<int>{} : std::vector<int>{5};
        Gameplay.TilesPerBomb.list = c.tilesPerBomb;
        Gameplay.ScorePerWildcard.list = c.scorePerWildcard;
        Gameplay.BombChain.list = {3};
        // Score, charge and a chain of twelve are large enough to earn bonuses with ordinary
        // divisors; 9000 at 4500 per wildcard would be two. With a small score the check would
        // pass for the wrong reason.
        LevelInstance.Score = 9000;
        LevelInstance.FireballCharge = 24;
        MarkChain(12);
        // Writes the state directly, so that nothing done on entering Play runs before the mouse
        // release ends the marked chain.
        field->State = FieldState::Play;
        field->OnMouseUp();
        ASSERT_EQ(field->State, FieldState::ResolveChain) << c.name;
        Run(1000.0f, FieldState::Play);
        EXPECT_EQ(field->State, FieldState::Play) << c.name;
        EXPECT_TRUE(flightHooks.flights.empty()) << c.name;
        EXPECT_TRUE(flightHooks.delayed.empty()) << c.name;
        TearDown();
    }
}

// With 5 moves left a TileLayers level that reached its goal drops one bonus per 500 ms step, lets
// them land, detonates every one of them, and only then is won.
TEST_F(Acceptance, FiveEndBonusStepsDropFiveBonusesThatAreAllDetonated) {
    Start("Mode = 1\nSubset = a, b, c\nRandom = 1, 1, 1\nFullMoves = 5");
    // These two values decide the kinds: the lightning can only be a cross and the fireball only a
    // 3x3, which the payload check below relies on.
    Gameplay.LightningBonus.list = {3};
    Gameplay.BombBonus.list = {5};
    field->SetState(FieldState::Fall);
    Run(20000.0f, FieldState::WonDone);
    ASSERT_EQ(field->State, FieldState::WonDone);
    // Only the opening has fixed times. Fall lasts 350 ms, then five steps of 500 ms follow each
    // other, and 350 + 5 x 500 = 2850 starts the detonations. What comes after is checked by
    // counts instead.
    std::vector<StateEntry> start(field->entries.begin(), field->entries.begin() + 7);
    const std::vector<StateEntry> expected = {{FieldState::Fall, 0},           {FieldState::EndBonus, 350},
                                              {FieldState::EndBonus, 850},     {FieldState::EndBonus, 1350},
                                              {FieldState::EndBonus, 1850},    {FieldState::EndBonus, 2350},
                                              {FieldState::DetonateRest, 2850}};
    EXPECT_EQ(start, expected);
    ASSERT_EQ(flightHooks.flights.size(), 5u) << "one bonus per step";
    for (int payload : Payloads())
        EXPECT_TRUE(payload == BonusType::LightningCross || payload == BonusType::Fireball3x3) << payload;
    EXPECT_GE(Entries(FieldState::ResolveChain), 1);
    EXPECT_FALSE(field->HasBonusTile()) << "every dropped bonus went off before the level was won";
    EXPECT_TRUE(ActiveBonusFlights().empty());
    EXPECT_EQ(LevelInstance.MovesUsed, 5) << "the detonations are no moves";
    EXPECT_EQ(Entries(FieldState::Won), 1);
}

// Levels that do not refill never earn bonuses, neither at the start nor from a chain.
TEST_F(Acceptance, OnlyRefillingLevelsPlaceStartAndChainBonuses) {
    const std::vector<std::pair<int, bool>> table = {{LevelMode::Score, true},
                                                     {LevelMode::Collect, true},
                                                     {LevelMode::ClearField, false},
                                                     {LevelMode::Memory, false}};
    for (const auto& row : table) {
        SetUp();
        Start("Mode = " + std::to_string(row.first) + "\nSubset = a, b, c\nRandom = 1, 1, 1\nFullMoves = 9");
        // Two wildcards at the start make two flights. The chain of six at three tiles per
        // lightning also makes 6 / 3 = 2, so both checks expect the same number in modes that
        // refill.
        Gameplay.WildcardAtStart = {{2}, 0};
        Gameplay.LightningBonus.list = {3};
        Gameplay.TilesPerLightning.list = {3};
        LevelInstance.Restart();
        // Memory levels wait in ShowField for a tap, so Play would not be reached without one.
        Run(6000.0f, row.first == LevelMode::Memory ? FieldState::ShowField : FieldState::Play);
        EXPECT_EQ(flightHooks.flights.size(), row.second ? 2u : 0u) << "start, mode " << row.first;
        // Forgets the flights of the start so that the second count holds only those earned by the
        // chain.
        flightHooks.flights.clear();
        field->ClearSelection();
        MarkChain(6);
        field->EnterState(FieldState::ResolveChain, 300.0f);
        Run(field->now + 310.0f, FieldState::Fall);
        ASSERT_EQ(field->State, FieldState::Fall);
        EXPECT_EQ(flightHooks.flights.size(), row.second ? 2u : 0u) << "chain, mode " << row.first;
        TearDown();
    }
}

// The start bonuses draw the fireball kind before the lightning kind, then place lightning,
// fireball and wildcard in type order.
TEST_F(Acceptance, StartBonusesDrawTheFireballKindFirst) {
    Start(ScoreKeys);
    Gameplay.LightningBonus.list = {1};
    Gameplay.BombBonus.list = {6};
    Gameplay.WildcardAtStart = {{1}, 0};
    Gameplay.BombAtStart = {{1}, 0};
    Gameplay.LightningAtStart = {{1}, 0};
    int ordersDiffer = 0;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        // Draws the two kinds in the expected order, then again from the same seed in the opposite
        // order. Only seeds for which the two results differ prove anything about the order, so
        // they are counted and at least one is required.
        SetRandState(seed);
        int fireball = RandomFireballType();
        int lightning = RandomLightningType();
        SetRandState(seed);
        int lightningFirst = RandomLightningType();
        int fireballSecond = RandomFireballType();
        if (lightningFirst != lightning || fireballSecond != fireball) ++ordersDiffer;
        flightHooks.flights.clear();
        DropBonusFlights(field.get());
        // The seed is set directly before the call, so the kinds are the first numbers
        // PlaceStartBonuses draws. Any draw made ahead of them would shift the result.
        SetRandState(seed);
        field->PlaceStartBonuses();
        EXPECT_EQ(Payloads(), (std::vector<int>{lightning, fireball, BonusType::MakeWildcard})) << seed;
    }
    EXPECT_GT(ordersDiffer, 0) << "the seeds must tell the two orders apart";
}

TEST_F(Acceptance, AStartIndexBeyondItsListPlacesNothing) {
    Start(ScoreKeys);
    // Both lists have the indices 0 and 1. The wildcard index lies well beyond, the fireball index
    // just one past the end, which is the case a wrong comparison would let through.
    Gameplay.WildcardAtStart = {{1, 2}, 3};
    Gameplay.BombBonus.list = {5};
    Gameplay.BombAtStart = {{1, 2}, 2};
    field->PlaceStartBonuses();
    EXPECT_TRUE(flightHooks.flights.empty());
    EXPECT_TRUE(flightHooks.delayed.empty());
}

// Fireballs and wildcards leave their bar in turn from the top-left corner: 550 ms plus 20 per step.
TEST_F(Acceptance, BarFlightsLastLongerTowardsTheFarCorner) {
    Start(ScoreKeys);
    int counts[BonusType::Count] = {};
    counts[BonusType::Fireball5x5] = 6;
    counts[BonusType::MakeWildcard] = 6;
    field->PlaceBonuses(120.0f, counts);
    ASSERT_EQ(flightHooks.flights.size(), 12u);
    for (const SeenFlight& flight : flightHooks.flights) {
        // A flight to the corner cell takes 550 ms and one to row 2, column 3 takes 550 + 20 x 5 =
        // 650.
        EXPECT_FLOAT_EQ(flight.duration,
                        550.0f + 20.0f * static_cast<float>(flight.target.row + flight.target.col));
        EXPECT_FLOAT_EQ(flight.delay, 120.0f);
    }
    // Twelve flights share one sound, which waits for the same delay as they do.
    ASSERT_EQ(flightHooks.delayed.size(), 1u);
    EXPECT_EQ(flightHooks.delayed[0], (std::pair<std::string, float>{"bonus_fly.ogg", 120.0f}));
}

TEST_F(Acceptance, TheWildcardBarStartsFromTheScoreBeforeTheChain) {
    Start(ScoreKeys);
    // The bar starts from the score without the last chain. 7000 - 1000 is 6000, which is 1500
    // into the second wildcard at 4500 each; 9500 - 500 is 9000, exactly two wildcards, so the bar
    // is empty. Without a list the fallback of 519519 is the divisor.
    const struct {
        std::vector<int> list;
        int score, last;
        float at;
    } table[] = {{{4500}, 7000, 1000, 1500.0f / 4500.0f},
                 {{4500}, 9500, 500, 0.0f},
                 {{}, 7000, 1000, 6000.0f / 519519.0f}};
    for (const auto& row : table) {
        Gameplay.ScorePerWildcard.list = row.list;
        LevelInstance.Score = row.score;
        LevelInstance.LastChainScore = row.last;
        flightHooks.wildcardBar.clear();
        field->StartScoreBarAnimation();
        ASSERT_EQ(flightHooks.wildcardBar.size(), 4u);
        EXPECT_FLOAT_EQ(flightHooks.wildcardBar[0], row.at);
        // Start and end of the bar are equal at this point, and the whole 500 ms are still left.
        EXPECT_FLOAT_EQ(flightHooks.wildcardBar[1], row.at);
        EXPECT_FLOAT_EQ(flightHooks.wildcardBar[2], 500.0f);
        EXPECT_FLOAT_EQ(flightHooks.wildcardBar[3], 500.0f);
    }
}

// New chips take their colours from the cumulative table, one draw per new cell in run order.
TEST_F(Acceptance, RefillColoursFollowTheCumulativeTableInRunOrder) {
    // Only the first column has cells, so a refill of two chips makes exactly two colour draws and
    // no other column can mix its own in between.
    std::vector<std::string> rows(8, "1 - - - - - - -");
    Start("Mode = 0\nSubset = a, b, c\nRandom = 1, 1, 2\nFullMoves = 5", rows);
    ASSERT_EQ(LevelInstance.Random, (std::vector<int>{250, 500, 1000}));
    // Mirrors the table 250, 500, 1000: a draw of 249 is colour 0, 250 is already colour 1, and
    // 500 is colour 2.
    auto colourOf = [](int draw) { return draw < 250 ? 0 : draw < 500 ? 1 : 2; };
    int seen[3] = {};
    for (uint32_t i = 1; i <= 60; ++i) {
        // The multiplication spreads neighbouring numbers far apart as seeds. It wraps around,
        // which is well defined for unsigned values.
        uint32_t seed = i * 2654435761u;
        for (int r = 0; r < 8; ++r) field->Cells[r][0].Kind = 0;
        // Removing rows 5 and 6 lets the five chips above them drop by two. Rows 0 and 1 become
        // free, and row 1, next to the chips that stayed, is filled with the first draw.
        field->Cells[5][0].Mark = CellMark::InChain;
        field->Cells[6][0].Mark = CellMark::InChain;
        SetRandState(seed);
        int first = colourOf(Rand() % 1000);
        int second = colourOf(Rand() % 1000);
        SetRandState(seed);
        field->ApplyGravity(true);
        field->ClearSelection();
        EXPECT_EQ(field->Cells[1][0].Kind, first)
            << "the cell nearest the run's survivors first, seed " << seed;
        EXPECT_EQ(field->Cells[0][0].Kind, second) << seed;
        ++seen[first];
        ++seen[second];
    }
    for (int colour = 0; colour < 3; ++colour) EXPECT_GT(seen[colour], 0) << colour;
}

// A level whose fireball index names no fireball kind: the in-game fireball puts nothing on the
// chip, so it must not cost gold either.
TEST_F(Acceptance, AnInGameFireballWithoutAKindCostsNothing) {
    // Only the first row has a usable fireball. In the others the index is past the list, the
    // value 4 stands for no fireball kind, or the list is empty.
    const struct {
        std::vector<int> bombBonus;
        int index;
        bool placed;
    } table[] = {{{5}, 0, true}, {{5}, 3, false}, {{4}, 0, false}, {{}, 0, false}};
    for (const auto& row : table) {
        SetUp();
        Start(ScoreKeys);
        Gameplay.InGameActionPrice = {10, 0, 20, 30, 40, 50};
        Gameplay.BombBonus = {row.bombBonus, row.index};
        field->State = FieldState::Play;
        field->UseInGameAction(InGameAction::ADD_FIREBALL, CellPos(2, 2));
        EXPECT_EQ(field->Cells[2][2].Bonus != BonusType::None, row.placed) << row.index;
        // The spending hook is called in either case, with 0 when nothing was placed, so the list
        // has one entry and not none. The hook for a used action is not called then.
        EXPECT_EQ(flightHooks.spent, (std::vector<int>{row.placed ? 50 : 0})) << row.index;
        EXPECT_EQ(flightHooks.used.size(), row.placed ? 1u : 0u) << row.index;
        TearDown();
    }
}

// ---- Whole generated levels: the shape of the field never changes during play. ----

struct ShapeMaker {
    std::mt19937 rng;
    explicit ShapeMaker(unsigned seed) : rng(seed) {}
    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); }
    bool Chance(int percent) { return Pick(1, 100) <= percent; }

    // Builds one cell token. The chances are tested one after the other and draw only when
    // reached, so changing one of them changes every level made after it.
    std::string Token(int mode, int colours, int holePercent) {
        if (Chance(holePercent)) return Chance(20) ? "wfp" : "-";
        // A digit can be up to 9 while a level has only three to seven colours, so some tokens ask
        // for a colour the level lacks. ShapeCheck makes sure none of them reaches the field.
        std::string token = Chance(5) ? "a" : Chance(4) ? "b" : Chance(40) ? "0" : std::to_string(Pick(1, 9));
        // Picks one, two or three layers, as y, x or w.
        if (mode == LevelMode::TileLayers && Chance(50)) token += "yxw"[Pick(0, 2)];
        // A token gets an obstacle or a bonus letter, not both, as the second chance is tested
        // only if the first one fails.
        if (Chance(10)) {
            const char* obstacles[] = {"f3", "g2", "n1m1", "n2t1", "h1", "i2m2"};
            token += obstacles[Pick(0, 5)];
        } else if (Chance(6)) {
            token += "jklmpqrs"[Pick(0, 7)];
        }
        (void)colours;
        return token;
    }

    std::string Level(int mode) {
        int colours = Pick(3, 7);
        int holes = Pick(0, 45);
        std::string keys = "Mode = " + std::to_string(mode) + "\nSubset = ";
        for (int i = 0; i < colours; ++i) keys += std::string(i ? ", " : "") + char('a' + i);
        keys += "\nRandom = ";
        for (int i = 0; i < colours; ++i) keys += std::string(i ? ", " : "") + std::to_string(Pick(1, 5));
        // A fifth of the levels have a time limit and the others a move limit, all kept small so
        // that thousands of them finish quickly.
        keys += Chance(20) ? "\nFullTime = " + std::to_string(Pick(2, 10))
                           : "\nFullMoves = " + std::to_string(Pick(1, 10));
        keys += "\nCompleteScore = " + std::to_string(Pick(100, 4000));
        // Gives a target for the first colour only. The load leaves the list this short and
        // Normalize fills in the other colours with 0.
        keys += "\nChipsToCut = " + std::to_string(Pick(0, 8));
        if (Chance(30)) keys += "\nBonusesToCut = 0, 0, 1, 0, 0, 0, 0, 1, 0, 1";
        std::vector<std::string> rows;
        for (int r = 0; r < 8; ++r) {
            std::string row;
            for (int c = 0; c < 8; ++c) row += (c ? " " : "") + Token(mode, colours, holes);
            rows.push_back(row);
        }
        return LevelText(keys, rows);
    }

    // The method hides the global of the same name inside this struct, hence the leading colons.
    // The divisors stay at 3 or more, so bonuses are really earned here, while a lightning value
    // of 0 is left in as one of the cases.
    void Gameplay() {
        ::Gameplay.ScorePerTile.list = {Pick(20, 80)};
        ::Gameplay.SelectedTilesMultiplier = {1.0f, 1.0f, 1.0f, 1.0f, 1.2f, 1.3f, 1.5f};
        ::Gameplay.ScorePerWildcard.list = {Pick(300, 2500)};
        ::Gameplay.TilesPerLightning.list = {Pick(3, 6)};
        ::Gameplay.LightningBonus.list = {Pick(0, 4)};
        ::Gameplay.TilesPerBomb.list = {Pick(4, 12)};
        ::Gameplay.BombBonus.list = {Pick(3, 9)};
        ::Gameplay.BombChain.list = {Pick(3, 5)};
        ::Gameplay.WildcardAtStart.list = {1, 3};
        ::Gameplay.BombAtStart.list = {2, 1};
        ::Gameplay.LightningAtStart.list = {1, 2};
    }
};

// Take stores which cells are holes once, after the level has started; Check then compares each
// frame with it. lastScore carries over between calls, so one object serves one level only.
struct ShapeCheck {
    bool hole[8][8] = {};
    int lastScore = 0;
    std::string failure;

    void Take(const Field& field) {
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 8; ++c) hole[r][c] = field.Cells[r][c].IsHole();
    }
    bool Check(const Field& field, const Level& level) {
        if (level.Score < lastScore) return Fail("the score fell");
        lastScore = level.Score;
        // The move limit binds only levels without a time limit; timed ones may use as many moves
        // as they like.
        if (!level.IsTimed() && level.MovesUsed > level.FullMoves) return Fail("moves past the limit");
        for (int r = 0; r < 8; ++r) {
            for (int c = 0; c < 8; ++c) {
                const FieldCell& cell = field.Cells[r][c];
                std::string at = " at " + std::to_string(r) + "," + std::to_string(c);
                // Compares in both directions, so a hole that fills up fails just as a cell that
                // turns into a hole does.
                if (cell.IsHole() != hole[r][c]) return Fail("the field's shape changed" + at);
                if (cell.IsHole() && (cell.Bonus || cell.TileLayers || cell.Obstacle))
                    return Fail("something on a hole" + at);
                if (cell.IsColour() && cell.Kind >= level.ColourCount())
                    return Fail("a colour outside the level" + at);
            }
        }
        return true;
    }
    // Stores the reason and returns false, so that Check can report and leave in one statement.
    bool Fail(const std::string& what) {
        failure = what;
        return false;
    }
};

class GeneratedLevels : public MatchTest {
protected:
    void SetUp() override {
        MatchTest::SetUp();
        AutoTestEnabled = true;
        LoadObstacleDescsFromText(ObstacleDescsText());
        // The automatic player makes its own field, so the fixture's is given up first, with the
        // global pointer cleared before the object goes.
        CurrentField = nullptr;
        field.reset();
    }
    void TearDown() override {
        // A failed ASSERT leaves the test in the middle of a level, so the running level is ended
        // here as well as inside the loop.
        EndAutoPlayLevel();
        MatchTest::TearDown();
    }
};

TEST_F(GeneratedLevels, AThousandOfEachModeKeepTheirShapeToTheEnd) {
    constexpr int PerMode = 1000;
    // The fixed seed makes a failure come back with the same level, whose text is printed with the
    // message.
    ShapeMaker maker(4021);
    int won[5] = {}, lost[5] = {};
    for (int i = 0; i < PerMode * 5; ++i) {
        int mode = i % 5;
        std::string text = maker.Level(mode);
        // Defaults come first because the maker sets only some of the values; the rest must not
        // carry over from the level before.
        GameplayParams::SetDefaults();
        maker.Gameplay();
        AutoPlaySetup setup;
        if (maker.Chance(40)) setup.boosters = {maker.Pick(1, 16)};
        setup.hintPoolPercent = maker.Pick(0, 100);
        setup.endLevelBonus = maker.Chance(60);
        // The previous level is ended before the global level is loaded anew, so its field does
        // not see the new data.
        EndAutoPlayLevel();
        ASSERT_TRUE(LoadLevelFromText("shape.lvl", text));
        StartAutoPlayLevel(setup);
        ShapeCheck check;
        check.Take(*CurrentField);
        const float steps[] = {33.0f, 50.0f, 66.0f};
        float step = steps[maker.Pick(0, 2)];
        float now = 0.0f;
        // Ten minutes of simulated time are the most a level may take. The assertion after the
        // loop then tells a stuck level from a finished one.
        while (!IsAutoPlayDone() && now < 600000.0f) {
            StepAutoPlayFrame(step);
            now += step;
            ASSERT_TRUE(check.Check(*CurrentField, LevelInstance))
                << check.failure << " in level " << i << "\n"
                << text;
        }
        ASSERT_TRUE(IsAutoPlayDone())
            << "level " << i << " did not end: state " << static_cast<int>(CurrentField->State) << ", moves "
            << LevelInstance.MovesUsed << ", candidates " << CurrentField->Candidates.size() << ", hints "
            << setup.hintPoolPercent << ", step " << step << "\n"
            << text;
        (CurrentField->State == FieldState::WonDone ? won : lost)[mode]++;
    }
    for (int mode = 0; mode < 5; ++mode) {
        EXPECT_GT(won[mode] + lost[mode], 0) << mode;
        EXPECT_GT(lost[mode], 0) << mode;
    }
    // Wins are required for the modes from Score to ClearField but not for Memory; losses are
    // required in all five.
    for (int mode = LevelMode::Score; mode <= LevelMode::ClearField; ++mode) EXPECT_GT(won[mode], 0) << mode;
}

}  // namespace

namespace {

// A level without refill whose field offers no chain from the start must end, not wait for ever.
TEST_F(Acceptance, ALevelWithoutRefillAndWithoutAChainIsPlayedOut) {
    // The rows in between are holes and no three chips of one colour touch, so there is no chain.
    // The "1l" chip carries the lightning that has to go off before the level ends.
    std::vector<std::string> rows(8, "- - - - - - - -");
    rows[2] = "1 - 2 2 - 1l - 3";
    rows[4] = "2 1 - 3 - - - -";
    for (int mode : {LevelMode::ClearField, LevelMode::Memory}) {
        SetUp();
        Start("Mode = " + std::to_string(mode) + "\nSubset = a, b, c\nRandom = 1, 1, 1\nFullMoves = 6", rows);
        LevelInstance.Restart();
        if (mode == LevelMode::Memory) {
            // A Memory level stops in ShowField until it is tapped, so the run has to halt there
            // first; the tap would come too early in any other state.
            Run(6000.0f, FieldState::ShowField);
            field->OnMouseDown(50, 250);  // the tap that ends ShowField
        }
        Run(20000.0f, FieldState::LostDone);
        EXPECT_EQ(field->State, FieldState::LostDone) << mode;
        EXPECT_TRUE(field->NoChainPossible) << mode;
        EXPECT_EQ(LevelInstance.MovesUsed, 0) << mode;
        EXPECT_FALSE(field->HasBonusTile()) << "the lightning went off at the end, mode " << mode;
        TearDown();
    }
}

}  // namespace

namespace {

// Two jitter draws per bolt, three bolts per line, for rows and columns only; diagonals draw nothing.
TEST_F(Acceptance, LightningLinesDrawTheirJitterInOrder) {
    Start(ScoreKeys);
    const struct {
        std::vector<int> types;
        int draws;
    } table[] = {{{LineFX::Row}, 6},
                 {{LineFX::Column}, 6},
                 {{LineFX::Diagonal, LineFX::AntiDiagonal}, 0},
                 {{LineFX::Row, LineFX::Column, LineFX::Diagonal}, 12}};
    for (const auto& row : table) {
        field->LineEffects.clear();
        for (int type : row.types) {
            CellList cells;
            if (type == LineFX::Row) field->CollectRow(3, cells);
            if (type == LineFX::Column) field->CollectColumn(5, cells);
            if (type == LineFX::Diagonal) field->CollectDiagonal(3, 5, cells);
            if (type == LineFX::AntiDiagonal) field->CollectAntiDiagonal(3, 5, cells);
            // Queues the line as a detonation at row 3, column 5 would leave it, with the cells it
            // covers. SpawnLineFX takes the whole queue and leaves it empty.
            field->LineEffects.push_back(LineFX{cells, CellPos(3, 5), type});
        }
        SetRandState(77);
        field->SpawnLineFX();
        // Counts the draws by comparing states: after the same seed, the expected number of plain
        // draws must leave the generator where SpawnLineFX left it.
        uint32_t after = GetRandState();
        SetRandState(77);
        for (int i = 0; i < row.draws; ++i) Rand();
        EXPECT_EQ(after, GetRandState()) << row.draws;
        EXPECT_TRUE(field->LineEffects.empty());
    }
}

// Where the three bolts of each line start and end: half a tile (and half a border) past the line's
// end cells; the anti-diagonal runs from its lower left to its upper right.
class BoltHooks : public FieldHooks {
public:
    void AddLightningBolt(const PointF& start, const PointF& end, float, float, float, float, int) override {
        bolts.emplace_back(start, end);
    }
    std::vector<std::pair<PointF, PointF>> bolts;
};

TEST_F(Acceptance, LightningLinesRunPastTheirEndCells) {
    Start(ScoreKeys);
    BoltHooks bolts;
    SetFieldHooks(&bolts);
    AssetScale = 2.0f;
    // Half a tile plus 1, which is half the border at the asset scale of 2 set above.
    const float e = 1.0f + TileSize * 0.5f;
    struct Case {
        int type;
        CellPos from, to;  // the end cells, as start and end of the line
        PointF startOffset, endOffset;
    };
    // All lines pass through row 3, column 5. Going up the diagonal, row 0 is reached at column 5
    // - 3 = 2, and going down, column 7 at row 5. On the anti-diagonal row and column add up to 8,
    // which gives the ends 7, 1 and 1, 7.
    const Case cases[] = {
        {LineFX::Row, CellPos(3, 0), CellPos(3, 7), PointF(-e, 0), PointF(e, 0)},
        {LineFX::Column, CellPos(0, 5), CellPos(7, 5), PointF(0, -e), PointF(0, e)},
        {LineFX::Diagonal, CellPos(0, 2), CellPos(5, 7), PointF(-e, -e), PointF(e, e)},
        {LineFX::AntiDiagonal, CellPos(7, 1), CellPos(1, 7), PointF(-e, e), PointF(e, -e)},
    };
    for (const Case& c : cases) {
        CellList cells;
        if (c.type == LineFX::Row) field->CollectRow(3, cells);
        if (c.type == LineFX::Column) field->CollectColumn(5, cells);
        if (c.type == LineFX::Diagonal) field->CollectDiagonal(3, 5, cells);
        if (c.type == LineFX::AntiDiagonal) field->CollectAntiDiagonal(3, 5, cells);
        field->LineEffects = {LineFX{cells, CellPos(3, 5), c.type}};
        bolts.bolts.clear();
        field->SpawnLineFX();
        ASSERT_EQ(bolts.bolts.size(), 3u) << c.type;
        PointF a = field->CellAt(c.from)->Position, b = field->CellAt(c.to)->Position;
        for (const auto& [start, end] : bolts.bolts) {
            // Rows and columns jitter across the line only.
            if (c.type != LineFX::Row) {
                EXPECT_FLOAT_EQ(start.y, a.y + c.startOffset.y) << c.type;
                EXPECT_FLOAT_EQ(end.y, b.y + c.endOffset.y) << c.type;
            }
            if (c.type != LineFX::Column) {
                EXPECT_FLOAT_EQ(start.x, a.x + c.startOffset.x) << c.type;
                EXPECT_FLOAT_EQ(end.x, b.x + c.endOffset.x) << c.type;
            }
        }
    }
    // The local recorder ends with this test, so the fixture's own one, which lives longer, is put
    // back.
    SetFieldHooks(&flightHooks);
}

// A "0" token draws its colour before a bonus draws the chip's clock phase.
TEST_F(Acceptance, ARandomBonusChipDrawsItsColourFirst) {
    LevelInstance.Subset = {"r", "g", "b"};
    LevelInstance.RandomWeights = {1, 1, 2};
    // Parsing a "0" reads the cumulative table, which only exists after Normalize.
    LevelInstance.Normalize();
    for (uint32_t i = 1; i <= 20; ++i) {
        uint32_t seed = i * 2654435761u;
        SetRandState(seed);
        int draw = Rand() % 1000;
        // The second draw is scaled to a phase between 0 and 3000. If the bonus drew first, both
        // the colour and the phase would come out differently.
        float clock = static_cast<float>(Rand()) * 3000.0f / 32767.0f;
        SetRandState(seed);
        FieldCell cell;
        cell.Parse("0p");
        EXPECT_EQ(cell.Kind, draw < 250 ? 0 : draw < 500 ? 1 : 2) << seed;
        EXPECT_FLOAT_EQ(cell.Clock, clock) << seed;
        EXPECT_EQ(cell.Bonus, BonusType::Fireball3x3);
    }
}

// The end bonus of a TileLayers level: the lightning kind, the coin, then the kind it lands on.
TEST_F(Acceptance, EndBonusStepsDrawLightningKindCoinAndKind) {
    Start("Mode = 1\nSubset = a, b, c\nRandom = 1, 1, 1\nFullMoves = 40");
    Gameplay.LightningBonus.list = {1};
    Gameplay.BombBonus.list = {6};
    int lightnings = 0, fireballs = 0;
    for (uint32_t i = 1; i <= 30; ++i) {
        uint32_t seed = i * 2654435761u;
        SetRandState(seed);
        // The first lightning kind is drawn only to see whether there is one and is then thrown
        // away; the kind that lands is a new draw. If there were none, the && would skip the coin
        // as well, and the sequence would be one draw shorter.
        bool lightning = RandomLightningType() != 0 && Rand() % 2 > 0;
        int type = lightning ? RandomLightningType() : RandomFireballType();
        (lightning ? lightnings : fireballs)++;
        flightHooks.flights.clear();
        DropBonusFlights(field.get());
        SetRandState(seed);
        field->SetState(FieldState::EndBonus);
        ASSERT_EQ(flightHooks.flights.size(), 1u) << seed;
        EXPECT_EQ(flightHooks.flights[0].payload, type) << seed;
    }
    EXPECT_GT(lightnings, 0);
    EXPECT_GT(fireballs, 0);
    // Each of the 30 entries costs one move, which is why the level allows 40: the moves must not
    // run out during the loop.
    EXPECT_EQ(LevelInstance.MovesUsed, 30);
}

}  // namespace

namespace {

// Time running out in Play enters Fall without a new chain; its bonus creation reads the last
// chain's values, which are still held.
TEST_F(Acceptance, TimeRunningOutInPlayFallsWithTheLastChainsValues) {
    Start("Mode = 0\nSubset = a, b, c\nRandom = 1, 1, 1\nFullTime = 30\nCompleteScore = 100000");
    Gameplay.ScorePerWildcard.list = {4500};
    LevelInstance.Score = 9500;
    // Before the last chain the score was 9500 - 5500 = 4000, short of the first wildcard at 4500.
    // Now it is past 9000, so two steps were crossed and two wildcards are due. The goal of 100000
    // keeps the level from being won first.
    LevelInstance.LastChainScore = 5500;
    field->SetState(FieldState::Play);
    field->entries.clear();
    field->Update(16.0f);
    EXPECT_EQ(field->State, FieldState::Play) << "time is left";
    LevelInstance.TimeUsed = 30.0f;
    field->Update(16.0f);
    EXPECT_EQ(field->State, FieldState::Fall);
    EXPECT_EQ(LevelInstance.MovesUsed, 0);
    EXPECT_EQ(Payloads(), (std::vector<int>{BonusType::MakeWildcard, BonusType::MakeWildcard}));
}

// A pick one past the end of the list skips the move; the automatic player tries again next frame.
TEST_F(Acceptance, ASkippedAutomaticMoveIsTriedAgainAtOnce) {
    AutoTestEnabled = true;
    CurrentField = nullptr;
    field.reset();
    std::vector<std::string> rows(8, "- - - - - - - -");
    // Two groups of three chips make exactly two candidates, at the indices 0 and 1.
    rows[0] = "1 1 1 - 2 2 2 -";
    int runsWithSkips = 0;
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        SetRandState(seed * 2654435761u);
        ASSERT_TRUE(
            LoadLevelFromText("auto.lvl", LevelText("Subset = a, b\nRandom = 1, 1\nFullMoves = 3", rows)));
        AutoPlayField* autoField = StartAutoPlayLevel(AutoPlaySetup());
        ASSERT_EQ(autoField->State, FieldState::Play);
        autoField->HintPoolPercent = 100;  // picks 0, 1 or 2 of two candidates
        int frame = 0, firstPick = -1, skips = 0;
        while (autoField->State == FieldState::Play && frame < 200) {
            StepAutoPlayFrame(16.0f);
            ++frame;
            // A HintIndex of -1 means that nothing has been picked yet, so the first other value
            // marks the frame of the first pick. If the state is still Play after a pick of 2, the
            // move was skipped.
            if (autoField->HintIndex != -1 && firstPick < 0) firstPick = frame;
            if (autoField->State == FieldState::Play && autoField->HintIndex == 2) ++skips;
        }
        EXPECT_EQ(autoField->State, FieldState::ResolveChain) << seed;
        // At 16 ms a frame, 31 frames make only 496 ms, so the wait of 500 ms ends in frame 32.
        // Every skip then costs one more frame until a real candidate is picked.
        EXPECT_EQ(firstPick, 32) << "the first pick after 500 ms, seed " << seed;
        EXPECT_EQ(frame - firstPick, skips) << "one pick per frame, seed " << seed;
        runsWithSkips += skips > 0 ? 1 : 0;
        EndAutoPlayLevel();
    }
    // Without a single skip in twenty seeds the frame count above would hold trivially and say
    // nothing about trying again.
    EXPECT_GT(runsWithSkips, 0);
}

}  // namespace

namespace {

using S = FieldState;

// The level start of the modes and limits the first table of the state tests leaves out.
TEST_F(Acceptance, LevelStartsOfTheOtherModesAndLimits) {
    // The intro takes 1200 ms and the goal 2000. A countdown lasts 2000 ms with a time limit and
    // no time at all without one, so the next state starts at 5200 or 3200. That state is the
    // tutorial if there is one, ShowField in Memory, and otherwise Play.
    const struct {
        int mode;
        bool timed, tutorial;
        std::vector<StateEntry> expected;
    } table[] = {
        {LevelMode::Collect,
         false,
         false,
         {{S::Intro, 0}, {S::LevelGoal, 1200}, {S::Countdown, 3200}, {S::Play, 3200}}},
        {LevelMode::Collect,
         true,
         true,
         {{S::Intro, 0}, {S::LevelGoal, 1200}, {S::Countdown, 3200}, {S::TutorialStep, 5200}}},
        {LevelMode::TileLayers,
         false,
         false,
         {{S::Intro, 0}, {S::LevelGoal, 1200}, {S::Countdown, 3200}, {S::Play, 3200}}},
        {LevelMode::ClearField,
         true,
         false,
         {{S::Intro, 0}, {S::LevelGoal, 1200}, {S::Countdown, 3200}, {S::Play, 5200}}},
        {LevelMode::ClearField,
         false,
         true,
         {{S::Intro, 0}, {S::LevelGoal, 1200}, {S::Countdown, 3200}, {S::TutorialStep, 3200}}},
        {LevelMode::Memory,
         true,
         false,
         {{S::Intro, 0}, {S::LevelGoal, 1200}, {S::Countdown, 3200}, {S::ShowField, 5200}}},
    };
    for (const auto& row : table) {
        SetUp();
        std::string keys = "Mode = " + std::to_string(row.mode) +
                           "\nSubset = a, b, c\nRandom = 1, 1, 1\nCompleteScore = 100\nChipsToCut = 50";
        keys += row.timed ? "\nFullTime = 60" : "\nFullMoves = 10";
        if (row.tutorial) keys += "\nTutorial1 = -1 -1";
        Start(keys);
        LevelInstance.Restart();
        // Runs well past the last expected time without a stop state, so an extra change of state
        // would show up as another entry.
        Run(8000.0f);
        EXPECT_EQ(field->entries, row.expected)
            << row.mode << (row.timed ? " timed" : "") << (row.tutorial ? " tutorial" : "");
        TearDown();
    }
}

class TwinkleHooks : public FlightHooks {
public:
    void SpawnTwinkle(const FieldCell& cell) override { twinkles.push_back(CurrentField->PosOf(&cell)); }
    std::vector<CellPos> twinkles;
};

// The idle shine: a new wait, then up to six cells drawn until a suitable one.
TEST_F(Acceptance, TheIdleTwinkleDrawsUpToSixCells) {
    TwinkleHooks twinkle;
    SetFieldHooks(&twinkle);
    const struct {
        bool holes;
        int draws;
        size_t shown;
    } table[] = {{false, 1 + 2, 1}, {true, 1 + 12, 0}};
    for (const auto& row : table) {
        for (auto& cells : field->Cells)
            for (FieldCell& cell : cells) cell.Kind = row.holes ? ChipKind::NoCell : 0;
        twinkle.twinkles.clear();
        // Less than the 16 ms of the update, so the wait runs out within this one call.
        field->TwinkleTimer = 10.0f;
        SetRandState(99);
        field->UpdateIdleTwinkle(16.0f);
        uint32_t after = GetRandState();
        SetRandState(99);
        float wait = 500.0f + Rand() * 1000.0f / 32767.0f;
        // Starts at 1 because the wait above has already taken the first draw.
        for (int i = 1; i < row.draws; ++i) Rand();
        EXPECT_EQ(after, GetRandState()) << row.draws;
        EXPECT_FLOAT_EQ(field->TwinkleTimer, wait);
        EXPECT_EQ(twinkle.twinkles.size(), row.shown);
    }
    SetFieldHooks(&flightHooks);
}

}  // namespace
