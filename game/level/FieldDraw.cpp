/*
 * Draws the playing field each frame, from the background up to the tutorial veil. Field::Draw
 * turns the state timer into a progress value, and the cells append their tiles and chips as quads
 * to a list that DrawCellQuads sends off in batches. Obstacles are drawn one by one instead, with
 * a hit point number in the current font. The rules for what is hidden, face down, falling or
 * pulsing depend on the field state and the level mode, and sit in the small helpers.
 */
#include "game/level/FieldDraw.h"

#include <cmath>

#include "engine/core/TileSize.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/Texture.h"
#include "game/field/Level.h"
#include "game/field/Obstacle.h"
#include "game/level/ChipSprites.h"
#include "game/level/GameTextures.h"

namespace {

constexpr float TwoPi = 6.2831853f;

bool IsMemoryLevel() {
    return LevelInstance.Mode == LevelMode::Memory;
}

// The uv of a quad given over the texture's own image, in the space of the image that holds it.
void MapUV(const Texture* texture, FontQuad& quad) {
    // With an offset of 0.5 and a scale of 0.25, u from 0 to 1 becomes 0.5 to 0.75.
    const PointF& offset = texture->uvOffset;
    const PointF& scale = texture->uvScale;
    quad.leftU = quad.leftU * scale.x + offset.x;
    quad.rightU = quad.rightU * scale.x + offset.x;
    quad.topV = quad.topV * scale.y + offset.y;
    quad.bottomV = quad.bottomV * scale.y + offset.y;
}

FontQuad MakeQuad(const PointF& centre, float width, float height, const RectF& uv, float angle = 0.0f) {
    FontQuad quad;
    quad.left = centre.x - width * 0.5f;
    quad.right = centre.x + width * 0.5f;
    quad.top = centre.y - height * 0.5f;
    quad.bottom = centre.y + height * 0.5f;
    quad.leftU = uv.x1;
    quad.topV = uv.y1;
    quad.rightU = uv.x2;
    quad.bottomV = uv.y2;
    quad.angle = angle;
    quad.color = WhiteColor;
    return quad;
}

// A null texture is dropped here, so callers can pass on the result of a lookup unchecked.
void AddQuad(std::vector<CellQuad>& out, Texture* texture, const FontQuad& quad) {
    if (!texture) return;
    CellQuad entry;
    entry.texture = texture;
    entry.quad = quad;
    out.push_back(entry);
}

}  // namespace

// Joins neighbouring quads whose textures share one image, without reordering them, because later
// quads must cover earlier ones. Owners A A B A therefore make three batches.
void DrawCellQuads(const std::vector<CellQuad>& quads) {
    std::vector<FontQuad> batch;
    size_t i = 0;
    while (i < quads.size()) {
        Texture* owner = PixelOwner(quads[i].texture);
        // Binding loads the image and sets the uv of every texture it holds.
        SetTexture(quads[i].texture);
        batch.clear();
        for (; i < quads.size() && PixelOwner(quads[i].texture) == owner; ++i) {
            FontQuad quad = quads[i].quad;
            // Must follow SetTexture above, since the uv offset and scale may not be set before
            // the image is loaded.
            MapUV(quads[i].texture, quad);
            batch.push_back(quad);
        }
        DrawQuadBatch(batch, PointF(1.0f, 1.0f));
    }
}

void DrawQuadList(const std::vector<FieldQuad>& mesh, Texture* texture) {
    if (!texture || mesh.empty()) return;
    SetTexture(texture);
    std::vector<FontQuad> batch;
    batch.reserve(mesh.size());
    for (const FieldQuad& piece : mesh) {
        FontQuad quad;
        // Corners 0 and 3 are opposite, top left and bottom right, so each piece is drawn as an
        // upright rectangle.
        quad.left = piece.corners[0].x;
        quad.top = piece.corners[0].y;
        quad.right = piece.corners[3].x;
        quad.bottom = piece.corners[3].y;
        quad.leftU = piece.uv.x1;
        quad.topV = piece.uv.y1;
        quad.rightU = piece.uv.x2;
        quad.bottomV = piece.uv.y2;
        quad.color = WhiteColor;
        MapUV(texture, quad);
        batch.push_back(quad);
    }
    DrawQuadBatch(batch, PointF(1.0f, 1.0f));
}

// Runs from 1 down to 0 while a timed state lasts, and is fixed at 1 in Play. A state without a
// duration is measured by its timer below zero instead: -1500 gives 0.5.
float Field::StateProgress() const {
    if (State == FieldState::Play) return 1.0f;
    float duration = StateDuration(State);
    if (duration > 0.0f) return StateTimer / duration;
    return StateTimer / -3000.0f;
}

void FieldCell::DrawTile(float size, float progress, FieldState state, std::vector<CellQuad>& out) const {
    if (IsHole()) return;
    // Layer counts are clamped to frames 0 to 3; frame 4 is the marked tile and replaces the layer
    // picture while a chain is chosen or resolved.
    int frame = TileLayers < 0 ? 0 : (TileLayers > 3 ? 3 : TileLayers);
    bool selectable =
        state == FieldState::Play || state == FieldState::TutorialStep || state == FieldState::ResolveChain;
    if (IsMarked() && selectable) frame = 4;
    Texture* texture = GameTextures::FieldFrame(frame);
    float angle = 0.0f;
    // One full turn over the state: progress 0.75 gives 90 degrees.
    if (state == FieldState::Won || state == FieldState::Lost) angle = (1.0f - progress) * 360.0f;
    AddQuad(out, texture, MakeQuad(Position, size, size, RectF(0.0f, 0.0f, 1.0f, 1.0f), angle));
}

namespace {

// The marked chips of a chain vanish as soon as it resolves. In NoMoves only chips on cells with
// an obstacle remain, and a lost level keeps its chips only in clear-field or memory mode.
bool ChipHidden(const FieldCell& cell, FieldState state) {
    if (!cell.IsChip()) return true;
    switch (state) {
        case FieldState::Intro:
        case FieldState::Won:
        case FieldState::WonDone:
            return true;
        case FieldState::ResolveChain:
            return cell.IsMarked();
        case FieldState::NoMoves:
            return !cell.Obstacle;
        case FieldState::Lost:
        case FieldState::LostDone:
            return !LevelInstance.IsClearFieldOrMemory();
        default:
            return false;
    }
}

// Applies to memory levels alone. The flag wins over the state, so it turns chips down even in
// TutorialStep, which would otherwise show them.
bool DrawnFaceDown(const FieldCell& cell, FieldState state, bool faceDownFlag) {
    if (!IsMemoryLevel()) return false;
    if (faceDownFlag) return true;
    switch (state) {
        case FieldState::ShowField:
        case FieldState::TutorialStep:
        case FieldState::LevelGoal:
        case FieldState::Countdown:
        case FieldState::Lost:
        case FieldState::LostDone:
            return false;
        case FieldState::ResolveChain:
            return !cell.IsMarked();
        default:
            return true;
    }
}

// Falls along an easing over the first 70 % of the Fall, then bounces a little on its cell.
PointF ChipPosition(const FieldCell& cell, float progress, FieldState state) {
    PointF at = cell.Position;
    if (state != FieldState::Fall) return at;
    const PointF& from = cell.FallStart;
    if (from.x == at.x && from.y == at.y) return at;
    float tile = TileSize;
    if (progress >= 0.3f) {
        // The factor is 1 / 0.7, so t goes from 0 at progress 1 to 1 at progress 0.3. Halfway, at
        // 0.65, t is 0.5 and k is 0.375: the chip starts slowly and gains speed.
        float t = (1.0f - progress) * 1.4285715f;
        float k = (t + t * t) * 0.5f;
        return PointF(from.x + (at.x - from.x) * k, from.y + (at.y - from.y) * k);
    }
    if (progress >= 0.15f) return PointF(at.x, at.y + 0.03f * tile * (progress - 0.15f));
    return PointF(at.x, at.y - 0.03f * tile + 0.03f * tile * (0.15f - progress));
}

}  // namespace

// Called twice per cell: first for the chip itself, then with bonusPass for its overlay. Both
// calls need the same scale, progress and faceDown, or the overlay would not match its chip.
void FieldCell::DrawChip(float size, float scale, float progress, FieldState state, bool bonusPass,
                         std::vector<CellQuad>& out, bool faceDown) const {
    if (ChipHidden(*this, state)) return;
    bool down = DrawnFaceDown(*this, state, faceDown);
    // The scale carries the hint pulse and counts in Play only; in other states chips keep the
    // full size.
    if (state == FieldState::Play) size *= scale;
    PointF at = ChipPosition(*this, progress, state);
    RectF uv(0.0f, 0.0f, 1.0f, 1.0f);
    if (!bonusPass) {
        // Unmarked chips stay at time 0, so only pressed ones animate.
        int frameTime = IsMarked() ? static_cast<int>(PressHeldTime) : 0;
        Texture* texture = ChipSprites::GetChip(down ? ChipKind::Hidden : Kind, frameTime, uv);
        AddQuad(out, texture, MakeQuad(at, size, size, uv));
        return;
    }
    // An overlay on a face-down chip would give away what it hides.
    if (Bonus == BonusType::None || down) return;
    Texture* texture = ChipSprites::GetBonusVariant(Kind, Bonus, static_cast<int>(Clock), uv);
    if (!texture) return;
    // Stays at the chip's size if the variant has no usable grid, since the call below then leaves
    // it alone.
    PointF frame(size, size);
    ChipSprites::GetBonusVariantFrameSize(Kind, Bonus, frame);
    // Overlays keep their own texel size and only follow the chip's scale: at a pulse of 1.05 a
    // frame 100 wide is drawn 105 wide.
    float relative = TileSize > 0.0f ? size / TileSize : 1.0f;
    AddQuad(out, texture, MakeQuad(at, frame.x * relative, frame.y * relative, uv));
}

Texture* GetObstacleFrame(const ObstacleDesc& desc, int hitPoints, float clock, RectF& uv) {
    const ::Sprite* sprite = desc.SpriteFor(hitPoints);
    if (!sprite || !sprite->texture) return nullptr;
    sprite->GetFrameUV(static_cast<int>(clock), uv);
    return sprite->texture;
}

// Draws at once instead of filling a list, and takes the font that the caller has made current.
// The number is drawn even when the picture is missing.
void FieldCell::DrawObstacle(float size, FieldState state) const {
    if (!Obstacle || IsHole() || !Obstacle->Desc) return;
    if (state == FieldState::Intro || state == FieldState::Won || state == FieldState::WonDone) return;
    if ((state == FieldState::Lost || state == FieldState::LostDone) && !LevelInstance.IsClearFieldOrMemory())
        return;
    const ::Obstacle& obstacle = *Obstacle;
    RectF uv(0.0f, 0.0f, 1.0f, 1.0f);
    Texture* texture = GetObstacleFrame(*obstacle.Desc, obstacle.HitPoints, obstacle.AnimClock, uv);
    // Uses the obstacle's own cell when it has one, which need not be the cell being drawn.
    PointF at = obstacle.Cell ? obstacle.Cell->Position : Position;
    if (obstacle.Moving && obstacle.Cell && obstacle.Target) {
        // With a quarter of the move time left g is 0.75, so the obstacle stands three quarters of
        // the way to its target.
        float g = 1.0f - obstacle.MoveTimeLeft / static_cast<float>(ObstacleMoveTime(obstacle.Desc));
        const PointF& to = obstacle.Target->Position;
        at = PointF(at.x + (to.x - at.x) * g, at.y + (to.y - at.y) * g);
    }
    if (texture) {
        SetTexture(texture);
        DrawSprite(at, PointF(size, size), uv);
    }
    Font* font = GetCurrentFont();
    if (!font || font->lineHeight <= 0.0f) return;
    font->colour = WhiteColor;
    std::u16string text;
    for (char digit : std::to_string(obstacle.HitPoints)) text.push_back(static_cast<char16_t>(digit));
    // Scales the text to about a third of a tile: tile size 80 and line height 44 give 26.4 / 44 =
    // 0.6. As y grows downwards, the number sits at the lower left.
    DrawText(TileSize * 0.33f / font->lineHeight, text, PointF(at.x - 0.3f * size, at.y + 0.3f * size), true,
             true);
}

namespace {

// Cells 3,3 and 4,4 meet at the middle of the 8 by 8 grid, so the midpoint between them is the
// field's centre.
PointF FieldCentre(const Field& field) {
    const PointF& a = field.Cells[3][3].Position;
    const PointF& b = field.Cells[4][4].Position;
    return PointF((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f);
}

void DrawFieldBackground(const Field& field) {
    Texture* background = GameTextures::FieldBackground();
    if (!background) return;
    SetTexture(background);
    // The field sits off the screen centre: a screen-sized picture would leave a band uncovered.
    DrawBackgroundCovering(FieldCentre(field));
}

// The hint's chips pulse one and a half times every 2000 ms once the player has been idle.
float ChipScale(const Field& field, const CellPos& pos) {
    if (field.State != FieldState::Play || field.PointerDown || LevelInstance.IsClearFieldOrMemory())
        return 1.0f;
    if (field.IdleTime <= 2500.0f || !field.IsHintCell(pos)) return 1.0f;
    // The sine starts at 0 when the wait of 2500 ms ends, so the pulse begins without a jump.
    // About 333 ms later it peaks at 1.05, and it swings down to 0.95.
    return 1.0f + 0.05f * std::sin((field.IdleTime - 2500.0f) / 2000.0f * TwoPi * 1.5f);
}

// Step 0 is left to the rules by state; later steps force the chips down while their chains last.
// ShowField is exempt, as it has to reveal the field.
bool FaceDownThisFrame(const Field& field) {
    if (!IsMemoryLevel() || field.State == FieldState::ShowField) return false;
    return field.TutorialStep > 0 && field.TutorialStep < static_cast<int>(field.TutorialChains.size());
}

bool InChain(const CellList& chain, const CellPos& pos) {
    for (const CellPos& entry : chain)
        if (entry == pos) return true;
    return false;
}

// Every cell outside the tutorial step's chain lies under the veil.
void DrawTutorialVeil(const Field& field) {
    // These checks stand before TutorialChains is indexed with the step below.
    if (!field.HasTutorialStepLeft() || !field.IsTutorialStepValid()) return;
    FieldState state = field.State;
    if (state == FieldState::Intro || state == FieldState::LevelGoal || state == FieldState::Countdown)
        return;
    Texture* veil = GameTextures::LockedTile;
    if (!veil) return;
    const CellList& chain = field.TutorialChains[field.TutorialStep];
    std::vector<CellQuad> quads;
    RectF whole(0.0f, 0.0f, 1.0f, 1.0f);
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c) {
            const FieldCell& cell = field.Cells[r][c];
            if (cell.IsHole() || InChain(chain, CellPos(r, c))) continue;
            AddQuad(quads, veil, MakeQuad(cell.Position, TileSize, TileSize, whole));
        }
    }
    DrawCellQuads(quads);
}

}  // namespace

// The order of the calls is the order of the layers: background, border, tiles, chips, bonus
// overlays, selection, obstacles, veil.
void Field::Draw() {
    CatchUpClocks();
    const float tile = TileSize;
    const float progress = StateProgress();
    DrawFieldBackground(*this);
    DrawQuadList(BorderMesh, GameTextures::Border);
    // Tiles and plain chips share this list; all tiles go in first, so a falling chip passes over
    // the tiles of other cells.
    std::vector<CellQuad> quads;
    for (const auto& row : Cells)
        for (const FieldCell& cell : row) cell.DrawTile(tile, progress, State, quads);
    bool faceDown = FaceDownThisFrame(*this);
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c) {
            float scale = ChipScale(*this, CellPos(r, c)) * progress;
            Cells[r][c].DrawChip(tile, scale, progress, State, false, quads, faceDown);
        }
    }
    DrawCellQuads(quads);
    // The overlays get a pass of their own, so an overlay larger than its tile is not covered by a
    // neighbouring chip.
    quads.clear();
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c) {
            float scale = ChipScale(*this, CellPos(r, c)) * progress;
            Cells[r][c].DrawChip(tile, scale, progress, State, true, quads, faceDown);
        }
    }
    DrawCellQuads(quads);
    DrawQuadList(SelectionMesh, GameTextures::BorderHighlighted);
    // DrawObstacle writes its hit points in the current font, so this must be set before the loop.
    SetCurrentFont(2);
    for (const auto& row : Cells)
        for (const FieldCell& cell : row) cell.DrawObstacle(tile, State);
    // Comes last so that the veil also dims obstacles and their numbers outside the chain.
    DrawTutorialVeil(*this);
}
