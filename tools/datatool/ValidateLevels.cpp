// Level packs, their map files and the level lint of `datatool validate`.

#include <algorithm>
#include <cstdlib>

#include "engine/core/FileSystem.h"
#include "engine/core/StringTable.h"
#include "engine/core/StringUtils.h"
#include "tools/datatool/Commands.h"
#include "tools/datatool/ValidateContext.h"

namespace {

// Checks the level packs and then each level file: its chips, its field of up to 8 by 8 cells, its
// goal, its in-game actions and its tutorial steps. ValidateLevels first walks the packs to build
// the list of levels in map order, then reads the tutorial text keys and the number of action
// slots, and hands both to the check of each level file. The list of levels is used last, to find
// the levels in which the action tutorials start. It also checks the scene layouts for the
// controls the code looks up by name. The sprite and emitter sets must be filled beforehand.
struct LevelCell {
    bool Hole = false;
    // Stays false for a hole, for a token that cannot be read and for a position the field does
    // not cover. CheckLevel counts the cells where it is true.
    bool Playable = false;
    int Colour = -1;  // fixed colour index, -1 for random, wildcard or empty
    bool Wildcard = false;
};

// Splits the field into one list of tokens per line. A line without tokens still adds an empty
// row, so the row numbers stay in step with the lines.
std::vector<std::vector<std::string>> FieldTokens(const std::string& field) {
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> lines;
    SplitLines(field, lines);
    for (std::string line : lines) {
        TrimLeft(TrimRight(line));
        std::vector<std::string> tokens;
        ParseStringList(line, tokens);
        // Empty tokens must go, because each would take up a column and push the cells after it to
        // the right.
        tokens.erase(std::remove(tokens.begin(), tokens.end(), std::string()), tokens.end());
        rows.push_back(tokens);
    }
    return rows;
}

// The kind rules of the cell descriptor: "-" hole, "a" wildcard, "b" empty, "0" random, else a digit.
LevelCell ReadToken(ValidateContext& context, const std::string& file, const std::string& token,
                    size_t colours) {
    LevelCell cell;
    auto has = [&token](char c) { return token.find(c) != std::string::npos; };
    // A "-" anywhere makes the cell a hole, whatever else the token holds, which is why a longer
    // token such as "-w" is reported.
    if (has('-')) {
        cell.Hole = true;
        if (token != "-") context.Fail(file, "the hole \"" + token + "\" carries a payload the game drops");
        return cell;
    }
    cell.Playable = true;
    // The order of these tests decides mixed tokens, because the letters and "0" are searched for
    // anywhere and a colour digit only at the front. So "3a" is a wildcard and "10" is random.
    // Empty and random cells need nothing beyond the defaults, as they are playable and have no
    // fixed colour.
    if (has('a')) {
        cell.Wildcard = true;
    } else if (has('b')) {
    } else if (has('0')) {
    } else if (!token.empty() && token[0] >= '1' && token[0] <= '9') {
        // The digit counts from 1 and the index from 0: "3w" gives index 2. With a Subset of two
        // colours, 2 is not below 2 and the cell is reported.
        cell.Colour = token[0] - '1';
        if (size_t(cell.Colour) >= colours)
            context.Fail(file, "the cell \"" + token + "\" names colour " + token.substr(0, 1) +
                                   " outside the Subset");
    } else {
        context.Fail(file, "the cell \"" + token + "\" gives no chip and no hole");
        // An unreadable cell does not help the field reach its minimum of playable cells.
        cell.Playable = false;
    }
    return cell;
}

// Tests one step, a flat list of row and column pairs, against the parsed field. It returns at the
// first fault, so a chain gives at most one error.
void CheckTutorialStep(ValidateContext& context, const std::string& file, const std::vector<int>& step,
                       const std::vector<std::vector<LevelCell>>& grid) {
    // A first pair outside 0 to 7, such as -1, 0, or a list with fewer than two numbers marks a
    // step without a drawn chain, and there is nothing to test.
    if (step.size() < 2 || step[0] < 0 || step[0] > 7 || step[1] < 0 || step[1] > 7) return;  // a free step
    // Three pairs make six numbers, so 4 is too short and 7 leaves a row without its column.
    if (step.size() % 2 != 0 || step.size() < 6) {
        context.Fail(file, "a tutorial chain needs three or more (row, column) pairs");
        return;
    }
    int colour = -1;
    for (size_t i = 0; i < step.size(); i += 2) {
        int r = step[i], c = step[i + 1];
        // This must come before the grid access below, as only the first pair has been tested so
        // far.
        if (r < 0 || r > 7 || c < 0 || c > 7)
            return context.Fail(file, "a tutorial cell lies outside the field");
        // Diagonal neighbours count. From 3, 3 the step to 4, 4 is fine, 3, 5 is two columns away
        // and fails, and staying on 3, 3 fails as well.
        if (i > 0 && (std::abs(r - step[i - 2]) > 1 || std::abs(c - step[i - 1]) > 1 ||
                      (r == step[i - 2] && c == step[i - 1])))
            return context.Fail(file, "tutorial cells must follow each other as neighbours");
        const LevelCell& cell = grid[size_t(r)][size_t(c)];
        // A wildcard fits any chain and does not set its colour, so the cells around it must still
        // match each other.
        if (cell.Wildcard) continue;
        // Random and empty cells, holes and positions outside the written field all have colour
        // -1. None of them shows a chip known in advance.
        if (cell.Colour < 0)
            return context.Fail(file, "a tutorial chain must run over fixed chips of one colour");
        if (colour >= 0 && cell.Colour != colour) return context.Fail(file, "a tutorial chain mixes colours");
        colour = cell.Colour;
    }
}

struct LevelRecord {
    std::string SetName;
    std::vector<std::string> Subset;
    // Starts outside the valid range 0 to 4, so a level whose mode was never set fails in
    // CheckGoal.
    int Mode = -1;
};

// Names are built from SetName and a suffix: the set "x_" with the entry "3" needs the sprite
// "x_3". The suffixes "a" and "b" are needed even when the field uses neither.
void CheckLevelSprites(ValidateContext& context, const std::string& file, const LevelRecord& level) {
    for (const std::string& s : level.Subset)
        if (!context.Sprites.count(level.SetName + s))
            context.Fail(file, "no chip sprite \"" + level.SetName + s + "\"");
    for (const char* s : {"a", "b"})
        if (!context.Sprites.count(level.SetName + s))
            context.Fail(file, "no chip sprite \"" + level.SetName + s + "\"");
    // These may come from an image file or from an atlas, since RequireTexture accepts both.
    for (const char* f : {"f0", "f1", "f2", "f3", "fs"})
        context.RequireTexture(file, level.SetName + f + ".png");
    // Only the first character of the entry picks the emitter, so "3" needs "Break Chip 3". An
    // empty entry is skipped because it has no such character.
    for (const std::string& s : level.Subset)
        if (!s.empty() && !context.Emitters.count("Break Chip " + s.substr(0, 1)))
            context.Fail(file, "no emitter \"Break Chip " + s.substr(0, 1) + "\" for the colour " + s);
}

void CheckGoal(ValidateContext& context, const std::string& file, const DescFile& level, int mode,
               int layered) {
    // The values start at 0, and 0 counts as not given in the tests below.
    int complete = 0, silver = 0, gold = 0, moves = 0;
    float time = 0.0f;
    level.GetInt("CompleteScore", complete);
    level.GetInt("SilverScore", silver);
    level.GetInt("GoldScore", gold);
    level.GetInt("FullMoves", moves);
    level.GetFloat("FullTime", time);
    if (complete <= 0 || silver <= 0 || gold <= 0)
        context.Fail(file, "the three star thresholds must be above 0");
    // One positive limit is enough, and a level may have both.
    if (moves <= 0 && time <= 0)
        context.Fail(file, "needs a move limit (FullMoves) or a time limit (FullTime)");
    if (mode < 0 || mode > 4) context.Fail(file, "\"Mode\" must be 0 to 4");
    // The count comes from the field tokens that hold "w", "x" or "y"; a single one is enough.
    if (mode == 1 && layered == 0) context.Fail(file, "a TileLayers level needs tiles with layers");
    std::vector<int> chips, bonuses;
    level.GetIntList("ChipsToCut", chips);
    level.GetIntList("BonusesToCut", bonuses);
    // Becomes true as soon as either list holds a number above 0, so a list of zeros does not
    // count as a target.
    bool target = false;
    for (int v : chips) target = target || v > 0;
    for (int v : bonuses) target = target || v > 0;
    if (mode == 2 && !target) context.Fail(file, "a Collect level needs ChipsToCut or BonusesToCut");
}

// The in-game actions a level offers: one per distinct value 0..5 of "InGameActions", CHANGE_GRAVITY
// never (the reader drops it).
int OfferedActionCount(const DescFile& level, bool& showField) {
    std::vector<int> values;
    level.GetIntList("InGameActions", values);
    // One flag per value removes the duplicates: 0, 2, 2, 7 sets the flags 0 and 2, and the count
    // is 2. The range test keeps other values from indexing outside the array.
    bool offered[6] = {};
    for (int v : values)
        if (v >= 0 && v <= 5 && v != 1) offered[v] = true;
    // Passed back separately because the action with value 2 is also tied to the level's mode,
    // which only the caller knows.
    showField = offered[2];
    int count = 0;
    for (bool on : offered) count += on;
    return count;
}

// Each offered action takes the next slot of the game scene's layout; one without a slot is never shown.
void CheckActions(ValidateContext& context, const std::string& file, const DescFile& level, int mode,
                  int slots) {
    bool showField = false;
    int count = OfferedActionCount(level, showField);
    if (count > slots)
        context.Fail(file, "offers " + std::to_string(count) + " in-game actions; the game scene has " +
                               std::to_string(slots) + " action slots");
    // Only a tap on a Memory level's face-up chips ends the show.
    if (showField && mode != 4)
        context.Fail(file, "SHOW_FIELD (2) is offered only in Memory levels (Mode 4)");
}

void CheckLevel(ValidateContext& context, const std::string& file, const std::set<std::string>& tutorialKeys,
                int actionSlots) {
    // doc is the whole file and level the content of its first block. The keys below are read from
    // level.
    DescFile doc, level;
    std::string tag;
    if (!context.ReadDesc(file, true, doc)) return;
    if (!doc.NextBlock(tag, level) || tag != "<Level>")
        return context.Fail(file, "the first block must be \"<Level>\"");
    LevelRecord record;
    level.GetString("SetName", record.SetName);
    level.GetStringList("Subset", record.Subset);
    level.GetInt("Mode", record.Mode);
    std::vector<int> random;
    level.GetIntList("Random", random);
    // Nine is the limit because a cell names its colour with a single digit from 1 to 9.
    if (record.Subset.empty() || record.Subset.size() > 9)
        context.Fail(file, "\"Subset\" needs 1 to 9 colours");
    if (random.size() != record.Subset.size())
        context.Fail(file, "\"Random\" needs one weight per Subset entry");
    CheckLevelSprites(context, file, record);
    std::string field;
    level.GetString("Field", field);
    auto rows = FieldTokens(field);
    if (rows.size() > 8) context.Fail(file, "the field has more than 8 rows");
    // The grid has its full 8 by 8 size from the start, whatever the field holds. Positions the
    // field leaves out keep the default cell, so a tutorial step can look up any position from 0
    // to 7.
    std::vector<std::vector<LevelCell>> grid(8, std::vector<LevelCell>(8));
    int layered = 0, playable = 0;
    // The loops stop at 8 rows and 8 cells even when the field has more. The excess is reported,
    // and nothing is written outside the grid.
    for (size_t r = 0; r < rows.size() && r < 8; ++r) {
        if (rows[r].size() > 8) context.Fail(file, "row " + std::to_string(r + 1) + " has more than 8 cells");
        for (size_t c = 0; c < rows[r].size() && c < 8; ++c) {
            grid[r][c] = ReadToken(context, file, rows[r][c], record.Subset.size());
            // Adding the bool counts the playable cells; three is the minimum because a chain
            // needs three.
            playable += grid[r][c].Playable;
            // Tests the raw token, as LevelCell keeps no layer information.
            layered += rows[r][c].find_first_of("wxy") != std::string::npos;
        }
    }
    if (playable < 3) context.Fail(file, "the field has fewer than three playable cells");
    CheckGoal(context, file, level, record.Mode, layered);
    CheckActions(context, file, level, record.Mode, actionSlots);
    // Cuts off ".lvl", which the caller has made sure is there: "level0101.lvl" becomes
    // "level0101", and its first tutorial text has the key "level0101_Tutorial1".
    std::string base = file.substr(0, file.size() - 4);
    // Steps are numbered from 1 and end at the first missing or empty list, so the numbers must
    // not have a gap.
    for (int n = 1;; ++n) {
        std::vector<int> step;
        if (!level.GetIntList("Tutorial" + std::to_string(n), step) || step.empty()) break;
        CheckTutorialStep(context, file, step, grid);
        // Steps without a drawn chain need a text too, since CheckTutorialStep returns without
        // ending this loop.
        if (!tutorialKeys.count(base + "_Tutorial" + std::to_string(n)))
            context.Fail(file, "tutorial step " + std::to_string(n) + " has no text \"" + base + "_Tutorial" +
                                   std::to_string(n) + "\" in tutorial.txt");
    }
}

// Returns an empty set without an error when the file cannot be read, because ValidateStrings
// reports that. The levels with tutorial steps then report their texts as missing as well.
std::set<std::string> TutorialKeys(ValidateContext& context) {
    std::string bytes;
    std::set<std::string> keys;
    if (!ReadWholeFile(context.DataDir + "/tutorial.txt", bytes)) return keys;
    std::u16string wide;
    BytesToWideText(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), wide, false);
    std::vector<StringTableEntry> entries;
    ParseStringTable(wide, entries);
    for (const auto& e : entries) keys.insert(e.first);
    return keys;
}

// Pads the number to two digits: "level01" with 3 gives "level0103.lvl", and with 12
// "level0112.lvl".
std::string LevelFileName(const std::string& pack, int number) {
    return pack + (number < 10 ? "0" : "") + std::to_string(number) + ".lvl";
}

// The level files in map order: the global level number g is entry g - 1.
void CheckPack(ValidateContext& context, const DescFile& pack, size_t index,
               std::vector<std::string>& order) {
    std::string name;
    int type = 0, levels = 0;
    pack.GetString("Name", name);
    pack.GetInt("Type", type);
    pack.GetInt("LevelsNum", levels);
    // Names are added whether or not the file exists, so that the positions stay right for the
    // lookup by global number. With six levels per pack, level 7 is entry 6, "level0201.lvl". The
    // limit of 99 matches the two digits and keeps a wrong LevelsNum from filling the list.
    for (int n = 1; n <= levels && n <= 99; ++n) order.push_back(LevelFileName(name, n));
    if (index == 0 && type != 0) context.Fail("levelpacks.desc", "the first pack must be of Type 0");
    if (levels != 6) context.Fail("levelpacks.desc", name + ": packs hold six levels");
    // The pack number is the position in the file plus 1: index 0 must be "level01" and index 9
    // "level10". Moving a pack therefore means renaming it and its files.
    if (name != "level" + std::string(index < 9 ? "0" : "") + std::to_string(index + 1))
        context.Fail("levelpacks.desc", "pack " + std::to_string(index + 1) + " must be named level" +
                                            (index < 9 ? "0" : "") + std::to_string(index + 1));
    // Each pack also needs its map file, named after the pack, such as "level01.m".
    context.Require("levelpacks.desc", name + ".m", "map file");
    for (int n = 1; n <= levels && n <= 99; ++n)
        context.Require("levelpacks.desc", LevelFileName(name, n), "level");
}

// The slots "rect_ingame"0, 1, ... that both game scene layouts hold.
int ActionSlots(ValidateContext& context) {
    // Starts at 6 and can only fall. If neither layout can be read it stays there, and since a
    // level offers at most five actions, no level is blamed for a missing layout.
    int slots = 6;
    for (const char* file : {"gamescene_h.desc", "gamescene_v.desc"}) {
        DescFile doc, control;
        std::string tag;
        std::set<std::string> names;
        // Has is asked first so that a missing layout does not get an error here; ValidateLayouts
        // reports it.
        if (!context.Has(file) || !context.ReadDesc(file, true, doc)) continue;
        while (doc.NextBlock(tag, control)) {
            std::string name;
            if (tag == "<GUIControl>" && control.GetString("Name", name)) names.insert(name);
        }
        // Counts from 0 up to the first gap: with the slots 0, 1 and 3 the result is 2. The second
        // layout is counted only up to the result of the first, so the smaller number wins.
        int k = 0;
        while (k < slots && names.count("rect_ingame" + std::to_string(k))) ++k;
        slots = k;
    }
    return slots;
}

// The action tutorials begin on a drawn step: the press on the action button must not play a free
// step, and the stages count the steps from a known first one.
void CheckActionTutorialLevels(ValidateContext& context, const std::vector<std::string>& order) {
    DescFile gameplay;
    // A missing file is passed over quietly, because ValidateGameplay has already reported it.
    if (!context.Has("gameplay.desc") || !context.ReadDesc("gameplay.desc", true, gameplay)) return;
    for (const char* key : {"InGameActionTutorialLevel", "InGameActionFireballTutorialLevel"}) {
        int number = 0;
        gameplay.GetInt(key, number);
        // Zero or less means that no level is named. This test must come before the cast below,
        // which would turn a negative number into a huge one.
        if (number <= 0) continue;
        if (size_t(number) > order.size()) {
            context.Fail("gameplay.desc", std::string(key) + " names level " + std::to_string(number) +
                                              ", beyond the last level of the packs");
            continue;
        }
        // Level numbers count from 1 and the list from 0.
        const std::string& file = order[size_t(number) - 1];
        DescFile doc, level;
        std::string tag;
        // An unreadable level is skipped here, as CheckPack and CheckLevel report missing and
        // malformed files.
        if (!context.Has(file) || !context.ReadDesc(file, true, doc) || !doc.NextBlock(tag, level)) continue;
        std::vector<int> step;
        level.GetIntList("Tutorial1", step);
        // The same range test with which CheckTutorialStep tells a drawn step from a free one,
        // turned round. The two must change together.
        bool drawn = step.size() >= 2 && step[0] >= 0 && step[0] <= 7 && step[1] >= 0 && step[1] <= 7;
        if (!drawn)
            context.Fail(
                file, std::string("the level of ") + key + " needs a drawn first tutorial step (Tutorial1)");
    }
}

}  // namespace

void ValidateLevels(ValidateContext& context) {
    DescFile packs;
    std::vector<std::string> order;
    // If the pack list cannot be read, the order stays empty and the level files are still checked
    // one by one.
    if (context.ReadDesc("levelpacks.desc", true, packs)) {
        std::string tag;
        DescFile pack;
        size_t count = 0;
        while (packs.NextBlock(tag, pack))
            if (tag == "<LevelPack>") CheckPack(context, pack, count++, order);
        if (count == 0) context.Fail("levelpacks.desc", "holds no \"<LevelPack>\"");
    }
    context.Require("first launch", "level0101.lvl", "level");
    std::set<std::string> keys = TutorialKeys(context);
    int slots = ActionSlots(context);
    // Takes every level file in the folder, including those that no pack names.
    for (const std::string& file : context.Files)
        if (GetFileExtension(file) == "lvl") CheckLevel(context, file, keys, slots);
    // Needs the complete order, so it has to follow the loop over the packs.
    CheckActionTutorialLevels(context, order);
}

namespace {

// The controls the game scene looks up in its "gamescene" group.
std::vector<std::string> GameSceneControls() {
    std::vector<std::string> names = {"mount_up",
                                      "mount_down",
                                      "pause",
                                      "pause_hl",
                                      "booster_info_button",
                                      "booster_info_button_hl",
                                      "buy_button",
                                      "buy_button_hl",
                                      "tp_mount",
                                      "tp_mount_time",
                                      "tp_green",
                                      "tp_yellow",
                                      "tp_red",
                                      "tp_edge1",
                                      "tp_edge2",
                                      "rect_goal",
                                      "rect_tile_text",
                                      "goal_target",
                                      "goal_tick",
                                      "goal_chipb",
                                      "goal_chipc",
                                      "rect_chip_text",
                                      "rect_chip1_1",
                                      "scp_mount",
                                      "scp_green",
                                      "scp_edge1",
                                      "scp_edge2",
                                      "scp_stick1",
                                      "star1",
                                      "star2",
                                      "star3",
                                      "booster_frame",
                                      "booster_mount",
                                      "bonus_wildcard",
                                      "bp",
                                      "bp_edge1",
                                      "bp_edge2",
                                      "bp_glow1",
                                      "bp_glow2",
                                      "bonus_bomb",
                                      "bp_bomb",
                                      "bp_bomb_edge1",
                                      "bp_bomb_edge2",
                                      "bp_bomb_glow1",
                                      "bp_bomb_glow2",
                                      "rect_money",
                                      "money_gold",
                                      "mount_down_coins",
                                      "ingame_mount"};
    // The numbered controls are generated. A new index in the game code needs a wider range here,
    // or its absence from a layout goes unnoticed.
    for (int i = 0; i < 6; ++i) names.push_back("rect_score" + std::to_string(i));
    for (int i = 0; i < 4; ++i) names.push_back("goal_tile" + std::to_string(i));
    for (int i = 1; i <= 9; ++i) names.push_back("goal_chip" + std::to_string(i));
    for (int i : {1, 2, 3, 4, 5, 8, 9, 13, 14}) names.push_back("goal_bonus" + std::to_string(i));
    // Five controls for each of the slots 0 to 2, so both game scene layouts must hold at least
    // three action slots.
    for (int k = 0; k < 3; ++k)
        for (const char* prefix :
             {"rect_ingame", "rect_ingame_mount", "rect_ingame_cost", "rect_booster", "rect_booster_mount"})
            names.push_back(prefix + std::to_string(k));
    // One group for each count n, with n places in it: rect_tile_1_1, then rect_tile_2_1 and
    // rect_tile_2_2, and so on, six names in all. The chip rectangles below follow the same scheme
    // up to six, which makes 21.
    for (int n = 1; n <= 3; ++n)
        for (int k = 1; k <= n; ++k)
            names.push_back("rect_tile_" + std::to_string(n) + "_" + std::to_string(k));
    for (int n = 1; n <= 6; ++n)
        for (int k = 1; k <= n; ++k)
            names.push_back("rect_chip" + std::to_string(n) + "_" + std::to_string(k));
    return names;
}

std::vector<std::string> LevelGoalControls() {
    std::vector<std::string> names = {"ls_mount",          "ls_game_mode_mount", "rect_ls_goal",
                                      "ls_tutorial_mount", "ls_avatar",          "rect_ls_tutorial"};
    // Runs over 0 to 4, the same range that CheckGoal accepts for "Mode".
    for (int m = 0; m < 5; ++m) {
        names.push_back("ls_game_mode_" + std::to_string(m));
        names.push_back("ls_game_timemode_" + std::to_string(m));
    }
    return names;
}

// Checks each control as it is read and collects the names, then tests the wanted names at the
// end, so the order of the controls in the file does not matter. Controls that are not wanted are
// still checked for their texture and rectangle.
void CheckLayout(ValidateContext& context, const std::string& file, const std::vector<std::string>& wanted) {
    DescFile doc;
    if (!context.ReadDesc(file, true, doc)) return;
    std::set<std::string> names;
    std::string tag;
    DescFile control;
    while (doc.NextBlock(tag, control)) {
        if (tag != "<GUIControl>") continue;
        std::string name, texture;
        control.GetString("Name", name);
        names.insert(name);
        // The texture is optional, but one that is given must be an image file or an atlas member.
        if (control.GetString("Texture", texture)) context.RequireTexture(file + " " + name, texture);
        std::vector<float> rect;
        if (!control.GetFloatList("Rect", rect) || rect.size() != 4)
            context.Fail(file, name + ": \"Rect\" needs four numbers");
        std::string found;
        // The search matches anywhere in the name, not just at the front, so "panels_bg.png" is
        // refused as well. Without a texture the string is empty and passes.
        if (texture.find("ls_") != std::string::npos || texture.find("res_") != std::string::npos)
            context.Fail(file, name + ": the texture name \"" + texture + "\" would stay loaded for ever");
    }
    for (const std::string& name : wanted)
        if (!names.count(name)) context.Fail(file, "the code asks for the control \"" + name + "\"");
}

}  // namespace

// Every control the code looks up by name must be in its layout, with a texture the data holds.
void ValidateLayouts(ValidateContext& context) {
    CheckLayout(context, "titlescreen.desc",
                {"game_logo", "loading_mount", "loading_edge1", "loading_edge2", "loading"});
    // Both game scene layouts are held to the same list, so a control added to one must be added
    // to the other.
    CheckLayout(context, "gamescene_h.desc", GameSceneControls());
    CheckLayout(context, "gamescene_v.desc", GameSceneControls());
    CheckLayout(context, "levelgoal.desc", LevelGoalControls());
}
