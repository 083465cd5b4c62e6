/*
 * Spawns effects through free functions and the field's hooks, steps them in 10 ms updates and
 * checks what the global host GameFX holds, what the cells receive and what the renderer recorded.
 * A bonus flight is a picture in the host paired with a flight that puts the bonus into its cell;
 * one with a delay waits in a separate list before it becomes active. GameFX outlives each test,
 * so the fixture empties it both before and after. Emitters exist only where a test installs a
 * particle manager.
 */
#include <algorithm>
#include <set>

#include "DrawTestSupport.h"
#include "engine/core/StringTable.h"
#include "engine/fx/ParticleManager.h"
#include "engine/graphics/Font.h"
#include "game/RequiredAssets.h"
#include "game/field/BonusFlights.h"
#include "game/level/GameEffects.h"

namespace {

// The game scene's anchors, as its hooks give them.
class SceneHooks : public GameEffectHooks {
public:
    // The fixed points let a test recognise where an effect took its place from: x = 900 means a
    // glow, and star 2 sits at x = 200.
    PointF BombGlowCentre() override { return PointF(900, 10); }
    PointF WildcardGlowCentre() override { return PointF(900, 700); }
    PointF StarMarkPosition(int star) override { return PointF(100.0f * star, 20); }
};

// The names left out matter too: star 3 and Break Chip 1 are asked for later and must show
// nothing.
const char* const Emitters =
    "<Emitter>\n{\nName = Score Reached Star 2\nBurst = 3\nLife = 0.05, 0.05\n}\n"
    "<Emitter>\n{\nName = shine\nBurst = 1\nLife = 0.05, 0.05\n}\n"
    "<Emitter>\n{\nName = Bonus Wildcard\nRate = 10\nDuration = 5\nLife = 0.05, 0.05\n}\n";

class GameEffectsTest : public DrawTest {
protected:
    void SetUp() override {
        DrawTest::SetUp();
        ResetEffects();
        // Flights and star effects take their places from these hooks, so they are set before
        // anything is spawned.
        SetFieldHooks(&sceneHooks);
        MakeTexture("lightning.png", 32, 8);
        MakeTexture("lightning2.png", 32, 8);
        // The file does not exist, so no emitters come from it; a test that needs some installs
        // its own manager.
        LoadGameEffects("no_such_file.ptc");
        StartLevel(LevelText(ChipLevelKeys(), CornerBlockRows()));
        // Gives the cells the positions where the flights are expected to end.
        field->Layout();
    }
    void TearDown() override {
        ResetEffects();
        ClearStrings();
        DrawTest::TearDown();
    }
    static void ResetEffects() {
        // The tutorial pointers are dropped first, while the effects they point at are still
        // alive.
        ClearFieldFX();
        GameFX.SetParticleManager(nullptr);
        FXHost::DeleteAll(GameFX.activeEffects);
        // The pending list holds raw pointers that it owns, so clearing it alone would leak the
        // effects. Bolts are plain values and need no such step.
        for (PendingFX& pending : GameFX.delayedEffects) delete pending.effect;
        GameFX.delayedEffects.clear();
        GameFX.Bolts.clear();
    }
    void UseEmitters() {
        auto manager = std::make_unique<MP_Manager>();
        manager->LoadEffectText(Emitters);
        GameFX.SetParticleManager(std::move(manager));
    }
    // Counts only the active list; a flight still waiting out its delay is not included.
    static int ActivePictures() {
        return static_cast<int>(std::count_if(GameFX.activeEffects.begin(), GameFX.activeEffects.end(),
                                              [](FXBase* effect) { return dynamic_cast<BonusFX*>(effect); }));
    }
    // Gives the first picture in list order, or null when there is none. The host keeps ownership.
    static BonusFX* FirstPicture(const std::vector<FXBase*>& list) {
        for (FXBase* effect : list)
            if (auto* picture = dynamic_cast<BonusFX*>(effect)) return picture;
        return nullptr;
    }

    SceneHooks sceneHooks;
};

TEST_F(GameEffectsTest, ALightningFlightLandsInTheUpdateItsPictureEnds) {
    FieldCell& cell = field->Cells[0][0];
    SpawnLightningBonusFX(*field, CellPos(0, 0), BonusType::LightningRow, PointF(0, 0));
    ASSERT_EQ(ActivePictures(), 1);
    BonusFX* picture = FirstPicture(GameFX.activeEffects);
    EXPECT_EQ(picture->layer, 3);
    EXPECT_EQ(picture->target, &cell);
    EXPECT_FLOAT_EQ(picture->size.x, TileSize);
    int frames = 0;
    // The limit of 200 frames ends the loop if the bonus never lands. Inside it the pictures and
    // the flights must stay equal in number, which shows that both end in the same update and
    // neither outlives the other.
    while (cell.Bonus == BonusType::None && frames < 200) {
        UpdateGameEffects(10.0f);
        ++frames;
        EXPECT_EQ(ActivePictures(), static_cast<int>(ActiveBonusFlights().size())) << frames;
    }
    // 55 frames to fly 550 ms, landing at the next update as every effect ends.
    EXPECT_EQ(frames, 56);
    EXPECT_EQ(cell.Bonus, BonusType::LightningRow);
    EXPECT_EQ(cell.Clock, 0.0f);
    EXPECT_TRUE(field->MovesDirty);
    EXPECT_FALSE(IsBonusFXFlying());
}

TEST_F(GameEffectsTest, ADelayedWildcardFlightWaitsUnseenThenLands) {
    // Without these emitters the picture would have no Bonus Wildcard emitter, and the check for
    // one below would fail.
    UseEmitters();
    MakeAtlas({"chip1.png"}, {"bonus9.png"});
    MakeSprite("bonus9", "bonus9.png", 4, 2, 800);
    FieldCell& cell = field->Cells[1][1];
    // The flight takes 550 ms after a delay of 200 ms, so the picture goes to the delayed list
    // first.
    SpawnWildcardBonusFX(*field, 550.0f, 200.0f, CellPos(1, 1));
    ASSERT_EQ(GameFX.delayedEffects.size(), 1u);
    auto* picture = dynamic_cast<BonusFX*>(GameFX.delayedEffects[0].effect);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->texture, FindTexture("bonus9.png"));
    // Evaluate takes the share of the path flown, so 0 gives the start: the wildcard glow of the
    // hooks.
    PointF start = picture->Evaluate(0.0f);
    EXPECT_FLOAT_EQ(start.x, 900.0f);
    EXPECT_FLOAT_EQ(start.y, 700.0f);
    ASSERT_NE(picture->emitter, nullptr);
    // 19 updates make 190 ms, just short of the delay. The 20th reaches 200 ms and moves the
    // picture to the active list.
    for (int frame = 1; frame < 20; ++frame) {
        UpdateGameEffects(10.0f);
        EXPECT_FALSE(IsBonusFXFlying()) << frame;
        EXPECT_EQ(ActivePictures(), 0) << frame;
    }
    UpdateGameEffects(10.0f);
    EXPECT_TRUE(IsBonusFXFlying());
    EXPECT_EQ(ActivePictures(), 1);
    // 55 updates bring the flight to its full 550 ms, yet the chip is still unchanged; the landing
    // belongs to the update after that, as with the lightning flight.
    for (int frame = 0; frame < 55; ++frame) UpdateGameEffects(10.0f);
    EXPECT_NE(cell.Kind, ChipKind::Wildcard);
    UpdateGameEffects(10.0f);
    EXPECT_EQ(cell.Kind, ChipKind::Wildcard);
    EXPECT_EQ(ActivePictures(), 0);
}

TEST_F(GameEffectsTest, FireballFlightsStartAtTheBombGlow) {
    // A delay of 0 puts the picture straight into the active list, so no update is needed before
    // looking for it.
    SpawnFireBonusFX(*field, 600.0f, CellPos(0, 1), BonusType::Fireball3x3, 0.0f);
    BonusFX* picture = FirstPicture(GameFX.activeEffects);
    ASSERT_NE(picture, nullptr);
    EXPECT_FLOAT_EQ(picture->Evaluate(0.0f).x, 900.0f);
    EXPECT_NEAR(picture->Evaluate(1.0f).x, field->Cells[0][1].Position.x, 0.5f);
    EXPECT_EQ(picture->endAngle, 0.0f);
    // No sprite is made in this test, so the picture has no texture, but the flight is created all
    // the same.
    EXPECT_EQ(picture->texture, nullptr);
}

TEST_F(GameEffectsTest, BoltPointCountsAndLife) {
    // Each row is length, segment length and points. The count is the whole segments plus one, at
    // most 64: 100 / 10 gives 11, 99 / 10 gives 9 + 1 = 10, a length of 0 gives 1, and 100 / 1
    // would give 101 but is cut to 64.
    const std::vector<std::tuple<float, float, int>> table = {
        {100.0f, 10.0f, 11}, {100.0f, 1.0f, 64}, {0.0f, 5.0f, 1}, {99.0f, 10.0f, 10}};
    for (const auto& [length, segment, points] : table) {
        GameFX.Bolts.clear();
        AddLightningBolt(PointF(0, 0), PointF(length, 0), segment, 5.0f, 3.0f, 9.0f, 0.0f, WhiteColor);
        ASSERT_EQ(GameFX.Bolts.size(), 1u);
        EXPECT_EQ(GameFX.Bolts[0].pointCount, points) << length << " / " << segment;
    }
    // A segment length of 0 or less makes no bolt.
    GameFX.Bolts.clear();
    AddLightningBolt(PointF(0, 0), PointF(100, 0), 0.0f, 5.0f, 3.0f, 9.0f, 0.0f, WhiteColor);
    AddLightningBolt(PointF(0, 0), PointF(100, 0), -2.0f, 5.0f, 3.0f, 9.0f, 0.0f, WhiteColor);
    EXPECT_TRUE(GameFX.Bolts.empty());
    AddLightningBolt(PointF(0, 0), PointF(100, 0), 10.0f, 5.0f, 3.0f, 9.0f, 0.0f, WhiteColor);
    // The bolt is still there after 31 updates, at 310 ms, and must be gone after the 32nd.
    for (int frame = 0; frame < 31; ++frame) {
        UpdateGameEffects(10.0f);
        const LightningBolt& bolt = GameFX.Bolts.at(0);
        // The two ends stay fixed in every frame. The nine points between them may stray by up to
        // 3 pixels along the bolt and 8 across it.
        EXPECT_FLOAT_EQ(bolt.points[0].x, 0.0f);
        EXPECT_FLOAT_EQ(bolt.points[10].x, 100.0f);
        for (int i = 1; i < 10; ++i) {
            EXPECT_NEAR(bolt.points[i].x, i * 10.0f, 3.0f);
            EXPECT_NEAR(bolt.points[i].y, 0.0f, 8.0f);
        }
    }
    UpdateGameEffects(10.0f);
    EXPECT_TRUE(GameFX.Bolts.empty());
}

TEST_F(GameEffectsTest, BoltsDrawAGlowThenACorePassOnLayerTwo) {
    MakeChipSet();
    // Red is given to one chip before the chip sprites are loaded, so a red glow can only come
    // from the colour lookup in the hook.
    FindSprite("chip2")->colour = ColorF(1.0f, 0.0f, 0.0f, 1.0f);
    ChipSprites::Load();
    // The field's hook colours the glow with the chip of the bonus's cell.
    GetFieldHooks().AddLightningBolt(PointF(0, 0), PointF(100, 0), 25.0f, 10.0f, 3.0f, 9.0f, 1);
    ASSERT_EQ(GameFX.Bolts.size(), 1u);
    renderer.ClearCalls();
    GameFX.DrawLayer(1);
    EXPECT_TRUE(DrawsWithTextures().empty());
    GameFX.DrawLayer(2);
    // A length of 100 in segments of 25 makes 4 segments, each two triangles, so 4 x 6 = 24 for
    // the glow and 24 again for the core.
    const std::vector<Draw> expected = {{FindTexture("lightning.png")->rendererId, 24},
                                        {FindTexture("lightning2.png")->rendererId, 24}};
    EXPECT_EQ(DrawsWithTextures(), expected);
    const std::vector<Vertex>& glow = DrawVertices(0);
    EXPECT_EQ(glow[0].r, 255);
    EXPECT_EQ(glow[0].g, 0);
    // The first segment's strip is 2 x 9 pixels wide around the start.
    EXPECT_NEAR(std::hypot(glow[0].x - glow[2].x, glow[0].y - glow[2].y), 18.0f, 1e-3);
    // Green is full here though the chip is red, so the core does not take the chip's colour.
    EXPECT_EQ(DrawVertices(1)[0].g, 255);
    std::vector<int> modes;
    // Only the first recorded mode is checked: additive blending has to be on before the glow is
    // drawn.
    for (const RendererCall* call : CallsNamed("SetBlendMode")) modes.push_back(call->ints.at(0));
    ASSERT_GE(modes.size(), 2u);
    EXPECT_EQ(modes[0], static_cast<int>(BlendMode::Additive));
}

TEST_F(GameEffectsTest, BeamAnglesTurnClockwise) {
    MakeSprite("tutorial_arrow", "arrow.png");
    // With y growing downwards, a target straight up is at 270 degrees and one straight down at
    // 90. Negative angles are brought into the positive range, so (50, -50) gives 315 and not -45.
    // Two equal points have no direction and give 0.
    const std::vector<std::pair<PointF, float>> table = {{PointF(0, -50), 270.0f}, {PointF(0, 50), 90.0f},
                                                         {PointF(50, 0), 0.0f},    {PointF(-50, 0), 180.0f},
                                                         {PointF(0, 0), 0.0f},     {PointF(50, -50), 315.0f}};
    for (const auto& [to, angle] : table) {
        auto* beam = dynamic_cast<SpriteFX*>(SpawnBeamBetween(PointF(0, 0), to));
        ASSERT_NE(beam, nullptr);
        EXPECT_NEAR(beam->angle, angle, 1e-3) << to.x << "," << to.y;
        EXPECT_FLOAT_EQ(beam->rect.GetHeight(), TileSize / 2);
    }
    // With the arrow sprite gone there is nothing to stretch into a beam, and the result is null.
    FreeSprites();
    EXPECT_EQ(SpawnBeamBetween(PointF(0, 0), PointF(10, 10)), nullptr);
}

TEST_F(GameEffectsTest, ClearFieldFXKillsTheTutorialPointersOnly) {
    MakeSprite("tutorial_cursor", "hand.png");
    MakeSprite("tutorial_arrow", "arrow.png");
    SpawnTutorialTrail({PointF(0, 0), PointF(100, 0)}, false);
    // Kept for comparison only; it must not be used after the next spawn, which replaces this
    // trail.
    FXBase* first = GameFX.TutorialTrailFX;
    SpawnTutorialTrail({PointF(0, 0), PointF(0, 100)}, false);
    EXPECT_NE(GameFX.TutorialTrailFX, first);
    SpawnTutorialTrail({PointF(5, 5)}, true);
    SpawnBeamBetween(PointF(0, 0), PointF(10, 0));
    SpawnLightningBonusFX(*field, CellPos(0, 0), BonusType::LightningRow, PointF(0, 0));
    // The one-point pointer and the beam are in the list. The trail is held apart in
    // TutorialTrailFX, so it does not count here.
    EXPECT_EQ(GameFX.TutorialFXList.size(), 2u);
    // The replaced trail went at once: looping, nothing else could end it.
    UpdateGameEffects(10.0f);
    // The current trail, the one-point pointer, the beam and the lightning picture.
    EXPECT_EQ(GameFX.activeEffects.size(), 4u);
    // The second call finds the pointers already cleared and must do no harm.
    ClearFieldFX();
    ClearFieldFX();
    EXPECT_EQ(GameFX.TutorialTrailFX, nullptr);
    EXPECT_TRUE(GameFX.TutorialFXList.empty());
    // Killed effects leave the host at the next update; only the lightning picture, which belongs
    // to the field's play, is left.
    UpdateGameEffects(10.0f);
    ASSERT_EQ(GameFX.activeEffects.size(), 1u);
    EXPECT_NE(dynamic_cast<BonusFX*>(GameFX.activeEffects[0]), nullptr);
}

// Deleted wholesale by the host, the pointers are forgotten: a later effect at a reused address
// would otherwise be killed by ClearFieldFX.
TEST_F(GameEffectsTest, TheHostDeletingEveryEffectForgetsTheTutorialPointers) {
    MakeSprite("tutorial_cursor", "hand.png");
    MakeSprite("tutorial_arrow", "arrow.png");
    // The first round deletes the active list directly and the second shuts the particles down.
    // Both must clear the pointers, and the second round also shows that new pointers can be
    // spawned after the first.
    for (int way = 0; way < 2; ++way) {
        SpawnTutorialTrail({PointF(0, 0), PointF(100, 0)}, false);
        SpawnTutorialTrail({PointF(5, 5)}, true);
        SpawnBeamBetween(PointF(0, 0), PointF(10, 0));
        ASSERT_NE(GameFX.TutorialTrailFX, nullptr);
        ASSERT_EQ(GameFX.TutorialFXList.size(), 2u);
        if (way == 0)
            FXHost::DeleteAll(GameFX.activeEffects);
        else
            GameFX.ShutdownParticles();
        EXPECT_EQ(GameFX.TutorialTrailFX, nullptr) << way;
        EXPECT_TRUE(GameFX.TutorialFXList.empty()) << way;
    }
}

// Every emitter the effects ask for by name is one `datatool validate` requires of the data.
TEST_F(GameEffectsTest, TheEmittersAskedForAreOnTheRequiredList) {
    std::set<std::string> required(std::begin(RequiredEmitters), std::end(RequiredEmitters));
    std::vector<std::string> asked = {"shine",          "Fireworks",      "hit_obstacle",
                                      "fireball_small", "fireball_large", "ElectricFlying",
                                      "Bonus Fire",     "Bonus Wildcard", AchievementEmitter};
    std::string name;
    // The names are built by the same functions the effects use, so a change of spelling there
    // shows up here as a name missing from the list.
    for (int layer = 1; layer <= 3; ++layer) {
        GetBreakTileEffectName(layer, name);
        asked.push_back(name);
    }
    for (char letter : {'a', 'b', '0'}) {
        GetBreakChipEffectName(letter, name);
        asked.push_back(name);
    }
    for (int star = 1; star <= 3; ++star) {
        // Each star has two emitters, one for the score bar and one for the interface, so both
        // spellings are asked for.
        for (bool bar : {true, false}) {
            GetStarEffectName(star, bar, name);
            asked.push_back(name);
        }
    }
    for (const std::string& emitter : asked) EXPECT_TRUE(required.count(emitter)) << emitter;
}

TEST_F(GameEffectsTest, PraiseDependsOnChainLengthAndScore) {
    const std::vector<std::pair<const char*, const char16_t*>> texts = {
        {"wow_chain_12", u"c12"},     {"wow_chain_10", u"c10"},     {"wow_chain_8", u"c8"},
        {"wow_score_4600", u"s4600"}, {"wow_score_3400", u"s3400"}, {"wow_score_800", u"s800"},
        {"wow_score_1100", u"s1100"}};
    for (const auto& [key, text] : texts) SetString(key, text);
    // Each row is chain length, score and the texts allowed. The highest threshold reached counts:
    // 11 chips give the text for 10, and 1200 points the one for 1100, not 800. At 799 points only
    // the chain is praised, and 5 chips with 700 points earn nothing.
    const std::vector<std::tuple<int, int, std::set<std::u16string>>> table = {{12, 5000, {u"c12", u"s4600"}},
                                                                               {11, 3400, {u"c10", u"s3400"}},
                                                                               {9, 799, {u"c8"}},
                                                                               {5, 800, {u"s800"}},
                                                                               {3, 1200, {u"s1100"}},
                                                                               {5, 700, {u"none"}}};
    for (const auto& [length, score, allowed] : table) {
        // When both a chain text and a score text fit, one is picked at random. The 39 seeds must
        // together show every allowed text and no other.
        std::set<std::u16string> seen;
        for (uint32_t seed = 1; seed < 40; ++seed) {
            SetRandState(seed);
            // The starting text is left alone when no praise is due, so "none" in the set stands
            // for that case.
            std::u16string text = u"none";
            GetFieldHooks().ShowWowMessage(text, length, score);
            seen.insert(text);
        }
        EXPECT_EQ(seen, allowed) << length << " " << score;
    }
}

TEST_F(GameEffectsTest, EffectNames) {
    std::string name;
    // Only layers 1 to 3 have a name. As the same string is used throughout, layer 4 after layer 3
    // also shows that an old name is cleared and not left standing.
    const std::vector<std::pair<int, const char*>> tiles = {
        {0, ""}, {1, "Break Tile 1"}, {3, "Break Tile 3"}, {4, ""}};
    for (const auto& [layer, expected] : tiles) {
        GetBreakTileEffectName(layer, name);
        EXPECT_EQ(name, expected);
    }
    GetBreakChipEffectName('a', name);
    EXPECT_EQ(name, "Break Chip a");
    GetStarEffectName(2, true, name);
    EXPECT_EQ(name, "Score Reached Star 2");
    GetStarEffectName(3, false, name);
    EXPECT_EQ(name, "interface_star_3");
}

TEST_F(GameEffectsTest, StarsAndTwinklesRunInTheHostAndMissingEmittersShowNothing) {
    UseEmitters();
    // The tile size and the blink offsets are fixed together, so that the twinkle is expected
    // exactly 39 pixels to the right of its cell's position.
    TileSize = 78.0f;
    ChipSprites::SetBlinkOffsets({78, 39, 39, 39});
    LevelInstance.Subset = {"1", "2"};
    GetFieldHooks().ShowScoreStarEffect(2);
    ASSERT_EQ(GameFX.activeEffects.size(), 1u);
    auto* star = dynamic_cast<PSFX*>(GameFX.activeEffects[0]);
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->layer, 3);
    EXPECT_FLOAT_EQ(star->emitter->GetPosition().x, 200.0f);
    // The effect lasts as long as its burst: a few frames.
    for (int frame = 0; frame < 20; ++frame) UpdateGameEffects(10.0f);
    EXPECT_TRUE(GameFX.activeEffects.empty());
    // Neither this star nor the chip effect below is among the loaded emitters, so the host must
    // stay empty and not hold an effect without an emitter.
    GetFieldHooks().ShowScoreStarEffect(3);
    GetFieldHooks().AddParticleFX("Break Chip 1", 1, PointF(5, 5), 1.0f, 0.0f);
    EXPECT_TRUE(GameFX.activeEffects.empty());
    GetFieldHooks().SpawnTwinkle(field->Cells[0][0]);
    ASSERT_EQ(GameFX.activeEffects.size(), 1u);
    auto* twinkle = dynamic_cast<PSFX*>(GameFX.activeEffects[0]);
    EXPECT_FLOAT_EQ(twinkle->duration, 5000.0f);
    EXPECT_FLOAT_EQ(twinkle->emitter->GetPosition().x, field->Cells[0][0].Position.x + 39.0f);
}

TEST_F(GameEffectsTest, FlyInSendsEveryChipAlongItsCurve) {
    MakeChipSet();
    ChipSprites::Load();
    // Emptied before the intro starts, since entering that state is what creates the flights.
    field->Cells[1][0].Kind = ChipKind::Empty;
    field->EnterState(FieldState::Intro, StateDuration(FieldState::Intro));
    std::vector<FX*> flights;
    // Other effects may share the host, so only those of type FX are gathered, in the order they
    // were spawned.
    for (FXBase* effect : GameFX.activeEffects)
        if (auto* flight = dynamic_cast<FX*>(effect)) flights.push_back(flight);
    // Three chips; the empty cell has nothing to fly.
    ASSERT_EQ(flights.size(), 3u);
    for (FX* flight : flights) {
        EXPECT_FLOAT_EQ(flight->duration, 1200.0f);
        EXPECT_EQ(flight->endAngle, 360.0f);
    }
    // The first flight belongs to the first cell. Half a pixel of tolerance is left for the
    // curve's arithmetic.
    EXPECT_NEAR(flights[0]->Evaluate(1.0f).x, field->Cells[0][0].Position.x, 0.5f);
    renderer.ClearCalls();
    // The flying chips are on layer 0, with one textured draw for each.
    GameFX.DrawLayer(0);
    EXPECT_EQ(DrawsWithTextures().size(), 3u);
}

}  // namespace

namespace {

TEST_F(GameEffectsTest, PicturesOfADeletedFieldStopFlying) {
    SpawnLightningBonusFX(*field, CellPos(0, 0), BonusType::LightningRow, PointF(0, 0));
    // Delayed by 300 ms, so after the first update one picture is flying and one is still waiting;
    // both kinds must go with the field.
    SpawnWildcardBonusFX(*field, 550.0f, 300.0f, CellPos(1, 1));
    UpdateGameEffects(10.0f);
    ASSERT_EQ(ActivePictures(), 1);
    // Assigning the new field deletes the old one along with the cells the pictures aim at.
    // CurrentField is a plain pointer and has to be moved by hand. From then on no flight may
    // touch its old target.
    field = std::make_unique<TimelineField>();
    CurrentField = field.get();
    EXPECT_FALSE(IsBonusFXFlying());
    // The flights are forgotten at once, but the pictures need updates to leave the host.
    UpdateGameEffects(10.0f);
    UpdateGameEffects(10.0f);
    EXPECT_EQ(ActivePictures(), 0);
    EXPECT_TRUE(GameFX.delayedEffects.empty());
    // 100 updates make 1000 ms, longer than the 300 + 550 ms the delayed flight would have needed,
    // so a late landing in the new field would show here.
    for (int frame = 0; frame < 100; ++frame) UpdateGameEffects(10.0f);
    EXPECT_EQ(field->Cells[0][0].Bonus, BonusType::None);
}

}  // namespace

namespace {

TEST_F(GameEffectsTest, LevelEndStarsAndFireworks) {
    auto manager = std::make_unique<MP_Manager>();
    manager->LoadEffectText(
        "<Emitter>\n{\nName = interface_star_1\nBurst = 1\n}\n<Emitter>\n{\nName = Fireworks\nBurst = "
        "1\n}\n");
    GameFX.SetParticleManager(std::move(manager));
    // The effect goes to the middle of the rectangle, here between 312 and 0 across and 100 and 0
    // down, so (156, 50). The order of the edges does not matter for that.
    ShowStarEffectInRect(1, RectF(312, 100, 0, 0));
    ASSERT_EQ(GameFX.activeEffects.size(), 1u);
    auto* star = dynamic_cast<PSFX*>(GameFX.activeEffects[0]);
    EXPECT_FLOAT_EQ(star->emitter->GetPosition().x, 156.0f);
    EXPECT_FLOAT_EQ(star->emitter->GetPosition().y, 50.0f);
    EXPECT_FLOAT_EQ(star->emitter->GetScale(), 2.0f);
    // The burst's place is random, so 19 seeds are tried and each burst must lie inside the
    // rectangle, edges included.
    for (uint32_t seed = 1; seed < 20; ++seed) {
        SetRandState(seed);
        ShowFireworksInRect(RectF(100, 200, 300, 260));
        // New effects are appended, so the last one is the burst just made.
        auto* burst = dynamic_cast<PSFX*>(GameFX.activeEffects.back());
        PointF at = burst->emitter->GetPosition();
        EXPECT_GE(at.x, 100.0f);
        EXPECT_LE(at.x, 300.0f);
        EXPECT_GE(at.y, 200.0f);
        EXPECT_LE(at.y, 260.0f);
        EXPECT_FLOAT_EQ(burst->emitter->GetScale(), TileSize / 156.0f * 3.0f);
    }
    // Not in the effect file: nothing.
    ShowStarEffectInRect(2, RectF(0, 0, 10, 10));
    // One star and 19 bursts; the missing emitter added nothing.
    EXPECT_EQ(GameFX.activeEffects.size(), 20u);
}

TEST_F(GameEffectsTest, PraiseFloatsUpAndFadesInFontThree) {
    // The text uses font index 3, so four fonts are needed, though only the last is given any
    // metrics.
    for (int i = 0; i < 4; ++i) FontList.push_back(std::make_unique<Font>());
    FontList[3]->Parse("common lineHeight=20 base=16 scaleW=64 scaleH=32 pages=0\n");
    // Set by hand because the fonts were put into the list without LoadFonts.
    FontsLoaded = true;
    GetFieldHooks().ShowWowText(u"Great!", PointF(300, 400));
    ASSERT_EQ(GameFX.activeEffects.size(), 1u);
    auto* text = dynamic_cast<TextFX*>(GameFX.activeEffects[0]);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, u"Great!");
    EXPECT_EQ(text->layer, 3);
    EXPECT_FLOAT_EQ(text->duration, 1200.0f);
    // The size is a scale: the wanted height as a share of the tile, divided by the font's line
    // height of 20. With tiles of 80 the text would grow from 1.2 to 2.4.
    EXPECT_FLOAT_EQ(text->startSize, 0.3f * TileSize / 20.0f);
    EXPECT_FLOAT_EQ(text->endSize, 0.6f * TileSize / 20.0f);
    EXPECT_FLOAT_EQ(text->endColor.a, 0.0f);
    // The text rises 100 pixels, from 400 to 300, over its life.
    EXPECT_NEAR(text->Evaluate(1.0f).y, 300.0f, 0.5f);
    EXPECT_EQ(CurrentFontIndex, 3);
    DestroyFonts();
    // Without the font there is nothing to show.
    GetFieldHooks().ShowWowText(u"Great!", PointF(300, 400));
    EXPECT_EQ(GameFX.activeEffects.size(), 1u);
}

}  // namespace
