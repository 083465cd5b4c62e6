#include "DrawTestSupport.h"
#include "engine/graphics/Font.h"
#include "game/level/FieldDraw.h"

namespace {

// The 2 x 2 corner block, laid out at (100, 50) with 100-pixel tiles and a 4-pixel border.
class FieldDrawTest : public DrawTest {
protected:
    void SetUp() override {
        DrawTest::SetUp();
        AssetScale = 4.0f;
        StartLevel(LevelText(ChipLevelKeys(), CornerBlockRows()));
        MakeChipSet();
        background = MakeTexture("back1.jpg", 64, 64);
        MakeTexture("back0.jpg", 64, 64);
        border = MakeTexture("border_4.png", 12, 12);
        highlighted = MakeTexture("border_4_hl.png", 12, 12);
        veil = MakeTexture("tilelocked.png", 16, 16);
        GameTextures::LoadCommon();
        GameTextures::LoadPackStyle(1);
        ChipSprites::Load();
        field->Origin = PointF(100, 50);
        field->Layout();
        field->State = FieldState::Play;
        renderer.ClearCalls();
    }
    int AtlasId() const { return atlas.image->rendererId; }
    // The u of a member's left edge in the atlas.
    float LeftU(const std::string& name) const { return FindTexture(name)->uvOffset.x; }

    Texture* background = nullptr;
    Texture* border = nullptr;
    Texture* highlighted = nullptr;
    Texture* veil = nullptr;
};

TEST_F(FieldDrawTest, PlayDrawsBackgroundBorderThenTilesAndChipsInOneBatch) {
    field->Draw();
    // Background strip, 12 border pieces (8 strips, 4 corners), 4 tiles + 4 chips.
    const std::vector<Draw> expected = {
        {background->rendererId, 4}, {border->rendererId, 72}, {AtlasId(), 48}};
    EXPECT_EQ(DrawsWithTextures(), expected);
    const std::vector<Vertex>& quads = DrawVertices(2);
    ASSERT_EQ(quads.size(), 48u);
    // Tiles first, row by row: cell (0, 1) spans x 200..300, y 50..150, frame "f0".
    EXPECT_FLOAT_EQ(quads[6].x, 200.0f);
    EXPECT_FLOAT_EQ(quads[6].y, 50.0f);
    EXPECT_FLOAT_EQ(quads[6].u, LeftU("chipf0.png"));
    // Then the chips: (0, 0) is colour 1, (0, 1) colour 2.
    EXPECT_FLOAT_EQ(quads[24].x, 100.0f);
    EXPECT_FLOAT_EQ(quads[24].u, LeftU("chip1.png"));
    EXPECT_FLOAT_EQ(quads[30].x, 200.0f);
    EXPECT_FLOAT_EQ(quads[30].u, LeftU("chip2.png"));
    EXPECT_FLOAT_EQ(quads[31].u, LeftU("chip2.png") + 64.0f / 512.0f);
}

TEST_F(FieldDrawTest, BorderPiecesFollowTheFieldShape) {
    // Inside cells: open sides and convex ends; outside cells: concave corners.
    const std::vector<std::tuple<CellPos, int, int>> table = {
        {CellPos(0, 0), EdgeBits::Top | EdgeBits::Left | EdgeBits::TopLeftEnd, 0},
        {CellPos(0, 1), EdgeBits::Top | EdgeBits::Right | EdgeBits::TopRightEnd, 0},
        {CellPos(1, 1), EdgeBits::Bottom | EdgeBits::Right | EdgeBits::BottomRightEnd, 0},
        {CellPos(1, 0), EdgeBits::Bottom | EdgeBits::Left | EdgeBits::BottomLeftEnd, 0},
        {CellPos(0, 2), 0, 0},
        {CellPos(2, 2), 0, 0}};
    for (const auto& [pos, edges, corners] : table) {
        EXPECT_EQ(field->EdgeMask(pos, false), edges) << pos.row << "," << pos.col;
        EXPECT_EQ(field->CornerMask(pos, false), corners) << pos.row << "," << pos.col;
    }
    ASSERT_EQ(field->BorderMesh.size(), 12u);
    // The top strip of (0, 0) lies just above the cell, AssetScale thick, as long as the side.
    const FieldQuad& top = field->BorderMesh.front();
    EXPECT_FLOAT_EQ(top.corners[0].x, 100.0f);
    EXPECT_FLOAT_EQ(top.corners[0].y, 46.0f);
    EXPECT_FLOAT_EQ(top.corners[3].x, 200.0f);
    EXPECT_FLOAT_EQ(top.corners[3].y, 50.0f);
    // An L shape: the hole in the bend gets a concave corner, and no convex end there.
    field->Cells[1][1].Kind = ChipKind::NoCell;
    EXPECT_EQ(field->CornerMask(CellPos(1, 1), false), CornerBits::TopLeft);
    EXPECT_EQ(field->EdgeMask(CellPos(0, 1), false), EdgeBits::Top | EdgeBits::Right | EdgeBits::Bottom |
                                                         EdgeBits::TopRightEnd | EdgeBits::BottomRightEnd);
}

TEST_F(FieldDrawTest, ChainOutlineAndSelectedFrames) {
    field->Cells[0][0].Mark = CellMark::InChain;
    field->Cells[1][1].Mark = CellMark::InChain;
    field->BuildBorderMesh(field->SelectionMesh, nullptr, true);
    // Two diagonal cells: 4 sides and 3 convex ends each, and the two bends between them.
    EXPECT_EQ(field->SelectionMesh.size(), 16u);
    EXPECT_EQ(field->CornerMask(CellPos(0, 1), true), CornerBits::BottomLeft);
    EXPECT_EQ(field->CornerMask(CellPos(1, 0), true), CornerBits::TopRight);
    field->Draw();
    std::vector<Draw> draws = DrawsWithTextures();
    ASSERT_EQ(draws.size(), 4u);
    EXPECT_EQ(draws[3], (Draw{highlighted->rendererId, 96}));
    const std::vector<Vertex>& tiles = DrawVertices(2);
    EXPECT_FLOAT_EQ(tiles[0].u, LeftU("chipfs.png"));
    EXPECT_FLOAT_EQ(tiles[6].u, LeftU("chipf0.png"));
}

TEST_F(FieldDrawTest, BonusOverlaysAreASecondBatchAndMissingOnesDrawNothing) {
    field->Cells[0][0].Bonus = BonusType::LightningRow;  // colour 1 has no overlay
    field->Cells[0][1].Bonus = BonusType::LightningRow;  // colour 2 has one
    field->Draw();
    std::vector<Draw> draws = DrawsWithTextures();
    ASSERT_EQ(draws.size(), 4u);
    EXPECT_EQ(draws[3], (Draw{AtlasId(), 6}));
    EXPECT_FLOAT_EQ(DrawVertices(3)[0].u, LeftU("chip2_bonus1.png"));
}

TEST_F(FieldDrawTest, StatesHideTheChips) {
    field->Cells[0][0].Mark = CellMark::InChain;
    // Vertices of the tile and chip batch in each state.
    const std::vector<std::pair<FieldState, int>> table = {
        {FieldState::Intro, 24},  {FieldState::Won, 24},          {FieldState::WonDone, 24},
        {FieldState::Lost, 24},   {FieldState::ResolveChain, 42}, {FieldState::Fall, 48},
        {FieldState::NoMoves, 24}};
    for (const auto& [state, vertices] : table) {
        field->State = state;
        field->StateTimer = StateDuration(state) > 0 ? StateDuration(state) * 0.5f : -1.0f;
        renderer.ClearCalls();
        field->Draw();
        EXPECT_EQ(DrawVertices(2).size(), static_cast<size_t>(vertices)) << static_cast<int>(state);
    }
}

TEST_F(FieldDrawTest, TilesSpinWhenTheLevelEnds) {
    field->State = FieldState::Won;
    field->StateTimer = StateDuration(FieldState::Won) * 0.75f;  // a quarter turn done
    field->Draw();
    const std::vector<Vertex>& tiles = DrawVertices(2);
    ASSERT_EQ(tiles.size(), 24u);
    // Cell (0, 0) turned by 90 degrees about its centre (150, 100): its top-left corner goes top right.
    EXPECT_NEAR(tiles[0].x, 200.0f, 1e-3);
    EXPECT_NEAR(tiles[0].y, 50.0f, 1e-3);
}

TEST_F(FieldDrawTest, MemoryChipsAreFaceDownInPlay) {
    LevelInstance.Mode = LevelMode::Memory;
    field->Draw();
    EXPECT_FLOAT_EQ(DrawVertices(2)[24].u, LeftU("chipb.png"));
    renderer.ClearCalls();
    field->State = FieldState::ShowField;
    field->StateTimer = -1.0f;
    field->Draw();
    EXPECT_FLOAT_EQ(DrawVertices(2)[24].u, LeftU("chip1.png"));
    // The first tutorial step shows the chips, later steps hide them.
    field->TutorialChains = {{CellPos(0, 0), CellPos(1, 1)}, {CellPos(0, 1), CellPos(1, 0)}};
    field->State = FieldState::TutorialStep;
    for (const auto& [step, name] :
         std::vector<std::pair<int, const char*>>{{0, "chip1.png"}, {1, "chipb.png"}}) {
        field->TutorialStep = step;
        renderer.ClearCalls();
        field->Draw();
        EXPECT_FLOAT_EQ(DrawVertices(2)[24].u, LeftU(name)) << step;
    }
}

TEST_F(FieldDrawTest, OnlyTheHintPulses) {
    field->Candidates = {ChainCandidate{{CellPos(0, 0), CellPos(1, 1)}, 10}};
    field->HintIndex = 0;
    // A quarter of the pulse period after the hint appears: the largest size.
    field->IdleTime = 2500.0f + 2000.0f / 6.0f;
    field->Draw();
    const std::vector<Vertex>& quads = DrawVertices(2);
    auto width = [&](int quad) { return quads[quad * 6 + 1].x - quads[quad * 6].x; };
    EXPECT_FLOAT_EQ(width(0), 100.0f);  // a tile
    EXPECT_NEAR(width(4), 105.0f, 1e-3);
    EXPECT_FLOAT_EQ(width(5), 100.0f);
    EXPECT_NEAR(width(7), 105.0f, 1e-3);
    // A press held stops the pulse.
    field->PointerDown = true;
    renderer.ClearCalls();
    field->Draw();
    EXPECT_FLOAT_EQ(DrawVertices(2)[25].x - DrawVertices(2)[24].x, 100.0f);
}

TEST_F(FieldDrawTest, FallingChipsEaseInThenBounce) {
    FieldCell cell;
    cell.Kind = 0;
    cell.Position = PointF(150, 350);
    cell.FallStart = PointF(150, 50);
    // progress -> drawn centre y (100-pixel tiles)
    const std::vector<std::pair<float, float>> table = {
        {1.0f, 50.0f}, {0.65f, 50.0f + 300.0f * 0.375f}, {0.3f, 350.0f}, {0.2f, 350.15f}, {0.1f, 347.15f}};
    for (const auto& [progress, y] : table) {
        std::vector<CellQuad> quads;
        cell.DrawChip(100.0f, 1.0f, progress, FieldState::Fall, false, quads, false);
        ASSERT_EQ(quads.size(), 1u);
        EXPECT_NEAR((quads[0].quad.top + quads[0].quad.bottom) * 0.5f, y, 1e-3) << progress;
    }
    // Outside the Fall the chip stands on its cell.
    std::vector<CellQuad> quads;
    cell.DrawChip(100.0f, 1.0f, 0.5f, FieldState::ResolveChain, false, quads, false);
    EXPECT_FLOAT_EQ((quads[0].quad.top + quads[0].quad.bottom) * 0.5f, 350.0f);
}

TEST_F(FieldDrawTest, TutorialVeilCoversTheCellsOutsideTheStep) {
    field->TutorialChains = {{CellPos(0, 0), CellPos(0, 1)}};
    field->TutorialStep = 0;
    field->State = FieldState::TutorialStep;
    field->Draw();
    std::vector<Draw> draws = DrawsWithTextures();
    ASSERT_FALSE(draws.empty());
    EXPECT_EQ(draws.back(), (Draw{veil->rendererId, 12}));
    // Not while the level goal is shown.
    field->State = FieldState::LevelGoal;
    field->StateTimer = 1000.0f;
    renderer.ClearCalls();
    field->Draw();
    EXPECT_NE(DrawsWithTextures().back().texture, veil->rendererId);
}

TEST_F(FieldDrawTest, WithoutAnyPicturesNothingIsDrawn) {
    ChipSprites::Unload();
    GameTextures::UnloadPackStyle();
    GameTextures::Free();
    field->Draw();
    EXPECT_TRUE(DrawsWithTextures().empty());
}

}  // namespace

namespace {

// A digit font on one page: enough to see the obstacle's hit points being drawn.
const char DigitFont[] =
    "info face=\"Digits\" size=20\n"
    "common lineHeight=20 base=16 scaleW=64 scaleH=32 pages=1\n"
    "page id=0 file=\"digits.png\"\n"
    "char id=50 x=0 y=0 width=10 height=16 xoffset=0 yoffset=2 xadvance=11 page=0\n";

class ObstacleDrawTest : public FieldDrawTest {
protected:
    void SetUp() override {
        FieldDrawTest::SetUp();
        obstacleTexture = MakeTexture("rock.png", 64, 64);
        auto desc = std::make_unique<ObstacleDesc>();
        desc->Name = "rock";
        desc->Type = ObstacleType::Dynamic;
        desc->MoveTime = 1000;
        desc->AddSpritePair(MakeSprite("rock1", "rock.png"), 1);
        InsertObstacleDesc(std::move(desc));
        MakeTexture("digits.png", 64, 32);
        for (int i = 0; i < 3; ++i) FontList.push_back(std::make_unique<Font>());
        FontList[2]->Parse(DigitFont);
        FontsLoaded = true;
        field->Cells[0][0].SetObstacle("rock");
        field->Cells[0][0].Obstacle->HitPoints = 2;
    }
    void TearDown() override {
        DestroyFonts();
        FieldDrawTest::TearDown();
    }
    // The centre of the obstacle's quad: the draw made with its texture.
    PointF ObstacleCentre() const {
        int bound = -1;
        for (const RendererCall& call : renderer.calls) {
            if (call.name == "BindTexture") bound = call.ints.back();
            if (call.name == "DrawTriangleStrip" && bound == obstacleTexture->rendererId)
                return PointF((call.vertices[0].x + call.vertices[3].x) * 0.5f,
                              (call.vertices[0].y + call.vertices[3].y) * 0.5f);
        }
        return PointF(-1, -1);
    }
    Texture* obstacleTexture = nullptr;
};

TEST_F(ObstacleDrawTest, AMovingObstacleIsDrawnOnItsWayWithItsHitPoints) {
    ::Obstacle& rock = *field->Cells[0][0].Obstacle;
    rock.Moving = 1;
    rock.Target = &field->Cells[1][1];
    rock.MoveTimeLeft = 500.0f;
    field->Draw();
    PointF centre = ObstacleCentre();
    // Halfway from (150, 100) to (250, 200).
    EXPECT_FLOAT_EQ(centre.x, 200.0f);
    EXPECT_FLOAT_EQ(centre.y, 150.0f);
    EXPECT_EQ(CurrentFontIndex, 2);
    // Its "2" after it, on the font's page, below and left of its centre.
    std::vector<Draw> draws = DrawsWithTextures();
    ASSERT_FALSE(draws.empty());
    EXPECT_EQ(draws.back(), (Draw{FindTexture("digits.png")->rendererId, 6}));
    const std::vector<Vertex>& digit = DrawVertices(draws.size() - 1);
    EXPECT_LT(digit[0].x, 200.0f);
    EXPECT_GT(digit[0].y, 150.0f);
}

TEST_F(ObstacleDrawTest, ObstaclesLeaveWithTheChips) {
    const std::vector<std::pair<FieldState, bool>> table = {{FieldState::Play, true},
                                                            {FieldState::Intro, false},
                                                            {FieldState::Won, false},
                                                            {FieldState::Lost, false},
                                                            {FieldState::NoMoves, true}};
    for (const auto& [state, shown] : table) {
        field->State = state;
        renderer.ClearCalls();
        field->Draw();
        EXPECT_EQ(ObstacleCentre().x != -1.0f, shown) << static_cast<int>(state);
    }
    LevelInstance.Mode = LevelMode::ClearField;
    field->State = FieldState::Lost;
    renderer.ClearCalls();
    field->Draw();
    EXPECT_FLOAT_EQ(ObstacleCentre().x, 150.0f);
}

}  // namespace
