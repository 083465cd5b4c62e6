// The scene checks of `datatool validate`: every scene's layout groups hold the controls its code asks
// for; the map files, the achievement rewards, the comics and the automatic test list.

#include <algorithm>
#include <map>

#include "engine/core/FileSystem.h"
#include "engine/core/StringTable.h"
#include "engine/core/StringUtils.h"
#include "tools/datatool/Commands.h"
#include "tools/datatool/ValidateContext.h"

namespace {

// Every layout group a scene reads; "gamescene" and "friendsonlevel" come as "_h" and "_v" files.
const char* const kLayoutGroups[] = {"titlescreen",  "gamescene",     "levelgoal", "resources",
                                     "map",          "common",        "continue",  "notenoughmoney",
                                     "pause",        "selectbooster", "levelend",  "friendsonlevel",
                                     "boosterinfo",  "achievements",  "shop",      "comicsscene",
                                     "refillenergy", "settings",      "messages",  "outscore"};

// GroupFiles and CheckScene both decide by this test which file names a group stands for. A group
// added here is looked up as "<group>_h.desc" and "<group>_v.desc" from then on, and no longer as
// "<group>.desc".
bool HasOrientations(const std::string& group) {
    return group == "gamescene" || group == "friendsonlevel";
}

// "gamescene" gives "gamescene_h.desc" and "gamescene_v.desc", "shop" gives just "shop.desc".
// CheckScene puts the same names together itself, one orientation at a time, so a change to the
// naming has to be made in both places.
std::vector<std::string> GroupFiles(const std::string& group) {
    if (HasOrientations(group)) return {group + "_h.desc", group + "_v.desc"};
    return {group + ".desc"};
}

using Names = std::vector<std::string>;

// Takes literals in braces, for controls that are asked for without a highlighted twin. Duplicates
// are kept: a name listed twice is just looked up twice by CheckScene.
void Add(Names& names, std::initializer_list<const char*> more) {
    for (const char* name : more) names.push_back(name);
}

// A control and its highlighted twin.
void AddButton(Names& names, const std::string& name) {
    names.push_back(name);
    names.push_back(name + "_hl");
}

// Two buttons, one per state, so four names: "button_sound" becomes "button_sound_on",
// "button_sound_on_hl", "button_sound_off" and "button_sound_off_hl". The bare "button_sound" is
// not asked for.
void AddToggle(Names& names, const std::string& name) {
    AddButton(names, name + "_on");
    AddButton(names, name + "_off");
}

// The prefix lets one layout hold several scroll bars: "tab1_" asks for "tab1_scroll_arrow_up" and
// so on, an empty prefix for plain "scroll_arrow_up". That makes seven names, since the line is
// not pressable and has no twin.
void AddScroller(Names& names, const std::string& prefix) {
    AddButton(names, prefix + "scroll_arrow_up");
    AddButton(names, prefix + "scroll_arrow_down");
    AddButton(names, prefix + "scroll");
    names.push_back(prefix + "scroll_line");
}

// The fixed names come first, then the numbered ones are built with the same pattern the layout
// file has to use. A name that differs by one character counts as a missing control.
Names MapControls() {
    Names names = {"mountains",   "mount_buttons",         "avatar_mount",        "rect_avatar",
                   "floor_star3", "rect_floor_star_mount", "rect_floor_star",     "rect_floor_star_count",
                   "res_mount",   "button_messages_count", "rect_message_request"};
    for (int s = 1; s <= 3; ++s) {
        names.push_back("star" + std::to_string(s));
        names.push_back("star" + std::to_string(s) + "_empty");
    }
    for (const char* button : {"button_settings", "button_ach", "button_exit"}) AddButton(names, button);
    // These three are asked for without a "_hl" twin, so they must not go through AddButton, which
    // would demand one.
    Add(names, {"button_messages", "button_gpg", "button_fb"});
    // Floors count from 0, but doors and stars from 1: the first names are "floor0",
    // "rect_floor0_top" and "floor0_door1_open". A floor needs 3 names of its own and 6 for each
    // of its 6 doors, 39 in all, so the five floors ask for 195.
    for (int t = 0; t <= 4; ++t) {
        std::string floor = "floor" + std::to_string(t);
        names.push_back(floor);
        names.push_back("rect_" + floor + "_top");
        names.push_back("rect_" + floor + "_bottom");
        // ReadMapLevels in the reach check also takes the first six levels of a pack as the doors
        // of its floor, so the two limits belong together.
        for (int n = 1; n <= 6; ++n) {
            std::string door = floor + "_door" + std::to_string(n);
            names.push_back(door + "_open");
            names.push_back("rect_" + door + "_number");
            names.push_back("rect_" + door + "_type");
            for (int s = 1; s <= 3; ++s) names.push_back("rect_" + door + "_star" + std::to_string(s));
        }
    }
    return names;
}

// The common start of the lists for booster selection and level end, the two scenes that read
// "friendsonlevel". The names need not all lie in that group, because CheckScene searches the
// files of all the scene's groups together.
Names FriendsStripControls() {
    Names names = {"fol_mount", "rect_fol_friend1", "rect_fol_friend2", "common_mount", "res_mount"};
    AddButton(names, "fol_button_energy");
    AddButton(names, "fol_button_wake");
    return names;
}

// Built on top of the friends' strip, so a control added to FriendsStripControls is demanded here
// too. "common_mount" is in both lists, which does no harm to a lookup.
Names SelectBoosterControls() {
    Names names = FriendsStripControls();
    Add(names, {"common_mount",
                "rect_header",
                "ls_game_mode_mount",
                "rect_game_mode_mount",
                "rect_game_mode",
                "target_mount",
                "rect_target_icon",
                "rect_target",
                "star1",
                "star2",
                "star3",
                "star_mount",
                "booster_mount",
                "money_coin",
                "money_gold",
                "rect_bff_refill",
                "rect_bff_video_button",
                "rect_bff_video_header",
                "rect_booster_quantity4",
                "rect_booster_description",
                "ls_tutorial_mount",
                "ls_avatar",
                "rect_ls_tutorial",
                "rect_res_gold"});
    // Slots count from 1, and there is one more than the three offers CheckMapFile wants for a
    // level. The quantity rectangle exists for slot 4 alone, which is why it stands in the fixed
    // list above and not in this loop.
    for (int k = 1; k <= 4; ++k) {
        names.push_back("rect_booster" + std::to_string(k));
        names.push_back("rect_booster_mount_" + std::to_string(k));
        names.push_back("rect_booster_cost_" + std::to_string(k));
    }
    for (const char* button : {"button_play", "common_button_close", "booster_info_button"})
        AddButton(names, button);
    return names;
}

// Covers a won and a lost level at once: both "ls_avatar_win" and "ls_avatar_lose" must be there,
// whichever of them a given result shows.
Names LevelEndControls() {
    Names names = FriendsStripControls();
    Add(names,
        {"rect_header", "rect_game_mode_mount", "ls_avatar_win", "ls_avatar_lose", "star_mount",
         "rect_score_header", "rect_score", "rect_reward_header", "rect_reward", "gold", "rect_res_gold"});
    for (int k = 1; k <= 3; ++k) {
        names.push_back("star" + std::to_string(k));
        names.push_back("rect_star_mount_" + std::to_string(k));
    }
    for (const char* button : {"common_button_close", "button_replay", "button_next"})
        AddButton(names, button);
    return names;
}

// The scroll bar has no prefix here, so its names are plain "scroll", "scroll_line" and so on. The
// credits scene reads the same "boosterinfo" layout, so a control renamed there can concern both
// scenes.
Names BoosterInfoControls() {
    Names names = {"common_mount", "rect_header",      "rect_clip",     "rect_mount_desc",
                   "mount_desc",   "booster_mount",    "rect_booster",  "ingame_mount",
                   "rect_ingame",  "rect_desc_header", "rect_desc_desc"};
    AddButton(names, "common_button_close");
    AddScroller(names, "");
    return names;
}

// "res_mount" and "rect_res_gold" are also part of the bar that AddResourceBar adds for this
// scene; it leaves out names that are already listed.
Names ContinueControls() {
    Names names = {"common_mount_medium",  "gold",          "rect_header",
                   "rect_progress_header", "rect_progress", "rect_buy_header",
                   "rect_buy_cost",        "res_mount",     "rect_res_gold"};
    AddButton(names, "common_button_close");
    AddButton(names, "button_play");
    return names;
}

// Sixteen names: two fixed ones, three buttons with their twins and two toggles of four names. No
// close button is asked for, unlike in the other dialogs of the "common" group.
Names PauseControls() {
    Names names = {"common_mount_medium", "rect_header"};
    for (const char* button : {"button_play", "button_replay", "button_map"}) AddButton(names, button);
    AddToggle(names, "button_sound");
    AddToggle(names, "button_music");
    return names;
}

// SceneList gives this dialog the "levelgoal" and "boosterinfo" groups besides its own, so a
// control may be found in any of four files. Whoever removes a control from one of those shared
// layouts has to think of this scene as well.
Names NotEnoughMoneyControls() {
    Names names = {"common_mount_medium", "rect_header", "rect_message",
                   "ls_avatar",           "rect_avatar", "rect_mount_desc"};
    AddButton(names, "common_button_close");
    return names;
}

Names AchievementControls() {
    Names names = {"common_mount", "rect_header",     "rect_completed", "rect_clip", "rect_mount_ach",
                   "mount_ach",    "rect_ach_header", "rect_ach_desc",  "pb_mount",  "pb",
                   "pb_edge1",     "rect_reward",     "star",           "gold",      "coin",
                   "rect_claim"};
    for (const char* button : {"common_button_close", "button_claim", "button_gpg_connect"})
        AddButton(names, button);
    AddScroller(names, "");
    return names;
}

// The tabs are asked for only in their highlighted form, so "tab1_hl" and "tab2_hl" are listed
// singly; AddButton would also demand "tab1" and "tab2". The energy button is written out with its
// third, gray state.
Names ShopControls() {
    Names names = {"common_mount",
                   "mount",
                   "mount_item",
                   "rect_tab1",
                   "rect_tab2",
                   "tab1_hl",
                   "tab2_hl",
                   "rect_item",
                   "rect_price_gold",
                   "rect_price_coins",
                   "rect_gold2",
                   "gold",
                   "coin",
                   "rect_request_message",
                   "res_mount",
                   "rect_res_gold",
                   "button_res_add_energy",
                   "button_res_add_energy_hl",
                   "button_res_add_energy_gray"};
    for (const char* button : {"common_button_close", "button_buy", "button_video", "button_request"})
        AddButton(names, button);
    return names;
}

// A second use of the "boosterinfo" layout, with far fewer demands than BoosterInfoControls: no
// scroll bar and no booster pictures.
Names CreditsControls() {
    Names names = {"common_mount", "rect_header", "rect_clip"};
    AddButton(names, "common_button_close");
    return names;
}

// "button_buy_gray" is a third state of "button_buy". AddButton knows only the plain and the "_hl"
// form, so such a state has to be listed by hand.
Names RefillEnergyControls() {
    Names names = {"common_mount_medium", "gold",     "money_energy",   "rect_header",     "rect_energy",
                   "rect_energy_timer",   "rect_buy", "rect_buy_price", "button_buy_gray", "res_mount",
                   "rect_res_gold"};
    for (const char* button : {"common_button_close", "button_buy", "button_ask_friend", "button_ask"})
        AddButton(names, button);
    return names;
}

// Five toggles of four names, two buttons of two and two fixed names make 26 controls.
Names SettingsControls() {
    Names names = {"common_mount_medium", "rect_header"};
    AddButton(names, "common_button_close");
    AddButton(names, "button_info");
    for (const char* toggle :
         {"button_push", "button_sound", "button_music", "button_fullscreen", "button_cursor"})
        AddToggle(names, toggle);
    return names;
}

// "rect_button_ls_no" is treated as a button in spite of its "rect_" start, so
// "rect_button_ls_no_hl" must exist too.
Names QuitAndRateControls() {
    Names names = {"ls_mount",     "ls_avatar",    "rect_ls_rate_message", "rect_button_ls_yes_text",
                   "rect_ls_rate", "rect_ls_later"};
    for (const char* button : {"button_ls_yes", "rect_button_ls_no", "button_ls_rate", "button_ls_later"})
        AddButton(names, button);
    return names;
}

// Names are compared letter by letter, so spelling counts: the disabled button here ends in
// "_grey", while the one in the energy refill dialog ends in "_gray". The two tabs scroll on their
// own, hence two scroll bars with different prefixes.
Names MessagesControls() {
    Names names = {"common_mount",
                   "mount",
                   "mount_item",
                   "rect_tab1_clip",
                   "rect_tab2_clip",
                   "rect_button",
                   "tab1_hl",
                   "tab2_hl",
                   "tab3_hl",
                   "rect_tab1_header",
                   "rect_tab2_ask_all",
                   "rect_invite_header",
                   "rect_avatar",
                   "rect_name",
                   "rect_message",
                   "button_tab2_ask_all_grey",
                   "rect_tab1_scroll_bottom",
                   "rect_tab2_scroll_bottom"};
    for (const char* button :
         {"common_button_close", "button_close_item", "button_tab2_ask_all", "button_invite"})
        AddButton(names, button);
    AddScroller(names, "tab1_");
    AddScroller(names, "tab2_");
    return names;
}

// The close button is called "button_close" here, not "common_button_close" as in the other
// dialogs.
Names OutscoreControls() {
    Names names = {"common_mount",        "rect_header",  "rect_clip",   "rect_player1",  "rect_player2",
                   "rect_outscore_mount", "avatar_mount", "rect_avatar", "rect_position", "rect_name",
                   "rect_score",          "rect_arrow",   "arrow_up",    "arrow_down"};
    AddButton(names, "button_close");
    return names;
}

// What one scene needs: Scene is a label for the failure message, Groups are layout names without
// orientation or ending, and Controls must all turn up somewhere in the files of those groups, no
// matter in which one.
struct SceneNeeds {
    const char* Scene;
    std::vector<std::string> Groups;
    Names Controls;
};

// Every scene that reads the "resources" group shows the bar with its three add buttons.
void AddResourceBar(std::vector<SceneNeeds>& scenes) {
    // The loop needs a reference that is not const, because the bar's names are added to the
    // scenes in place.
    for (SceneNeeds& scene : scenes) {
        if (std::find(scene.Groups.begin(), scene.Groups.end(), "resources") == scene.Groups.end()) continue;
        // Nine names in all: the mount, the gold rectangle, the gray energy button and three
        // buttons with their twins.
        Names bar = {"res_mount", "rect_res_gold", "button_res_add_energy_gray"};
        for (const char* button : {"button_res_add_gold", "button_res_add_coins", "button_res_add_energy"})
            AddButton(bar, button);
        // Names the scene lists already are skipped, so one missing control is not demanded twice.
        // The shop, for example, names five of the nine itself and gains just the gold and coin
        // buttons with their twins.
        Names& names = scene.Controls;
        for (const std::string& name : bar)
            if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
}

// The order of the groups has no effect on whether a control is found; it only sets the order of
// the files in the failure message. The comics scene has one layout file that holds the mounts for
// both orientations, so its "_v" and "_h" are parts of control names, not of file names.
std::vector<SceneNeeds> SceneList() {
    std::vector<SceneNeeds> scenes = {
        {"map scene", {"resources", "map", "levelgoal"}, MapControls()},
        {"booster selection",
         {"friendsonlevel", "common", "selectbooster", "resources", "levelgoal"},
         SelectBoosterControls()},
        {"level end", {"friendsonlevel", "common", "resources", "levelend", "levelgoal"}, LevelEndControls()},
        {"booster information", {"common", "boosterinfo"}, BoosterInfoControls()},
        {"continue offer", {"common", "continue", "resources"}, ContinueControls()},
        {"pause", {"common", "pause"}, PauseControls()},
        {"not enough money",
         {"common", "notenoughmoney", "levelgoal", "boosterinfo"},
         NotEnoughMoneyControls()},
        {"achievement list", {"common", "achievements"}, AchievementControls()},
        {"shop", {"common", "shop", "resources"}, ShopControls()},
        {"credits", {"common", "boosterinfo"}, CreditsControls()},
        {"energy refill", {"common", "refillenergy", "resources"}, RefillEnergyControls()},
        {"settings", {"common", "settings"}, SettingsControls()},
        {"quit and rate", {"levelgoal"}, QuitAndRateControls()},
        {"messages", {"common", "messages"}, MessagesControls()},
        {"outscore", {"common", "outscore"}, OutscoreControls()},
        {"comics", {"comicsscene"}, {"text_mount_v", "text_mount_h"}}};
    // Has to run on the finished list, since it picks the scenes by their groups.
    AddResourceBar(scenes);
    return scenes;
}

// The control names of one layout file, each file read once.
const std::set<std::string>& FileControls(ValidateContext& context,
                                          std::map<std::string, std::set<std::string>>& cache,
                                          const std::string& file) {
    // The result is a reference into the cache. Entries of a std::map stay where they are when
    // others are inserted, so a caller may keep it while further files are read.
    auto found = cache.find(file);
    if (found != cache.end()) return found->second;
    // The entry is made before the file is read. A file that cannot be read therefore stays in the
    // cache as an empty set and is not tried again, and a control that only it could supply is
    // reported as missing.
    std::set<std::string>& names = cache[file];
    DescFile doc;
    if (!context.ReadDesc(file, true, doc)) return names;
    std::string tag;
    DescFile control;
    while (doc.NextBlock(tag, control)) {
        if (tag != "<GUIControl>") continue;
        // Declared inside the loop so that a control without a "Texture" does not carry on with
        // the texture of the control before it.
        std::string name, texture;
        control.GetString("Name", name);
        names.insert(name);
        if (control.GetString("Texture", texture)) context.RequireTexture(file + " " + name, texture);
        // The two texts are looked for anywhere in the texture name, not just at its start:
        // "walls_1" is caught as well as "ls_star". Control names such as "ls_avatar" are not
        // affected.
        if (texture.find("ls_") != std::string::npos || texture.find("res_") != std::string::npos)
            context.Fail(file, name + ": the texture name \"" + texture + "\" would stay loaded for ever");
        std::vector<float> rect;
        // The name is in the set by now, so a control with a bad rectangle is reported for that
        // alone and not also as missing.
        if (!control.GetFloatList("Rect", rect) || rect.size() != 4)
            context.Fail(file, name + ": \"Rect\" needs four numbers");
    }
    return names;
}

// A scene finds a control in any of its group files; each orientation is checked on its own.
void CheckScene(ValidateContext& context, std::map<std::string, std::set<std::string>>& cache,
                const SceneNeeds& scene) {
    // The names are gathered afresh in each pass. With one common set, a control found only in the
    // "_h" file would hide its absence from the "_v" file. Scenes without such a pair go through
    // the same files twice, which costs little because of the cache.
    for (const char* orientation : {"_h", "_v"}) {
        std::set<std::string> found;
        std::string files;
        for (const std::string& group : scene.Groups) {
            // In the first pass "friendsonlevel" becomes "friendsonlevel_h.desc", while "common"
            // is "common.desc" in both passes.
            std::string file = HasOrientations(group) ? group + orientation + ".desc" : group + ".desc";
            const std::set<std::string>& names = FileControls(context, cache, file);
            found.insert(names.begin(), names.end());
            files += (files.empty() ? "" : ", ") + file;
        }
        for (const std::string& name : scene.Controls)
            if (!found.count(name))
                context.Fail(scene.Scene, "the code asks for the control \"" + name + "\", which none of " +
                                              files + " holds");
    }
}

// The level-goal icons of the map's doors come from the "levelgoal" group.
void CheckModeIcons(ValidateContext& context, std::map<std::string, std::set<std::string>>& cache) {
    // Asks for ten names, from "ls_game_mode_0" to "ls_game_timemode_4": each of the five modes in
    // a plain and a timed form. A sixth mode would need a higher limit here and two more icons.
    const std::set<std::string>& names = FileControls(context, cache, "levelgoal.desc");
    for (int mode = 0; mode < 5; ++mode)
        for (const char* prefix : {"ls_game_mode_", "ls_game_timemode_"})
            if (!names.count(prefix + std::to_string(mode)))
                context.Fail("levelgoal.desc",
                             std::string("the map asks for \"") + prefix + std::to_string(mode) + "\"");
}

// Pads to at least two digits: for a pack "p", level 7 is "p07.lvl", level 12 "p12.lvl" and level
// 100 "p100.lvl". ReadMapLevels builds its names by the same rule, so the two must change
// together.
std::string LevelFileName(const std::string& pack, int number) {
    return pack + (number < 10 ? "0" : "") + std::to_string(number) + ".lvl";
}

// One pack's ".m" file: rewards for 0 to 3 stars and three booster offers (id 0 to 16, coins or gold).
void CheckMapFile(ValidateContext& context, const std::string& pack, int levels) {
    DescFile map;
    if (!context.ReadDesc(pack + ".m", true, map)) return;
    for (int n = 1; n <= levels; ++n) {
        // Keys carry the number without padding, unlike the level files: for a pack "p", level 7
        // has the key "p7_money" but the file "p07.lvl".
        std::string prefix = pack + std::to_string(n);
        // Fresh for each level, so that a missing key cannot pass with the numbers of the level
        // before.
        std::vector<int> money, boosters, prices, kinds;
        if (!map.GetIntList(prefix + "_money", money) || money.size() != 4)
            context.Fail(pack + ".m", "\"" + prefix + "_money\" needs the rewards for 0, 1, 2 and 3 stars");
        map.GetIntList(prefix + "_booster", boosters);
        map.GetIntList(prefix + "_boosterprice", prices);
        map.GetIntList(prefix + "_boostermoneytype", kinds);
        // This test must come before the loop below, which reads all three lists at the same
        // index; skipping the level keeps a short list from being read past its end. The rewards
        // were judged above and do not depend on it.
        if (boosters.size() != 3 || prices.size() != 3 || kinds.size() != 3) {
            context.Fail(pack + ".m", prefix + ": the booster offer needs three ids, prices and money types");
            continue;
        }
        // The lists run in parallel: the same position in each gives the id, price and money type
        // of one offer.
        for (int slot = 0; slot < 3; ++slot) {
            // Id 0 is accepted here, but CheckBoosters does not count it as a booster sold, so a
            // level may leave a slot without an offer.
            if (boosters[slot] < 0 || boosters[slot] > 16)
                context.Fail(pack + ".m",
                             prefix + ": booster id " + std::to_string(boosters[slot]) + " is no booster");
            if (kinds[slot] != 0 && kinds[slot] != 1)
                context.Fail(pack + ".m", prefix + ": a price is paid in coins (0) or gold (1)");
            // A price of 0 passes.
            if (prices[slot] < 0) context.Fail(pack + ".m", prefix + ": a price is never negative");
        }
    }
}

// The texts the scenes look up; an untranslated key would show as the key itself.
const char* const kSceneTextKeys[] = {"level",
                                      "score",
                                      "target",
                                      "progress",
                                      "rewards",
                                      "paused",
                                      "price0",
                                      "levelcomplete",
                                      "levelfailed",
                                      "outofmoves",
                                      "outoftime",
                                      "continuemoves",
                                      "continuetime",
                                      "selectbooster_none",
                                      "selectbooster_default",
                                      "boosterinfo1",
                                      "boosterinfo2",
                                      "refillplus1",
                                      "notenough_gold",
                                      "notenough_coins",
                                      "notenough_message_gold_freemium",
                                      "nonetwork_title",
                                      "nonetwork_message",
                                      "bff_video_header",
                                      "achievements",
                                      "ach_claim",
                                      "ach_completed",
                                      "achcomplete",
                                      "buy",
                                      "exchange",
                                      "shoprequest",
                                      "comicsskippage",
                                      "credits",
                                      "version",
                                      "refillenergy",
                                      "outofenergy",
                                      "refillnow",
                                      "settings",
                                      "mailto_subject",
                                      "mailto_body",
                                      "quit_header",
                                      "quit_yes",
                                      "quit_no",
                                      "rate_header",
                                      "rate_rate",
                                      "rate_later",
                                      "newmessages",
                                      "askall",
                                      "invite",
                                      "outscore",
                                      "player",
                                      "notification_action",
                                      "notification_outscore",
                                      "booster_Tutorial1"};

// Adds to the caller's set, so calls for several tables build one common pool. A table that cannot
// be read reports nothing here; its texts then show up as missing in ValidateSceneTexts, unless
// another table has them.
void ReadTableKeys(ValidateContext& context, const std::string& name, std::set<std::string>& keys) {
    std::string bytes;
    if (!ReadWholeFile(context.DataDir + "/" + name, bytes)) return;
    std::u16string wide;
    BytesToWideText(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), wide, false);
    std::vector<StringTableEntry> entries;
    ParseStringTable(wide, entries);
    for (const auto& entry : entries) keys.insert(entry.first);
}

}  // namespace

// Every text key of the scenes, the requests and the notifications is in one of the string tables.
void ValidateSceneTexts(ValidateContext& context) {
    // The tables are merged before anything is looked up, so a text may move from one to another
    // without a failure.
    std::set<std::string> keys;
    for (const char* table :
         {"strings.txt", "achievements.txt", "tutorial.txt", "boosters.txt", "comics.txt"})
        ReadTableKeys(context, table, keys);
    // The fixed list is copied so that the composed keys can join it: three request types with
    // four endings, such as "sendenergy_desc_tosend", and five notifications, 17 in all.
    std::vector<std::string> wanted(std::begin(kSceneTextKeys), std::end(kSceneTextKeys));
    for (const char* type : {"sendenergy", "askenergy", "sendbooster"})
        for (const char* suffix : {"_desc", "_desc_tosend", "_request_title", "_request_message"})
            wanted.push_back(std::string(type) + suffix);
    // "notification_outscored", built here, is a different key from "notification_outscore" in the
    // fixed list; both are needed.
    for (const char* key : {"energyfull", "boosterfull", "ping1", "ping2", "outscored"})
        wanted.push_back(std::string("notification_") + key);
    for (const std::string& key : wanted)
        if (!keys.count(key)) context.Fail("string tables", "the scenes ask for the text \"" + key + "\"");
}

// "credits.txt": a line naming an image is shown as that picture, so it must be one the game finds.
void ValidateCredits(ValidateContext& context) {
    std::string bytes;
    if (!ReadWholeFile(context.DataDir + "/credits.txt", bytes)) return;
    std::u16string wide;
    BytesToWideText(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), wide, false);
    std::vector<std::string> lines;
    // Converted to UTF-8 first, because the splitting and the extension test work on narrow
    // strings.
    SplitLines(WideToUtf8(wide), lines);
    for (const std::string& line : lines) {
        std::string ext = GetFileExtension(line);
        // The test for a space tells a picture from a sentence: "logo.png" must be a texture,
        // "drawn for logo.png" is left as text.
        if ((ext == "png" || ext == "jpg") && line.find(' ') == std::string::npos)
            context.RequireTexture("credits.txt", line);
    }
}

// Compares whole file names, so "gamescene_h.desc" is a layout file but "gamescene.desc" is not. A
// new layout group must be added to kLayoutGroups to be recognised here.
bool IsLayoutFile(const std::string& name) {
    for (const char* group : kLayoutGroups)
        for (const std::string& file : GroupFiles(group))
            if (name == file) return true;
    return false;
}

void ValidateSceneLayouts(ValidateContext& context) {
    // One cache serves all scenes and the icon check. It saves reading "common.desc" again for
    // each dialog, and it also means that the texture and rectangle checks in FileControls run
    // once per file instead of once per scene.
    std::map<std::string, std::set<std::string>> cache;
    for (const SceneNeeds& scene : SceneList()) CheckScene(context, cache, scene);
    CheckModeIcons(context, cache);
}

// Goes over all levels of a pack, whatever its type, while the reach check looks only at the
// levels that have a door on the map.
void ValidateMapFiles(ValidateContext& context) {
    DescFile packs;
    if (!context.ReadDesc("levelpacks.desc", true, packs)) return;
    std::string tag;
    DescFile pack;
    while (packs.NextBlock(tag, pack)) {
        if (tag != "<LevelPack>") continue;
        std::string name;
        // Starts at 0 for each pack, so a pack without "LevelsNum" has no levels to check instead
        // of taking the number of the pack before.
        int levels = 0;
        pack.GetString("Name", name);
        pack.GetInt("LevelsNum", levels);
        // A pack without a map file is accepted and skipped.
        if (context.Has(name + ".m")) CheckMapFile(context, name, levels);
    }
}

// "ar.desc": one "<Reward>" per achievement id 0 to 40; more are ignored by the game, fewer give nothing.
void ValidateRewards(ValidateContext& context) {
    DescFile file;
    if (!context.ReadDesc("ar.desc", true, file)) return;
    // A reward has no id of its own in the file; its position among the "<Reward>" sections is the
    // id. Removing one from the middle shifts all later rewards to other achievements, which the
    // count below shows only as a wrong total.
    int count = 0;
    std::string tag;
    DescFile block;
    while (file.NextBlock(tag, block)) {
        if (tag != "<Reward>") continue;
        int gold = 0, coins = 0;
        block.GetInt("Gold", gold);
        block.GetInt("Coins", coins);
        if (gold < 0 || coins < 0)
            context.Fail("ar.desc", "reward " + std::to_string(count) + " is negative");
        // Counted after the check, so the number in the message is the id from 0: "reward 3" is
        // the fourth section. Blocks with other tags use up no id.
        ++count;
    }
    if (count != 41)
        context.Fail("ar.desc", "needs 41 \"<Reward>\" sections (ids 0 to 40), has " + std::to_string(count));
}

// "comics.desc": every entry names an existing level and sequence, every page is a texture.
void ValidateComics(ValidateContext& context) {
    DescFile file;
    if (!context.ReadDesc("comics.desc", true, file)) return;
    // Sequences and entries are collected in one pass and compared afterwards, so a "<Comics>"
    // block may stand before the "<Sequence>" it names.
    std::set<std::string> sequences;
    std::vector<DescFile> entries;
    std::string tag;
    DescFile block;
    while (file.NextBlock(tag, block)) {
        if (tag == "<Sequence>") {
            std::string name;
            std::vector<std::string> pages;
            block.GetString("Name", name);
            block.GetStringList("Pages", pages);
            if (pages.empty()) context.Fail("comics.desc", "sequence \"" + name + "\" has no pages");
            for (const std::string& page : pages) context.RequireTexture("comics.desc " + name, page);
            // Recorded even when the sequence has no pages, so that entries using it are not also
            // reported for an unknown sequence.
            sequences.insert(name);
        } else if (tag == "<Comics>") {
            // Stored as a copy, because the next round of the loop fills the same block again.
            entries.push_back(block);
        }
    }
    for (const DescFile& entry : entries) {
        // The condition is read as text on purpose of the test below: a missing one stays empty
        // and fails, where a number starting at 0 would pass for "before the level".
        std::string level, sequence, condition;
        entry.GetString("Level", level);
        entry.GetString("Sequence", sequence);
        entry.GetString("Condition", condition);
        context.Require("comics.desc", level, "level");
        if (!sequences.count(sequence))
            context.Fail("comics.desc", level + ": no sequence \"" + sequence + "\"");
        if (condition != "0" && condition != "1")
            context.Fail("comics.desc", level + ": \"Condition\" is 0 (before the level) or 1 (after a win)");
    }
}

// "autotests.desc" (plain): every case plays an existing level of a known pack.
void ValidateAutoTests(ValidateContext& context) {
    DescFile file;
    if (!context.ReadDesc("autotests.desc", false, file)) return;
    std::string enabled;
    // Only the presence of the key is checked; its value is not judged.
    if (!file.GetString("Enabled", enabled)) context.Fail("autotests.desc", "needs \"Enabled\"");
    std::string tag;
    DescFile block;
    while (file.NextBlock(tag, block)) {
        if (tag != "<AutoTest>") continue;
        std::string pack;
        // The starting values make missing keys fail: runs stays 0 and is refused below, and level
        // -1 gives a file name ending in "0-1.lvl", which matches no numbered level.
        int level = -1, runs = 0;
        std::vector<int> boosters;
        block.GetString("Pack", pack);
        block.GetInt("Level", level);
        block.GetInt("Runs", runs);
        block.GetIntList("Boosters", boosters);
        context.Require("autotests.desc", LevelFileName(pack, level), "level");
        if (runs < 1) context.Fail("autotests.desc", pack + " level " + std::to_string(level) + ": no runs");
        // An empty list is fine, since a case may play without boosters. Id 0 is refused here,
        // although a map file may use it in an offer.
        for (int id : boosters)
            if (id < 1 || id > 16)
                context.Fail("autotests.desc", pack + " level " + std::to_string(level) + ": booster " +
                                                   std::to_string(id) + " is not applied (ids 1 to 16)");
    }
}
