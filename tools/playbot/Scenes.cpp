/*
 * Ties the game's scene objects to the short words that stand for them in text. One static table
 * holds the pairs: SceneName searches it by object address, and AllSceneNames copies out its words
 * in table order. Both go through SceneTable, so a scene added there becomes known to the lookup
 * and the list together.
 */
#include <utility>

#include "game/dialogs/AchievementScene.h"
#include "game/dialogs/AddMoneyScene.h"
#include "game/dialogs/BoosterInfoScene.h"
#include "game/dialogs/ComicsScene.h"
#include "game/dialogs/ContinueGameScene.h"
#include "game/dialogs/CreditsScene.h"
#include "game/dialogs/LevelEndScene.h"
#include "game/dialogs/NotEnoughMoneyScene.h"
#include "game/dialogs/PauseGameScene.h"
#include "game/dialogs/QuitGameScene.h"
#include "game/dialogs/RateGameScene.h"
#include "game/dialogs/RefillEnergyScene.h"
#include "game/dialogs/SelectBoosterScene.h"
#include "game/dialogs/SettingsScene.h"
#include "game/level/AutoTests.h"
#include "game/level/GameScene.h"
#include "game/progress/MapScene.h"
#include "game/progress/TitleScreen.h"
#include "game/social/MessagesScene.h"
#include "game/social/OutscoreScene.h"
#include "tools/playbot/Playbot.h"

namespace {

// The scene objects by the group their own layout file names; the scenes that share another
// scene's files, or have none of their own, get a word.
const std::pair<const BaseScene*, const char*>* SceneTable(size_t& count) {
    // Rows hold addresses, so a scene is recognised by being that very object, not by its type.
    // The table is static because callers keep using the returned pointer after this function
    // ends.
    static const std::pair<const BaseScene*, const char*> table[] = {
        {&TitleScreenInstance, "titlescreen"},
        {&MapSceneInstance, "map"},
        {&GameSceneInstance, "gamescene"},
        {&SelectBoosterSceneInstance, "selectbooster"},
        {&BoosterInfoSceneInstance, "boosterinfo"},
        {&ContinueGameSceneInstance, "continue"},
        {&PauseGameSceneInstance, "pause"},
        {&LevelEndSceneInstance, "levelend"},
        {&NotEnoughMoneySceneInstance, "notenoughmoney"},
        {&RefillEnergySceneInstance, "refillenergy"},
        {&AddMoneySceneInstance, "shop"},
        {&AchievementSceneInstance, "achievements"},
        {&SettingsSceneInstance, "settings"},
        {&ComicsSceneInstance, "comicsscene"},
        {&MessagesSceneInstance, "messages"},
        {&OutscoreSceneInstance, "outscore"},
        {&CreditsSceneInstance, "credits"},
        {&QuitGameSceneInstance, "quit"},
        {&RateGameSceneInstance, "rate"},
        {&StartAutoTestSceneInstance, "autoteststart"},
        {&RunAutoTestSceneInstance, "autotest"},
    };
    // The size must be taken here, where table is still an array; callers get a bare pointer and
    // rely on count as their loop bound.
    count = sizeof(table) / sizeof(table[0]);
    return table;
}

}  // namespace

const char* SceneName(const BaseScene* scene) {
    // A null scene gets its own word, which keeps it distinct from a real scene that has no row
    // and falls through to "other".
    if (!scene) return "none";
    size_t count = 0;
    const auto* table = SceneTable(count);
    for (size_t i = 0; i < count; ++i)
        if (table[i].first == scene) return table[i].second;
    return "other";
}

std::vector<std::string> AllSceneNames() {
    size_t count = 0;
    const auto* table = SceneTable(count);
    std::vector<std::string> names;
    for (size_t i = 0; i < count; ++i) names.push_back(table[i].second);
    return names;
}
