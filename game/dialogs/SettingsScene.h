#pragma once
// Game dialogs: the settings pop-up of the map.

#include <string>

#include "engine/ui/BaseScene.h"

class Button;

// The options pop-up of the map: sound, music, fullscreen and cursor toggles, and the credits.
// Each toggle saves "settings.txt" at once and applies the change.
class SettingsScene : public BaseScene {
public:
    SettingsScene();

    void Resume() override;
    void Suspend() override;
    void Update() override;
    void DrawOverlay() override;
    void OnMouseUp(float x, float y) override;
    bool OnBack() override;
    void LoadLayout(bool noBind) override;
    void CreateControls() override;

    void UpdateSoundButton();
    void UpdateMusicButton();
    void UpdatePushButton();
    void UpdateFullScreenButton();
    void UpdateCursorButton();

    Button* closeButton = nullptr;
    // No button is made for the push toggle, the support mail or the reserved slot.
    Button* pushButton = nullptr;
    Button* soundButton = nullptr;
    Button* musicButton = nullptr;
    Button* creditsButton = nullptr;
    Button* supportMailButton = nullptr;
    Button* reservedButton = nullptr;
    Button* fullScreenButton = nullptr;
    Button* cursorButton = nullptr;

    // Reschedules (on) or cancels (off) the local reminders; set by the social side.
    void (*scheduleAllNotifications)(bool on) = nullptr;

private:
    void ToggleFullScreen();
    void PlaceButtons(bool first);
};

extern SettingsScene SettingsSceneInstance;

// The support mail's subject and body in UTF-8; userId is the user's player id.
void BuildSupportMail(const std::string& userId, std::string& subject, std::string& body);
