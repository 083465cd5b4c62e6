/*
 * Routes each window message to a handler that updates the shared pointer and key state and calls
 * the current scene or main window. LeftButtonHeld ties the handlers together: a press sets it,
 * moves reach the scene only while it is set, and a release, right button or loss of focus clears
 * it. Quitting only raises a flag, which is polled through QuitRequested.
 */
#include "engine/platform/WindowProc.h"

#include "engine/audio/SoundManager.h"
#include "engine/platform/Window.h"
#include "engine/ui/BaseScene.h"
#include "engine/ui/GUIElementList.h"
#include "engine/ui/GameHooks.h"

PointF PointerPosition;
bool LeftButtonHeld = false;
int CursorKeyCount = 0;

namespace {

bool quitRequested = false;

// The first activation comes before the sound host exists.
void PauseSound() {
    if (ActiveSoundHost) ActiveSoundHost->Pause();
}

void ResumeSound() {
    if (ActiveSoundHost) ActiveSoundHost->Resume();
}

void OnActivate() {
    if (!MainWindow) return;
    ResumeSound();
    MainWindow->active = true;
    if (MainWindow->IsFullscreen()) MainWindow->ShowMaximized();
}

void OnDeactivate() {
    if (!MainWindow) return;
    MainWindow->active = false;
    if (MainWindow->IsFullscreen()) MainWindow->Minimize();
    // A press held while the focus goes will never see its release here. Releasing it would
    // complete it (click the button under the pointer, commit the chain): it is cancelled instead.
    if (LeftButtonHeld) {
        LeftButtonHeld = false;
        GUIElementList::CancelPresses();
        // The right-button handler doubles as the scene's cancel, so a scene that tracks a press
        // must drop it there.
        if (CurrentScene) CurrentScene->OnRightButton();
    }
    if (CurrentScene) CurrentScene->OnDeactivate();
    PauseSound();
}

// Before the first scene the loading step lays everything out itself.
void OnResize() {
    if (!MainWindow) return;
    // UpdateClientSize stands left of the &&, so it runs even without a scene; only the follow-up
    // is skipped.
    if (MainWindow->UpdateClientSize() && CurrentScene) FollowWindowSize();
}

// Plays the wheel as a short vertical drag: a press outside the client area, a move by delta, then
// a right button instead of a release, so that the drag ends without a click. A delta of 120 moves
// from (-100, -100) to (-100, 20), and PointerPosition stays there until the next pointer message.
void OnWheel(int delta) {
    PointerPosition = PointF(-100.0f, -100.0f);
    if (CurrentScene) CurrentScene->OnMouseDown(PointerPosition.x, PointerPosition.y);
    PointerPosition.y += float(delta);
    if (CurrentScene) {
        CurrentScene->OnMouseMove(PointerPosition.x, PointerPosition.y);
        CurrentScene->OnRightButton();
    }
}

void OnCharacter(char32_t c) {
    if (c != U'q' && c != U'Q') {
        CursorKeyCount = 0;
        return;
    }
    // Either case counts, so "qQqQq" reaches five; the count then restarts from zero.
    if (++CursorKeyCount < 5) return;
    if (GameHookTable.customCursorOption) *GameHookTable.customCursorOption = false;
    if (MainWindow) MainWindow->UseCustomCursor(false);
    CursorKeyCount = 0;
}

void OnPointer(const Message& message) {
    PointerPosition = PointF(message.x, message.y);
    BaseScene* scene = CurrentScene;
    switch (message.type) {
        case MessageType::Move:
            if (LeftButtonHeld && scene) scene->OnMouseMove(message.x, message.y);
            break;
        case MessageType::Press:
            if (scene) scene->OnMouseDown(PointerPosition.x, PointerPosition.y);
            // Set after the scene call, as the release clears it after its own: inside OnMouseUp a
            // scene still sees the button as held.
            LeftButtonHeld = true;
            break;
        case MessageType::Release:
            if (scene) scene->OnMouseUp(message.x, message.y);
            LeftButtonHeld = false;
            break;
        case MessageType::RightButton:
            if (scene) scene->OnRightButton();
            LeftButtonHeld = false;
            break;
        default:
            break;
    }
}

}  // namespace

void WindowProc(const Message& message) {
    switch (message.type) {
        case MessageType::Activate:
            OnActivate();
            break;
        case MessageType::Deactivate:
            OnDeactivate();
            break;
        case MessageType::Close:
            QuitGame();
            break;
        case MessageType::Resize:
            OnResize();
            break;
        case MessageType::Wheel:
            OnWheel(message.wheelDelta);
            break;
        case MessageType::Character:
            OnCharacter(message.character);
            break;
        default:
            // Types not listed above land here too, and OnPointer stores their x and y before it
            // looks at the type.
            OnPointer(message);
            break;
    }
}

void QuitGame() {
    PauseSound();
    quitRequested = true;
}

bool QuitRequested() {
    return quitRequested;
}
void ClearQuitRequest() {
    quitRequested = false;
}
