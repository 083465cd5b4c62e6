/*
 * Runs the pause pop-up and carries out its choices: resume, leave the level, or switch sound and
 * music. CreateControls builds the five buttons and OnMouseUp compares the released element with
 * them. The two switches work on references from SoundOption and MusicOption, so a toggle writes
 * straight into the settings when these are connected, then saves, applies the change and
 * exchanges the button's pictures. Leaving goes through LeaveLevel, which also reports how far the
 * level had got.
 */
#include "game/dialogs/PauseGameScene.h"

#include "engine/audio/SoundManager.h"
#include "engine/core/StringTable.h"
#include "engine/graphics/Font.h"
#include "engine/ui/Button.h"
#include "engine/ui/GUIElementList.h"
#include "engine/ui/GameHooks.h"
#include "game/RequiredAssets.h"
#include "game/dialogs/DialogHooks.h"
#include "game/dialogs/DialogScene.h"
#include "game/dialogs/SelectBoosterScene.h"
#include "game/field/Level.h"

PauseGameScene PauseGameSceneInstance;

namespace {

enum : int { EventLeftForMap = 18, EventLeftForReplay = 19 };

// Without the settings block the sound manager's own flags stand in.
bool& SoundOption() {
    return DialogHookTable.soundOption ? *DialogHookTable.soundOption : SoundEnabled;
}

// The fallback is a local static, so without connected settings a toggle still holds until the
// program ends. It starts as on.
bool& MusicOption() {
    static bool fallback = true;
    return DialogHookTable.musicOption ? *DialogHookTable.musicOption : fallback;
}

// Exchanges the pictures only; place and size stay. If the button or either control is missing,
// both old pictures remain, so a button never ends up with a mixed pair.
void SetButtonTextures(BaseScene& scene, Button* button, const char* name, const char* highlightedName) {
    GUIControl* normal = scene.FindControl(name);
    GUIControl* highlighted = scene.FindControl(highlightedName);
    if (!button || !normal || !highlighted) return;
    button->texture = normal->GetTexture();
    button->highlightedTexture = highlighted->GetTexture();
}

void LeaveLevel(BaseScene* target, int event) {
    // The values are read before the switch, so the event describes the level as it was left,
    // whatever the target scene changes on entry. With no target the switch is skipped, but the
    // event and the interstitial still follow.
    int values[3];
    LevelLeaveValues(values);
    if (target) target->SwitchTo();
    if (DialogHookTable.analyticsListEvent)
        DialogHookTable.analyticsListEvent(event, {values[0], values[1], values[2]});
    if (DialogHookTable.showInterstitial) DialogHookTable.showInterstitial();
}

void SaveSettings() {
    if (DialogHookTable.saveSettings) DialogHookTable.saveSettings();
}

}  // namespace

// The caller must provide room for three ints. The casts cut off the fraction instead of rounding:
// a progress of 0.456 gives 45.
void LevelLeaveValues(int values[3]) {
    values[0] = PlayedGlobalLevel();
    values[1] = static_cast<int>(LevelInstance.GoalProgress() * 100.0f);
    values[2] = static_cast<int>(LevelInstance.UsedFraction() * 100.0f);
}

PauseGameScene::PauseGameScene() {
    layout.groups = {"common", "pause"};
}

void PauseGameScene::Release(bool toParent) {
    InGamePopupRelease(*this, toParent);
}

void PauseGameScene::Resume() {
    PopupResume(*this);
}

// Clearing the flag and the pointers together makes the next CreateControls a first pass, which
// builds the buttons again and picks the sound and music pictures.
void PauseGameScene::Suspend() {
    GUIElementList::RemoveUncovered();
    playButton = replayButton = mapButton = soundButton = musicButton = nullptr;
    controlsCreated = false;
}

void PauseGameScene::Draw() {
    PopupDraw(*this);
}

void PauseGameScene::DrawOverlay() {
    DrawScreenTexture(LockedTileFile, false);
    DrawControl(*this, "common_mount_medium");
    UseDialogFont(0);
    RectF header = ControlRect(*this, "rect_header");
    std::u16string text = Localize("paused");
    DrawTextCentred(text, header, 0.8f * GetTextScaleToFitWidth(header.GetWidth(), text));
}

void PauseGameScene::LoadLayout(bool noBind) {
    CenteredLayout(*this, noBind, "common_mount_medium", false);
}

void PauseGameScene::CreateControls() {
    // Buttons made under a further pop-up would sit live beneath it.
    if (IsUnderCurrent()) return;
    bool first = !controlsCreated;
    playButton = PlaceDialogButton(*this, playButton, "button_play", "button_play_hl", first);
    replayButton = PlaceDialogButton(*this, replayButton, "button_replay", "button_replay_hl", first);
    mapButton = PlaceDialogButton(*this, mapButton, "button_map", "button_map_hl", first);
    soundButton = PlaceDialogButton(*this, soundButton, "button_sound_on", "button_sound_on_hl", first);
    musicButton = PlaceDialogButton(*this, musicButton, "button_music_on", "button_music_on_hl", first);
    // Both switches are placed with their "on" pictures, so on the first pass an option that is
    // off needs its pictures exchanged at once. Later changes reach the pictures through
    // ToggleSound and ToggleMusic.
    if (!first) return;
    UpdateSoundButton();
    UpdateMusicButton();
}

void PauseGameScene::UpdateSoundButton() {
    if (SoundOption())
        SetButtonTextures(*this, soundButton, "button_sound_on", "button_sound_on_hl");
    else
        SetButtonTextures(*this, soundButton, "button_sound_off", "button_sound_off_hl");
}

void PauseGameScene::UpdateMusicButton() {
    if (MusicOption())
        SetButtonTextures(*this, musicButton, "button_music_on", "button_music_on_hl");
    else
        SetButtonTextures(*this, musicButton, "button_music_off", "button_music_off_hl");
}

void PauseGameScene::ToggleSound() {
    bool& sound = SoundOption();
    sound = !sound;
    SaveSettings();
    // The setting and the sound manager's flag can be separate variables, so the new value is
    // copied across. Without connected settings both are the same variable and this changes
    // nothing.
    SoundEnabled = sound;
    // Clearing the flag is followed by an explicit stop for sounds that are already playing.
    if (!sound) StopAllSounds();
    UpdateSoundButton();
}

void PauseGameScene::ToggleMusic() {
    bool& music = MusicOption();
    music = !music;
    SaveSettings();
    // The music option is not read from the sound manager, so the new state has to be passed on
    // here.
    SetMusicEnabled(music);
    UpdateMusicButton();
}

void PauseGameScene::OnMouseUp(float x, float y) {
    GUIElement* element = GUIElementList::MouseUp(x, y);
    if (!element) return;
    if (element == playButton)
        OnBack();
    else if (element == replayButton)
        LeaveLevel(&SelectBoosterSceneInstance, EventLeftForReplay);
    else if (element == mapButton)
        LeaveLevel(DialogMapScene(), EventLeftForMap);
    else if (element == soundButton)
        ToggleSound();
    else if (element == musicButton)
        ToggleMusic();
}

bool PauseGameScene::OnBack() {
    return BackToParent(*this);
}
