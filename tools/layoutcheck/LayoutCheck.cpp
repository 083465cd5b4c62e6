/*
 * Judges the rectangles of one frame or layout against a scene's rules and gives back lines of
 * text for what breaks them. CheckPlacement hands the same controls and rules to its passes:
 * screen, panels, controls kept apart, pressable overlaps. The passes share no state but the list
 * they append to, so their order does not show in the sorted result. MatchesAny decides which
 * rules touch a control; Inside and Overlap do the geometry.
 */
#include "tools/layoutcheck/LayoutCheck.h"

#include <algorithm>
#include <cstdio>
#include <map>

// Only a star in last place is special: "star*" takes "star" and "star_2", and "*" alone takes any
// name, as its prefix is empty. A name shorter than the prefix does not match.
bool MatchesName(const std::string& pattern, const std::string& name) {
    if (!pattern.empty() && pattern.back() == '*')
        return name.compare(0, pattern.size() - 1, pattern, 0, pattern.size() - 1) == 0;
    return pattern == name;
}

namespace {

bool MatchesAny(const std::vector<std::string>& patterns, const std::string& name) {
    for (const std::string& pattern : patterns)
        if (MatchesName(pattern, name)) return true;
    return false;
}

// Coordinates are rounded to whole pixels, so two drawings at 10.2 and 10.4 give the same text and
// are later reported as one.
std::string Describe(const PlacedControl& control) {
    char text[128];
    std::snprintf(text, sizeof text, " (%.0f, %.0f to %.0f, %.0f)", control.rect.x1, control.rect.y1,
                  control.rect.x2, control.rect.y2);
    return "\"" + control.name + "\"" + text;
}

// Slack widens the outer rectangle on all four sides: with 1, a control from -1 to 101 still lies
// in 0 to 100.
bool Inside(const RectF& inner, const RectF& outer, float slack) {
    return inner.x1 >= outer.x1 - slack && inner.y1 >= outer.y1 - slack && inner.x2 <= outer.x2 + slack &&
           inner.y2 <= outer.y2 + slack;
}

// Overlap deeper than the slack on both axes; touching edges are fine.
bool Overlap(const RectF& a, const RectF& b, float slack) {
    // Negative when the two lie apart. With 0 to 10 and 9 to 20 it is 1, which a slack of 1 still
    // lets through.
    float w = std::min(a.x2, b.x2) - std::max(a.x1, b.x1);
    float h = std::min(a.y2, b.y2) - std::max(a.y1, b.y1);
    return w > slack && h > slack;
}

void CheckScreen(const std::vector<PlacedControl>& controls, const LayoutRules& rules,
                 const LayoutCheckOptions& options, std::vector<std::string>& faults) {
    RectF screen(0.0f, 0.0f, options.screenWidth, options.screenHeight);
    float margin = std::min(options.screenWidth, options.screenHeight) * 0.01f;
    RectF inner(margin, margin, options.screenWidth - margin, options.screenHeight - margin);
    for (const PlacedControl& control : controls) {
        // Here the screen must lie inside the picture, not the reverse. This runs before the skip
        // below, because a picture such as the game scene's "background" is on both lists.
        if (MatchesAny(rules.coverScreen, control.name) && !Inside(screen, control.rect, options.slack))
            faults.push_back(Describe(control) + " leaves part of the screen uncovered");
        if (MatchesAny(rules.mayLeaveScreen, control.name)) continue;
        if (!Inside(control.rect, screen, options.slack))
            faults.push_back(Describe(control) + " leaves the screen");
        else if (MatchesAny(rules.keepOffEdges, control.name) && !Inside(control.rect, inner, options.slack))
            faults.push_back(Describe(control) + " runs into the edge of the screen");
    }
    // The loop above sees only what was drawn, so a missing picture has to be looked for by its
    // rule.
    for (const std::string& name : rules.coverScreen) {
        bool drawn = false;
        for (const PlacedControl& control : controls) drawn = drawn || MatchesName(name, control.name);
        if (!drawn) faults.push_back("\"" + name + "\" is not drawn");
    }
}

void CheckPanels(const std::vector<PlacedControl>& controls, const LayoutRules& rules,
                 const LayoutCheckOptions& options, std::vector<std::string>& faults) {
    for (const LayoutRules::Panel& rule : rules.panels) {
        std::vector<const PlacedControl*> panels;
        for (const PlacedControl& control : controls)
            if (MatchesAny(rule.panels, control.name)) panels.push_back(&control);
        for (const PlacedControl& control : controls) {
            // A dialog's members are "*", which also takes the panels themselves, so they are left
            // out first.
            if (MatchesAny(rule.panels, control.name) || !MatchesAny(rule.members, control.name) ||
                MatchesAny(rule.except, control.name))
                continue;
            bool inside = false;
            // One panel rectangle must hold the whole control; lying across two of them is not
            // enough.
            for (const PlacedControl* panel : panels)
                inside = inside || Inside(control.rect, panel->rect, options.slack);
            if (inside) continue;
            if (panels.empty())
                faults.push_back(Describe(control) + " is drawn without its panel \"" + rule.panels.front() +
                                 "\"");
            else
                faults.push_back(Describe(control) + " lies outside its panel " + Describe(*panels.front()));
        }
    }
}

// "NAME<": only what was drawn before it.
void CheckApart(const std::vector<PlacedControl>& controls, const LayoutRules& rules,
                const LayoutCheckOptions& options, std::vector<std::string>& faults) {
    for (const LayoutRules::Apart& rule : rules.apart) {
        bool earlierOnly = !rule.control.empty() && rule.control.back() == '<';
        std::string name = earlierOnly ? rule.control.substr(0, rule.control.size() - 1) : rule.control;
        for (size_t i = 0; i < controls.size(); ++i) {
            if (controls[i].name != name) continue;
            // For "res_mount<" drawn at index 5, only indexes 0 to 4 are compared.
            size_t end = earlierOnly ? i : controls.size();
            for (size_t j = 0; j < end; ++j) {
                const PlacedControl& other = controls[j];
                if (j == i || !MatchesAny(rule.others, other.name)) continue;
                if (Overlap(controls[i].rect, other.rect, options.slack))
                    faults.push_back(Describe(controls[i]) + " covers " + Describe(other));
            }
        }
    }
}

bool TakeTurns(const LayoutRules& rules, const std::string& a, const std::string& b) {
    // Both indexes run over the whole set, so the order of a and b does not matter. Sharing a
    // group excuses nothing.
    for (const auto& set : rules.alternatives)
        for (size_t i = 0; i < set.size(); ++i)
            for (size_t j = 0; j < set.size(); ++j)
                if (i != j && MatchesAny(set[i], a) && MatchesAny(set[j], b)) return true;
    return false;
}

void CheckPressable(const std::vector<PlacedControl>& controls, const LayoutRules& rules,
                    const LayoutCheckOptions& options, std::vector<std::string>& faults) {
    for (size_t i = 0; i < controls.size(); ++i) {
        const PlacedControl& a = controls[i];
        if (!a.pressable) continue;
        for (size_t j = i + 1; j < controls.size(); ++j) {
            const PlacedControl& b = controls[j];
            if (!b.pressable || !Overlap(a.rect, b.rect, options.slack)) continue;
            if (TakeTurns(rules, a.name, b.name)) continue;
            faults.push_back("the pressable controls " + Describe(a) + " and " + Describe(b) + " overlap");
        }
    }
}

}  // namespace

std::vector<std::string> CheckPlacement(const std::vector<PlacedControl>& controls, const LayoutRules& rules,
                                        const LayoutCheckOptions& options) {
    std::vector<std::string> faults;
    if (options.checkScreen) CheckScreen(controls, rules, options, faults);
    CheckPanels(controls, rules, options, faults);
    CheckApart(controls, rules, options, faults);
    CheckPressable(controls, rules, options, faults);
    // The same fault drawn twice (a control drawn in two passes) is reported once.
    std::sort(faults.begin(), faults.end());
    // unique drops equal neighbours only, hence the sort; the lines come out in text order, not
    // drawing order.
    faults.erase(std::unique(faults.begin(), faults.end()), faults.end());
    return faults;
}
