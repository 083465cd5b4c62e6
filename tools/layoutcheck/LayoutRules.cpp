// What each scene's layout promises: its panels and the controls drawn on them, the pictures that
// may reach past the screen, and the pressable controls that take turns in one place.

#include "tools/layoutcheck/LayoutCheck.h"

#include <map>

namespace {

using Names = std::vector<std::string>;

// A dialog: everything on its panel or on the resource bar, the close button on the panel's corner.
LayoutRules Dialog(const Names& panels, const Names& except = {}) {
    LayoutRules rules;
    Names all = panels;
    all.push_back("res_mount");
    Names free = {"common_button_close", "common_button_close_hl"};
    free.insert(free.end(), except.begin(), except.end());
    rules.panels.push_back({all, {"*"}, free});
    return rules;
}

LayoutRules GameSceneRules() {
    LayoutRules rules;
    // The heads-up display lies on its two panels; the field and the transient panels over it do not.
    rules.panels.push_back({{"mount_up", "mount_down"},
                            {"pause*", "tp_*", "scp_*", "star*", "goal_*", "booster_*", "bonus_*", "bp*",
                             "ingame_mount", "mount_down_coins", "money_gold", "buy_button*", "rect_*"},
                            {}});
    rules.apart.push_back({"field", {"mount_up", "mount_down"}});
    rules.apart.push_back({"mount_up", {"mount_down"}});
    // The level-goal panel slides in from beyond the left edge and out past the right one.
    rules.mayLeaveScreen = {"ls_mount", "ls_game_mode*", "ls_game_timemode*", "background"};
    rules.coverScreen = {"background"};
    return rules;
}

LayoutRules MapRules() {
    LayoutRules rules;
    // The tower scrolls past the screen's edges; only the bar and the buttons stay in place.
    rules.mayLeaveScreen = {"floor*",      "mountains", "star*", "avatar_mount",
                            "floor_star3", "ls_game_*", "text"};
    // The bar is drawn over the floors: in the view the map rests at, it hides nothing of theirs.
    rules.apart.push_back(
        {"res_mount<", {"floor?_door*", "star*", "avatar_mount", "floor_star3", "ls_game_*"}});
    // Door numbers and the star count are batched text, drawn whenever the batch is flushed; the
    // bar's own count is "res_text".
    rules.apart.push_back({"res_mount", {"text"}});
    rules.panels.push_back({{"mount_buttons"}, {"button_settings*", "button_ach*", "button_exit*"}, {}});
    return rules;
}

// Two tabs, one shown at a time; on the second, "ask all" and "invite" take turns by the list's mode.
LayoutRules MessagesRules() {
    LayoutRules rules = Dialog({"common_mount"});
    rules.alternatives.push_back({{"tab1_*"}, {"tab2_*", "button_tab2_*", "button_invite*"}});
    rules.alternatives.push_back({{"button_tab2_ask_all*"}, {"button_invite*"}});
    return rules;
}

// The page fills the screen; the caption box keeps clear of its edges.
LayoutRules ComicsRules() {
    LayoutRules rules;
    rules.keepOffEdges = {"text_mount_v"};
    return rules;
}

const std::map<std::string, LayoutRules>& RulesByScene() {
    static const std::map<std::string, LayoutRules> rules = {
        {"titlescreen", {}},
        {"map", MapRules()},
        {"gamescene", GameSceneRules()},
        {"pause", Dialog({"common_mount_medium"})},
        {"continue", Dialog({"common_mount_medium"})},
        {"boosterinfo", Dialog({"common_mount"})},
        {"notenoughmoney", Dialog({"common_mount_medium"})},
        {"levelend", Dialog({"common_mount", "fol_mount"})},
        {"selectbooster", Dialog({"common_mount", "fol_mount"})},
        {"settings", Dialog({"common_mount_medium"})},
        // The version line sits at the screen's bottom left, off the panel.
        {"credits", Dialog({"common_mount"}, {"version_text"})},
        {"shop", Dialog({"common_mount"})},
        {"refillenergy", Dialog({"common_mount_medium"})},
        {"achievements", Dialog({"common_mount"})},
        {"messages", MessagesRules()},
        // Its own close button, on the panel's corner.
        {"outscore", Dialog({"common_mount"}, {"button_close*"})},
        // The avatar leans over the prompt's corner.
        {"quit", Dialog({"ls_mount"}, {"ls_avatar"})},
        {"rate", Dialog({"ls_mount"}, {"ls_avatar"})},
        {"comicsscene", ComicsRules()},
    };
    return rules;
}

}  // namespace

const LayoutRules* FindLayoutRules(const std::string& scene) {
    auto found = RulesByScene().find(scene);
    return found == RulesByScene().end() ? nullptr : &found->second;
}

const std::vector<std::string>& LayoutRuleScenes() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        for (const auto& entry : RulesByScene()) list.push_back(entry.first);
        return list;
    }();
    return names;
}
