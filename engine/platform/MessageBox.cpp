/*
 * Shows a warning through SDL's message box, without an owner while there is no main window, and
 * writes the text to the debug log if SDL cannot show it.
 */
#include "engine/platform/MessageBox.h"

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/core/StringUtils.h"
#include "engine/platform/Window.h"

void ShowPlatformWarningBox(const std::u16string& title, const std::u16string& message) {
    std::string title8 = WideToUtf8(title);
    std::string message8 = WideToUtf8(message);
    SDL_Window* owner = MainWindow ? MainWindow->GetHandle() : nullptr;
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, title8.c_str(), message8.c_str(), owner) != 0)
        DebugLog("warning: %s: %s\n", title8.c_str(), message8.c_str());
}
