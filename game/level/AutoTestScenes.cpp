#include <string>

#include "engine/core/Log.h"
#include "engine/core/StringUtils.h"
#include "engine/core/TileSize.h"
#include "engine/graphics/Font.h"
#include "engine/platform/WindowProc.h"
#include "engine/ui/Button.h"
#include "engine/ui/GUIElementList.h"
#include "game/field/AutoPlayField.h"
#include "game/field/AutoPlayRun.h"
#include "game/field/Field.h"
#include "game/field/Level.h"
#include "game/level/AutoTests.h"
#include "game/level/GameSceneHooks.h"
#include "game/level/GameTextures.h"

StartAutoTestScene StartAutoTestSceneInstance;
RunAutoTestScene RunAutoTestSceneInstance;

namespace {

constexpr int OverlayFont = 3;

AutoTest* CurrentCase() {
    if (CurrentAutoTest < 0 || CurrentAutoTest >= static_cast<int>(AutoTests.size())) return nullptr;
    return &AutoTests[CurrentAutoTest];
}

bool LevelEnded(const Field& field) {
    return field.State == FieldState::WonDone || field.State == FieldState::LostDone;
}

int FindPack(const std::string& name) {
    return AutoTestHookTable.findPackIndex ? AutoTestHookTable.findPackIndex(name) : -1;
}

// The case's level into LevelInstance with its pack's look and the case's boosters; false when
// the pack or the level file cannot be found, as the run would otherwise play a stale level.
bool PrepareRun(const AutoTest& test) {
    const GameSceneHooks& hooks = GameSceneHookTable;
    int pack = FindPack(test.Pack);
    std::string path = pack >= 0 && hooks.levelPath ? hooks.levelPath(pack, test.Level) : std::string();
    if (path.empty() || !LoadLevel(path)) {
        DebugLog("autotests: no level %d in pack \"%s\"; the case is skipped\n", test.Level,
                 test.Pack.c_str());
        return false;
    }
    GameTextures::UnloadPackStyle();
    GameTextures::LoadPackStyle(hooks.globalLevelNumber ? hooks.globalLevelNumber(pack, test.Level - 1) : 0);
    LevelInstance.Session.Boosters = AutoPlayBoosters(test.Boosters);
    return true;
}

}  // namespace

void StartAutoTestScene::Init() {
    Resume();
    RunPrepared = false;
    // A case is left once its runs are done (at once for no runs), or it cannot be played, or a
    // stop was asked for; its report is written then, and only then.
    while (AutoTest* test = CurrentCase()) {
        if (!AutoTestStopRequested && test->RunsDone < test->Runs) {
            if (PrepareRun(*test)) {
                RunPrepared = true;
                return;
            }
        }
        test->SaveResults();
        ++CurrentAutoTest;
        if (AutoTestStopRequested) break;
    }
    DebugLog("autotests: no case is left to run\n");
    FinishSession();
}

// Staying here would leave a black window that never ends an unattended run.
void StartAutoTestScene::FinishSession() {
    BaseScene* map = GameSceneHookTable.mapScene;
    if (QuitWhenDone || !map) {
        QuitGame();
        return;
    }
    AutoTestEnabled = false;
    map->SwitchTo();
}

void StartAutoTestScene::Update() {
    // With nothing prepared the scene stays: a run without its case would play a stale level.
    if (!RunPrepared) return;
    RunPrepared = false;
    RunAutoTestSceneInstance.SwitchTo();
}

void RunAutoTestScene::Init() {
    const AutoTest* test = CurrentCase();
    if (!test) return;
    PrepareLevel();
    delete CurrentField;
    auto* field = new AutoPlayField();
    CurrentField = field;
    field->HintPoolPercent = test->GoodHintsPctg;
    StartLevel();
    field->SwitchOffTutorials();
    LevelInstance.EndBonusEnabled = test->AddEndLevelBonus;
}

void RunAutoTestScene::Release(bool toParent) {
    // Not covered: the suspend of the release deletes the run's controls.
    covered = false;
    BaseScene::Release(toParent);
    TutorialPanelVisible = false;
    TutorialPanelSliding = false;
    AutoTest* test = CurrentCase();
    if (!test) return;
    test->AddResultRow();
    ++test->RunsDone;
}

void RunAutoTestScene::Update() {
    UpdateGame();
    Field* field = CurrentField;
    if (field && LevelEnded(*field)) StartAutoTestSceneInstance.SwitchTo();
}

void RunAutoTestScene::DrawOverlay() {
    GameScene::DrawOverlay();
    const AutoTest* test = CurrentCase();
    Font* font = GetFont(OverlayFont);
    if (!test || !CurrentField || !font || !(font->lineHeight > 0.0f)) return;
    std::string line = "Test " + std::to_string(CurrentAutoTest + 1) + "/" +
                       std::to_string(AutoTests.size()) + " Run " + std::to_string(test->RunsDone + 1) + "/" +
                       std::to_string(test->Runs);
    RectF rect = CurrentField->GetFieldRect();
    SetCurrentFont(OverlayFont);
    font->colour = WhiteColor;
    PointF at(rect.GetCenter().x, rect.y1 - AssetScale / 2.0f);
    DrawText(TileSize * 0.5f / font->lineHeight, StringToWide(line), at, true, true);
}

void RunAutoTestScene::OnMouseUp(float x, float y) {
    Field* field = CurrentField;
    GUIElement* clicked = GUIElementList::MouseUp(x, y);
    if (clicked && clicked == pauseButton) AutoTestStopRequested = true;
    if (!field || !field->PointerDown) return;
    if (field->State == FieldState::Play || field->State == FieldState::TutorialStep) {
        field->PointerDown = false;
        field->OnMouseUp();
    }
}
