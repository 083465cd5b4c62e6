/*
 * Draws the level's HUD and its goal, countdown and tutorial panels from LevelInstance,
 * CurrentField and Gameplay. The layout's named controls supply textures, sizes and places, and
 * where a panel or mark moves, Offset carries the layout's spacing along with it. DrawHud runs the
 * HUD drawers in a fixed order, and those that write text choose their font before they measure
 * anything. Two results outlive a draw: the star marks that DrawStarProgress stores for the
 * field's hooks, and the sliding flag whose drop makes DrawTutorialPanel fire the tutorial arrow.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/StringTable.h"
#include "engine/core/StringUtils.h"
#include "engine/core/TileSize.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"
#include "engine/ui/Button.h"
#include "game/field/Field.h"
#include "game/field/GameplayParams.h"
#include "game/field/Level.h"
#include "game/level/ChipSprites.h"
#include "game/level/GameEffects.h"
#include "game/level/GameScene.h"
#include "game/level/GameSceneHooks.h"
#include "game/level/GameSceneHud.h"
#include "game/level/GameTextures.h"
#include "game/level/LevelTexts.h"

namespace {

const RectF FullUV(0.0f, 0.0f, 1.0f, 1.0f);

std::u16string Number(int value) {
    return StringToWide(std::to_string(value));
}

// A zero divisor gives 0 instead of infinity, so a level without a gold score gets an empty star
// bar and text without a font gets scale 0.
float Ratio(float a, float b) {
    return b != 0.0f ? a / b : 0.0f;
}

// t is not clamped here, so callers that must stay between a and b limit it first.
PointF Lerp(const PointF& a, const PointF& b, float t) {
    return PointF(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
}

// Moves a by the step that leads from one layout point to another. With from (100, 100), to (110,
// 130) and a (300, 200) the result is (310, 230).
PointF Offset(const PointF& a, const PointF& from, const PointF& to) {
    return PointF(a.x + to.x - from.x, a.y + to.y - from.y);
}

// Only the first "%i" is replaced; a text without one comes back unchanged.
std::u16string ReplaceNumber(std::u16string text, int value) {
    size_t at = text.find(u"%i");
    if (at != std::u16string::npos) text.replace(at, 2, Number(value));
    return text;
}

float LineHeight() {
    Font* font = GetCurrentFont();
    return font ? font->lineHeight : 0.0f;
}

// The width is taken at scale 1, so a caller gets its fitting scale by dividing the room it has by
// this value.
float TextWidth(const std::u16string& text) {
    float width = 0.0f;
    float height = 0.0f;
    MeasureText(1.0f, text, width, height);
    return width;
}

// The colour is kept on the font object itself, so it is set back to white here; otherwise a tint
// left by earlier drawing would show in the HUD's text.
void UseFont(int index) {
    SetCurrentFont(index);
    if (Font* font = GetCurrentFont()) font->colour = WhiteColor;
}

void DrawTextureAt(Texture* texture, const PointF& centre, const PointF& size, float alpha = 1.0f) {
    if (!texture) return;
    SetTexture(texture);
    // Opaque sprites take the plain path. Only a faded one needs DrawRect, which accepts a colour
    // with alpha but wants corners instead of centre and size.
    if (alpha >= 1.0f) {
        DrawSprite(centre, size, FullUV);
        return;
    }
    RectF rect(centre.x - size.x / 2, centre.y - size.y / 2, centre.x + size.x / 2, centre.y + size.y / 2);
    DrawRect(rect, FullUV, ColorF(1.0f, 1.0f, 1.0f, alpha), 2.0f);
}

// A bar texture from its left edge to endX, its texture cut at the same fraction.
void DrawClippedBar(const GUIControl* bar, float endX) {
    if (!bar || !bar->GetTexture()) return;
    const RectF& r = bar->GetRect();
    float width = r.x2 - r.x1;
    if (width <= 0.0f) return;
    // The same fraction cuts both the rectangle and the texture, so the picture is cropped and not
    // squeezed. A bar from x 100 to 300 with endX 150 gives u 0.25, a 50 wide sprite centred at
    // 125. The clamp keeps an endX outside the bar from stretching it.
    float u = std::clamp(1.0f - (r.x2 - endX) / width, 0.0f, 1.0f);
    float right = r.x1 + width * u;
    SetTexture(bar->GetTexture());
    DrawSprite(PointF((r.x1 + right) / 2, (r.y1 + r.y2) / 2), PointF(right - r.x1, r.y2 - r.y1),
               RectF(0.0f, 0.0f, u, 1.0f));
}

// The bar value while an animation runs: its position, folded back when it wraps past the end.
float AnimatedValue(float value, const BarAnimation& animation) {
    float t = animation.timeLeft;
    if (t <= 0.0f) return value;
    // timeLeft counts down, so the value starts at from when the whole duration is left and
    // arrives at to when none is. A zero duration would divide by zero and takes from instead.
    float m = animation.duration == 0.0f
                  ? animation.from
                  : t / animation.duration * (animation.from - animation.to) + animation.to;
    value = m;
    // An end value above 1 means the bar fills up and starts again. From 0.8 to 1.2 it climbs to
    // 1, then runs back: m 1.1 shows 0.6 and m 1.2 shows 0.2, the part left over after the wrap.
    // An end of exactly 1 is left out because the divisor would be 0.
    if (m > 1.0f && animation.to != 1.0f)
        value = 1.0f - (2.0f - animation.to) * (m - 1.0f) / (animation.to - 1.0f);
    return value;
}

// Brightness peaks at the moment the bar is full. From 0.8 to 1.2 in 1000 ms that moment is 500
// ms: the glow rises until then, stays at 1 within 50 ms on either side, and fades to 0 at the
// end. The result can leave 0..1, so DrawProgressBar clamps it.
float GlowAlpha(const BarAnimation& animation) {
    float elapsed = animation.duration - animation.timeLeft;
    float full = Ratio((1.0f - animation.from) * animation.duration, animation.to - animation.from);
    if (std::fabs(elapsed - full) <= 0.05f * animation.duration) return 1.0f;
    if (elapsed < full) return Ratio(elapsed, full);
    return 1.0f - Ratio(elapsed - full, animation.duration - full);
}

// Never returns 0, because callers divide StateTimer by it. The negative fallback turns a timer
// below zero into a positive share: -300 gives 0.1.
float StateDurationOrDefault(const Field& field) {
    float duration = StateDuration(field.State);
    return duration > 0.0f ? duration : -3000.0f;
}

}  // namespace

// The limits belong to the more urgent colour: exactly 5 seconds is red and exactly 15 is yellow.
const char* TimeBarName(float secondsLeft) {
    return secondsLeft <= 5.0f ? "tp_red" : secondsLeft <= 15.0f ? "tp_yellow" : "tp_green";
}

// Rounds to the nearest second, so 4.6 shows as 5, and an overrun clock stays at 0.
std::u16string TimeLeftText(float secondsLeft) {
    return FormatTime(std::max(0, static_cast<int>(secondsLeft + 0.5f)));
}

float StarBarFill() {
    const Level& level = LevelInstance;
    float gold = static_cast<float>(level.GoldScore);
    float f = std::min(1.0f, Ratio(static_cast<float>(level.Score), gold));
    // Outside Score mode, progress on the goal also fills the bar, up to the first star's mark at
    // CompleteScore / GoldScore. With gold 1000, complete 400 and the goal half done, the bar
    // shows at least 0.2 even at score 0.
    if (level.Mode != LevelMode::Score)
        f = std::max(f, Ratio(static_cast<float>(level.CompleteScore), gold) * level.GoalProgress());
    return f;
}

// Looks from the thickest layer down and returns the first that has cells, so a level with cells
// of 1 and 3 layers gets three icons, the one for 2 layers included.
int TileLayerIconCount() {
    for (int layers = 3; layers >= 1; --layers)
        if (LevelInstance.CellsByLayers[layers] > 0) return layers;
    return 0;
}

// Detonating is priced only while the field holds a bonus tile, and the fireball's price is hidden
// in stage 2 of the action tutorial. Without a field the first is hidden and the second shown.
bool ActionPriceShown(int action) {
    const Field* field = CurrentField;
    if (action == InGameAction::DETONATE) return field && field->HasBonusTile();
    if (action == InGameAction::ADD_FIREBALL) return !(field && field->ActionTutorialStage == 2);
    return true;
}

void GameScene::DrawHud() {
    // The two mounts are the backdrop, so they go before the panels that are painted over them.
    if (GUIControl* up = FindControl("mount_up")) up->Draw();
    if (GUIControl* down = FindControl("mount_down")) down->Draw();
    DrawTimeMovesPanel();
    if (GUIControl* goal = FindControl("rect_goal")) DrawGoalPanel(goal->GetRect(), true);
    DrawStarProgress();
    DrawBoosterPanel();
    DrawBonusPanel();
    DrawActionPrices();
    DrawMoneyPanel();
}

void GameScene::DrawTimeMovesPanel() {
    UseFont(0);
    if (GUIControl* mount = FindControl("tp_mount")) mount->Draw();
    const Level& level = LevelInstance;
    std::u16string text;
    // The green bar's rectangle also places the text, in timed and move levels alike, whichever
    // bar colour is drawn.
    GUIControl* textBar = FindControl("tp_green");
    if (level.IsTimed()) {
        if (GUIControl* mount = FindControl("tp_mount_time")) mount->Draw();
        float limit = level.TimeLimit();
        float left = limit - level.TimeUsed;
        GUIControl* bar = FindControl(TimeBarName(left));
        GUIControl* edge1 = FindControl("tp_edge1");
        GUIControl* edge2 = FindControl("tp_edge2");
        if (edge1 && edge2) {
            // Used time moves the end from edge2 towards edge1: 15 of 60 seconds gives 0.25, a
            // quarter of the way. The clamp holds the end at edge1 once the limit is passed.
            float used = std::clamp(Ratio(level.TimeUsed, limit), 0.0f, 1.0f);
            PointF end = Lerp(edge2->GetRect().GetCenter(), edge1->GetRect().GetCenter(), used);
            DrawClippedBar(bar, end.x);
            DrawTextureAt(edge1->GetTexture(), end, edge1->GetSize());
        }
        text = TimeLeftText(left);
    } else {
        text = Localize("moves") + u" " + Number(std::max(0, level.FullMoves - level.MovesUsed));
    }
    if (!textBar) return;
    const RectF& r = textBar->GetRect();
    // The smaller of the two scales wins, so the text fits the bar in height and in width.
    float scale = std::min(Ratio(r.GetHeight(), LineHeight()), Ratio(r.GetWidth(), TextWidth(text)));
    DrawText(scale, text, r.GetCenter(), true, true);
}

namespace {

// Kinds past the end of either list count as 0. The result goes negative when more was cut than
// asked, which CollectGoalItems relies on when it sums a group.
int Remaining(const std::vector<int>& targets, const std::vector<int>& cuts, size_t kind) {
    int target = kind < targets.size() ? targets[kind] : 0;
    int cut = kind < cuts.size() ? cuts[kind] : 0;
    return target - cut;
}

// The Collect goal's items: chips by colour, then bonuses, lightnings and fireballs in one item
// each unless the level counts their kinds apart.
// The Subset entry whose sprites draw a chip kind now (the sprite sets are shuffled per level).
size_t DrawnSubsetEntry(size_t kind) {
    return static_cast<size_t>(ChipSprites::SubsetEntryForKind(static_cast<int>(kind)));
}

}  // namespace

// Target and count stay with the chip kind, while the icon follows the sprites that kind wears in
// this level. Items come out in kind order, chips first, and DrawCollectGoal assigns its slots by
// that order. A finished goal keeps its item, so the others don't shift.
std::vector<GoalItem> CollectGoalItems() {
    const Level& level = LevelInstance;
    std::vector<GoalItem> items;
    for (size_t kind = 0; kind < level.Subset.size() && kind < level.ChipsToCut.size(); ++kind) {
        if (level.ChipsToCut[kind] <= 0) continue;
        const std::string& entry = level.Subset[DrawnSubsetEntry(kind)];
        items.push_back(
            {"goal_chip" + entry.substr(0, 1), Remaining(level.ChipsToCut, level.ChipsCut, kind)});
    }
    const std::vector<int>& targets = level.BonusesToCut;
    for (size_t kind = 0; kind < targets.size(); ++kind) {
        bool lightning = kind >= 1 && kind <= 4 && !level.SeparateLightningBonusesToCut;
        bool fireball = kind >= 5 && kind <= 8 && !level.SeparateFireballBonusesToCut;
        // A group makes one item, at its first kind, and that kind's target decides whether it
        // appears. The sum lets each kind of the group pay into the shared target: with 5 asked at
        // kind 1, and 2 of kind 1 and 1 of kind 2 cut, it is 3 - 1 = 2.
        if (lightning || fireball) {
            size_t first = lightning ? 1 : 5;
            if (kind != first || targets[first] <= 0) continue;
            int remaining = 0;
            for (size_t k = first; k < first + 4; ++k) remaining += Remaining(targets, level.BonusesCut, k);
            items.push_back({"goal_bonus" + std::to_string(lightning ? 13 : 14), remaining});
            continue;
        }
        // Kinds 6 and 7 get no item of their own, even when the level counts its fireballs apart.
        if (kind == 6 || kind == 7 || targets[kind] <= 0) continue;
        items.push_back({"goal_bonus" + std::to_string(kind), Remaining(targets, level.BonusesCut, kind)});
    }
    return items;
}

void GameScene::DrawGoalPanel(const RectF& area, bool inHud) {
    UseFont(0);
    GUIControl* tileText = FindControl("rect_tile_text");
    // Sized on two digits, so the tile and chip counters share one scale and a count keeps its
    // digit size when it falls from 12 to 9.
    float counterScale = tileText ? Ratio(tileText->GetRect().GetWidth(), TextWidth(u"00")) : 0.0f;
    const Level& level = LevelInstance;
    switch (level.Mode) {
        case LevelMode::Score: {
            std::u16string text;
            if (inHud) {
                if (GUIControl* target = FindControl("goal_target")) target->Draw();
                text = Localize("target") + u"\n" + Number(level.CompleteScore);
            } else {
                text = Number(level.Score) + u"/" + Number(level.CompleteScore);
            }
            // Each line gets half the area's height, which leaves room for the HUD's two lines,
            // the caption and the number.
            DrawText(Ratio(area.GetHeight() * 0.5f, LineHeight()), text, area.GetCenter(), true, true);
            break;
        }
        case LevelMode::TileLayers:
            DrawTileLayerGoal(area, inHud, counterScale);
            break;
        case LevelMode::Collect:
            DrawCollectGoal(area, inHud, counterScale);
            break;
        default:
            DrawCellsLeftGoal(counterScale);
            break;
    }
}

void GameScene::DrawGoalCounter(const PointF& at, int remaining, float scale) {
    // Zero or less means the goal is met, including when more was cut than asked, and the tick
    // takes the number's place.
    if (remaining <= 0) {
        if (GUIControl* tick = FindControl("goal_tick"))
            DrawTextureAt(tick->GetTexture(), at, tick->GetSize());
        return;
    }
    DrawText(scale, Number(remaining), at, true, true);
}

void GameScene::DrawTileLayerGoal(const RectF& area, bool inHud, float scale) {
    UseFont(2);
    int n = TileLayerIconCount();
    GUIControl* text = FindControl("rect_tile_text");
    GUIControl* tile0 = FindControl("goal_tile0");
    GUIControl* tile3 = FindControl("goal_tile3");
    // Without tile0 and the text rectangle there is no layout spacing to place a counter by, so
    // nothing is drawn.
    if (n == 0 || !text || !tile0 || !CurrentField) return;
    int counts[4] = {};
    CurrentField->CountCellsByLayers(counts);
    float step = tile3 ? tile3->GetSize().x * 1.05f : 0.0f;
    // Centres the row on the area: three icons with a step of 42 start 42 to the left of the
    // middle. The step is 1.05 icon widths, which leaves a small gap.
    PointF rowStart(area.GetCenter().x - step * (n - 1) / 2.0f, area.GetCenter().y);
    // Layers run down while slots run up, so with three icons slot 1 shows the 3-layer tile. In
    // the HUD the slot comes from the layout set made for n icons, such as rect_tile_3_1, and also
    // sets the icon's size.
    for (int i = n, k = 1; i >= 1; --i, ++k) {
        GUIControl* icon = FindControl("goal_tile" + std::to_string(i));
        PointF centre = PointF(rowStart.x + step * (k - 1), rowStart.y);
        if (inHud) {
            GUIControl* slot = FindControl("rect_tile_" + std::to_string(n) + "_" + std::to_string(k));
            if (!slot) continue;
            centre = slot->GetRect().GetCenter();
            if (icon) DrawTextureAt(icon->GetTexture(), centre, slot->GetSize());
        } else if (icon) {
            DrawTextureAt(icon->GetTexture(), centre, icon->GetSize());
        }
        // The counter keeps the distance the layout gives between tile0 and its text.
        PointF at = Offset(centre, tile0->GetRect().GetCenter(), text->GetRect().GetCenter());
        DrawGoalCounter(at, counts[i], scale);
    }
}

void GameScene::DrawCollectGoal(const RectF& area, bool inHud, float scale) {
    UseFont(2);
    std::vector<GoalItem> items = CollectGoalItems();
    GUIControl* text = FindControl("rect_tile_text");
    GUIControl* tile0 = FindControl("goal_tile0");
    GUIControl* chip1 = FindControl("goal_chip1");
    int n = LevelInstance.GoalItemCount();
    float step = chip1 ? chip1->GetSize().x * 1.05f : 0.0f;
    int count = static_cast<int>(items.size());
    PointF rowStart(area.GetCenter().x - step * (count - 1) / 2.0f, area.GetCenter().y);
    for (int k = 1; k <= count; ++k) {
        GUIControl* icon = FindControl(items[k - 1].icon);
        PointF centre(rowStart.x + step * (k - 1), rowStart.y);
        if (inHud) {
            // The level's item count picks the layout set and k the slot in it, so the second of
            // three items sits in rect_chip3_2. An item whose slot does not exist is skipped.
            GUIControl* slot = FindControl("rect_chip" + std::to_string(n) + "_" + std::to_string(k));
            if (!slot) continue;
            centre = slot->GetRect().GetCenter();
        }
        if (icon) DrawTextureAt(icon->GetTexture(), centre, icon->GetSize());
        if (text && tile0)
            DrawGoalCounter(Offset(centre, tile0->GetRect().GetCenter(), text->GetRect().GetCenter()),
                            items[k - 1].remaining, scale);
    }
}

void GameScene::DrawCellsLeftGoal(float scale) {
    UseFont(2);
    GUIControl* icon = FindControl(LevelInstance.Mode == LevelMode::Memory ? "goal_chipb" : "goal_chipc");
    GUIControl* slot = FindControl("rect_chip1_1");
    // These goals have a single item, so the same slot serves inside and outside the HUD and the
    // caller's area is not needed. The count is drawn as a number even at 0.
    GUIControl* text = FindControl("rect_chip_text");
    if (!icon || !slot || !CurrentField) return;
    PointF centre = slot->GetRect().GetCenter();
    DrawTextureAt(icon->GetTexture(), centre, icon->GetSize());
    if (!text) return;
    PointF at = Offset(centre, icon->GetRect().GetCenter(), text->GetRect().GetCenter());
    DrawText(scale, Number(CurrentField->CountPlayableCells()), at, true, true);
}

void GameScene::DrawStarProgress() {
    if (GUIControl* mount = FindControl("scp_mount")) mount->Draw();
    GUIControl* edge1 = FindControl("scp_edge1");
    GUIControl* edge2 = FindControl("scp_edge2");
    if (!edge1 || !edge2) return;
    const Level& level = LevelInstance;
    float gold = static_cast<float>(level.GoldScore);
    float f = StarBarFill();
    PointF a = edge1->GetRect().GetCenter();
    PointF b = edge2->GetRect().GetCenter();
    PointF end = Lerp(a, b, f);
    DrawClippedBar(FindControl("scp_green"), end.x);
    DrawTextureAt(edge1->GetTexture(), end, edge1->GetSize());
    // The marks stand at their scores' share of gold: with complete 400, silver 700 and gold 1000
    // they are at 0.4, 0.7 and the bar's end. The cap keeps them on the bar.
    float fractions[3] = {std::min(1.0f, Ratio(static_cast<float>(level.CompleteScore), gold)),
                          std::min(1.0f, Ratio(static_cast<float>(level.SilverScore), gold)), 1.0f};
    GUIControl* stick = FindControl("scp_stick1");
    GUIControl* star1 = FindControl("star1");
    for (int i = 0; i < 3; ++i) {
        PointF mark = Lerp(a, b, fractions[i]);
        // The third star marks the end of the bar, so it needs no stick.
        if (stick && i < 2)
            DrawTextureAt(stick->GetTexture(), Offset(mark, a, stick->GetRect().GetCenter()),
                          stick->GetSize());
        // star1's layout distance from edge1 serves all three stars, which keeps them in line. The
        // position is stored even when the star control is missing; if an edge is missing, the
        // earlier positions stay.
        StarMarkPositions[i] = star1 ? Offset(mark, a, star1->GetRect().GetCenter()) : mark;
        if (GUIControl* star = FindControl("star" + std::to_string(i + 1)))
            DrawTextureAt(star->GetTexture(), StarMarkPositions[i], star->GetSize());
    }
}

void GameScene::DrawBoosterPanel() {
    if (GUIControl* frame = FindControl("booster_frame")) frame->Draw();
    GUIControl* mount = FindControl("booster_mount");
    // All three mounts are drawn, so unused booster places show as empty.
    for (int k = 0; k < 3; ++k) {
        GUIControl* slot = FindControl("rect_booster_mount" + std::to_string(k));
        if (mount && slot) DrawTextureAt(mount->GetTexture(), slot->GetRect().GetCenter(), slot->GetSize());
    }
    int k = 0;
    for (int booster : LevelInstance.Session.Boosters) {
        if (k >= 3) break;
        // A start bonus is skipped before k moves on, so it leaves no gap between the other
        // boosters.
        if (IsStartBonusBooster(booster)) continue;
        GUIControl* slot = FindControl("rect_booster" + std::to_string(k++));
        if (!slot) continue;
        const std::vector<Texture*>& icons = GameTextures::BoosterIcons;
        // An unknown booster id gives no texture, and DrawTextureAt then draws nothing.
        Texture* icon = booster >= 0 && booster < static_cast<int>(icons.size()) ? icons[booster] : nullptr;
        DrawTextureAt(icon, slot->GetRect().GetCenter(), slot->GetSize());
    }
}

void GameScene::DrawBonusPanel() {
    const Level& level = LevelInstance;
    if (!level.HasScoreOrCutGoal()) return;
    if (Gameplay.ScorePerWildcard.HasValue()) {
        // The remainder is the progress towards the next wildcard: a score of 2300 with a step of
        // 1000 fills 0.3 of the bar.
        int step = Gameplay.ScorePerWildcard.ValueOr(0);
        // A zero step in the gameplay file leaves the bar empty rather than dividing by it.
        float value = step > 0 ? static_cast<float>(level.Score % step) / step : 0.0f;
        DrawProgressBar("bonus_wildcard", "bp", "bp_edge1", "bp_edge2",
                        AnimatedValue(value, WildcardBarAnimation), WildcardBarAnimation, "bp_glow1",
                        "bp_glow2");
    }
    if (Gameplay.BombBonus.HasValue()) {
        // The bar works like the wildcard's but counts the fireball charge; 519 applies when the
        // gameplay file sets no TilesPerBomb.
        int step = Gameplay.TilesPerBomb.ValueOr(519);
        float value = step > 0 ? static_cast<float>(level.FireballCharge % step) / step : 0.0f;
        DrawProgressBar("bonus_bomb", "bp_bomb", "bp_bomb_edge1", "bp_bomb_edge2",
                        AnimatedValue(value, FireballBarAnimation), FireballBarAnimation, "bp_bomb_glow1",
                        "bp_bomb_glow2");
    }
}

void GameScene::DrawProgressBar(const char* icon, const char* bar, const char* edge1, const char* edge2,
                                float value, const BarAnimation& animation, const char* glow1,
                                const char* glow2) {
    if (GUIControl* control = FindControl(icon)) control->Draw();
    // An almost empty bar shows only its icon: the end cap would otherwise sit at the start with
    // nothing behind it.
    if (value <= 0.01f) return;
    GUIControl* e1 = FindControl(edge1);
    GUIControl* e2 = FindControl(edge2);
    if (!e1 || !e2) return;
    PointF end = Lerp(e1->GetRect().GetCenter(), e2->GetRect().GetCenter(), value);
    DrawClippedBar(FindControl(bar), end.x);
    DrawTextureAt(e1->GetTexture(), end, e1->GetSize());
    // Only an animation that reaches the end of the bar has a glow. The two glows stay at their
    // layout places and don't follow the bar's end.
    if (animation.to < 1.0f) return;
    float alpha = std::clamp(GlowAlpha(animation), 0.0f, 1.0f);
    for (const char* glow : {glow1, glow2}) {
        if (GUIControl* control = FindControl(glow))
            DrawTextureAt(control->GetTexture(), control->GetRect().GetCenter(), control->GetSize(), alpha);
    }
}

void GameScene::DrawActionPrices() {
    if (!LevelOffersActions()) return;
    UseFont(4);
    GUIControl* cost0 = FindControl("rect_ingame_cost0");
    GUIControl* mount = FindControl("ingame_mount");
    GUIControl* mount0 = FindControl("rect_ingame_mount0");
    float scale = cost0 ? Ratio(cost0->GetRect().GetHeight(), LineHeight()) : 0.0f;
    int k = 0;
    for (int action = 0; action < InGameAction::Count; ++action) {
        if (!IsActionOffered(action)) continue;
        // k counts the offered actions, and it moves on before the price check, so a hidden price
        // leaves its place empty and the later prices stay in their own slots.
        std::string n = std::to_string(k++);
        if (!ActionPriceShown(action)) continue;
        GUIControl* slot = FindControl("rect_ingame_mount" + n);
        if (mount && mount0 && slot)
            DrawTextureAt(mount->GetTexture(), slot->GetRect().GetCenter(), mount0->GetSize());
        GUIControl* cost = FindControl("rect_ingame_cost" + n);
        if (!cost) continue;
        int price = ActionPrice(action);
        // A free action shows the localized "price0" text instead of the digit 0.
        std::u16string text = price == 0 ? Localize("price0") : Number(price);
        DrawText(scale, text, cost->GetRect().LeftMiddle(), false, true);
    }
}

void GameScene::DrawMoneyPanel() {
    if (!LevelOffersActions()) return;
    if (GUIControl* coins = FindControl("mount_down_coins")) coins->Draw();
    GUIControl* money = FindControl("rect_money");
    GUIControl* icon = FindControl("money_gold");
    if (!money || !icon) return;
    // Kind 1 is gold. Without the hook the panel shows 0, so the scene can be drawn without a
    // purse.
    int gold = GameSceneHookTable.getMoney ? GameSceneHookTable.getMoney(1) : 0;
    std::u16string text = Number(gold);
    UseFont(0);
    const RectF& r = money->GetRect();
    float scale = Ratio(r.GetHeight(), LineHeight());
    float w = icon->GetSize().x;
    float textWidth = 0.0f;
    float textHeight = 0.0f;
    MeasureText(scale, text, textWidth, textHeight);
    // Centres icon and number as one block, with a little air between them. For a middle of 500,
    // an icon 40 wide and a text 60 wide, the icon's centre is 465 and the text starts at 487, so
    // the block spans 445 to 547.
    float iconX = r.GetCenter().x - (w + textWidth) * 0.55f + w / 2.0f;
    float y = r.GetCenter().y;
    DrawTextureAt(icon->GetTexture(), PointF(iconX, y), icon->GetSize());
    DrawText(scale, text, PointF(iconX + w * 0.55f, y), false, true);
}

void GameScene::GetLevelGoalPanelPosition(PointF& centre, PointF& size) {
    GUIControl* mount = FindControl("ls_mount");
    size = mount ? mount->GetSize() : PointF();
    const Field* field = CurrentField;
    if (!field) {
        centre = PointF(ScreenWidth / 2, ScreenHeight / 2);
        return;
    }
    // The panel rests midway between the centres of cells (3, 3) and (4, 4).
    PointF rest = Lerp(field->CellCentre(3, 3), field->CellCentre(4, 4), 0.5f);
    float p = 1.0f - field->StateTimer / StateDurationOrDefault(*field);
    float travel = 1.1f * size.x;
    centre = rest;
    // p is the share of the state that has passed while its timer runs down. The first fifth
    // brings the panel in from 1.1 widths to the left, the last fifth takes it out to the right,
    // and between them it rests. At p 0.1 it is half way in.
    if (p < 0.2f)
        centre.x = rest.x - travel + travel * 5.0f * p;
    else if (p > 0.8f)
        centre.x = rest.x + travel * 5.0f * (p - 0.8f);
}

void GameScene::DrawLevelGoalPanel() {
    GUIControl* mount = FindControl("ls_mount");
    if (!mount) return;
    PointF centre;
    PointF size;
    GetLevelGoalPanelPosition(centre, size);
    PointF layoutCentre = mount->GetRect().GetCenter();
    DrawTextureAt(mount->GetTexture(), centre, size);
    const Level& level = LevelInstance;
    std::string mode = std::to_string(level.Mode);
    // The mode's number is part of the control and text names, so a new mode needs its own layout
    // and string entries. Timed levels use a separate icon set.
    const std::string icons[2] = {"ls_game_mode_mount",
                                  (level.IsTimed() ? "ls_game_timemode_" : "ls_game_mode_") + mode};
    for (const std::string& name : icons) {
        if (GUIControl* control = FindControl(name))
            DrawTextureAt(control->GetTexture(), Offset(control->GetRect().GetCenter(), layoutCentre, centre),
                          control->GetSize());
    }
    std::u16string text = Localize("levelgoal_mode" + mode);
    if (level.Mode == LevelMode::Score) text = ReplaceNumber(text, level.CompleteScore);
    text += u"\n";
    if (level.IsTimed())
        text += Localize("levelgoal_condition_time");
    else
        text += ReplaceNumber(Localize("levelgoal_condition_moves"),
                              std::max(0, level.FullMoves - level.MovesUsed));
    GUIControl* goal = FindControl("rect_ls_goal");
    if (!goal) return;
    UseFont(0);
    // The scale depends on the width alone, so the wider the measured text, the smaller its
    // letters.
    float scale = Ratio(goal->GetRect().GetWidth(), TextWidth(text));
    DrawText(scale, text, Offset(goal->GetRect().GetCenter(), layoutCentre, centre), true, true);
}

void GameScene::DrawCountdown() {
    GUIControl* mount = FindControl("ls_mount");
    if (!mount) return;
    PointF centre;
    PointF size;
    // Shares the goal panel's path, so the countdown slides in and out the same way.
    GetLevelGoalPanelPosition(centre, size);
    DrawTextureAt(mount->GetTexture(), centre, size);
    bool memory = LevelInstance.Mode == LevelMode::Memory;
    std::u16string text = Localize(memory ? "startcountdown1_memory" : "startcountdown1_time");
    UseFont(0);
    // The scale follows the width, so a short word stretched over 0.7 of the panel would become
    // very tall; texts of up to 9 characters get 0.4.
    float share = text.size() > 9 ? 0.7f : 0.4f;
    DrawText(Ratio(size.x * share, TextWidth(text)), text, centre, true, true);
}

void GameScene::GetTutorialPanelPosition(float& x, float& y, bool& above, bool& sliding) {
    const Field* field = CurrentField;
    x = y = 0.0f;
    above = sliding = false;
    if (!field) return;
    RectF fieldRect = field->GetFieldRect();
    x = fieldRect.GetCenter().x;
    RectF step;
    field->GetTutorialStepRect(step);
    // A rectangle of zeros stands for a step without a place on the field.
    bool hasStep = step.x1 != 0.0f || step.y1 != 0.0f || step.x2 != 0.0f || step.y2 != 0.0f;
    if (hasStep) {
        // The panel goes to the side with more room: on a screen 768 high, a step from 500 to 600
        // has 500 above and 168 below, so it goes above. y is then the panel's bottom edge,
        // otherwise its top edge.
        above = step.y1 > ScreenHeight - step.y2;
        y = above ? step.y1 - 0.1f * TileSize : step.y2 + 0.1f * TileSize;
    } else {
        y = fieldRect.y1 + 0.1f * TileSize;
    }
    float t = std::min(1.0f, field->StateTimer / StateDurationOrDefault(*field));
    sliding = t < 0.1f;
    // During the first tenth y grows from 0 to its final value, so the panel drops in from the
    // top: at t 0.05 it is half way.
    if (sliding) y *= 10.0f * t;
}

void GameScene::DrawTutorialPanel() {
    GUIControl* mount = FindControl("ls_tutorial_mount");
    if (!mount || !CurrentField) return;
    // Must be read before the call below, which overwrites the member through its reference
    // parameter.
    bool wasSliding = TutorialPanelSliding;
    float x = 0.0f;
    float y = 0.0f;
    bool above = false;
    GetTutorialPanelPosition(x, y, above, TutorialPanelSliding);
    PointF size = mount->GetSize();
    // Centred over the field, but kept on screen: on a near-square window the field sits so far right
    // that the panel would run past the edge.
    if (size.x <= ScreenWidth) x = std::min(std::max(x, size.x / 2), ScreenWidth - size.x / 2);
    PointF centre(x, above ? y - size.y / 2 : y + size.y / 2);
    PointF layoutCentre = mount->GetRect().GetCenter();
    DrawTextureAt(mount->GetTexture(), centre, size);
    if (GUIControl* avatar = FindControl("ls_avatar")) {
        PointF at = Offset(avatar->GetRect().GetCenter(), layoutCentre, centre);
        // It leans out over the panel's top corner, but not past the screen's top, where the panel rests on
        // a field as tall as the screen; while the panel slides in from above, it keeps to the panel's top.
        float top = at.y - avatar->GetSize().y / 2;
        float minTop = std::min(0.0f, centre.y - size.y / 2);
        if (top < minTop) at.y += minTop - top;
        DrawTextureAt(avatar->GetTexture(), at, avatar->GetSize());
    }
    // Steps count from 0 and the texts from 1.
    std::u16string text = GetTutorialText(CurrentField->TutorialStep + 1);
    if (GUIControl* area = FindControl("rect_ls_tutorial")) {
        UseFont(0);
        // Counting at least four lines keeps a short text from growing too large: in an area 120
        // high, two lines get 30 each and six get 20.
        int lines = std::max(4, CountLines(text));
        float scale = Ratio(area->GetRect().GetHeight() / lines, LineHeight());
        DrawText(scale, text, Offset(area->GetRect().GetCenter(), layoutCentre, centre), true, true);
    }
    RectF panel(centre.x - size.x / 2, centre.y - size.y / 2, centre.x + size.x / 2, centre.y + size.y / 2);
    // The flag falls once per slide, so the beam is spawned on the draw where the panel comes to
    // rest and not again on the following ones.
    if (wasSliding && !TutorialPanelSliding) ShowActionTutorialArrow(panel);
}

void GameScene::ShowActionTutorialArrow(const RectF& panel) {
    const Field* field = CurrentField;
    const std::vector<int>& arrows = LevelInstance.InGameActionTutorialArrow;
    if (!field || field->TutorialStep < 0 || field->TutorialStep >= static_cast<int>(arrows.size())) return;
    int item = arrows[field->TutorialStep];
    PointF top((panel.x1 + panel.x2) / 2, panel.y1);
    PointF bottom((panel.x1 + panel.x2) / 2, panel.y2);
    PointF from = top;
    PointF to;
    // The range test comes first because item indexes actionButtons. Gravity changes, unknown
    // items and actions without a button point at the field's tutorial target instead, and that
    // beam starts from the panel's top edge.
    bool known = item >= 0 && item < InGameAction::Count && item != InGameAction::CHANGE_GRAVITY;
    if (known && actionButtons[item]) {
        to = actionButtons[item]->centre;
        // Starts at the edge nearer the button: for a panel from 300 to 500 and a button at 700,
        // the bottom is 200 away and the top 400, so the bottom is taken.
        if (std::fabs(bottom.y - to.y) < std::fabs(top.y - to.y)) from = bottom;
    } else {
        to = field->GetTutorialTargetPoint();
    }
    SpawnBeamBetween(from, to);
}
