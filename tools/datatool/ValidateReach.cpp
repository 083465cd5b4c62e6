// `datatool validate`: the shipped levels, map files and gameplay numbers let a player reach every
// achievement that depends on content (stars, in-game actions, boosters), and every door of the map
// leads to a level.

#include <set>

#include "engine/core/StringUtils.h"
#include "game/progress/AchievementThresholds.h"
#include "tools/datatool/ValidateContext.h"

namespace {

struct ShippedLevel {
    std::string File;
    int Global = 0;  // global level number, from 1
    int Mode = -1;
    bool Timed = false;
    bool HasBonus = false;  // a bonus on the field at the start
    std::set<int> Actions;
    std::vector<int> Boosters;  // the three offered booster ids
};

const char* const ActionNames[6] = {"SHUFFLE_FIELD", "CHANGE_GRAVITY", "SHOW_FIELD",
                                    "SKIP_LEVEL",    "DETONATE",       "ADD_FIREBALL"};

// A level file's mode, offered actions and preset bonuses, read as the game reads them.
void ReadShippedLevel(ValidateContext& context, ShippedLevel& level) {
    DescFile doc, record;
    std::string tag;
    if (!context.Has(level.File) || !context.ReadDesc(level.File, true, doc)) return;
    if (!doc.NextBlock(tag, record) || tag != "<Level>") return;
    record.GetInt("Mode", level.Mode);
    float time = 0.0f;
    level.Timed = record.GetFloat("FullTime", time) && time > 0.0f;
    std::vector<int> actions;
    record.GetIntList("InGameActions", actions);
    for (int a : actions)
        if (a >= 0 && a <= 5 && a != 1) level.Actions.insert(a);
    std::string field;
    record.GetString("Field", field);
    std::vector<std::string> lines;
    SplitLines(field, lines);
    for (const std::string& line : lines) {
        std::vector<std::string> tokens;
        ParseStringList(line, tokens);
        for (const std::string& token : tokens) {
            bool obstacle = token.find_first_of("fghin") != std::string::npos;
            if (!obstacle && token.find_first_of("jklmpqrs") != std::string::npos) level.HasBonus = true;
        }
    }
}

// The pack list with every level of the map's floors; the map file's offers and its stray keys.
std::vector<ShippedLevel> ReadMapLevels(ValidateContext& context) {
    std::vector<ShippedLevel> levels;
    DescFile packs;
    if (!context.ReadDesc("levelpacks.desc", true, packs)) return levels;
    std::string tag;
    DescFile pack;
    int global = 0;
    while (packs.NextBlock(tag, pack)) {
        if (tag != "<LevelPack>") continue;
        std::string name;
        int type = 0, count = 0;
        pack.GetString("Name", name);
        pack.GetInt("Type", type);
        pack.GetInt("LevelsNum", count);
        DescFile map;
        bool hasMap = context.Has(name + ".m") && context.ReadDesc(name + ".m", true, map);
        for (int n = 1; n <= count; ++n) {
            ShippedLevel level;
            level.File = name + (n < 10 ? "0" : "") + std::to_string(n) + ".lvl";
            level.Global = ++global;
            if (hasMap) map.GetIntList(name + std::to_string(n) + "_booster", level.Boosters);
            // A floor shows its first six doors; only Type 0 packs have a floor.
            if (type == 0 && n <= 6) {
                if (!context.Has(level.File))
                    context.Fail(name + ".m", "the map shows the level " + level.File + ", which is missing");
                ReadShippedLevel(context, level);
                levels.push_back(level);
            }
        }
        // Keys of levels the pack does not have would never be read: a sign of a pack that lost levels.
        if (hasMap) {
            for (const DescPair& pair : map.Pairs()) {
                const std::string& key = pair.first;
                if (key.rfind(name, 0) != 0) continue;
                int n = ReadDecimalInt(key.substr(name.size()));
                if (n < 1 || n > count)
                    context.Fail(name + ".m", "\"" + key + "\" names a level the pack does not hold");
            }
        }
    }
    return levels;
}

void CheckStars(ValidateContext& context, size_t count) {
    struct Need {
        int Levels;
        const char* What;
    };
    const Need needs[] = {{StarLevelsOneThreshold, "levels with a star"},
                          {StarLevelsTwoThreshold, "levels with two stars"},
                          {StarLevelsThreeThreshold, "levels with three stars"},
                          {(StarsFirstThreshold + 2) / 3, "stars in all"},
                          {(StarsSecondThreshold + 2) / 3, "stars in all"}};
    for (const Need& need : needs)
        if (int(count) < need.Levels)
            context.Fail("achievements", std::string("the map's ") + std::to_string(count) +
                                             " levels cannot give the " + need.What +
                                             " an achievement asks for");
}

// An action counts for its achievements only where it is paid for: not on the level that makes actions free.
void CheckActions(ValidateContext& context, const std::vector<ShippedLevel>& levels, int freeLevel) {
    for (int a = 0; a < 6; ++a) {
        if (ActionTotalThresholds[a] <= 0 && ActionPerLevelThresholds[a] <= 0) continue;
        bool usable = false;
        for (const ShippedLevel& level : levels) {
            if (level.Global == freeLevel || !level.Actions.count(a)) continue;
            if (a == 2 && level.Mode != 4) continue;  // the face-up view ends only in memory levels
            if (a == 4 && !level.HasBonus && (level.Mode < 0 || level.Mode > 2))
                continue;  // nothing to set off
            usable = true;
        }
        if (!usable)
            context.Fail("achievements", std::string("no level sells ") + ActionNames[a] +
                                             ", so its achievements cannot be reached");
    }
}

// Booster achievements: any booster bought, the friends' booster (offered from its tutorial level on,
// in refilling levels that offer boosters) and a start with four boosters (three bought and the friends'
// one).
void CheckBoosters(ValidateContext& context, const std::vector<ShippedLevel>& levels, int friendsLevel) {
    bool any = false, friends = false, four = false;
    for (const ShippedLevel& level : levels) {
        int sold = 0;
        for (int id : level.Boosters) sold += id >= 1 && id <= 16 && id != 15;
        any = any || sold > 0;
        bool friendsDue = level.Mode >= 0 && level.Mode <= 2 && level.Global >= friendsLevel;
        friends = friends || (friendsDue && sold > 0);
        four = four || (friendsDue && sold == 3);
    }
    if (BoostersThreshold > 0 && !any) context.Fail("achievements", "no level offers a booster");
    if (FriendsBoosterThreshold > 0 && !friends)
        context.Fail("achievements", "the friends' booster is offered on no level");
    if (FourBoosterLevelsThreshold > 0 && !four)
        context.Fail("achievements", "no level lets a player start with four boosters");
}

}  // namespace

void ValidateAchievementReach(ValidateContext& context) {
    std::vector<ShippedLevel> levels = ReadMapLevels(context);
    DescFile gameplay;
    int freeLevel = 0, friendsLevel = 0;
    if (context.ReadDesc("gameplay.desc", true, gameplay)) {
        gameplay.GetInt("InGameActionTutorialLevel", freeLevel);
        gameplay.GetInt("BoosterFromFriendsTutorialLevel", friendsLevel);
    }
    // The friends' booster is offered from this level on; a number beyond the map never offers it.
    if (friendsLevel > int(levels.size()))
        context.Fail("gameplay.desc", "BoosterFromFriendsTutorialLevel names level " +
                                          std::to_string(friendsLevel) + " of a map with " +
                                          std::to_string(levels.size()));
    CheckStars(context, levels.size());
    CheckActions(context, levels, freeLevel);
    CheckBoosters(context, levels, friendsLevel);
}
