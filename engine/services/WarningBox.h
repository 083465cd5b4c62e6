#pragma once
#include <string>

// A modal warning box with one OK button. The platform layer installs the real box at start-up;
// without one the texts only go to the debug log.
using WarningBoxHandler = void (*)(const std::u16string& title, const std::u16string& message);
void SetWarningBoxHandler(WarningBoxHandler handler);
void ShowWarningBox(const std::u16string& title, const std::u16string& message);

// Every action that needs the network asks first. No network service exists on the desktop, so
// the player sees "nonetwork_title" / "nonetwork_message" and the answer is false.
bool CheckNetwork();
