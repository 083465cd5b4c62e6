#pragma once
#include <string>

// A modal warning box over the game window, with one OK button.
void ShowPlatformWarningBox(const std::u16string& title, const std::u16string& message);
