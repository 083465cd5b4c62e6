#pragma once
// Dialog tests: the menu fixture with the real purse, statistics and achievements behind the menu scenes.

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Clock.h"
#include "game/progress/AchievementRegistry.h"
#include "game/progress/LevelPack.h"
#include "game/progress/Settings.h"
#include "game/progress/Statistics.h"
#include "tests/game/dialogs/DialogTestSupport.h"

// The options and purse of a "settings.txt".
struct SavedSettings {
    bool Sound = true;
    bool Music = true;
    bool FullScreen = true;
    bool CustomCursor = false;
    int RateCount = 0;
    int Money[ResourceKind::Count] = {};
};

struct NamedRect {
    std::string name;
    RectF rect;
};

// The dialog fixture with the real purse, statistics and achievements behind the menus, a wall
// clock that moves only when told, and layouts given control by control.
class MenuTest : public DialogTest {
public:
    static int64_t now;

protected:
    void SetUp() override;
    void TearDown() override;

    // The scene's layout, kept while the screen size stays; "_hl" twins share the rectangle.
    void SetLayout(BaseScene& scene, const std::vector<NamedRect>& controls);
    // A texture record of that name (no pixels), for controls and pictures.
    Texture* MakeTexture(const std::string& name);
    // A pack "level01" of six levels, current at the level number.
    void UseFirstPack(int levelNumber);
    // "settings.txt" as a fresh start would read it; the settings in memory stay as they are.
    SavedSettings ReadSavedSettings();
    void Frames(BaseScene& scene, int count, float stepMs);
    void Press(BaseScene& scene, float x, float y) { scene.OnMouseDown(x, y); }
    void Release(BaseScene& scene, float x, float y) { scene.OnMouseUp(x, y); }
};
