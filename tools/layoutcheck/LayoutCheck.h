#pragma once
// The placement check of a laid-out scene: what it drew lies on the screen, the controls of a
// panel lie inside the panel, and no two pressable controls overlap. The scene test feeds it what a
// frame drew; `datatool validate` feeds it the layout files' own rectangles.

#include <string>
#include <vector>

#include "engine/graphics/Geometry.h"

// One drawn (or laid-out) control: its layout name and rectangle in pixels, in drawing order.
// Text is named "text".
struct PlacedControl {
    std::string name;
    RectF rect;
    bool pressable = false;
};

// A name, or a prefix when it ends in "*".
bool MatchesName(const std::string& pattern, const std::string& name);

// What a scene's layout promises.
struct LayoutRules {
    // Controls drawn on panels: each member lies inside one drawn rectangle of one of the panels
    // (a scene may draw a panel more than once, and a control may sit on another panel in the other
    // orientation).
    struct Panel {
        std::vector<std::string> panels;
        std::vector<std::string> members;
        // Members that reach over a panel's edge on purpose (a close button on its corner).
        std::vector<std::string> except;
    };
    std::vector<Panel> panels;
    // Controls that must not cover the named others; for a control that ends in "<", only the others
    // drawn before it (what a bar drawn over a scrolling picture would hide).
    struct Apart {
        std::string control;
        std::vector<std::string> others;
    };
    std::vector<Apart> apart;
    // Pictures that must cover the whole screen.
    std::vector<std::string> coverScreen;
    // Panels that keep a margin of a hundredth of the shorter screen side from every edge.
    std::vector<std::string> keepOffEdges;
    // Drawn beyond the screen on purpose: pictures that fill or scroll past it.
    std::vector<std::string> mayLeaveScreen;
    // Groups of pressable controls that take turns in one place (tabs, modes): a control of one group
    // may overlap a control of another group of the same set.
    std::vector<std::vector<std::vector<std::string>>> alternatives;
};

// The rules of a scene by the name of its first own layout group ("map", "gamescene", "pause", ...),
// or null for a name without rules.
const LayoutRules* FindLayoutRules(const std::string& scene);
// Every scene that has rules, in a fixed order.
const std::vector<std::string>& LayoutRuleScenes();

struct LayoutCheckOptions {
    float screenWidth = 0.0f;
    float screenHeight = 0.0f;
    // Off for layout files read without their scene, whose controls the scene moves as a whole.
    bool checkScreen = true;
    // Pixels a rectangle may stray over an edge (rounding of the scaled layout).
    float slack = 1.0f;
};

// One line per fault, naming the controls and their rectangles; empty when the placement holds.
std::vector<std::string> CheckPlacement(const std::vector<PlacedControl>& controls, const LayoutRules& rules,
                                        const LayoutCheckOptions& options);
