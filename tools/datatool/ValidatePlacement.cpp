// The placement check of `datatool validate` for the dialogs, whose layouts need no running scene: a
// dialog moves all of its controls together (centred on its panel; the resource bar on its own), so
// what holds in layout units holds on every screen. Each dialog's own controls lie on its panel or on
// the resource bar, and no two of its buttons overlap. The scenes that place controls one by one
// (the map, the game scene, the comics) are checked by the scene layout test instead.

#include <map>

#include "engine/core/DescFile.h"
#include "tools/datatool/ValidateContext.h"
#include "tools/layoutcheck/LayoutCheck.h"

namespace {

struct FileControl {
    std::string name;
    RectF rect;
    bool textured = false;
};

std::vector<FileControl> ReadControls(ValidateContext& context, const std::string& file) {
    std::vector<FileControl> controls;
    DescFile doc;
    if (!context.ReadDesc(file, true, doc)) return controls;
    std::string tag;
    DescFile record;
    while (doc.NextBlock(tag, record)) {
        if (tag != "<GUIControl>") continue;
        FileControl control;
        std::string texture;
        std::vector<float> r;
        record.GetString("Name", control.name);
        control.textured = record.GetString("Texture", texture) && !texture.empty();
        if (record.GetFloatList("Rect", r) && r.size() == 4) control.rect = RectF(r[0], r[1], r[2], r[3]);
        controls.push_back(control);
    }
    return controls;
}

bool HasName(const std::vector<FileControl>& controls, const std::string& name) {
    for (const FileControl& c : controls)
        if (c.name == name) return true;
    return false;
}

// A dialog's own layout file and the shared files that hold its panel.
struct DialogFiles {
    const char* scene;
    const char* own;
};

const DialogFiles kDialogs[] = {{"pause", "pause.desc"},
                                {"continue", "continue.desc"},
                                {"settings", "settings.desc"},
                                {"refillenergy", "refillenergy.desc"},
                                {"shop", "shop.desc"},
                                {"achievements", "achievements.desc"},
                                {"messages", "messages.desc"},
                                {"outscore", "outscore.desc"},
                                {"boosterinfo", "boosterinfo.desc"},
                                {"notenoughmoney", "notenoughmoney.desc"}};

void CheckDialog(ValidateContext& context, const DialogFiles& dialog,
                 const std::vector<FileControl>& shared) {
    const LayoutRules* rules = FindLayoutRules(dialog.scene);
    if (!rules) return;
    std::vector<FileControl> own = ReadControls(context, dialog.own);
    std::vector<PlacedControl> placed;
    // Of the shared files only the panels count: their other controls belong to other scenes.
    for (const FileControl& c : shared)
        for (const LayoutRules::Panel& panel : rules->panels)
            for (const std::string& name : panel.panels)
                if (MatchesName(name, c.name)) placed.push_back({c.name, c.rect, false});
    for (const FileControl& c : own) {
        // A button is a control with a highlighted twin; the twin and the toggle states that share
        // its place are the same button.
        bool button = HasName(own, c.name + "_hl");
        bool sameAsOther = false;
        for (const PlacedControl& p : placed)
            sameAsOther = sameAsOther || (p.pressable && p.rect.x1 == c.rect.x1 && p.rect.y1 == c.rect.y1 &&
                                          p.rect.x2 == c.rect.x2 && p.rect.y2 == c.rect.y2);
        placed.push_back({c.name, c.rect, button && !sameAsOther});
    }
    LayoutCheckOptions options;
    options.checkScreen = false;
    options.slack = 0.5f;
    for (const std::string& fault : CheckPlacement(placed, *rules, options)) context.Fail(dialog.own, fault);
}

}  // namespace

void ValidateDialogPlacement(ValidateContext& context) {
    std::vector<FileControl> shared = ReadControls(context, "common.desc");
    for (const FileControl& c : ReadControls(context, "resources.desc")) shared.push_back(c);
    for (const DialogFiles& dialog : kDialogs) CheckDialog(context, dialog, shared);
}
