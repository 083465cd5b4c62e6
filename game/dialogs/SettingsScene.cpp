/*
 * Runs the settings pop-up from a set of button pointers and the flags in SettingsInstance.
 * CreateControls builds the buttons or moves them, and OnMouseUp compares the released element
 * with those pointers, flips the matching flag, saves it, applies it and swaps the button's
 * pictures. Suspend deletes the GUI elements and clears the pointers, so a null pointer means that
 * the button does not exist and the next CreateControls builds the set anew. The full-screen
 * toggle depends on exactly that, because it drops the buttons before it changes the mode.
 */
#include "game/dialogs/SettingsScene.h"

#include "engine/audio/SoundManager.h"
#include "engine/core/StringTable.h"
#include "engine/core/StringUtils.h"
#include "engine/graphics/Font.h"
#include "engine/platform/Window.h"
#include "engine/ui/Button.h"
#include "engine/ui/GUIElementList.h"
#include "game/RequiredAssets.h"
#include "game/dialogs/CreditsScene.h"
#include "game/dialogs/DialogScene.h"
#include "game/progress/Scores.h"
#include "game/progress/Settings.h"

SettingsScene SettingsSceneInstance;

namespace {

// The "_on" or "_off" pair of the toggle's controls.
void SetToggleTextures(BaseScene& scene, Button* button, const std::string& base, bool on) {
    if (!button) return;
    // With base "button_sound" and the flag off, this looks up "button_sound_off" and
    // "button_sound_off_hl". A name the layout lacks clears that texture instead of keeping the
    // old picture.
    std::string name = base + (on ? "_on" : "_off");
    GUIControl* normal = scene.FindControl(name);
    GUIControl* highlighted = scene.FindControl(name + "_hl");
    button->texture = normal ? normal->GetTexture() : nullptr;
    button->highlightedTexture = highlighted ? highlighted->GetTexture() : nullptr;
}

}  // namespace

SettingsScene::SettingsScene() {
    layout.groups = {"common", "settings"};
}

void SettingsScene::Resume() {
    PopupResume(*this);
}

void SettingsScene::Suspend() {
    // The pointers have to be cleared along with the elements: CreateControls and ToggleFullScreen
    // read null as "no button", and a stale pointer would be moved instead of replaced.
    GUIElementList::DeleteAll();
    closeButton = pushButton = soundButton = musicButton = creditsButton = nullptr;
    supportMailButton = reservedButton = fullScreenButton = cursorButton = nullptr;
    controlsCreated = false;
}

void SettingsScene::Update() {
    for (Button* button : {pushButton, supportMailButton, reservedButton})
        if (button) button->visible = false;
}

void SettingsScene::DrawOverlay() {
    PopupDraw(*this);
    // Drawn from back to front: the tile, the mount over it, then the title.
    DrawScreenTexture(LockedTileFile, false);
    DrawControl(*this, "common_mount_medium");
    UseDialogFont(0);
    RectF header = ControlRect(*this, "rect_header");
    std::u16string title = Localize("settings");
    float width = 0.0f, height = 0.0f;
    MeasureText(1.0f, title, width, height);
    // The scale makes the title fill 80% of the header's width: a text 200 wide in a header of 400
    // is drawn at 0.8 * 400 / 200 = 1.6. An empty title measures 0 and is left out, which avoids
    // the division by zero.
    if (width > 0.0f) DrawTextCentred(title, header, 0.8f * header.GetWidth() / width);
}

void SettingsScene::ToggleFullScreen() {
    Settings& settings = SettingsInstance;
    settings.FullScreen = !settings.FullScreen;
    SaveSettings();
    UpdateFullScreenButton();
    // The buttons must be gone before the mode changes. Otherwise CreateControls would find them
    // and only move the old ones.
    Suspend();
    // The mode change lays this scene out again, which makes its buttons anew.
    SetFullScreen(settings.FullScreen);
    // Without a window nothing was laid out: the dialog must not stay without buttons.
    if (!closeButton) CreateControls();
    // Suspend cleared this flag, and the direct call of CreateControls above does not set it
    // again.
    controlsCreated = true;
}

void SettingsScene::OnMouseUp(float x, float y) {
    GUIElement* element = GUIElementList::MouseUp(x, y);
    if (!element) return;
    Settings& settings = SettingsInstance;
    if (element == closeButton) {
        OnBack();
    } else if (element == soundButton) {
        settings.Sound = !settings.Sound;
        SaveSettings();
        SoundEnabled = settings.Sound;
        // Clearing SoundEnabled does not by itself end what is already playing here, so switching
        // off also stops it. Switching on restarts nothing.
        if (!settings.Sound) StopAllSounds();
        UpdateSoundButton();
    } else if (element == musicButton) {
        settings.Music = !settings.Music;
        SaveSettings();
        SetMusicEnabled(settings.Music);
        UpdateMusicButton();
    } else if (element == pushButton) {
        settings.PushNotifications = !settings.PushNotifications;
        if (scheduleAllNotifications) scheduleAllNotifications(settings.PushNotifications);
        SaveSettings();
        UpdatePushButton();
    } else if (element == creditsButton) {
        CreditsSceneInstance.SwitchTo();
    } else if (element == supportMailButton) {
        std::string subject, body;
        BuildSupportMail(UserPlayerId(), subject, body);
    } else if (element == fullScreenButton) {
        // This deletes the pressed button as well, so element must not be used after the call.
        ToggleFullScreen();
    } else if (element == cursorButton) {
        settings.CustomCursor = !settings.CustomCursor;
        SaveSettings();
        UpdateCursorButton();
        if (MainWindow) MainWindow->UseCustomCursor(settings.CustomCursor);
    }
}

bool SettingsScene::OnBack() {
    return BackToParent(*this);
}

void SettingsScene::LoadLayout(bool noBind) {
    CenteredLayout(*this, noBind, "common_mount_medium", false);
}

void SettingsScene::PlaceButtons(bool first) {
    // After a new layout the existing buttons only change their place. The "_on" control marks the
    // spot for both states, and the pictures stay as they are.
    if (!first) {
        MoveOnto(*this, closeButton, "common_button_close");
        MoveOnto(*this, soundButton, "button_sound_on");
        MoveOnto(*this, musicButton, "button_music_on");
        MoveOnto(*this, creditsButton, "button_info");
        MoveOnto(*this, fullScreenButton, "button_fullscreen_on");
        MoveOnto(*this, cursorButton, "button_cursor_on");
        return;
    }
    closeButton = PlaceDialogButton(*this, nullptr, "common_button_close", "common_button_close_hl", true);
    // Each toggle is created with its "_on" pictures, and the update that follows puts in the pair
    // that fits the saved setting.
    soundButton = PlaceDialogButton(*this, nullptr, "button_sound_on", "button_sound_on_hl", true);
    UpdateSoundButton();
    musicButton = PlaceDialogButton(*this, nullptr, "button_music_on", "button_music_on_hl", true);
    UpdateMusicButton();
    creditsButton = PlaceDialogButton(*this, nullptr, "button_info", "button_info_hl", true);
    fullScreenButton =
        PlaceDialogButton(*this, nullptr, "button_fullscreen_on", "button_fullscreen_on_hl", true);
    UpdateFullScreenButton();
    cursorButton = PlaceDialogButton(*this, nullptr, "button_cursor_on", "button_cursor_on_hl", true);
    UpdateCursorButton();
}

void SettingsScene::CreateControls() {
    // The full-screen and cursor pointers are set and cleared together with these four, so they
    // need no test of their own.
    PlaceButtons(!closeButton && !soundButton && !musicButton && !creditsButton);
}

void SettingsScene::UpdateSoundButton() {
    SetToggleTextures(*this, soundButton, "button_sound", SettingsInstance.Sound);
}

void SettingsScene::UpdateMusicButton() {
    SetToggleTextures(*this, musicButton, "button_music", SettingsInstance.Music);
}

void SettingsScene::UpdatePushButton() {
    SetToggleTextures(*this, pushButton, "button_push", SettingsInstance.PushNotifications);
}

void SettingsScene::UpdateFullScreenButton() {
    SetToggleTextures(*this, fullScreenButton, "button_fullscreen", SettingsInstance.FullScreen);
}

void SettingsScene::UpdateCursorButton() {
    SetToggleTextures(*this, cursorButton, "button_cursor", SettingsInstance.CustomCursor);
}

void BuildSupportMail(const std::string& userId, std::string& subject, std::string& body) {
    // The offline player is reported as id 0. For user id "42" the body ends in "Support Id:
    // win_42_1.0_1".
    std::string id = userId == OfflinePlayerId ? "0" : userId;
    std::u16string text = Localize("mailto_body") + u"\n\n\n-----\nSupport Id: ";
    text += u"win_" + Utf8ToWide(id) + u"_1.0_1";
    subject = WideToUtf8(Localize("mailto_subject"));
    body = WideToUtf8(text);
}
