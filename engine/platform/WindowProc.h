#pragma once
// Engine platform: the window procedure, which turns messages into scene calls and window changes.

#include "engine/graphics/Geometry.h"
#include "engine/platform/Message.h"

// The last pointer position in client pixels.
extern PointF PointerPosition;
// True between a left press and the next release or right-button press.
extern bool LeftButtonHeld;
// "q" characters typed in a row; five switch the custom cursor off.
extern int CursorKeyCount;

// Turns one message into scene calls and window changes. Without MainWindow (tests) the window
// side is skipped; without CurrentScene the scene calls are.
void WindowProc(const Message& message);

// Pauses all sound, then asks the loop to end after the current pass.
void QuitGame();
// True once QuitGame has run; the loop ends on it.
bool QuitRequested();
// Tests only: forget a quit request.
void ClearQuitRequest();
